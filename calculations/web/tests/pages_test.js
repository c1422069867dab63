// The built pages in a real browser, opened from file:// and driven with real mouse and key
// events: every step's lines against casesheet, a walk by keyboard alone, what the live region
// says, that no request leaves the page and nothing is written to its console, the layout at 1024 and 360 pixels and at 200 % zoom, and
// the window's colours under a dark theme.
//
// Usage: node pages_test.js --engine chrome|firefox --pages DIR --casesheet CASESHEET.js
//            --exercises NAME,NAME... [--screenshots DIR]
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const engine = args.engine;
const exercises = args.exercises.split(',');
// The first and last case numbers, and one between.
const cases = [0, 48213, 999999];

// casesheet's sections: the opening, and each step's answer and next question.
const sheet = (exercise, caseNumber) => {
    const text = execFileSync(process.execPath, [args.casesheet, exercise, '--case', `${caseNumber}`],
        {encoding: 'utf8'});
    const sections = {};
    let current = null;
    for (const line of text.replace(/\n$/, '').split('\n').slice(1)) {
        const heading = /^--- (.*)$/.exec(line);
        if (heading)
            sections[current = heading[1]] = [];
        else
            sections[current].push(line);
    }
    const steps = Object.keys(sections).filter((name) => name.startsWith('answer ')).length;
    return {sections, steps};
};
const squeezed = (lines) => lines.map((line) => line.replace(/\s+/g, ' ').trim());

const pageUrl = (exercise) => pathToFileURL(path.resolve(args.pages, `${exercise}.html`)).href;

let browser;
const requests = [];
// Every error and warning any tab gives, in the engine's console or as an uncaught error (where
// Firefox also reports what its Content-Security-Policy refuses).
const consoleMessages = [];

// A fresh tab whose requests and console are watched for the whole run.
const newPage = async () => {
    const page = await browser.newPage();
    page.on('request', (request) => requests.push(request.url()));
    // Cut short: a refused data: address would print the whole page's bytes.
    const note = (kind, text) => consoleMessages.push(`${kind}: ${text.slice(0, 240)}`);
    page.on('console', (message) => {
        if (['error', 'warn', 'warning', 'assert'].includes(message.type()))
            note(message.type(), message.text());
    });
    page.on('pageerror', (error) => note('page error', `${error.message ?? error}`));
    return page;
};

before(async () => {
    browser = engine === 'firefox'
        ? await puppeteer.launch({
            browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
            // The whole run under a dark theme: the pages keep the window's colours.
            extraPrefsFirefox: {'ui.systemUsesDarkTheme': 1},
        })
        : await puppeteer.launch({
            browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
            args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
        });
});

after(async () => {
    await browser?.close();
});

// A fresh tab at the given size, showing the exercise's case, every request it makes noted.
const open = async (exercise, query, viewport = {width: 1024, height: 768}) => {
    const page = await newPage();
    await page.setViewport(viewport);
    await page.goto(pageUrl(exercise) + query);
    await page.waitForSelector('html[data-ready]');
    return page;
};

const paneLines = (page, id) => page.$eval(`#${id}`,
    (pane) => [...pane.querySelectorAll('.line')].map((line) => line.innerText.replace(/\n$/, '')));
const focused = (page) => page.evaluate(() => document.activeElement.id);

// Clicks the control as a person would: where it shows on the screen, which must be the control
// itself, with nothing over it and without scrolling to it.
const clickWhereShown = async (page, id) => {
    const point = await page.$eval(`#${id}`, (element) => {
        const box = element.getBoundingClientRect();
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        const inView = box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 &&
            box.right <= window.innerWidth;
        return {x, y, reachable: inView && document.elementFromPoint(x, y) === element};
    });
    assert.ok(point.reachable, `${id} can be clicked where it shows`);
    await page.mouse.click(point.x, point.y);
};

// What the page shows, in one look: each pane's lines and which controls are shown.
const state = (page) => page.evaluate(() => {
    const lines = (id) => [...document.getElementById(id).querySelectorAll('.line')]
        .map((line) => line.innerText.replace(/\n$/, ''));
    const shown = (element) => !element.hidden && element.getBoundingClientRect().height > 0;
    return {
        questions: lines('Picture1'),
        answer: lines('Picture3'),
        answerShown: shown(document.getElementById('Picture3')),
        buttons: [...document.querySelectorAll('button')].filter(shown).map((b) => b.id),
    };
});

test('every step of a case shows the lines casesheet prints for it', async () => {
    for (const exercise of exercises) {
        for (const caseNumber of cases) {
            const {sections, steps} = sheet(exercise, caseNumber);
            const page = await open(exercise, `?case=${caseNumber}`);
            const where = `${exercise} case ${caseNumber}`;
            const title = await page.title();
            assert.match(title, new RegExp(`^\\S.*: case ${caseNumber}$`), where);
            assert.equal(await page.$eval('#caption', (c) => c.textContent), title, where);

            let questions = sections.opening;
            const shows = async (after, answer, answerShown, buttons) => {
                const now = await state(page);
                assert.deepEqual(squeezed(now.questions), squeezed(questions),
                    `${where}: questions after ${after}`);
                assert.deepEqual(squeezed(now.answer), squeezed(answer),
                    `${where}: answer after ${after}`);
                assert.equal(now.answerShown, answerShown, `${where}: answer pane after ${after}`);
                assert.deepEqual(now.buttons, buttons, `${where}: buttons after ${after}`);
            };
            await shows('the opening', [], false, ['seeanswer1', 'end']);
            for (let k = 1; k <= steps; k++) {
                await page.click(`#seeanswer${k}`);
                // After the last answer only end is left.
                await shows(`See answer ${k}`, sections[`answer ${k}`], true,
                    k < steps ? [`hideanswer${k}`, 'end'] : ['end']);
                if (k === steps)
                    break;
                await page.click(`#hideanswer${k}`);
                questions = questions.concat(sections[`next ${k}`]);
                await shows(`Hide answer ${k}`, [], true, [`seeanswer${k + 1}`, 'end']);
            }
            await page.close();
        }
    }
});

test('a student works a case with the keyboard alone, and hears each step', async () => {
    for (const exercise of exercises) {
        const caseNumber = cases[1];
        const {sections, steps} = sheet(exercise, caseNumber);
        const page = await open(exercise, `?case=${caseNumber}`);
        assert.equal(await focused(page), 'seeanswer1', `${exercise}: focus at start`);

        // Enter held down repeats; it takes one step, not the ones after it.
        await page.keyboard.down('Enter');
        await page.keyboard.down('Enter');
        await page.keyboard.up('Enter');
        assert.equal(await focused(page), 'hideanswer1', `${exercise}: Enter held down`);
        for (let press = 2; press <= 2 * steps - 1; press++) {
            // Space and Enter by turns.
            await page.keyboard.press(press % 2 === 0 ? ' ' : 'Enter');
        }
        // Walked again from the start, one press at a time, to hear each.
        await page.goto(pageUrl(exercise) + `?case=${caseNumber}`);
        await page.waitForSelector('html[data-ready]');
        for (let press = 1; press <= 2 * steps - 1; press++) {
            const k = Math.ceil(press / 2);
            const seeing = press % 2 === 1;
            await page.keyboard.press(seeing ? 'Enter' : ' ');
            const expectedFocus = !seeing ? `seeanswer${k + 1}`
                : k < steps ? `hideanswer${k}` : 'Picture3';
            const focus = await focused(page);
            assert.equal(focus, expectedFocus, `${exercise}: focus after press ${press}`);
            const outline = await page.$eval(`#${focus}`,
                (element) => getComputedStyle(element).outlineStyle);
            assert.notEqual(outline, 'none', `${exercise}: the focus shows after press ${press}`);
            const said = await page.$eval('#announcer',
                (region) => [...region.children].map((line) => line.textContent));
            assert.deepEqual(squeezed(said), squeezed(sections[seeing ? `answer ${k}` : `next ${k}`]),
                `${exercise}: live region after press ${press}`);
        }
        assert.equal(await page.$eval('#announcer', (r) => r.getAttribute('aria-live')), 'polite');
        // Nothing follows the last answer: Space on its pane presses nothing.
        const answer = await paneLines(page, 'Picture3');
        await page.keyboard.press(' ');
        assert.deepEqual(await paneLines(page, 'Picture3'), answer);

        // end finishes the case, which a page cannot close, and offers a new one.
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'end', `${exercise}: Tab from the answer`);
        await page.keyboard.press('Enter');
        const questions = await paneLines(page, 'Picture1');
        assert.equal(questions[questions.length - 1].trim(), 'This case is finished.');
        assert.equal(await focused(page), 'newcase');
        const buttons = await page.$$eval('button', (all) =>
            all.filter((b) => !b.hidden).map((b) => b.id));
        assert.deepEqual(buttons, ['newcase']);
        await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
        await page.waitForSelector('html[data-ready]');
        assert.equal(new URL(page.url()).search, '', `${exercise}: a new case comes from the clock`);
        assert.match(await page.title(), /: case [0-9]+$/);
        await page.close();
    }
});

test('an address that names no case says so and offers a new one', async () => {
    // Leading zeros name the same case, as they do to casesheet.
    const page = await open(exercises[0], '?case=0048213');
    assert.match(await page.title(), /: case 48213$/);
    await page.close();
    for (const wanted of ['', 'abc', '-1', '1e3', '1000000', '99999999999999999999']) {
        const page = await newPage();
        await page.goto(`${pageUrl(exercises[0])}?case=${wanted}`);
        await page.waitForSelector('.notice');
        assert.match(await page.$eval('.notice', (n) => n.textContent),
            /a case is a whole number from 0 to 999999/, `case=${wanted}`);
        assert.deepEqual(await page.$$eval('button', (all) => all.map((b) => b.textContent)),
            ['New case'], `case=${wanted}`);
        assert.equal(await page.evaluate(() => document.activeElement.textContent), 'New case');
        await page.close();
    }
});

// A 1024-pixel screen, the same at 200 % zoom, a 1280-pixel window at 200 % zoom, and a phone.
const screens = [
    {name: '1024', viewport: {width: 1024, height: 768}},
    {name: '1024 at 200 %', viewport: {width: 1024, height: 768, deviceScaleFactor: 2}},
    {name: '640 at 200 %', viewport: {width: 640, height: 480, deviceScaleFactor: 2}},
    {name: '360', viewport: {width: 360, height: 740}},
];

test('on every screen each line stays whole, nothing runs off sideways, and every step can be worked', async () => {
    for (const screen of screens) {
        for (const exercise of exercises) {
            const where = `${exercise} at ${screen.name}`;
            const page = await open(exercise, `?case=${cases[1]}`, screen.viewport);
            const {steps} = sheet(exercise, cases[1]);
            const check = async (after) => {
                const layout = await page.evaluate(() => ({
                    sideways: document.documentElement.scrollWidth -
                        document.documentElement.clientWidth,
                    cut: [...document.querySelectorAll('.line')]
                        .filter((line) => line.scrollWidth > line.clientWidth + 1)
                        .map((line) => line.textContent),
                    smallest: Math.min(...[...document.querySelectorAll('.line, button')]
                        .map((e) => parseFloat(getComputedStyle(e).fontSize))),
                }));
                assert.ok(layout.sideways <= 0, `${where} after ${after}: scrolls sideways`);
                assert.deepEqual(layout.cut, [], `${where} after ${after}: lines cut`);
                assert.ok(layout.smallest >= 13, `${where}: text of ${layout.smallest} px`);
            };
            await check('the opening');
            for (let k = 1; k <= steps; k++) {
                await clickWhereShown(page, `seeanswer${k}`);
                await check(`See answer ${k}`);
                if (k < steps) {
                    await clickWhereShown(page, `hideanswer${k}`);
                    await check(`Hide answer ${k}`);
                }
                if (args.screenshots && k === 3 && !screen.viewport.deviceScaleFactor) {
                    await page.screenshot({path: path.join(args.screenshots,
                        `${exercise}-${screen.name}-${engine}.png`)});
                }
            }
            await clickWhereShown(page, 'end');
            await check('end');
            await Promise.all([page.waitForNavigation(), clickWhereShown(page, 'newcase')]);
            await page.close();
        }
    }
});

test('the window\'s colours hold under a dark theme', async () => {
    const page = await open(exercises[0], `?case=${cases[1]}`);
    // Firefox runs under a dark theme throughout; Chromium is told so here.
    if (engine !== 'firefox')
        await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
    assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
    await page.click('#seeanswer1');
    const colours = await page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        return {
            page: style('html').backgroundColor,
            questionPane: style('#Picture1').backgroundColor,
            answerPane: style('#Picture3').backgroundColor,
            question: style('#Picture1 .line').color,
            answer: style('#Picture3 .line').color,
            button: style('#hideanswer1').color,
        };
    });
    assert.deepEqual(colours, {
        page: 'rgb(255, 255, 255)', questionPane: 'rgb(255, 255, 255)',
        answerPane: 'rgb(255, 255, 255)', question: 'rgb(0, 0, 0)', answer: 'rgb(255, 0, 0)',
        button: 'rgb(0, 0, 0)',
    });
    await page.close();
});

test('no request leaves the page', () => {
    assert.ok(requests.length > 0, 'requests were watched');
    const pages = new Set(exercises.map(pageUrl));
    const outside = requests.filter((url) =>
        !url.startsWith('data:') && !pages.has(url.split(/[?#]/)[0]));
    assert.deepEqual(outside, []);
});

test('the console stays silent', async () => {
    const said = consoleMessages.splice(0);
    // The watch itself is tried on a blank tab, so that its silence means something.
    const probe = await newPage();
    await probe.evaluate(() => {
        console.warn('probe');
        console.error('probe');
        setTimeout(() => {
            throw new Error('probe');
        });
    });
    for (let wait = 0; consoleMessages.length < 3 && wait < 100; wait++)
        await new Promise((resolve) => setTimeout(resolve, 20));
    await probe.close();
    assert.deepEqual(consoleMessages.map((message) => message.split(':')[0]).sort(),
        ['error', 'page error', 'warn'], 'the console is watched');
    assert.deepEqual(said, []);
});
