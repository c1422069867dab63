// The teachers' download as a teacher gets it: unzipped into an empty folder, it holds exactly
// the pages, the teacher's page (where the build makes one), the SCORM packages, the guide and
// the licences; and every page in it, and the page inside each package, opens from that folder
// (file://) in the browser with nothing written to its console.
//
// Usage: node bundle_test.js --engine chrome|firefox --bundle energybalance-web-VERSION.zip
//            --exercises NAME,NAME... --teacher-page 0|1
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {readArgs, launch, watchConsole} = require('./browser.js');

const args = readArgs();
const exercises = args.exercises.split(',');

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'bundle-test-'));
let browser;

before(async () => {
    execFileSync('unzip', ['-q', args.bundle, '-d', folder]);
    browser = await launch(args.engine);
});

after(async () => {
    await browser?.close();
    fs.rmSync(folder, {recursive: true, force: true});
});

test('the download holds the pages, the packages, the guide and the licences, and nothing else', () => {
    const expected = ['README.html', 'LICENSE', 'LICENSE-face.txt'];
    for (const exercise of exercises)
        expected.push(`${exercise}.html`, `${exercise}-scorm12.zip`);
    if (args['teacher-page'] === '1')
        expected.push('teacher.html');
    assert.deepEqual(fs.readdirSync(folder).sort(), expected.sort());
    assert.match(fs.readFileSync(path.join(folder, 'LICENSE'), 'utf8'), /^MIT License/);
    assert.match(fs.readFileSync(path.join(folder, 'LICENSE-face.txt'), 'utf8'),
        /SIL Open Font License/);
    // The face goes with its licence: each page, which carries the face, carries the licence too,
    // closed under "About" at its foot.
    for (const exercise of exercises) {
        assert.match(fs.readFileSync(path.join(folder, `${exercise}.html`), 'utf8'),
            /<footer[^>]*>\s*<details>\s*<summary>About<\/summary>[^]*SIL Open Font License[^]*?<\/details>\s*<\/footer>/,
            `${exercise}.html`);
    }
    // The guide keeps to teachers: the build is the project's own docs'.
    assert.doesNotMatch(fs.readFileSync(path.join(folder, 'README.html'), 'utf8'),
        /cmake|--preset|tools\/start/);
});

// Opens FILE from the folder; an exercise's page is ready once it shows its case, any other
// once loaded. Gives what its console said.
const openFromFolder = async (file) => {
    const page = await browser.newPage();
    const said = [];
    watchConsole(page, said, {every: true});
    await page.goto(pathToFileURL(file).href, {waitUntil: 'load'});
    const exercise = await page.evaluate(() => document.documentElement.dataset.exercise ?? null);
    if (exercise) {
        await page.waitForSelector('html[data-ready]');
        assert.match(await page.title(), / case [0-9]+$/, `${file} shows a case`);
    }
    const title = await page.title();
    await page.close();
    return {said, title};
};

test('every page opens from the unzipped folder without a word on the console', async () => {
    const pages = fs.readdirSync(folder).filter((name) => name.endsWith('.html'));
    for (const exercise of exercises) {
        const unpacked = path.join(folder, `${exercise}-scorm12`);
        fs.mkdirSync(unpacked);
        execFileSync('unzip', ['-q', path.join(folder, `${exercise}-scorm12.zip`), '-d', unpacked]);
        pages.push(path.join(`${exercise}-scorm12`, `${exercise}.html`));
    }
    for (const name of pages) {
        const {said, title} = await openFromFolder(path.join(folder, name));
        assert.deepEqual(said, [], `${name}: its console`);
        assert.notEqual(title, '', `${name} has a title`);
    }
    // The guide names every exercise's page and package.
    const guide = fs.readFileSync(path.join(folder, 'README.html'), 'utf8');
    for (const exercise of exercises)
        assert.ok(guide.includes(`<code>${exercise}.html</code>`), `README.html names ${exercise}.html`);
});
