// The web edition's figures: each page's size, plain and gzipped, the time from navigation to the
// opening lines shown in headless Chromium, and the time a press takes. Run by
// tools/benchmark-web.sh, which says what each figure means.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {pathToFileURL} = require('node:url');
const puppeteer = require('puppeteer-core');

const [pagesDir, runsText, ...exercises] = process.argv.slice(2);
const runs = Number(runsText);
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Installed before the page's own scripts: notes when the question pane first holds a line, at
// the frame that shows it. The page itself knows nothing of being measured.
const watchOpening = () => {
    new MutationObserver((changes, observer) => {
        if (!document.querySelector('#questionpane .line'))
            return;
        observer.disconnect();
        requestAnimationFrame(() => {
            window.openingShownAt = performance.now();
        });
    }).observe(document, {childList: true, subtree: true});
};

(async () => {
    const browser = await puppeteer.launch({
        browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    });
    console.log(`page            bytes  gzipped  opening_ms  press_ms  press_max_ms   (medians of ${runs} runs)`);
    for (const exercise of exercises) {
        const file = path.join(pagesDir, `${exercise}.html`);
        const bytes = fs.statSync(file).size;
        const gzipped = zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
        const openings = [];
        const presses = [];
        // One unmeasured run first, as the desktop benchmark does.
        for (let run = 0; run <= runs; run++) {
            const page = await browser.newPage();
            await page.setViewport({width: 1024, height: 768});
            await page.evaluateOnNewDocument(watchOpening);
            await page.goto(`${pathToFileURL(file).href}?case=${48213 + run}`);
            await page.waitForFunction(() => window.openingShownAt !== undefined);
            const opening = await page.evaluate(() => window.openingShownAt);
            // Every press of a case, each timed from the click to its lines set out.
            const times = await page.evaluate(() => {
                const out = [];
                for (;;) {
                    const button = [...document.querySelectorAll('button')]
                        .find((b) => !b.hidden && b.id !== 'end');
                    if (!button)
                        return out;
                    const start = performance.now();
                    button.click();
                    document.body.getBoundingClientRect();
                    out.push(performance.now() - start);
                }
            });
            if (run > 0) {
                openings.push(opening);
                presses.push(...times);
            }
            await page.close();
        }
        console.log(`${exercise.padEnd(12)} ${String(bytes).padStart(8)} ${String(gzipped).padStart(8)}` +
            ` ${median(openings).toFixed(1).padStart(11)} ${median(presses).toFixed(2).padStart(9)}` +
            ` ${Math.max(...presses).toFixed(2).padStart(13)}`);
    }
    await browser.close();
})().catch((error) => {
    console.error(error);
    process.exit(1);
});
