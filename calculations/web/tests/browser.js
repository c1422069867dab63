// What the browser tests share: their arguments, Debian's own browser driven through
// puppeteer-core (no browser is downloaded), and the watch on each tab's requests and console.
'use strict';

const assert = require('node:assert/strict');
const os = require('node:os');
const puppeteer = require('puppeteer-core');

// A time that an idle machine needs, in milliseconds, scaled by the load on each core (at least
// once, at most five times): a busy machine is slower, not broken.
const loadScaled = (ms) => ms * Math.min(5, Math.max(1, os.loadavg()[0] / os.cpus().length));

// The command line's --name value pairs, by name.
const readArgs = () => {
    const args = {};
    for (let i = 2; i + 1 < process.argv.length; i += 2)
        args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
    return args;
};

// Debian's chromium or firefox-esr, headless; firefoxPrefs are set on Firefox only. A test that
// sizes every tab itself says so (sizedTabs): puppeteer then leaves a new tab as the browser
// opens it, where it would size it first, a round of some 50 ms in Firefox.
const launch = (engine, firefoxPrefs, {sizedTabs = false} = {}) => engine === 'firefox'
    ? puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
        ...(firefoxPrefs && {extraPrefsFirefox: firefoxPrefs}),
        ...(sizedTabs && {defaultViewport: null}),
    })
    : puppeteer.launch({
        browser: 'chrome', executablePath: '/usr/bin/chromium', headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
        ...(sizedTabs && {defaultViewport: null}),
    });

// Notes in SAID what the tab's console says and every uncaught error (where Firefox also reports
// what its Content-Security-Policy refuses): its errors and warnings, cut short, as a refused
// data: address would print the whole page's bytes; or, with every, each message whole.
const watchConsole = (page, said, {every = false} = {}) => {
    if (every) {
        page.on('console', (message) => said.push(`${message.type()}: ${message.text()}`));
        page.on('pageerror', (error) => said.push(`page error: ${error.message ?? error}`));
        return;
    }
    const note = (kind, text) => said.push(`${kind}: ${text.slice(0, 240)}`);
    page.on('console', (message) => {
        if (['error', 'warn', 'warning', 'assert'].includes(message.type()))
            note(message.type(), message.text());
    });
    page.on('pageerror', (error) => note('page error', `${error.message ?? error}`));
};

// puppeteer's own $eval, $$eval, click, focus, type and waits, on a tab or a frame (PAGE), look
// in a world of their own and carry each element found across worlds: over WebDriver BiDi,
// Firefox takes some 40 ms for each element carried, a few hundred for a page's buttons, where
// Chromium takes a few. The same calls, with the same answers (and the same refusal where
// nothing matches), looked up in the page's own world, which Firefox answers in a millisecond.
const lookUpInThePage = (page) => {
    page.$eval = async (selector, pageFunction, ...args) => {
        const found = await page.evaluateHandle((s) => document.querySelector(s), selector);
        try {
            if (await found.evaluate((element) => element === null))
                throw new Error(`Failed to find element matching selector "${selector}"`);
            return await page.evaluate(pageFunction, found, ...args);
        } finally {
            await found.dispose();
        }
    };
    page.$$eval = async (selector, pageFunction, ...args) => {
        const found = await page.evaluateHandle((s) => [...document.querySelectorAll(s)], selector);
        try {
            return await page.evaluate(pageFunction, found, ...args);
        } finally {
            await found.dispose();
        }
    };
    // A frame has no mouse or keyboard of its own.
    if (page.mouse)
        pressLikePuppeteer(page);
    waitLikePuppeteer(page);
};

const pressLikePuppeteer = (page) => {
    // A click as puppeteer's own makes it: the element scrolled to the middle of the view unless
    // it is all in view, then the mouse pressed at the middle of its first box that shows in the
    // view. Its own finds the element in its world, then carries it between worlds three times,
    // some 60 ms in Firefox.
    page.click = async (selector, options) => {
        const point = await page.evaluate((s) => {
            const element = document.querySelector(s);
            if (!element)
                return {missing: true};
            const inView = (r) => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight &&
                r.right <= innerWidth;
            const whole = element.getBoundingClientRect();
            if (!inView(whole) || whole.width === 0 || whole.height === 0)
                element.scrollIntoView({block: 'center', inline: 'center', behavior: 'instant'});
            for (const r of element.getClientRects()) {
                const left = Math.max(r.left, 0);
                const top = Math.max(r.top, 0);
                const width = Math.min(r.right, innerWidth) - left;
                const height = Math.min(r.bottom, innerHeight) - top;
                if (width >= 1 && height >= 1)
                    return {x: left + width / 2, y: top + height / 2};
            }
            return {hidden: true};
        }, selector);
        if (point.missing)
            throw new Error(`No element found for selector: ${selector}`);
        if (point.hidden)
            throw new Error(`Node ${selector} is either not clickable or not an Element`);
        await page.mouse.click(point.x, point.y, options);
    };
    // A focus and a typing as puppeteer's own: the element focused by its own focus(), then the
    // keys pressed one by one.
    page.focus = (selector) => page.evaluate((s) => {
        const element = document.querySelector(s);
        if (!element)
            throw new Error(`No element found for selector: ${s}`);
        if (!(element instanceof HTMLElement))
            throw new Error('Cannot focus non-HTMLElement');
        element.focus();
    }, selector);
    page.type = async (selector, text, options) => {
        await page.focus(selector);
        await page.keyboard.type(text, options);
    };
};

const waitLikePuppeteer = (page) => {
    // A wait whose end has already come is over at the first look, as puppeteer's own is; but
    // its own carries what it waited for across worlds, some 40 ms in Firefox, first. Any other
    // wait is puppeteer's.
    const waitForSelector = page.waitForSelector.bind(page);
    page.waitForSelector = async (selector, options) => {
        if (!options) {
            const found = await page.evaluateHandle((s) => document.querySelector(s), selector)
                .catch(() => null);
            if (found && await found.evaluate((element) => element !== null).catch(() => false))
                return found;
            await found?.dispose().catch(() => {});
        }
        return waitForSelector(selector, options);
    };
    const waitForFunction = page.waitForFunction.bind(page);
    page.waitForFunction = async (pageFunction, options, ...args) => {
        // One that throws, or whose document goes as it looks, is left to puppeteer's.
        const value = await page.evaluateHandle(pageFunction, ...args).catch(() => null);
        if (value && await value.evaluate((v) => Boolean(v)).catch(() => false))
            return value;
        await value?.dispose().catch(() => {});
        return waitForFunction(pageFunction, options, ...args);
    };
};

// A fresh tab whose requests go into REQUESTS and whose errors and warnings go into SAID.
const watchedPage = async (browser, requests, said) => {
    const page = await browser.newPage();
    lookUpInThePage(page);
    // Every wait of the tab's (a navigation, a function or a selector waited for) gives up after
    // puppeteer's 30 s only on an idle machine.
    page.setDefaultTimeout(loadScaled(30000));
    page.on('request', (request) => requests.push(request.url()));
    watchConsole(page, said);
    return page;
};

// What the tab offers to download (an object address made for a Blob), kept by its address as
// the browser would save it, in window.offered from before the tab's own scripts run: a page's
// own policy lets nothing of it be fetched back.
const keepOffered = (page) => page.evaluateOnNewDocument(() => {
    const make = URL.createObjectURL;
    window.offered = new Map();
    URL.createObjectURL = (blob) => {
        const address = make(blob);
        window.offered.set(address, blob);
        return address;
    };
    const revoke = URL.revokeObjectURL;
    URL.revokeObjectURL = (address) => {
        window.offered.delete(address);
        revoke(address);
    };
});

// The file that the tab's download link (a selector) offers, as keepOffered kept it: its name,
// and its bytes (none if the link offers nothing kept). Carried out of the tab as one base64
// text, which WebDriver BiDi passes at once where it passes an array number by number.
const offeredFile = async (page, link) => {
    const {name, base64} = await page.evaluate(async (selector) => {
        const anchor = document.querySelector(selector);
        const blob = window.offered.get(anchor.href);
        const text = blob ? await new Promise((resolve, reject) => {
            const reader = new FileReader();
            reader.onload = () => resolve(reader.result);
            reader.onerror = () => reject(reader.error);
            reader.readAsDataURL(blob);
        }) : '';
        return {name: anchor.download, base64: text.slice(text.indexOf(',') + 1)};
    }, link);
    return {name, bytes: Buffer.from(base64, 'base64')};
};

// Fails on anything in SAID; but first the watch itself is tried on a blank tab from newPage, which
// notes into SAID, so that its silence means something.
const assertConsoleSilent = async (newPage, said) => {
    const heard = said.splice(0);
    const probe = await newPage();
    // Waited for as the probe's messages come, whatever the machine's load; newPage's own
    // listeners, added first, have noted each message by then.
    let timer;
    const allNoted = new Promise((resolve, reject) => {
        const noted = () => {
            if (said.length >= 3)
                resolve();
        };
        probe.on('console', noted);
        probe.on('pageerror', noted);
        timer = setTimeout(() => reject(new Error(
            `the console watch noted ${said.length} of the probe's 3 messages in a minute`)), 60000);
    });
    await probe.evaluate(() => {
        console.warn('probe');
        console.error('probe');
        setTimeout(() => {
            throw new Error('probe');
        });
    });
    await allNoted.finally(() => clearTimeout(timer));
    await probe.close();
    assert.deepEqual(said.map((message) => message.split(':')[0]).sort(),
        ['error', 'page error', 'warn'], 'the console is watched');
    assert.deepEqual(heard, []);
};

module.exports = {readArgs, launch, loadScaled, watchConsole, watchedPage, assertConsoleSilent,
    keepOffered, offeredFile, lookUpInThePage};
