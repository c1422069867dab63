// The web edition's figures: each page's size, plain and gzipped, the time from navigation to
// what it first shows beside the same time for the page's floor, and the time a press takes, in
// headless Chromium (optionally with its CPU slowed) and Firefox ESR: every exercise's page, then
// the teacher's page. Run by tools/benchmark-web.sh, which says what each figure means.
//
// Usage: node pages.js --pages DIR --runs N --engines chrome,firefox [--cpu-slowdown RATE]
//            --exercises NAME,NAME...
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const runs = Number(args.runs);
const slowdown = Number(args['cpu-slowdown'] ?? 1);
const exercises = args.exercises.split(',');
// Every run opens the same case, so that page and floor show the same lines.
const caseNumber = 48213;
// Each page, the address that opens it, and what its opening is: an exercise's question pane
// holding its first lines; the teacher's page, opened with an address that shows sheets at once,
// holding the first exercise's answer key of that case.
const pages = [
    ...exercises.map((name) =>
        ({name, query: `?case=${caseNumber}`, shows: '#questionpane .line'})),
    {name: 'teacher', query: `?exercise=${exercises[0]}&cases=${caseNumber}&sheet=key`,
        shows: '#sheets .line'},
];

// The value below which the fraction q of values lie, between the two nearest where it falls
// between them.
const quantile = (values, q) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (sorted.length - 1) * q;
    const below = Math.floor(at);
    return sorted[below] + (sorted[Math.ceil(at)] - sorted[below]) * (at - below);
};
const median = (values) => quantile(values, 0.5);

// Installed before the document's own scripts: notes the frame that first shows the opening,
// which is the first frame after the document holds an element that shows matches (a line of
// the question pane, or of the sheets) and the face has loaded (the face blocks text until
// then). The page itself knows nothing of being measured, and the floor, which holds its lines
// from the start, is timed by the same rule.
const watchOpening = (shows) => {
    let done = false;
    const check = () => {
        if (done || !document.querySelector(shows) ||
            ![...document.fonts].some((face) => face.status === 'loaded'))
            return;
        done = true;
        observer.disconnect();
        requestAnimationFrame(() => {
            window.openingShownAt = performance.now();
        });
    };
    const observer = new MutationObserver(check);
    observer.observe(document, {childList: true, subtree: true});
    document.fonts.addEventListener('loadingdone', check);
};

const launch = (engine) => engine === 'firefox'
    ? puppeteer.launch({browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true})
    : puppeteer.launch({
        browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    });

// A fresh tab at 1024 × 768, its CPU slowed where asked, that has opened url and shown its
// opening (what shows matches); the time that took, from the start of navigation.
const open = async (browser, url, shows, rate) => {
    const page = await browser.newPage();
    await page.setViewport({width: 1024, height: 768});
    if (rate !== 1)
        await page.emulateCPUThrottling(rate);
    await page.evaluateOnNewDocument(watchOpening, shows);
    await page.goto(url);
    await page.waitForFunction(() => window.openingShownAt !== undefined);
    return {page, opening: await page.evaluate(() => window.openingShownAt)};
};

// Every press of a case, each timed from the click to its lines set out (style and layout); none
// on the teacher's page, which has no step.
const pressTimes = (page) => page.evaluate(() => {
    const out = [];
    for (;;) {
        // The step buttons alone: Check marks an answer, which a walk that types none never
        // presses.
        const button = [...document.querySelectorAll('button')]
            .find((b) => !b.hidden && /^(see|hide)answer/.test(b.id));
        if (!button)
            return out;
        const start = performance.now();
        button.click();
        document.body.getBoundingClientRect();
        out.push(performance.now() - start);
    }
});

// The floor: the page as this engine draws it, frozen once its opening is drawn, with its
// scripts taken out and its face, picture and styles kept: the opening with no script to run.
const makeFloor = async (browser, url, shows, file) => {
    const {page} = await open(browser, url, shows, 1);
    const html = await page.evaluate(() => {
        const copy = document.documentElement.cloneNode(true);
        for (const script of copy.querySelectorAll('script'))
            script.remove();
        // A copy keeps attributes, not what a script set in a form's fields (the teacher's page
        // fills in the cases and chooses the exercise): that is written into the copy's
        // attributes, so that the floor shows the fields as the page drew them.
        const fields = 'input, textarea, option';
        const copies = copy.querySelectorAll(fields);
        document.querySelectorAll(fields).forEach((field, i) => {
            if (field.tagName === 'OPTION')
                copies[i].toggleAttribute('selected', field.selected);
            else if (field.tagName === 'TEXTAREA')
                copies[i].textContent = field.value;
            else if (field.type === 'checkbox' || field.type === 'radio')
                copies[i].toggleAttribute('checked', field.checked);
            else if (field.type !== 'file')
                copies[i].setAttribute('value', field.value);
        });
        return `<!DOCTYPE html>\n${copy.outerHTML}\n`;
    });
    await page.close();
    fs.writeFileSync(file, html);
};

const measure = async (engine, rate, scratch) => {
    const browser = await launch(engine);
    const version = (await browser.version()).replace('/', ' ');
    const rows = [];
    for (const {name, query, shows} of pages) {
        const file = path.join(args.pages, `${name}.html`);
        const url = `${pathToFileURL(path.resolve(file)).href}${query}`;
        const floorFile = path.join(scratch, `${name}-floor-${engine}.html`);
        await makeFloor(browser, url, shows, floorFile);
        const floorUrl = pathToFileURL(floorFile).href;
        const openings = [];
        const floors = [];
        const ratios = [];
        const presses = [];
        // One unmeasured run first; then page and floor side by side, each in a fresh tab, so
        // that whatever else the machine does falls on both alike, and each first as often as
        // the other.
        for (let run = 0; run <= runs; run++) {
            const openPage = async () => {
                const {page, opening} = await open(browser, url, shows, rate);
                const times = await pressTimes(page);
                await page.close();
                return {opening, times};
            };
            const openFloor = async () => {
                const {page, opening} = await open(browser, floorUrl, shows, rate);
                await page.close();
                return opening;
            };
            let shown;
            let floor;
            if (run % 2 === 0) {
                shown = await openPage();
                floor = await openFloor();
            } else {
                floor = await openFloor();
                shown = await openPage();
            }
            if (run > 0) {
                openings.push(shown.opening);
                floors.push(floor);
                ratios.push(shown.opening / floor);
                presses.push(...shown.times);
            }
        }
        const bytes = fs.statSync(file).size;
        const gzipped = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
        rows.push({name, bytes, gzipped, opening: median(openings), floor: median(floors),
            ratio: median(ratios), ratioLow: quantile(ratios, 0.25), ratioHigh: quantile(ratios, 0.75),
            presses});
    }
    await browser.close();
    return {version, rows};
};

(async () => {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'benchmark-web-'));
    try {
        for (const engine of args.engines.split(',')) {
            const rate = engine === 'firefox' ? 1 : slowdown;
            const {version, rows} = await measure(engine, rate, scratch);
            const slowed = rate === 1 ? '' : `, CPU slowed ${rate}×`;
            console.log(`\n${version}${slowed}: medians of ${runs} runs`);
            console.log('page            bytes  gzipped  opening_ms  floor_ms  page/floor' +
                '  paired (middle half)  press_ms  press_max_ms');
            for (const row of rows) {
                const press = row.presses.length === 0 ? ['–', '–']
                    : [median(row.presses).toFixed(2), Math.max(...row.presses).toFixed(2)];
                console.log(`${row.name.padEnd(12)} ${String(row.bytes).padStart(8)}` +
                    ` ${String(row.gzipped).padStart(8)} ${row.opening.toFixed(1).padStart(11)}` +
                    ` ${row.floor.toFixed(1).padStart(9)}` +
                    ` ${(row.opening / row.floor).toFixed(2).padStart(10)}×` +
                    ` ${row.ratio.toFixed(2).padStart(7)}× (${row.ratioLow.toFixed(2)}–` +
                    `${row.ratioHigh.toFixed(2)})` +
                    ` ${press[0].padStart(9)} ${press[1].padStart(13)}`);
            }
        }
    } finally {
        fs.rmSync(scratch, {recursive: true, force: true});
    }
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
