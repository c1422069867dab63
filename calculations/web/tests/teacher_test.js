// The teacher's page in a real browser, opened from file://: its sheets against casesheet's model
// of them, line by line, for a key, a key with accepted answers and a handout, of case numbers and of a
// class list, with the QR code of each student's address; choices kept in the address
// and an address that shows its sheets at once; refusals beside their fields in casesheet's words;
// the print (one case per page, each question with its working and each answer whole on a page,
// no controls, never sheets that the choices no longer describe); axe; and that nothing leaves
// the page or is written to its console.
//
// Usage: node teacher_test.js --engine chrome|firefox --pages DIR --casesheet CASESHEET.js
//            --native-casesheet CASESHEET --exercises NAME,NAME... [--screenshots DIR]
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {readArgs, launch, loadScaled, watchedPage, assertConsoleSilent, keepOffered, offeredFile} =
    require('./browser.js');
const {readSheets, sheetSet, lineText, rightAnswers} = require('../../../tests/sheetmodel.js');

const args = readArgs();
const engine = args.engine;
const exercises = args.exercises.split(',');

const model = (argv) => sheetSet(args.casesheet, argv);
const sheetArgs = {key: [], accepted: ['--accepted'], handout: ['--questions']};

// What the page ought to show of a set, line by line, as shownSheets reads it back: each sheet's
// heading (its caption, and a student's name after a dash, as the PDF heads it), its address,
// and on a key the name of each section before its lines; a class key's index first. Beside each
// line shown, its colour and the column of its last run.
const red = 'rgb(208, 0, 0)';
const black = 'rgb(0, 0, 0)';
const expectedSheets = (set) => {
    const text = [];
    const lines = [];
    const shown = (line, colour = black, column = 0) => {
        text.push(line);
        lines.push({text: line, colour, column});
    };
    if (set.index.length > 0) {
        text.push(`# ${set.title}`);
        for (const member of set.index)
            shown(`${member.name}  case ${member.case}`);
    }
    for (const sheet of set.sheets) {
        text.push(`# ${sheet.student === '' ? sheet.caption : `${sheet.caption} \u2014 ${sheet.student}`}`);
        if (sheet.address !== '')
            shown(`Online: ${sheet.address}`);
        for (const section of sheet.sections) {
            if (set.kind !== 'handout')
                text.push(`--- ${section.step === 0 ? section.kind : `${section.kind} ${section.step}`}`);
            for (const line of section.lines)
                shown(lineText(line), line.ink === 'answer' ? red : black, line.runs.at(-1)?.column ?? 0);
        }
    }
    return {text, lines};
};

const pageUrl = pathToFileURL(path.resolve(args.pages, 'teacher.html')).href;

let browser;
const requests = [];
const consoleMessages = [];

const newPage = () => watchedPage(browser, requests, consoleMessages);

before(async () => {
    // Every tab but the console's probe is sized where it is opened.
    browser = await launch(engine, {'ui.systemUsesDarkTheme': 1}, {sizedTabs: true});
});

after(async () => {
    await browser?.close();
});

const open = async (query, viewport = {width: 1366, height: 657}) => {
    const page = await newPage();
    await page.setViewport(viewport);
    await keepOffered(page);
    await page.goto(pageUrl + query);
    await page.waitForSelector('html[data-ready]');
    return page;
};

// The sheets as the page shows them, read back as text: each case's heading as a # line, each
// answer's heading as a --- line, and, on a key, the --- lines of the questions between them,
// which the page does not show but keeps; an index row as its name and case. Beside it, what the
// eye sees: the colour of each line, the left edge of each line's text, and how much ruled room
// follows each question.
const shownSheets = () => [...document.querySelectorAll('#sheets > .case')].map((sheet) => {
    const text = [`# ${sheet.querySelector('h2').textContent}`];
    const seen = [];
    for (const part of sheet.children) {
        if (part.matches('.answer'))
            text.push(`--- ${part.querySelector('h3').textContent.toLowerCase()}`);
        else if (part.dataset.section)
            text.push(`--- ${part.dataset.section}`);
        for (const block of part.querySelectorAll('.line, .working')) {
            if (block.matches('.working')) {
                seen.push({working: block.children.length});
                continue;
            }
            const line = block.closest('.index')
                ? [...block.children].map((span) => span.textContent).join('  ') : block.textContent;
            text.push(line);
            const shown = [...block.children].filter((span) => !span.matches('.lead, br'));
            seen.push({
                text: line,
                colour: getComputedStyle(block).color,
                // Where the text after the margin's label, or the line's only text, begins.
                left: shown.length > 0 ? shown.at(-1).getClientRects()[0].left -
                    block.getBoundingClientRect().left : null,
            });
        }
    }
    return {text, seen};
});

test('each sheet shows casesheet\'s lines under its caption, answers red, columns kept, and room for the working on a handout', async () => {
    const requests = [
        // A class set of keys, a key with accepted answers, and handouts at the top of the range.
        ['key', '100-102'], ['accepted', '48213'], ['handout', '999998-999999'],
    ];
    for (const exercise of exercises) {
        for (const [sheet, cases] of requests) {
            const where = `${exercise} ${sheet} ${cases}`;
            const set = model([exercise, '--case', cases, ...sheetArgs[sheet]]);
            const expected = expectedSheets(set);
            const page = await open(`?exercise=${exercise}&cases=${cases}&sheet=${sheet}`);
            const shown = await page.evaluate(shownSheets);
            assert.deepEqual(shown.flatMap((s) => s.text), expected.text, where);
            const [first, last] = cases.split('-').map(Number);
            assert.equal(shown.length, (last ?? first) - first + 1, where);
            // Headed as the PDF is, by the window's caption.
            if (exercise === 'cachexia' && cases === '100-102')
                assert.equal(shown[0].text[0], '# Cancer cachexia calculation: case 100');

            const lines = shown.flatMap((s) => s.seen).filter((s) => s.text !== undefined);
            assert.equal(lines.length, expected.lines.length, where);
            // Text at column 5 starts at one place, whether a label or blanks come before.
            const at = (column) => lines.filter((s, i) => expected.lines[i].column === column);
            const atFive = at(5);
            assert.ok(atFive.length > 3, where);
            assert.deepEqual([...new Set(atFive.map((s) => Math.round(s.left)))].length, 1,
                `${where}: column 5 at ${atFive.map((s) => s.left)}`);
            assert.ok(atFive[0].left > 20, `${where}: column 5 at ${atFive[0].left}`);
            // Column 10 lies nine columns in, where column 5 lies four.
            const atTen = at(10);
            assert.ok(atTen.every((s) => Math.abs(s.left - (atFive[0].left * 9) / 4) < 1.5),
                `${where}: column 10 at ${atTen.map((s) => s.left)}`);
            // Red for the worked answers alone: the questions, and the answers marked right, are
            // black.
            assert.deepEqual(lines.map((s) => s.colour), expected.lines.map((l) => l.colour), where);
            // A handout rules room for the working under each question, as many as the key has
            // answers; a key has none.
            const questions = model([exercise, '--case', cases]).sheets
                .flatMap((s) => s.sections).filter((s) => s.kind === 'answer').length;
            const rooms = shown.flatMap((s) => s.seen).filter((s) => s.working);
            assert.equal(rooms.length, sheet === 'handout' ? questions : 0, where);
            // Each room follows a line of its question, and comes before a blank line or the
            // end of the sheet.
            for (const {seen} of shown) {
                seen.forEach((block, i) => {
                    if (!block.working)
                        return;
                    assert.notEqual(seen[i - 1].text.trim(), '', where);
                    assert.ok(i + 1 === seen.length || seen[i + 1].text === '', where);
                });
            }
            if (args.screenshots)
                await page.screenshot({path: path.join(args.screenshots,
                    `teacher-${exercise}-${sheet}-1366-${engine}.png`)});
            await page.close();
        }
    }
});

test('each exercise\'s name shows whole in its choice box at 1366 pixels', async () => {
    const page = await open('');
    // The box as wide as it is, and as wide as it would be to hold its longest name.
    const [width, natural] = await page.evaluate(() => {
        const select = document.getElementById('exercise');
        const shown = select.getBoundingClientRect().width;
        select.style.maxWidth = 'none';
        select.style.width = 'max-content';
        return [shown, select.getBoundingClientRect().width];
    });
    assert.ok(width >= natural, `${width} < ${natural}`);
    await page.close();
});

test('choices made by keyboard show their sheets and stay in the address', async () => {
    const exercise = exercises.at(-1);
    const page = await open('');
    assert.equal(await page.$$eval('#sheets > *', (all) => all.length), 0);
    const length = await page.evaluate(() => window.history.length);
    // Exercise, cases, then the sheet's radio buttons by arrow keys, then Enter in the form.
    await page.focus('#exercise');
    await page.select('#exercise', exercise);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'from-numbers');
    await page.keyboard.press('Tab');
    await page.keyboard.type('7-9');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'sheet-key');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'sheet-handout');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#sheets[data-shown="1"]');
    const address = new URL(await page.evaluate(() => window.location.href));
    assert.equal(address.search, `?exercise=${exercise}&cases=7-9&sheet=handout`);
    assert.equal(await page.evaluate(() => window.history.length), length);
    const headings = await page.$$eval('#sheets h2', (all) => all.map((h) => h.textContent));
    assert.deepEqual(headings, model([exercise, '--case', '7-9', '--questions']).sheets
        .map((s) => s.caption));
    assert.ok((await page.$eval('#status', (s) => s.textContent))
        .startsWith('3 students\' handouts of '));
    // The address opened again shows the same sheets, with the same choices made.
    const again = await open(address.search);
    assert.deepEqual(await again.$$eval('#sheets h2', (all) => all.map((h) => h.textContent)),
        headings);
    assert.deepEqual(await again.evaluate(() => [document.getElementById('exercise').value,
        document.getElementById('cases').value,
        document.querySelector('input[name=sheet]:checked').value]), [exercise, '7-9', 'handout']);
    await again.close();
    await page.close();
});

test('worked answers only after the student\'s own check: each address and its code carry it, as casesheet --answers gives them', async () => {
    const exercise = exercises[0];
    const page = await open(`?exercise=${exercise}&cases=48213-48214&sheet=handout&link=` +
        `${encodeURIComponent(link)}&answers=after-check`);
    const online = () => page.$$eval('#sheets .online', (all) => all.map((o) => [
        o.querySelector('.line').textContent, o.querySelector('svg').getAttribute('aria-label')]));
    const expected = (answers) => model([exercise, '--case', '48213-48214', '--questions',
        '--link', link, '--answers', answers]).sheets.map((s) => `Online: ${s.address}`);
    assert.deepEqual(expected('after-check'), [48213, 48214].map((n) =>
        `Online: ${link}/${exercise}.html?case=${n}&answers=after-check`));
    assert.equal(await page.$eval('#answers-after-check', (radio) => radio.checked), true);
    assert.deepEqual(await online(), expected('after-check').map((line) =>
        [line, `QR code of ${line.slice('Online: '.length)}`]));
    await page.click('#answers-any-time');
    await page.click('#show');
    await page.waitForSelector('#sheets[data-shown="2"]');
    assert.deepEqual((await online()).map(([line]) => line), expected('any-time'));
    assert.equal(new URL(page.url()).search,
        `?exercise=${exercise}&cases=48213-48214&sheet=handout&link=${encodeURIComponent(link)}`);
    await page.close();
});

test('a refused choice is reported beside its field in casesheet\'s words', async () => {
    const exercise = exercises[0];
    // casesheet's message, which its model says is about field.
    const words = (argv, field) => {
        const run = readSheets(args.casesheet, argv);
        assert.equal(run.status, 2, argv.join(' '));
        assert.deepEqual([run.refused.field, run.refused.about], [field, ''], argv.join(' '));
        return run.refused.message;
    };
    for (const [query, field, argv] of [
        [`exercise=${exercise}&cases=5-3`, 'cases', [exercise, '--case', '5-3']],
        [`exercise=${exercise}&cases=0-1000`, 'cases', [exercise, '--case', '0-1000']],
        [`exercise=${exercise}&cases=1000000`, 'cases', [exercise, '--case', '1000000']],
        [`exercise=${exercise}&cases=`, 'cases', [exercise, '--case', '']],
        [`exercise=${exercise}&cases=%E2%80%AE5`, 'cases', [exercise, '--case', '\u202e5']],
        ['exercise=nosuch&cases=5', 'exercise', ['nosuch', '--case', '5']],
    ]) {
        const page = await open(`?${query}`, {width: 360, height: 740});
        const seen = await page.evaluate((field) => {
            const input = document.getElementById(field);
            const error = document.getElementById(`${field}-error`);
            return {
                error: error.hidden ? null : error.textContent,
                invalid: input.getAttribute('aria-invalid'),
                described: input.getAttribute('aria-describedby').split(' ').includes(error.id),
                focused: document.activeElement === input,
                sheets: document.querySelectorAll('#sheets > *').length,
                print: document.getElementById('print').disabled,
                sideways: document.documentElement.scrollWidth -
                    document.documentElement.clientWidth,
            };
        }, field);
        assert.deepEqual(seen, {error: words(argv, field), invalid: 'true', described: true,
            focused: true, sheets: 0, print: true, sideways: 0}, query);
        // Mended, the field is no longer marked.
        if (field === 'cases') {
            await page.$eval('#cases', (input) => {
                input.value = '5';
            });
            await page.click('#show');
            await page.waitForSelector('#sheets[data-shown="2"]');
            assert.deepEqual(await page.evaluate(() => [
                document.getElementById('cases-error').hidden,
                document.getElementById('cases').hasAttribute('aria-invalid'),
                document.querySelectorAll('#sheets > .case').length]), [true, false, 1]);
        }
        await page.close();
    }
    // A sheet that the page does not make, named in the address, such as a name every object
    // of the script's has.
    for (const sheet of ['answers', 'constructor', '__proto__', 'toString']) {
        const page = await open(`?exercise=${exercise}&cases=5&sheet=${sheet}`);
        assert.deepEqual(await page.evaluate(() => [
            document.getElementById('sheet-error').textContent,
            document.getElementById('sheet').getAttribute('aria-invalid'),
            document.querySelectorAll('#sheets > *').length,
            document.getElementById('status').textContent,
        ]), [`There is no sheet "${sheet}": a sheet is key, accepted or handout.`, 'true', 0, ''],
        sheet);
        await page.close();
    }
});

// The native casesheet reads a class list from a file of the machine's own, which the WebAssembly
// one under node cannot see.
const nativeCasesheet = path.resolve(args['native-casesheet']);
// The native casesheet's own run, for what it prints as it is, such as a marked CSV.
const native = (argv) => spawnSync(nativeCasesheet, argv, {encoding: 'utf8'});
const link = 'https://example.org/energy';
// Blank and comment lines, blanks at both ends, and names in Greek, Chinese and Arabic.
// Two pairs of names whose first cases meet under the class key "autumn", one pair for each
// exercise (found by a search with the hash worked out apart from the code): the later name of
// each takes the next case up.
const takenCases = {
    slimming: [['Student 519', 96643], ['Student 7046', 96644]],
    cachexia: [['Student 7291', 211065], ['Student 12200', 211066]],
};
const classList = [
    '# Group B, autumn', '', '  Ada Lovelace  ', 'Νίκος Καζαντζάκης', '李白', 'نجيب محفوظ',
    '\tJosé Martí', '# left', 'Mary Seacole', '', 'Student 519', 'Student 7046', 'Student 7291',
    'Student 12200',
].join('\n');
const students = 10;

// Puts the list into the page as a teacher pastes it, and shows the sheets.
const showClass = async (page, {list, key = '', sheet = 'handout', url = link, shown = 1}) => {
    await page.click('#from-class');
    await page.$eval('#classlist', (area, list) => {
        area.value = list;
        area.dispatchEvent(new Event('input', {bubbles: true}));
    }, list);
    await page.$eval('#classkey', (input, key) => {
        input.value = key;
    }, key);
    await page.$eval('#link', (input, url) => {
        input.value = url;
    }, url);
    await page.click(`#sheet-${sheet}`);
    await page.click('#show');
    await page.waitForSelector(`#sheets[data-shown="${shown}"]`);
};

test('a class list gives each student casesheet\'s own sheet, the list kept in the tab alone', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-class-'));
    try {
        const file = path.join(folder, 'class.txt');
        fs.writeFileSync(file, classList);
        for (const exercise of exercises) {
            for (const sheet of ['key', 'accepted', 'handout']) {
                const where = `${exercise} ${sheet}`;
                const expected = expectedSheets(sheetSet(nativeCasesheet, [exercise, '--class',
                    file, '--class-key', 'autumn', '--link', link, ...sheetArgs[sheet]])).text;
                const page = await open(`?exercise=${exercise}`);
                await showClass(page, {list: classList, key: 'autumn', sheet});
                const shown = await page.evaluate(shownSheets);
                assert.deepEqual(shown.flatMap((s) => s.text), expected, where);
                assert.equal(new URL(page.url()).search,
                    `?exercise=${exercise}&class=autumn&sheet=${sheet}&link=${encodeURIComponent(link)}`);
                // The key's index lines the cases up under one another, whatever the names' widths.
                if (sheet !== 'handout') {
                    const lefts = await page.$$eval('#sheets .index .line', (all) => all.map((line) =>
                        Math.round(line.lastElementChild.getBoundingClientRect().left)));
                    assert.equal(lefts.length, students, where);
                    assert.equal(new Set(lefts).size, 1, `${where}: cases at ${lefts}`);
                }
                // Names in any script print whole: each heading's name as casesheet gives it.
                const names = await page.$$eval('#sheets h2', (all) => all.map((h) => h.textContent));
                for (const name of ['Ada Lovelace', 'Νίκος Καζαντζάκης', '李白', 'نجيب محفوظ', 'José Martí'])
                    assert.ok(names.some((h) => h.endsWith(` \u2014 ${name}`)), `${where}: ${name}`);
                // A name whose case is taken has the next one up, on its heading as in the index.
                // A new exercise has no pair found for it yet: its sheets are checked all the same.
                for (const [name, number] of takenCases[exercise] ?? []) {
                    assert.ok(names.some((h) => h.endsWith(`: case ${number} \u2014 ${name}`)),
                        `${where}: ${name} ${names}`);
                }
                if (sheet === 'handout') {
                    // Each handout's address, beside it the code of the same address.
                    const codes = await page.$$eval('#sheets .online', (all) => all.map((o) => [
                        o.querySelector('.line').textContent,
                        o.querySelector('svg').getAttribute('aria-label'),
                        o.querySelector('svg').getAttribute('width'),
                        o.querySelector('svg').getAttribute('height')]));
                    assert.equal(codes.length, students, where);
                    for (const [line, label, width, height] of codes) {
                        assert.ok(line.startsWith(`Online: ${link}/${exercise}.html?case=`), line);
                        assert.equal(label, `QR code of ${line.slice('Online: '.length)}`);
                        assert.ok(Number(width) > 0 && width === height, where);
                    }
                }
                // A reload in the same tab shows the same sheets from the address and the list the
                // tab keeps; another tab has no list, and says so.
                await page.reload();
                await page.waitForSelector('html[data-ready]');
                assert.deepEqual((await page.evaluate(shownSheets))
                    .flatMap((s) => s.text), expected, `${where} after a reload`);
                const other = await open(new URL(page.url()).search);
                assert.equal(await other.$eval('#classlist-error', (e) => e.textContent),
                    'This tab holds no class list for the class key "autumn": paste the list or ' +
                    'open it again.');
                assert.equal(await other.$$eval('#sheets > *', (all) => all.length), 0);
                await other.close();
                await page.close();
            }
        }
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

test('a refused list, class key or address is reported beside its field in casesheet\'s words', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-class-'));
    const exercise = exercises[0];
    try {
        // casesheet's words for a list given on its standard input, as a pasted one is, or by
        // its name in the folder, and the choice its model says they are about.
        const refusal = (argv, input) => {
            const run = readSheets(nativeCasesheet, argv, {input, cwd: folder});
            assert.equal(run.status, 2, `${argv.join(' ')}: ${run.stderr}`);
            return run.refused;
        };
        const file = path.join(folder, 'class.txt');
        const many = Array.from({length: 1001}, (_, i) => `Student ${i + 1}`).join('\n');
        for (const [field, list, key, url] of [
            ['classlist', 'Ada\nBea\nAda\n', '', link],
            ['classlist', many, '', link],
            ['classlist', '# nobody\n\n', '', link],
            ['classlist', 'Ada\u200f\n', '', link],
            ['classkey', 'Ada\n', 'k'.repeat(101), link],
            ['link', 'Ada\n', '', 'ftp://example.org/energy'],
        ]) {
            const refused = refusal([exercise, '--class', '-',
                ...(key ? ['--class-key', key] : []), '--questions', '--link', url], list);
            assert.equal(refused.field, field);
            const expected = refused.message;
            const page = await open(`?exercise=${exercise}`, {width: 360, height: 740});
            await showClass(page, {list, key, url});
            assert.deepEqual(await page.evaluate((field) => [
                document.getElementById(`${field}-error`).textContent,
                document.getElementById(field).getAttribute('aria-invalid'),
                document.activeElement.id,
                document.documentElement.scrollWidth - document.documentElement.clientWidth,
            ], field), [expected, 'true', field, 0], `${field}: ${list.slice(0, 20)}`);
            await page.close();
        }
        // A file of bytes that are not UTF-8, opened from the file field, is judged as casesheet
        // judges the file itself.
        fs.writeFileSync(file, Buffer.from('\xef\xbb\xbfAda\nB\xe9a\n', 'latin1'));
        const refused = refusal([exercise, '--class', 'class.txt', '--questions']);
        assert.deepEqual([refused.field, refused.about], ['classlist', 'the class list \'class.txt\'']);
        const expected = `${refused.about}: ${refused.message}`;
        const page = await open(`?exercise=${exercise}`);
        await page.click('#from-class');
        const input = await page.$('#classfile');
        await input.uploadFile(file);
        await page.waitForFunction(() => document.getElementById('classlist').value !== '');
        await page.click('#sheet-handout');
        await page.click('#show');
        await page.waitForSelector('#sheets[data-shown="1"]');
        assert.equal(await page.$eval('#classlist-error', (e) => e.textContent), expected);
        await page.close();
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

test('Chromium only, Firefox\'s print is not checked: a print starts each case on a page of its own and shows no control', {skip: engine !== 'chrome' && 'only Chromium\'s print is checked'}, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-print-'));
    try {
        for (const exercise of exercises) {
            for (const [sheet, format] of [['accepted', 'A4'], ['handout', 'Letter']]) {
                const cases = '300-304';
                const set = model([exercise, '--case', cases, ...sheetArgs[sheet]]);
                const captions = set.sheets.map((s) => s.caption);
                const page = await open(`?exercise=${exercise}&cases=${cases}&sheet=${sheet}`);
                const file = path.join(folder, `${exercise}-${sheet}.pdf`);
                await page.pdf({path: file, format});
                await page.close();
                const printed = execFileSync('pdftotext', ['-layout', file, '-'],
                    {encoding: 'utf8'});
                const pages = printed.split('\f').filter((p) => p.trim() !== '');
                const starts = pages.map((p) => p.trim().split('\n')[0].trim());
                const headed = starts.filter((s) => captions.includes(s));
                assert.deepEqual(headed, captions, `${exercise} ${sheet} ${format}: ${starts}`);
                // A heading stays with the line under it.
                const ends = pages.map((p) => p.trim().split('\n').at(-1).trim());
                const headings = [...captions, ...set.sheets.flatMap((s) => s.sections)
                    .filter((s) => s.kind === 'answer').map((s) => `Answer ${s.step}`)];
                assert.deepEqual(ends.filter((e) => headings.includes(e)), [],
                    `${exercise} ${sheet}: pages end ${ends}`);
                // A case's pages all come before the next case's first.
                const order = pages.map((p) => /case (30[0-4])/.exec(p)?.[1] ?? null);
                assert.deepEqual(order.filter(Boolean), [...order.filter(Boolean)].sort(),
                    `${exercise} ${sheet}`);
                for (const control of [/Case sheets for teachers/, /Show the sheets/,
                    /^\s*Print\s*$/m, /Exercise/, /Case number, or a range/, /Answer key:/,
                    /ready to print/, /The face of this page/])
                    assert.doesNotMatch(printed, control, `${exercise} ${sheet}`);
                // Every line of the sheets is there, in order.
                const flat = (text) => text.replace(/\s+/g, ' ').trim();
                const lines = set.sheets.flatMap((s) => s.sections).flatMap((s) => s.lines)
                    .map(lineText).filter((line) => line.trim() !== '');
                const all = flat(printed);
                let from = 0;
                for (const line of lines) {
                    const at = all.indexOf(flat(line), from);
                    assert.ok(at >= 0, `${exercise} ${sheet}: "${line}" in order`);
                    from = at + flat(line).length;
                }
            }
        }
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

test('Chromium only, Firefox\'s print is not checked: every printed code reads as the student\'s own address, one per handout', {skip: engine !== 'chrome' && 'only Chromium\'s print is checked'}, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-codes-'));
    try {
        const exercise = exercises[0];
        const page = await open(`?exercise=${exercise}`);
        await showClass(page, {list: classList, key: 'autumn'});
        const addresses = await page.$$eval('#sheets .online .line',
            (all) => all.map((line) => line.textContent.replace(/^Online: /, '')));
        const file = path.join(folder, 'handouts.pdf');
        await page.pdf({path: file, format: 'A4'});
        await page.close();
        execFileSync('pdftoppm', ['-r', '150', '-png', file, path.join(folder, 'page')]);
        const decoded = [];
        for (const image of fs.readdirSync(folder).filter((f) => f.endsWith('.png')).sort()) {
            const run = spawnSync('zbarimg', ['-q', '--raw', path.join(folder, image)],
                {encoding: 'utf8'});
            decoded.push(...run.stdout.split('\n').filter(Boolean));
        }
        assert.equal(addresses.length, students);
        assert.deepEqual(decoded, addresses);
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

// The pages that the tab prints to PDF on paper of format, each as its lines of text, blanks
// collapsed and empty lines left out.
const collapse = (text) => text.replace(/\s+/g, ' ').trim();
const printedPages = async (page, file, format) => {
    await page.pdf({path: file, format});
    return execFileSync('pdftotext', ['-layout', file, '-'], {encoding: 'utf8'}).split('\f')
        .map((text) => text.split('\n').map(collapse).filter(Boolean));
};

// For each block (its lines in order), the pages its lines are printed on, the blocks found one
// after another through the pages. A line that narrower paper wraps goes on in the printed
// lines right after it.
const pagesOfBlocks = (pages, blocks) => {
    const printed = pages.flatMap((lines, page) => lines.map((text) => ({text, page: page + 1})));
    let at = 0;
    return blocks.map((block) => [...new Set(block.flatMap((line) => {
        let rest = collapse(line);
        while (at < printed.length && !(rest.startsWith(printed[at].text) &&
            printed[at].text.length >= Math.min(rest.length, 20)))
            at++;
        assert.ok(at < printed.length, `"${line}" printed, after the lines before it`);
        const on = [];
        while (rest !== '') {
            assert.ok(at < printed.length && rest.startsWith(printed[at].text),
                `"${line}" printed whole, at "${printed[at]?.text}"`);
            on.push(printed[at].page);
            rest = rest.slice(printed[at].text.length).trim();
            at++;
        }
        return on;
    }))]);
};

// What paper must not part, from casesheet's model: each question from its first words to its
// last, and on a handout the room for its working, which the test marks in the tab with the
// words 'working N ends' on its last ruled line (a line of fixed height, which the words do not
// change); each answer of a key under its heading.
const wholeBlocks = (set) => {
    let working = 0;
    return set.sheets.flatMap((sheet) => sheet.sections.map((section) => {
        const lines = section.lines.map(lineText).filter((line) => line.trim() !== '');
        if (section.kind === 'answer')
            return [`Answer ${section.step}`, ...lines];
        return set.kind === 'handout' ? [...lines, `working ${++working} ends`] : lines;
    })).filter((block) => block.length > 0);
};

// Firefox waits between the pages of a print, idle or not: a second before the second page, a
// tenth less before each next one; prints in tabs of their own wait side by side.
test('a printed question stands whole on one page, with its room for the working, and a key\'s answer under its heading, on A4 and Letter', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-pages-'));
    try {
        const prints = [];
        for (const exercise of exercises) {
            for (const sheet of ['handout', 'accepted']) {
                const cases = '300-302';
                const blocks = wholeBlocks(model([exercise, '--case', cases, ...sheetArgs[sheet]]));
                for (const format of ['A4', 'Letter']) {
                    const page = await open(`?exercise=${exercise}&cases=${cases}&sheet=${sheet}`);
                    await page.evaluate(() => document.querySelectorAll('#sheets .working')
                        .forEach((working, i) => {
                            working.lastElementChild.textContent = `working ${i + 1} ends`;
                        }));
                    prints.push({page, format, blocks,
                        where: `${exercise} ${sheet} ${cases} ${format}`,
                        file: path.join(folder, `${exercise}-${sheet}-${format}.pdf`)});
                }
            }
        }
        await Promise.all(prints.map(async (print) => {
            print.pages = await printedPages(print.page, print.file, print.format);
            await print.page.close();
        }));
        for (const {pages, blocks, where} of prints) {
            const parted = pagesOfBlocks(pages, blocks)
                .map((on, i) => ({on, first: blocks[i][0]}))
                .filter(({on}) => on.length > 1);
            assert.deepEqual(parted, [], `${where}: ${pages.length} pages`);
        }
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

// A teacher who saw the key, then chose the handout and printed, would hand out the answers.
test('sheets that the choices no longer describe are taken away at once, and neither Print nor the browser\'s print prints them', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-changed-'));
    const exercise = exercises[0];
    const file = path.join(folder, 'print.pdf');
    const nothingShown = ['No sheets are shown for the choices made: show the sheets, then print.'];
    const changedStatus = 'The choices changed: show the sheets again to print them.';
    try {
        const key = model([exercise, '--case', '48213']);
        const keyLine = lineText(key.sheets[0].sections.find((s) => s.kind === 'answer')
            .lines.find((line) => line.ink === 'answer'));
        // Each way of changing a choice, by keyboard or by pointer, as a person does, each in a
        // tab of its own.
        const ways = [];
        for (const [how, change] of [
            ['the handout, by arrow keys', async (page) => {
                await page.focus('#sheet-key');
                await page.keyboard.press('ArrowDown');
                await page.keyboard.press('ArrowDown');
            }],
            ['the handout, clicked', (page) => page.click('#sheet-handout')],
            ['a case typed', async (page) => {
                await page.focus('#cases');
                await page.keyboard.press('End');
                await page.keyboard.type('1');
            }],
            ['a course address typed', async (page) => {
                await page.focus('#link');
                await page.keyboard.type('https://example.org');
            }],
        ]) {
            ways.push({how, change, page: await open(`?exercise=${exercise}&cases=48213&sheet=key`),
                file: path.join(folder, `print-${ways.length}.pdf`)});
        }
        // The key printed in every tab at once, as Firefox waits between the pages of a print.
        await Promise.all(ways.map(async (way) => {
            way.printed = (await printedPages(way.page, way.file, 'A4')).flat();
        }));
        for (const {how, change, page, printed} of ways) {
            assert.ok(printed.includes('Answer 1') && printed.includes(collapse(keyLine)), how);
            // A person changes the choices in the tab in front.
            await page.bringToFront();
            await change(page);
            assert.deepEqual(await page.evaluate(() => [
                document.querySelectorAll('#sheets > *').length,
                document.getElementById('print').disabled,
                document.getElementById('status').textContent,
                document.getElementById('status').getAttribute('role')]),
            [0, true, changedStatus, 'status'], how);
            // The browser's own print gives a line that says why, and nothing of the key.
            assert.deepEqual((await printedPages(page, file, 'A4')).flat(), nothingShown, how);
            await page.close();
        }

        // The handout shown after the change prints as the handout.
        const page = await open(`?exercise=${exercise}&cases=48213&sheet=key`);
        await page.click('#sheet-handout');
        await page.click('#show');
        await page.waitForSelector('#sheets[data-shown="2"]');
        const handout = (await printedPages(page, file, 'Letter')).flat();
        assert.ok(handout.includes(collapse(lineText(model([exercise, '--case', '48213',
            '--questions']).sheets[0].sections[0].lines.at(-1)))), 'the handout printed');
        assert.ok(!handout.includes('Answer 1') && !handout.includes(collapse(keyLine)));
        // A form filled in again by the browser, which tells the page nothing, is seen at print:
        // at Print, and at the browser's own print.
        await page.evaluate(() => {
            window.print = () => {
                window.printed = (window.printed ?? 0) + 1;
            };
        });
        await page.click('#print');
        assert.equal(await page.evaluate(() => window.printed), 1);
        await page.$eval('#sheet-key', (radio) => {
            radio.checked = true;
        });
        await page.click('#print');
        assert.deepEqual(await page.evaluate(() => [window.printed,
            document.querySelectorAll('#sheets > *').length,
            document.getElementById('status').textContent]), [1, 0, changedStatus]);
        await page.click('#show');
        await page.waitForSelector('#sheets[data-shown="3"]');
        await page.$eval('#sheet-handout', (radio) => {
            radio.checked = true;
        });
        assert.deepEqual((await printedPages(page, file, 'A4')).flat(), nothingShown);
        await page.close();

        // A class's sheets from a list opened from a file with Windows line ends, which the box
        // holds with its own: they stay over a reload, and go at a name typed.
        const list = path.join(folder, 'class.txt');
        fs.writeFileSync(list, 'Ada\r\nBea\r\n');
        const classPage = await open(`?exercise=${exercise}`);
        await classPage.click('#from-class');
        await (await classPage.$('#classfile')).uploadFile(list);
        await classPage.waitForFunction(() => document.getElementById('classlist').value !== '');
        await classPage.click('#sheet-handout');
        await classPage.click('#show');
        await classPage.waitForSelector('#sheets[data-shown="1"]');
        await classPage.reload();
        await classPage.waitForSelector('html[data-ready]');
        assert.equal(await classPage.$$eval('#sheets > .case', (all) => all.length), 2);
        await classPage.focus('#classlist');
        await classPage.keyboard.type('Cy');
        assert.deepEqual(await classPage.evaluate(() => [
            document.querySelectorAll('#sheets > *').length,
            document.getElementById('status').textContent]), [0, changedStatus]);
        await classPage.close();
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

// José's slimming case with no class key is 632039, whose BMI is right from 30.57 to 31.8; the
// row names him decomposed and in capitals, as another computer may have typed him.
test('a class\'s answers, pasted, are marked as casesheet marks them and offered as CSV', {skip: !exercises.includes('slimming') && 'no slimming'}, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-mark-'));
    try {
        const list = 'Ana Lima\nJos\u00e9\n';
        const answers = 'name,1\nJOSE\u0301,31\nZed,1\n';
        fs.writeFileSync(path.join(folder, 'class.txt'), list);
        fs.writeFileSync(path.join(folder, 'answers.csv'), answers);
        const run = native(['slimming', '--mark', path.join(folder, 'answers.csv'), '--class',
            path.join(folder, 'class.txt')]);
        assert.equal(run.status, 1, run.stderr);
        const page = await open('?exercise=slimming');
        await page.click('#from-class');
        await page.$eval('#classlist', (area, text) => {
            area.value = text;
        }, list);
        await page.$eval('#answers', (area, text) => {
            area.value = text;
        }, answers);
        await page.click('#tab-marking');
        await page.click('#mark');
        await page.waitForSelector('#download-marks:not([hidden])');
        const rows = await page.$$eval('#marks tr', (all) =>
            all.map((row) => [...row.cells].map((cell) => cell.textContent)));
        assert.deepEqual(rows, [['name', '1', '1 verdict', 'right', 'problem'],
            ['JOSE\u0301', '31', 'right', '1', ''],
            ['Zed', '1', '', '', '\'Zed\' is no name on the class list']]);
        assert.deepEqual(await offeredDownload(page),
            {csv: run.stdout, name: 'slimming-marked.csv', offered: 1});
        assert.deepEqual(await page.$$eval('#mark-problems li', (all) => all.map((li) => li.textContent)),
            ['line 3: \'Zed\' is no name on the class list']);
        assert.equal(await page.$eval('#mark-status', (p) => p.textContent),
            '1 row of slimming marked; 1 row could not be: see below.');

        // A list saved from a spreadsheet, its names in the first column: marked the same, and
        // casesheet's note of how the list was read beside the marking and beside the sheets.
        const saved = 'Name,email\nAna Lima,ana@x.org\nJos\u00e9,j@x.org\n';
        fs.writeFileSync(path.join(folder, 'class.csv'), saved);
        const fromSheet = native(['slimming', '--mark', path.join(folder, 'answers.csv'),
            '--class', path.join(folder, 'class.csv')]);
        assert.equal(fromSheet.stdout, run.stdout);
        const note = /^casesheet: the class list '[^']*': (.*)$/m.exec(fromSheet.stderr)[1];
        assert.match(note, /first column/);
        await page.$eval('#classlist', (area, text) => {
            area.value = text;
            area.dispatchEvent(new Event('input', {bubbles: true}));
        }, saved);
        await markOnPage(page, answers);
        assert.equal(await page.$eval('#mark-status', (p) => p.textContent),
            `1 row of slimming marked; 1 row could not be: see below. The class list: ${note}.`);
        await page.click('#show');
        await page.waitForSelector('#sheets[data-shown="1"]');
        assert.match(await page.$eval('#status', (p) => p.textContent),
            new RegExp(` The class list: ${note}\\.$`));
        await page.close();
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

// The marked file the page offers, as a download saves it, and how many files it holds on offer
// (an earlier one is given up).
const offeredDownload = (page) => page.evaluate(async () => {
    const link = document.getElementById('download-marks');
    return {csv: link.hidden ? null : await window.offered.get(link.href)?.text(),
        name: link.download, offered: window.offered.size};
});

// Pastes answers in the marking's tab and marks them; the time it took, from the press to the
// status's last word.
const markOnPage = async (page, answers) => {
    await page.click('#tab-marking');
    await page.$eval('#answers', (area, text) => {
        area.value = text;
        area.dispatchEvent(new Event('input', {bubbles: true}));
    }, answers);
    const before = await page.$eval('#mark-status', (p) => Number(p.dataset.marked ?? 0));
    const start = Date.now();
    await page.click('#mark');
    await page.waitForSelector(`#mark-status[data-marked="${before + 1}"]`);
    return Date.now() - start;
};
const markStatus = (page) => page.$eval('#mark-status', (p) => p.textContent);

// Four students of slimming, cases 10 to 13, worked by hand: the first right throughout with the
// worked answers; the second right in 1 and 2, wrong in 3; the third wrong in 1, right in 2 to
// 4; the fourth right in 1, wrong in 2; the rest not answered. So question 1 is answered by 4
// and right for 3 (75 %), 2 the same, 3 answered by 3 and right for 2 (67 %, the hardest), 4
// by 2 and right for both, 5 to 8 by the first alone; questions right 8, 2, 3 and 1: mean 3.5,
// median 2.5. A row that is no case, and a column of the teacher's own.
test('after marking, the class\'s overview: each question\'s counts and bar, the hardest, the mean and median, and the rows and columns counted apart', {skip: !exercises.includes('slimming') && 'no slimming'}, async () => {
    const worked = (n) => sheetSet(args.casesheet, ['slimming', '--case', `${n}`, '--accepted'])
        .sheets[0];
    const right = (n, questions) => questions.map((q) => rightAnswers(worked(n), q)[0]);
    const rows = [
        [10, ...right(10, [1, 2, 3, 4, 5, 6, 7, 8])],
        [11, ...right(11, [1, 2]), '0', '', '', '', '', ''],
        [12, '0', ...right(12, [2, 3, 4]), '', '', '', ''],
        [13, ...right(13, [1]), '0', '', '', '', '', '', ''],
    ];
    const answers = ['case,1,2,3,4,5,6,7,8,group', ...rows.map((r) => `${r.join(',')},B`),
        'x,1,,,,,,,,B'].join('\n');
    const page = await open('?exercise=slimming');
    await markOnPage(page, answers);
    assert.equal(await markStatus(page),
        '4 rows of slimming marked; 1 row could not be; 1 column not marked: see below.');
    const seen = await page.evaluate(() => {
        const svg = document.querySelector('#chart svg');
        const track = svg.querySelector('rect:not(.bar)').getBBox().width;
        return {
            summary: document.getElementById('overview-summary').textContent,
            table: [...document.querySelectorAll('#overview-table tbody tr')].map((row) =>
                [...row.cells].map((cell) => cell.textContent)),
            figures: [...svg.querySelectorAll('.figure')].map((text) => text.textContent),
            bars: [...svg.querySelectorAll('.bar')].map((bar) => bar.getBBox().width / track),
            image: [svg.getAttribute('role'), svg.querySelector('title').textContent],
            described: svg.querySelector('desc').textContent,
        };
    });
    const shares = [75, 75, 67, 100, 100, 100, 100, 100];
    const counts = [[4, 3], [4, 3], [3, 2], [2, 2], [1, 1], [1, 1], [1, 1], [1, 1]];
    assert.equal(seen.summary, '4 students marked; questions right: mean 3.5 of 8, median 2.5 ' +
        'of 8. The hardest: question 3, 2 of 3 right (67 %).');
    assert.deepEqual(seen.table, counts.map(([answered, r], i) =>
        [`${i + 1}`, `${answered}`, `${r}`, `${shares[i]} %`]));
    assert.deepEqual(seen.figures, counts.map(([answered, r], i) =>
        `${shares[i]} %, ${r} of ${answered}`));
    assert.equal(seen.bars.length, shares.length);
    seen.bars.forEach((width, i) => assert.ok(Math.abs(width - shares[i] / 100) < 0.005,
        `bar ${i + 1}: ${width}`));
    assert.deepEqual(seen.image, ['img', 'The share right, question by question']);
    assert.ok(seen.described.includes('Question 3: 67 % right, 2 of 3'), seen.described);

    // Rows and columns counted apart, whatever else is wrong or right.
    for (const [file, status] of [
        [['case,1', '10,1', '11,2'].join('\n'), '2 rows of slimming marked.'],
        [['case,1,notes', '10,1,a', 'y,2,b'].join('\n'),
            '1 row of slimming marked; 1 row could not be; 1 column not marked: see below.'],
        ['', 'Nothing marked: see below.'],
    ]) {
        await markOnPage(page, file);
        assert.equal(await markStatus(page), status, file);
    }
    // Each marking offers its own file alone.
    assert.equal((await offeredDownload(page)).offered, 0);
    await markOnPage(page, answers);
    await markOnPage(page, answers);
    assert.equal((await offeredDownload(page)).offered, 1);
    await page.close();
});

test('answers over casesheet\'s 1 MiB are refused in its words before the module reads them, and the marking always ends', async () => {
    const exercise = exercises[0];
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-large-'));
    try {
        const file = path.join(folder, 'big.csv');
        const text = `case,1\n${'0,1\n'.repeat((1 << 18) + 1)}`;
        assert.ok(Buffer.byteLength(text) > 1 << 20);
        fs.writeFileSync(file, text);
        const run = spawnSync(nativeCasesheet, [exercise, '--mark', 'big.csv'],
            {cwd: folder, encoding: 'utf8'});
        assert.equal(run.status, 2);
        const words = run.stderr.trim().replace(/^casesheet: /, '');
        assert.match(words, /^the answers 'big.csv': they are larger than 1 MiB/);
        const page = await open(`?exercise=${exercise}`);
        const refused = async () => {
            await page.waitForSelector('#mark-status[data-marked]');
            return page.evaluate(() => [
                document.getElementById('mark-status').textContent,
                [...document.querySelectorAll('#mark-problems li')].map((li) => li.textContent),
                document.getElementById('marks-frame').hidden,
                document.getElementById('download-marks').hidden,
            ]);
        };
        // A marking that fails on its way ends its status all the same, and the next one works.
        await page.evaluate(() => {
            window.keptStream = DecompressionStream;
            window.DecompressionStream = class {
                constructor() {
                    throw new Error('no stream');
                }
            };
        });
        await markOnPage(page, 'case,1\n1,3\n');
        assert.equal(await markStatus(page), 'Nothing marked: the marking stopped (no stream).');
        await page.evaluate(() => {
            window.DecompressionStream = window.keptStream;
        });
        await markOnPage(page, 'case,1\n1,3\n');
        assert.match(await markStatus(page), /^1 row of \w+ marked\.$/);
        await page.click('#tab-marking');
        await (await page.$('#answersfile')).uploadFile(file);
        await page.click('#mark');
        await page.waitForSelector('#mark-status[data-marked="3"]');
        assert.deepEqual(await refused(), ['Nothing marked: see below.', [words], true, true]);
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await markOnPage(page, text);
        assert.deepEqual(await refused(), ['Nothing marked: see below.',
            [words.replace('the answers \'big.csv\'', 'the answers pasted')], true, true]);
        // A module that runs out of memory says so, and the next marking has a module again.
        await page.evaluate(() => {
            const grow = WebAssembly.Memory.prototype.grow;
            WebAssembly.Memory.prototype.grow = function () {
                throw new RangeError('no more memory');
            };
            window.restoreGrow = () => {
                WebAssembly.Memory.prototype.grow = grow;
            };
        });
        const many = ['case,1,2,3,4,5,6,7,8',
            ...Array.from({length: 25000}, (_, i) => `${i},31,30.45,1.7,0.9,12,3.5,-0.16,2`)];
        await markOnPage(page, many.join('\n'));
        assert.deepEqual((await refused()).slice(0, 2), ['Nothing marked: see below.',
            ['the page ran out of memory for these answers; give a class\'s answers, a student a row']]);
        await page.evaluate(() => window.restoreGrow());
        await markOnPage(page, many.slice(0, 3).join('\n'));
        assert.match(await markStatus(page), /^2 rows of \w+ marked/);
        await page.close();
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

// A laptop marks 25,000 rows within 2 s. Measured here in Chromium: 1.2 to 1.4 s from the press to
// the status's last word, about 0.8 s of it the core's marking itself, and 1.9 to 2.1 s with the
// processor slowed to half; the bound is scaled by the load, as a busy machine's would be.
const markingBound = 2000;
test('25,000 rows are marked and shown at once, their first rows in the table and every one in the download', {skip: !exercises.includes('slimming') && 'no slimming'}, async () => {
    const many = ['case,1,2,3,4,5,6,7,8',
        ...Array.from({length: 25000}, (_, i) => `${i},31,30.45,1.7,0.9,12,3.5,-0.16,2`)];
    const page = await open('?exercise=slimming');
    const took = await markOnPage(page, many.join('\n'));
    if (engine === 'chrome')
        assert.ok(took < loadScaled(markingBound), `${took} ms`);
    const seen = await page.evaluate(() => [
        document.querySelectorAll('#marks tbody tr').length,
        document.getElementById('marks-caption').textContent,
        document.getElementById('more-marks').textContent,
        document.getElementById('overview').hidden,
    ]);
    assert.deepEqual(seen, [200, 'The marked rows: the first 200 of 25000', 'Show 200 more rows',
        false]);
    assert.equal(await markStatus(page), '25000 rows of slimming marked.');
    assert.equal((await offeredDownload(page)).csv.trimEnd().split('\n').length, 25001);
    await page.click('#more-marks');
    assert.equal(await page.$$eval('#marks tbody tr', (all) => all.length), 400);
    console.log(`# 25000 rows marked and shown in ${took} ms (${engine})`);
    await page.close();
});

test('at 1366 x 657 the choices, Show and Print are in view, the marking a tab away, and its table scrolls in its own frame', {skip: !exercises.includes('slimming') && 'no slimming'}, async () => {
    const page = await open('?exercise=slimming&cases=1-3');
    const inView = () => page.evaluate(() => ['choices', 'show', 'print', 'tab-marking']
        .map((id) => {
            const box = document.getElementById(id).getBoundingClientRect();
            return [id, box.top >= 0 && box.bottom <= innerHeight && box.right <= innerWidth];
        }));
    const all = [['choices', true], ['show', true], ['print', true], ['tab-marking', true]];
    assert.deepEqual(await inView(), all);
    // A class list makes the choices taller; Show and Print stay where they were.
    await page.click('#from-class');
    assert.deepEqual((await inView()).slice(1, 3), all.slice(1, 3));
    await page.click('#from-numbers');

    // The tabs by keyboard, as the tabs pattern has them.
    await page.focus('#tab-sheets');
    const state = () => page.evaluate(() => [document.activeElement.id,
        document.getElementById('tab-marking').getAttribute('aria-selected'),
        document.getElementById('marking').hidden,
        getComputedStyle(document.getElementById('sheets')).display]);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await state(), ['tab-marking', 'true', false, 'none']);
    await page.keyboard.press('Home');
    assert.deepEqual(await state(), ['tab-sheets', 'false', true, 'block']);
    // Leftwards from the first, round to the last, the packages, then the marking.
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await state(), ['tab-packages', 'false', true, 'none']);
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await state(), ['tab-marking', 'true', false, 'none']);
    // The sheets print whichever tab is in view (Chromium alone imitates paper here).
    if (engine === 'chrome') {
        await page.emulateMediaType('print');
        assert.deepEqual((await state()).slice(3), ['block']);
        await page.emulateMediaType('screen');
    }

    await markOnPage(page, ['case,1,2,3,4,5,6,7,8,a note of the teacher\'s own, a long one',
        ...Array.from({length: 300}, (_, i) => `${i},31,30.45,1.7,0.9,12,3.5,-0.16,2,x`)].join('\n'));
    const frame = await page.evaluate(() => {
        const box = document.getElementById('marks-frame');
        const head = box.querySelector('thead th');
        const before = head.getBoundingClientRect().top - box.getBoundingClientRect().top;
        box.scrollTop = 2000;
        const after = head.getBoundingClientRect().top - box.getBoundingClientRect().top;
        return {
            inside: box.getBoundingClientRect().right <= innerWidth,
            sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
            fits: box.scrollWidth <= box.clientWidth || getComputedStyle(box).overflowX === 'auto',
            focusable: box.tabIndex === 0, label: box.getAttribute('aria-labelledby'),
            headStays: before > after && Math.abs(after - box.clientTop) < 2 && box.scrollTop > 0,
        };
    });
    assert.deepEqual(frame, {inside: true, sideways: 0, fits: true, focusable: true,
        label: 'marks-caption', headStays: true});
    await page.close();
});

// The package as the page offers it: its name, and its files as unzip gives them.
const offeredPackage = async (page, folder) => {
    const {name, bytes} = await offeredFile(page, '#download-package');
    const zip = path.join(folder, name);
    fs.writeFileSync(zip, bytes);
    const into = path.join(folder, `${name}.d`);
    spawnSync('unzip', ['-q', '-o', zip, '-d', into]);
    return {name, files: fs.readdirSync(into).sort(), folder: into};
};

test('the SCORM packages tab makes each exercise\'s package with the worked answers chosen, from its page or its package, with a valid manifest', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'teacher-packages-'));
    try {
        const page = await open('');
        await page.click('#tab-packages');
        const said = () => page.$eval('#package-status', (p) => p.textContent);
        // A press, and what the page says of it once it has read the file.
        const make = async (exercise) => {
            await page.$eval('#package-status', (p) => {
                p.textContent = '';
            });
            await page.click(`#package-${exercise}`);
            await page.waitForFunction(() => document.getElementById('package-status').textContent);
        };
        for (const [i, exercise] of exercises.entries()) {
            const where = exercise;
            const built = (file) => fs.readFileSync(path.join(args.pages, file));
            await make(exercise);
            assert.equal(await said(), `Open ${exercise}.html or ${exercise}-scorm12.zip from ` +
                'the download\'s folder first.', where);
            const chooser = await page.$(`#package-page-${exercise}`);
            const other = exercises[(i + 1) % exercises.length];
            if (other !== exercise) {
                await chooser.uploadFile(path.join(args.pages, `${other}.html`));
                await make(exercise);
                assert.equal(await said(), `"${other}.html" is neither ${exercise}.html nor ` +
                    `${exercise}-scorm12.zip of the download: open one of them.`, where);
            }
            // From the build's own package, held back until the student's check.
            await chooser.uploadFile(path.join(args.pages, `${exercise}-scorm12.zip`));
            await page.click('#package-after-check');
            await make(exercise);
            const held = await offeredPackage(page, folder);
            assert.equal(held.name, `${exercise}-scorm12-after-check.zip`, where);
            assert.deepEqual(held.files, [`${exercise}.html`, 'imsmanifest.xml'].sort(), where);
            assert.ok(fs.readFileSync(path.join(held.folder, `${exercise}.html`))
                .equals(built(`${exercise}.html`)), `${where}: the page as built`);
            const manifest = path.join(held.folder, 'imsmanifest.xml');
            execFileSync('xmllint', ['--noout', manifest]);
            const xpath = (expression) => execFileSync('xmllint', ['--xpath', expression, manifest],
                {encoding: 'utf8'}).trim();
            const element = (name) => `*[local-name()='${name}']`;
            assert.equal(xpath(`string(//${element('metadata')}/${element('schema')})`), 'ADL SCORM');
            assert.equal(xpath(`string(//${element('schemaversion')})`), '1.2', where);
            const resource = `//${element('resource')}`;
            assert.equal(xpath(`string(${resource}/@*[local-name()='scormtype'])`), 'sco', where);
            assert.equal(xpath(`string(${resource}/@href)`), `${exercise}.html`, where);
            // In the adlcp namespace, right after the item's title, as SCORM 1.2 orders them.
            assert.equal(xpath(`string(//${element('item')}/*[2][local-name()='datafromlms' and ` +
                `namespace-uri()='http://www.adlnet.org/xsd/adlcp_rootv1p2'])`),
            'answers=after-check', where);
            // From the page, at any time: the build's own manifest, to the byte.
            await chooser.uploadFile(path.join(args.pages, `${exercise}.html`));
            await page.click('#package-any-time');
            await make(exercise);
            const any = await offeredPackage(page, folder);
            assert.equal(any.name, `${exercise}-scorm12.zip`, where);
            assert.ok(fs.readFileSync(path.join(any.folder, 'imsmanifest.xml')).equals(
                fs.readFileSync(path.join(args.pages, 'scorm', exercise, 'imsmanifest.xml'))),
            `${where}: the build's manifest`);
            assert.match(await said(), new RegExp(`^${exercise}-scorm12\\.zip: upload it`));
        }
        assert.equal(await page.evaluate(() => window.offered.size), 1, 'an earlier one is given up');
        await page.close();
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
});

test('axe finds nothing to mend, colour contrast included', async () => {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    const exercise = exercises[0];
    for (const [query, viewport, list, answers, tab] of [
        ['', {width: 1366, height: 657}],
        [`?exercise=${exercise}&cases=48213&sheet=accepted`, {width: 1366, height: 657}],
        [`?exercise=${exercise}&cases=1-2&sheet=handout`, {width: 360, height: 740}],
        [`?exercise=${exercise}&cases=9-1`, {width: 360, height: 740}],
        [`?exercise=${exercise}&cases=1&sheet=x`, {width: 1366, height: 657}],
        // A class's handouts, each with its code, and a list refused.
        [`?exercise=${exercise}`, {width: 1366, height: 657}, classList],
        [`?exercise=${exercise}`, {width: 360, height: 740}, 'Ada\nAda\n'],
        // A class's answers marked: the overview, its chart and the table, with a row and a
        // column not marked.
        [`?exercise=${exercise}`, {width: 1366, height: 657}, null,
            'case,1,2,notes\n1,3,,a\n2,,4,b\nx,1,,c\n'],
        [`?exercise=${exercise}`, {width: 360, height: 740}, null, 'case,1\n1,3\n'],
        // The packages' tab.
        [`?exercise=${exercise}`, {width: 360, height: 740}, null, null, 'packages'],
    ]) {
        const page = await open(query, viewport);
        if (tab)
            await page.click(`#tab-${tab}`);
        if (list)
            await showClass(page, {list});
        if (answers)
            await markOnPage(page, answers);
        await page.evaluate(axe);
        const found = await page.evaluate(async () =>
            (await window.axe.run(document, {resultTypes: ['violations']})).violations
                .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
        assert.deepEqual(found, [], `${query} at ${viewport.width}`);
        if (args.screenshots)
            await page.screenshot({path: path.join(args.screenshots,
                `teacher-${viewport.width}-${engine}-${query.length}-${list?.length ?? 0}-` +
                `${answers?.length ?? 0}${tab ? `-${tab}` : ''}.png`)});
        await page.close();
    }
});

test('no request leaves the page', () => {
    assert.ok(requests.length > 0, 'requests were watched');
    const outside = requests.filter((url) =>
        !url.startsWith('data:') && url.split(/[?#]/)[0] !== pageUrl);
    assert.deepEqual(outside, []);
});

test('the console stays silent', () => assertConsoleSilent(newPage, consoleMessages));
