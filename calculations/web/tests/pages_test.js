// The built pages in a real browser, opened from file:// and driven with real mouse and key
// events: every step's lines against casesheet, a walk by keyboard alone, what the live region
// says, answers typed and checked and how the checks went, the case in the address and the step and first checks kept over a reload, fresh cases, addresses that name
// none, the layout and what each press brings into view from a laptop to a phone and at 200 and
// 400 % zoom, buttons for fingers, the focus ring, the print, the picture, that no request leaves
// the page and nothing is written to its console, and the window's colours under a dark theme.
//
// Usage: node pages_test.js --engine chrome|firefox --pages DIR --casesheet CASESHEET.js
//            --exercises NAME,NAME... --window-picture PICTURE2.BMP [--screenshots DIR]
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {readArgs, launch, watchedPage, assertConsoleSilent} = require('./browser.js');
const {sheetSet, lineText, rightAnswers} = require('../../../tests/sheetmodel.js');

const args = readArgs();
const engine = args.engine;
const exercises = args.exercises.split(',');
// The first and last case numbers, and one between.
const cases = [0, 48213, 999999];

// casesheet's sections: the opening, and each step's answer and next question, by name.
const sheet = (exercise, caseNumber) => {
    const [found] = sheetSet(args.casesheet, [exercise, '--case', `${caseNumber}`]).sheets;
    const sections = {};
    for (const section of found.sections)
        sections[section.step === 0 ? section.kind : `${section.kind} ${section.step}`] =
            section.lines.map(lineText);
    const steps = found.sections.filter((section) => section.kind === 'answer').length;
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
const newPage = () => watchedPage(browser, requests, consoleMessages);

before(async () => {
    // Firefox runs the whole run under a dark theme, where the pages keep the window's colours,
    // and with a touch screen's coarse pointer only.
    browser = await launch(engine, {
        'ui.systemUsesDarkTheme': 1,
        'ui.primaryPointerCapabilities': 1,
        'ui.allPointerCapabilities': 1,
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
    assert.ok(point.reachable, `${id} can be clicked where it shows (${page.viewport().width} ` +
        `× ${page.viewport().height}, ${JSON.stringify(point)})`);
    await page.mouse.click(point.x, point.y);
};

// What the page shows, in one look: each pane's lines and which controls are shown.
const state = (page) => page.evaluate(() => {
    const lines = (id) => [...document.getElementById(id).querySelectorAll('.line')]
        .map((line) => line.innerText.replace(/\n$/, ''));
    const shown = (element) => !element.hidden && element.getBoundingClientRect().height > 0;
    return {
        questions: lines('questionpane'),
        answer: lines('answerpane'),
        answerShown: shown(document.getElementById('answerpane')),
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
            // Check shows with each See button: every step asks for a result.
            await shows('the opening', [], false, ['seeanswer1', 'check1', 'end']);
            for (let k = 1; k <= steps; k++) {
                await page.click(`#seeanswer${k}`);
                // After the last answer only end is left.
                await shows(`See answer ${k}`, sections[`answer ${k}`], true,
                    k < steps ? [`hideanswer${k}`, 'end'] : ['end']);
                if (k === steps)
                    break;
                await page.click(`#hideanswer${k}`);
                questions = questions.concat(sections[`next ${k}`]);
                await shows(`Hide answer ${k}`, [], true,
                    [`seeanswer${k + 1}`, `check${k + 1}`, 'end']);
            }
            await page.close();
        }
    }
});

test('a student works a case with the keyboard alone, and hears each step', async () => {
    for (const exercise of exercises) {
        const caseNumber = cases[1];
        const {sections, steps} = sheet(exercise, caseNumber);
        let page = await open(exercise, `?case=${caseNumber}`);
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
        // Walked again from the start, in a tab of its own (this one keeps the step reached),
        // one press at a time, to hear each.
        await page.close();
        page = await open(exercise, `?case=${caseNumber}`);
        for (let press = 1; press <= 2 * steps - 1; press++) {
            const k = Math.ceil(press / 2);
            const seeing = press % 2 === 1;
            await page.keyboard.press(seeing ? 'Enter' : ' ');
            const expectedFocus = !seeing ? `seeanswer${k + 1}`
                : k < steps ? `hideanswer${k}` : 'answerpane';
            const focus = await focused(page);
            assert.equal(focus, expectedFocus, `${exercise}: focus after press ${press}`);
            const outline = await page.$eval(`#${focus}`,
                (element) => getComputedStyle(element).outlineStyle);
            assert.notEqual(outline, 'none', `${exercise}: the focus shows after press ${press}`);
            // The lines go in as one element: Chromium tells of each element added to a live
            // region on its own, the last first.
            const [elements, said] = await page.$eval('#announcer',
                (region) => [region.childElementCount, region.textContent.split('\n')]);
            assert.equal(elements, 1, `${exercise}: elements in the live region after press ${press}`);
            // A worked answer seen unchecked is told once, after it, as the progress now shows it.
            const heard = seeing
                ? [...sections[`answer ${k}`], `Question ${k}: Seen without a check.`]
                : sections[`next ${k}`];
            assert.deepEqual(squeezed(said), squeezed(heard),
                `${exercise}: live region after press ${press}`);
        }
        assert.equal(await page.$eval('#announcer', (r) => r.getAttribute('aria-live')), 'polite');
        // Nothing follows the last answer: Space on its pane presses nothing.
        const answer = await paneLines(page, 'answerpane');
        await page.keyboard.press(' ');
        assert.deepEqual(await paneLines(page, 'answerpane'), answer);

        // end finishes the case, which a page cannot close, and offers a new one.
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'end', `${exercise}: Tab from the answer`);
        await page.keyboard.press('Enter');
        const questions = await paneLines(page, 'questionpane');
        assert.equal(questions[questions.length - 1].trim(), 'This case is finished.');
        assert.equal(await focused(page), 'newcase');
        const buttons = await page.$$eval('button', (all) =>
            all.filter((b) => b.getClientRects().length > 0).map((b) => b.id));
        assert.deepEqual(buttons, ['newcase']);
        await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
        await page.waitForSelector('html[data-ready]');
        const fresh = /^\?case=([0-9]+)$/.exec(new URL(page.url()).search);
        assert.ok(fresh, `${exercise}: the address names the new case`);
        assert.match(await page.title(), new RegExp(`: case ${fresh[1]}$`));
        await page.close();
    }
});

// The question before an early end, in the page's own dialog: the focus moves into it and back,
// the keys stay in it, a screen reader is given it as a dialog named by its question, and Escape
// goes on.
test('end before the case is complete asks first, by keyboard too, and Escape goes on', async () => {
    for (const exercise of exercises) {
        const caseNumber = cases[1];
        const {steps} = sheet(exercise, caseNumber);
        const page = await open(exercise, `?case=${caseNumber}`);
        const asked = () => page.evaluate(() => {
            const dialog = document.getElementById('confirmend');
            const name = document.getElementById(dialog.getAttribute('aria-labelledby'));
            return {open: dialog.open, modal: dialog.matches(':modal'),
                role: dialog.getAttribute('role') ?? dialog.localName, name: name?.textContent,
                focus: document.activeElement.id};
        });
        await page.keyboard.press('Enter');
        await page.focus('#end');
        const opening = await state(page);
        await page.keyboard.press('Enter');
        // Question 1 is seen; a run of three or more is given by its ends.
        const left = steps === 2 ? 'Question 2 is' : steps === 3 ? 'Questions 2 and 3 are'
            : `Questions 2 to ${steps} are`;
        assert.deepEqual(await asked(), {open: true, modal: false, role: 'dialog',
            name: `End the case now? ${left} still to answer.`, focus: 'goon'},
        `${exercise}: asked`);
        await page.keyboard.press('Escape');
        assert.deepEqual({...await asked(), name: ''}, {open: false, modal: false,
            role: 'dialog', name: '', focus: 'end'}, `${exercise}: Escape`);
        assert.deepEqual(await state(page), opening, `${exercise}: Escape changes nothing`);

        await page.keyboard.press(' ');
        assert.equal((await asked()).focus, 'goon', `${exercise}: asked again`);
        // The keys stay in the dialog.
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'endnow', `${exercise}: Tab`);
        await page.keyboard.press('Tab');
        assert.equal(await focused(page), 'goon', `${exercise}: Tab again`);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        assert.equal(await focused(page), 'endnow', `${exercise}: Shift+Tab`);
        await page.keyboard.press('Enter');
        assert.equal((await asked()).open, false, exercise);
        const questions = await paneLines(page, 'questionpane');
        assert.equal(questions[questions.length - 1].trim(), 'This case is finished.', exercise);
        assert.equal(await focused(page), 'newcase', `${exercise}: ended`);
        await page.close();
    }
});

// What a student types at some steps of case 48213 (casesheet's worked answers), check after
// check, and the verdict each box shows: every kind of verdict, a decimal comma, a unit, two
// boxes at once, a second try that does not count; then the line at the end. An exercise without
// a walk of its own here (a new one) is walked with text in the first question's boxes, which no
// exercise reads as a number, and so ends without that line.
const cannotRead = 'Cannot read this as a number: write one such as 30.1 or 30,1, ' +
    'without thousands separators';
const answerWalks = {
    slimming: {
        checks: [
            [1, ['25'], ['Not right: try again, or see the worked answer']],
            [1, ['30.1'], ['Right']],
            [2, ['30450'], ['Right, but in kJ: the question asks for MJ'], 'Score so far: 1 of 8'],
            [3, ['abc'], [cannotRead]],
            [3, [' 2,5 '], ['Right'], 'Score so far: 2 of 8'],
        ],
        summary: ['Right at the first check: 2 and 3.', 'Not right: 1.',
            'Seen without a check: 4, 5, 6, 7 and 8.'],
    },
    cachexia: {
        checks: [
            [1, ['15.7'], ['Right'], 'Score so far: 1 of 6'],
            [2, ['7,28 MJ', ''], ['Right', 'Still to be answered']],
            [2, ['7280', '100kJ'], ['Right', 'Not right: try again, or see the worked answer']],
            [4, ['0.509'], ['Right, read as MJ'], 'Score so far: 2 of 6'],
            [6, ['500'], ['Not right: try again, or see the worked answer']],
        ],
        summary: ['Right at the first check: 1 and 4.', 'Not right: 2 and 6.',
            'Seen without a check: 3 and 5.'],
        labels: {2: ['Your answer: total energy deficit', 'Your answer: average deficit per day']},
    },
};
const walkOf = (exercise) => answerWalks[exercise] ?? {
    checks: [[1, null, null]],
    summary: null,
};

test('a student types answers by keys alone, reads each verdict under its box, hears it, and at the end reads how the checks went', async () => {
    for (const exercise of exercises) {
        const {checks, summary, labels: namedLabels = {}} = walkOf(exercise);
        const {sections, steps} = sheet(exercise, cases[1]);
        const page = await open(exercise, `?case=${cases[1]}`, {width: 1366, height: 657});
        const where = (k) => `${exercise} step ${k}`;
        const tab = async (ids, shift) => {
            for (const id of ids) {
                if (shift)
                    await page.keyboard.down('Shift');
                await page.keyboard.press('Tab');
                if (shift)
                    await page.keyboard.up('Shift');
                assert.equal(await focused(page), id, `${exercise}: ${shift ? 'Shift+' : ''}Tab`);
            }
        };
        for (let k = 1; k <= steps; k++) {
            assert.equal(await focused(page), `seeanswer${k}`, where(k));
            const boxes = await page.$$eval(`#answers${k} input`, (all) => all.map((b) => b.id));
            const labels = await page.$$eval(`#answers${k} input`,
                (all) => all.map((b) => b.labels[0].textContent));
            if (boxes.length > 1) {
                assert.ok(labels.every((label) => label.startsWith('Your answer: ')), where(k));
                assert.deepEqual(labels, namedLabels[k] ?? labels, where(k));
            } else {
                assert.deepEqual(labels, boxes.length === 1 ? ['Your answer'] : [], where(k));
            }
            assert.ok(await page.$$eval(`#answers${k} input`,
                (all) => all.every((b) => b.inputMode === 'text')), where(k));
            // See k, its boxes, Check, then end; and back.
            const order = [...boxes, `check${k}`, 'end'];
            await tab(order, false);
            await tab([...order.slice(0, -1).reverse(), `seeanswer${k}`], true);

            const rows = checks.filter(([step]) => step === k).map(([step, typed, verdicts, score]) =>
                [step, typed ?? boxes.map(() => 'abc'), verdicts ?? boxes.map(() => cannotRead),
                    score]);
            for (const [i, [, typed, verdicts, score]] of rows.entries()) {
                // Typed into each box in turn, the box emptied first for a second try; the
                // first try checks with Enter in the last box, a second with Check.
                for (const [b, text] of typed.entries()) {
                    await page.keyboard.press('Tab');
                    assert.equal(await focused(page), boxes[b], where(k));
                    await page.$eval(`#${boxes[b]}`, (input) => input.select());
                    await page.keyboard.press('Backspace');
                    await page.keyboard.type(text);
                }
                if (i === 0) {
                    await page.keyboard.press('Enter');
                } else {
                    await page.keyboard.press('Tab');
                    await page.keyboard.press(' ');
                }
                const shown = await page.evaluate((boxes) => boxes.map((id, b) => {
                    const box = document.getElementById(id).getBoundingClientRect();
                    const verdict = document.getElementById(id.replace('answer', 'verdict'));
                    const at = verdict.getBoundingClientRect();
                    return {text: verdict.textContent, under: at.top >= box.bottom,
                        inView: at.top >= 0 && at.bottom <= window.innerHeight};
                }), boxes);
                assert.deepEqual(shown, verdicts.map((text) => ({text, under: true, inView: true})),
                    `${where(k)}: verdicts of ${JSON.stringify(typed)}`);
                // Where there are two boxes, the ear is told which verdict is whose; then the score,
                // where the check changed it, which the verdicts do not say.
                const said = await page.$eval('#announcer', (region) => region.textContent);
                assert.equal(said, verdicts.map((text, b) => (boxes.length === 2
                    ? `${labels[b].replace('Your answer: ', '')}: ` : '') + text)
                    .concat(score ? [score] : []).join('\n'), `${where(k)}: the live region`);
                await tab([...(i === 0 ? boxes.slice(0, -1).reverse() : [...boxes].reverse()),
                    `seeanswer${k}`], true);
            }
            if (k === steps && rows.length > 0) {
                // A press that leaves the focus in a box that goes (as a click does in some
                // browsers) moves it where the step puts it.
                await page.focus(`#${boxes[0]}`);
                await page.$eval(`#seeanswer${k}`, (button) => button.click());
            } else {
                await page.keyboard.press('Enter');
            }
            assert.equal(await page.$eval(`#answers${k}`, (group) => group.hidden), true,
                `${where(k)}: the boxes go with See answer ${k}`);
            assert.equal(await focused(page), k < steps ? `hideanswer${k}` : 'answerpane', where(k));
            if (k < steps)
                await page.keyboard.press(' ');
        }
        const questions = await paneLines(page, 'questionpane');
        const said = squeezed(await page.$eval('#announcer', (r) => r.textContent.split('\n')));
        if (summary === null) {
            assert.ok(!squeezed(questions).some((line) =>
                /^(Right at the first check|Not right|Seen without a check):/.test(line)), exercise);
            assert.deepEqual(said, squeezed([...sections[`answer ${steps}`],
                `Question ${steps}: Seen without a check.`]), exercise);
        } else {
            // A line a kind of question on the screen; one line to the ear.
            assert.deepEqual(squeezed(questions.slice(-1 - summary.length)), ['', ...summary],
                exercise);
            assert.deepEqual(said, squeezed([...sections[`answer ${steps}`], summary.join(' ')]),
                exercise);
            // In the print, after the last answer.
            const printedEnd = await page.$eval('#record', (r) =>
                [...r.lastElementChild.querySelectorAll('.line')].map((line) => line.textContent));
            assert.deepEqual(squeezed(printedEnd.slice(-summary.length)), summary, exercise);
        }
        // A step already seen takes no more answers, whatever asks.
        assert.equal(await page.$$eval('.answers', (all) => all.every((g) => g.hidden)), true);
        await page.close();
    }
});

test('a reload, Back and Forward, and the address opened again keep the case and the step', async () => {
    // Every way is taken inside the page, and waited for there: Firefox's driver loses track of
    // Back and Forward. A page that Back brings back from the browser's cache is the very one
    // left, hence the mark of each leaving.
    const address = (page) => page.evaluate(() => window.location.href);
    let leaving = 0;
    const go = async (page, way, to = null) => {
        const mark = ++leaving;
        await page.evaluate((way, mark, to) => {
            window.leftAs = mark;
            const ways = {
                reload: () => window.location.reload(),
                back: () => window.history.back(),
                forward: () => window.history.forward(),
                elsewhere: () => window.location.assign(window.location.pathname),
                address: () => window.location.assign(to),
            };
            setTimeout(ways[way], 0);
        }, way, mark, to);
        await page.waitForFunction((mark, to) => window.leftAs !== mark &&
            (to === null || window.location.href === to) && document.documentElement.dataset.ready,
        {}, mark, to);
    };
    for (const exercise of exercises) {
        const page = await open(exercise, '');
        const first = await address(page);
        const seen = async () => ({
            address: await address(page), title: await page.title(), focus: await focused(page),
            ...await state(page),
        });
        for (const [presses, ways] of [
            [['seeanswer1', 'hideanswer1', 'seeanswer2'], ['reload', 'back', 'forward']],
            [['hideanswer2', 'end', 'endnow'], ['reload', 'address']],
        ]) {
            for (const id of presses)
                await page.click(`#${id}`);
            const before = await seen();
            for (const way of ways) {
                if (way === 'back') {
                    await go(page, 'elsewhere');
                    assert.notEqual(await address(page), first, `${exercise}: a fresh case elsewhere`);
                    await go(page, 'back', first);
                } else if (way === 'forward') {
                    // Forward comes to the case drawn there, and Back again to this one.
                    const elsewhere = await page.evaluate(() => window.history.length);
                    await go(page, 'forward');
                    assert.notEqual(await address(page), first, `${exercise}: Forward`);
                    await go(page, 'back', first);
                    assert.equal(await page.evaluate(() => window.history.length), elsewhere);
                } else if (way === 'address') {
                    // As a bookmark would, from elsewhere.
                    await go(page, 'elsewhere');
                    await go(page, 'address', first);
                } else {
                    await go(page, way, first);
                }
                assert.deepEqual(await seen(), before, `${exercise}: after ${presses} and ${way}`);
            }
        }
        // Another tab opens the same case, from its start.
        const other = await open(exercise, new URL(first).search);
        assert.equal(await other.title(), await page.title());
        assert.deepEqual((await state(other)).buttons, ['seeanswer1', 'check1', 'end']);
        await other.close();
        await page.close();
    }
});

// A right answer for each box of each step, as the teacher's key gives them.
const accepted = (exercise, caseNumber) => {
    const [sheet] = sheetSet(args.casesheet, [exercise, '--case', `${caseNumber}`, '--accepted']).sheets;
    const steps = [];
    for (const s of sheet.sections.filter((s) => s.kind === 'answer'))
        steps[s.step] = rightAnswers(sheet, s.step);
    return steps;
};

test('a reload keeps every first check: the boxes show the latest answers, and the score counts the first', async () => {
    for (const exercise of exercises) {
        const page = await open(exercise, `?case=${cases[1]}`);
        const right = accepted(exercise, cases[1]);
        const steps = right.length - 1;
        const boxes = async () => page.$$eval('.answers', (all) => all.filter((g) => !g.hidden)
            .map((g) => [g.id, ...[...g.querySelectorAll('input, .verdict')]
                .map((e) => e.value ?? e.textContent.replace(/^(Right|Not right).*/, '$1'))]));
        const answer = async (k, values) => {
            for (const [i, value] of values.entries()) {
                await page.$eval(`#answer${k}-${i + 1}`, (input) => {
                    input.value = '';
                });
                await page.type(`#answer${k}-${i + 1}`, value);
            }
            await page.focus(`#answer${k}-1`);
            await page.keyboard.press('Enter');
        };
        const reload = async () => {
            await Promise.all([page.waitForNavigation(),
                page.evaluate(() => window.location.reload())]);
            await page.waitForSelector('html[data-ready]');
        };
        const shown = (k, values) => [`answers${k}`,
            ...values.flatMap((value) => [value, 'Right'])];
        // Question 1 wrong at the first check, then right; question 2 right at once.
        await answer(1, right[1].map(() => '0'));
        await answer(1, right[1]);
        await reload();
        assert.deepEqual(await boxes(), [shown(1, right[1])], `${exercise}: question 1 after a reload`);
        // The same check again changes nothing, and nothing is kept again; a press is.
        await page.evaluate(() => {
            window.progressWrites = 0;
            const setItem = Storage.prototype.setItem;
            Storage.prototype.setItem = function (...args) {
                window.progressWrites++;
                return setItem.apply(this, args);
            };
        });
        const writes = () => page.evaluate(() => window.progressWrites);
        await answer(1, right[1]);
        assert.equal(await writes(), 0, `${exercise}: the same check again`);
        for (const id of ['seeanswer1', 'hideanswer1'])
            await page.click(`#${id}`);
        assert.equal(await writes(), 2, `${exercise}: See answer 1 and Hide answer 1`);
        await answer(2, right[2]);
        await reload();
        assert.deepEqual(await boxes(), [shown(2, right[2])], `${exercise}: question 2 after a reload`);
        // The progress comes back as it was: the first check counts.
        assert.deepEqual((await page.$$eval('#progresslist li', (all) => all.map((li) =>
            li.textContent))).slice(0, 3), ['Question 1: Not right',
            'Question 2: Right at the first check', 'Question 3: To do'], exercise);
        assert.equal(await page.$eval('#progressscore', (e) => e.textContent),
            `Score so far: 1 of ${steps}`, exercise);
        for (let k = 2; k <= steps; k++) {
            await page.click(`#seeanswer${k}`);
            if (k < steps)
                await page.click(`#hideanswer${k}`);
        }
        const questions = await paneLines(page, 'questionpane');
        const rest = Array.from({length: steps - 2}, (_, i) => `${i + 3}`);
        assert.deepEqual(squeezed(questions.slice(-3)), ['Right at the first check: 2.',
            'Not right: 1.',
            `Seen without a check: ${rest.length === 1 ? rest[0]
                : `${rest.slice(0, -1).join(', ')} and ${rest[rest.length - 1]}`}.`],
        exercise);
        await page.close();
    }
});

// A right, a wrong and a seen-without-check question, on a laptop, a wide screen and a phone: the
// panel says each question's state in words and the score so far, stands beside the window's
// layout where there is room and opens from a line elsewhere, covering none of its places; the
// student's own answer stays above the worked one.
test('the progress shows each question and the score so far, and the own answer stays by the worked one', async () => {
    for (const exercise of exercises) {
        const right = accepted(exercise, cases[1]);
        const steps = right.length - 1;
        for (const viewport of [{width: 1366, height: 657}, {width: 1280, height: 800},
            {width: 1024, height: 768}, {width: 360, height: 640}]) {
            const where = `${exercise} at ${viewport.width} × ${viewport.height}`;
            const page = await open(exercise, `?case=${cases[1]}`, viewport);
            // Reached by the keyboard, before the questions' pane; a landmark named for a listener.
            await page.keyboard.down('Shift');
            await page.keyboard.press('Tab');
            assert.equal(await focused(page), 'questionpane', where);
            await page.keyboard.press('Tab');
            await page.keyboard.up('Shift');
            assert.equal(await page.evaluate(() => document.activeElement.closest('#progress') &&
                document.activeElement.tagName), 'SUMMARY', where);
            assert.equal(await page.$eval('#progress', (p) => p.tagName === 'ASIDE' &&
                document.getElementById(p.getAttribute('aria-labelledby')).textContent), 'Progress');
            await page.focus('#seeanswer1');
            const ownLines = async () => page.$$eval('#answerpane .own', (all) => all.map((line) => {
                const box = line.getBoundingClientRect();
                const pane = line.closest('.pane').getBoundingClientRect();
                return {text: line.textContent, inPane: box.top >= pane.top &&
                    box.bottom <= pane.bottom + 0.5 && box.right <= pane.right + 0.5};
            }));
            const answer = async (k, values) => {
                for (const [i, value] of values.entries())
                    await page.type(`#answer${k}-${i + 1}`, value);
                await page.click(`#check${k}`);
            };
            await answer(1, right[1]);
            await page.click('#seeanswer1');
            assert.deepEqual(await ownLines(), [{text: `Your answer: ${right[1][0]} (Right)`,
                inPane: true}], `${where}: question 1's own answer`);
            await page.click('#hideanswer1');
            await answer(2, right[2].map(() => '0'));
            await page.click('#seeanswer2');
            const wrong = await ownLines();
            assert.equal(wrong.length, right[2].length, where);
            assert.ok(wrong.every(({text, inPane}) => /^Your answer.*: 0 \(Not right\)$/.test(text) &&
                inPane), `${where}: ${JSON.stringify(wrong)}`);
            await page.click('#hideanswer2');
            await page.click('#seeanswer3');
            const todo = Array.from({length: steps - 3}, (_, i) => `Question ${i + 4}: To do`);
            // Opened where it is a line; beside the questions it is open already.
            const besides = viewport.width >= 1240;
            assert.equal(await page.$eval('#progressdetails', (d) => d.open), besides, where);
            if (!besides)
                await page.click('#progressdetails summary');
            const panel = await page.evaluate(() => {
                const box = (e) => e.getBoundingClientRect();
                const at = box(document.getElementById('progress'));
                // On one column its line is kept at the head of the screen, and the panes
                // scroll under it, as they do under the buttons kept at its foot.
                const oneColumn = !matchMedia('(min-width: 1024px)').matches;
                const covered = [...document.querySelectorAll(oneColumn ? 'button.placed' : '.placed')]
                    .filter((e) => !e.hidden && e.getClientRects().length > 0)
                    .filter((e) => {
                        const b = box(e);
                        return b.left < at.right && at.left < b.right && b.top < at.bottom &&
                            at.top < b.bottom;
                    }).map((e) => e.id);
                return {
                    score: document.getElementById('progressscore').textContent,
                    entries: [...document.querySelectorAll('#progresslist li')]
                        .map((li) => li.textContent),
                    covered,
                    beside: at.left >= box(document.getElementById('canvas')).right,
                    sideways: document.documentElement.scrollWidth -
                        document.documentElement.clientWidth,
                };
            });
            assert.deepEqual(panel, {
                score: `Score so far: 1 of ${steps}`,
                entries: ['Question 1: Right at the first check', 'Question 2: Not right',
                    'Question 3: Seen without a check', ...todo],
                covered: [], beside: besides, sideways: 0,
            }, where);
            await page.close();
        }
    }
});

// Far down a case, on a laptop and on a phone: the statement (the person, their weight and
// height) stands beside the questions or one press away, and shows without covering the
// question being worked or moving its box; a key closes it and gives the box its focus back; the
// progress's line stays in reach too.
test('the case\'s data and the progress stay in reach while a later question is worked', async () => {
    // Whether each element shows whole on the screen, with nothing over its middle, once the
    // screen has been drawn.
    const look = async (late) => {
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
        const showing = (element) => {
            const r = element?.getBoundingClientRect();
            return !!r && r.height > 0 && r.top >= 0 && r.bottom <= window.innerHeight &&
                r.left >= 0 && r.right <= window.innerWidth &&
                element.contains(document.elementFromPoint(r.left + r.width / 2,
                    r.top + r.height / 2));
        };
        const squeezed = (text) => text.replace(/\s+/g, ' ').trim();
        const box = document.getElementById(`answer${late}-1`);
        return {
            statement: [...document.querySelectorAll('#casedatalines > *')].filter(showing)
                .map((block) => squeezed(block.textContent)),
            question: showing([...document.querySelectorAll('#questionpane .line')]
                .find((line) => line.textContent.startsWith(`${late})`))),
            box: showing(box) && JSON.stringify(box.getBoundingClientRect()),
            caseData: showing(document.querySelector('#casedata summary')),
            progress: showing(document.querySelector('#progressdetails summary')),
            open: document.getElementById('casedata').open,
            focus: document.activeElement.id,
            typed: box.value,
        };
    };
    for (const exercise of exercises) {
        // Question 6, or an exercise's last where it has fewer.
        const late = Math.min(6, accepted(exercise, cases[1]).length - 1);
        const {sections} = sheet(exercise, cases[1]);
        // The statement's first line, as casesheet prints it.
        const statement = squeezed(sections.opening)[0];
        assert.match(statement, / \d+ kg and is \d+ cm tall/, exercise);
        for (const viewport of [{width: 1366, height: 657}, {width: 1280, height: 800},
            {width: 360, height: 640, hasTouch: engine !== 'firefox'}]) {
            const where = `${exercise} at ${viewport.width} × ${viewport.height}`;
            const page = await open(exercise, `?case=${cases[1]}`, viewport);
            for (let k = 1; k < late; k++) {
                await page.click(`#seeanswer${k}`);
                await page.click(`#hideanswer${k}`);
            }
            await page.type(`#answer${late}-1`, '1');
            const working = await page.evaluate(look, late);
            assert.deepEqual({...working, box: !!working.box}, {statement: [], question: true,
                box: true, caseData: true, progress: true, open: false, focus: `answer${late}-1`,
                typed: '1'}, `${where}: working question ${late}`);
            await clickWhereShown(page, 'casedata summary');
            const looking = await page.evaluate(look, late);
            assert.ok(looking.statement.some((block) => block.startsWith(statement)),
                `${where}: the statement after one press: ${JSON.stringify(looking.statement)}`);
            assert.deepEqual({...looking, statement: null, focus: null}, {...working,
                statement: null, focus: null, open: true}, `${where}: the case's data open`);
            await page.focus('#casedata summary');
            await page.keyboard.press('Escape');
            assert.deepEqual(await page.evaluate(look, late), working, `${where}: Escape`);
            await page.close();
        }
    }
});

test('a fresh case can be any of the million, and the address names it', async () => {
    // The clock's milliseconds gave only multiples of 1000; of 40 cases drawn evenly, one in 25
    // runs has one such.
    const page = await newPage();
    const drawn = [];
    for (let opening = 0; opening < 40; opening++) {
        const exercise = exercises[opening % exercises.length];
        await page.goto(pageUrl(exercise));
        await page.waitForSelector('html[data-ready]');
        const named = /^\?case=([0-9]+)$/.exec(new URL(page.url()).search);
        assert.ok(named, `${exercise}: the address names the case: ${page.url()}`);
        assert.match(await page.title(), new RegExp(`: case ${named[1]}$`));
        drawn.push(Number(named[1]));
    }
    assert.ok(drawn.filter((n) => n % 1000 === 0).length <= 2, `cases drawn: ${drawn}`);
    assert.ok(new Set(drawn).size >= 39, `cases drawn: ${drawn}`);
    await page.close();
});

test('an address that names no case says so and offers a new one', async () => {
    // Leading zeros name the same case, as they do to casesheet.
    const page = await open(exercises[0], '?case=0048213');
    assert.match(await page.title(), /: case 48213$/);
    await page.close();
    const long = '7'.repeat(3000);
    const phone = await newPage();
    await phone.setViewport({width: 360, height: 740});
    for (const [wanted, shown] of [
        ['', ''], ['abc', 'abc'], ['-1', '-1'], ['1e3', '1e3'], ['1000000', '1000000'],
        ['99999999999999999999', '99999999999999999999'],
        // A plus is no blank here, spelt out or not.
        ['+5', '+5'], ['%2B5', '+5'], ['%205', ' 5'],
        // What would hide or reorder the line is shown as casesheet shows it.
        ['%0A5', '\\x0A5'], ['%E2%80%AE5', '\\u202E5'],
        // A very long one is cut, and nothing scrolls sideways, even on a phone.
        [long, `${long.slice(0, 59)}…`],
    ]) {
        await phone.goto(`${pageUrl(exercises[0])}?case=${wanted}`);
        await phone.waitForSelector('.notice');
        const where = `case=${wanted.slice(0, 20)}`;
        assert.equal(await phone.$eval('.notice', (n) => n.textContent),
            `There is no case "${shown}": a case is a whole number from 0 to 999999.`, where);
        assert.deepEqual(await phone.$$eval('button', (all) => all.map((b) => b.textContent)),
            ['New case'], where);
        assert.equal(await phone.evaluate(() => document.activeElement.textContent), 'New case');
        assert.equal(await phone.evaluate(() => document.documentElement.scrollWidth), 360, where);
    }
    await phone.close();
});

test('where the address holds worked answers back, See answer k comes only once every box of question k was read at a check', async () => {
    // The step buttons and end shown, Check aside.
    const shown = (page) => state(page)
        .then(({buttons}) => buttons.filter((id) => !id.startsWith('check')));
    for (const exercise of exercises) {
        const page = await open(exercise, `?case=${cases[1]}&answers=after-check`);
        assert.deepEqual(await shown(page), ['end'], exercise);
        assert.equal(await focused(page), 'answer1-1', `${exercise}: the box is the way on`);
        const check = async (k, answers) => {
            for (const [i, answer] of answers.entries()) {
                if (answer === null)
                    continue;
                await page.$eval(`#answer${k}-${i + 1}`, (input) => {
                    input.value = '';
                });
                await page.type(`#answer${k}-${i + 1}`, answer);
            }
            await page.focus(`#answer${k}-1`);
            await page.keyboard.press('Enter');
        };
        for (const k of [1, 2]) {
            const where = `${exercise} question ${k}`;
            const boxes = await page.$$eval(`#answers${k} input`, (all) => all.length);
            await check(k, Array(boxes).fill('abc'));
            assert.match(await page.$eval(`#verdict${k}-1`, (v) => v.textContent), /^Cannot read/);
            assert.ok(!(await shown(page)).includes(`seeanswer${k}`), `${where}: unreadable`);
            // A number in the first box alone, the others left empty: still to come.
            await check(k, ['1', ...Array(boxes - 1).fill('')]);
            assert.equal((await shown(page)).includes(`seeanswer${k}`), boxes === 1, where);
            await check(k, ['', ...Array(boxes - 1).fill('1')]);
            assert.ok((await shown(page)).includes(`seeanswer${k}`), `${where}: every box read`);
            assert.equal(await focused(page), `answer${k}-1`, `${where}: the focus stays`);
            if (k === 1) {
                // Kept in the tab: a reload comes back to See answer 1, and to it alone.
                await page.reload();
                await page.waitForSelector('html[data-ready]');
                assert.deepEqual(await shown(page), ['seeanswer1', 'end'], `${where}, reloaded`);
                await page.click('#seeanswer1');
                await page.click('#hideanswer1');
                assert.deepEqual(await shown(page), ['end'], `${exercise} question 2 opens`);
                assert.equal(await focused(page), 'answer2-1');
            }
        }
        await page.close();
    }
    const page = await newPage();
    await page.goto(`${pageUrl(exercises[0])}?case=${cases[1]}&answers=never`);
    await page.waitForSelector('.notice');
    assert.equal(await page.$eval('.notice', (n) => n.textContent),
        'This exercise\'s link is not right: worked answers are shown "any-time" or ' +
        '"after-check" (after the student\'s own check), not "never". Tell your teacher, who can ' +
        'give you the link again.');
    assert.deepEqual(await page.$$eval('button', (all) => all.length), 0);
    await page.close();
});

// A 1024-pixel screen, the same at 200 % zoom, a 1280-pixel window at 200 % zoom, and a phone.
// A 1024-pixel screen, the same at 200 % zoom, a 1280-pixel window at 200 % zoom, a laptop's
// 1366 × 657 (what its screen shows of a page), the same at 400 % zoom, and a phone.
const screens = [
    {name: '1024', viewport: {width: 1024, height: 768}},
    {name: '1024 at 200 %', viewport: {width: 1024, height: 768, deviceScaleFactor: 2}},
    {name: '640 at 200 %', viewport: {width: 640, height: 480, deviceScaleFactor: 2}},
    {name: '1366 × 657', viewport: {width: 1366, height: 657}},
    {name: '1366 × 657 at 400 %', viewport: {width: 341, height: 164, deviceScaleFactor: 4}},
    {name: '360', viewport: {width: 360, height: 740}},
];

// What a screen shows after a press, looked at inside the page: whether it scrolls sideways, the
// lines cut, the smallest text, and the first and last of the lines that the press added (the
// answer, or what the question pane gained after its first `before` lines): each must be on the
// screen and uncovered. Where they cannot all show with the next button (which a bar kept at
// the foot of the screen shows), the first comes first. At the opening, the last line is only
// checked for being uncovered, where it shows.
const lookAfterPress = (before, atOpening) => {
    const lines = (id) => [...document.querySelectorAll(`#${id} .line`)];
    const questions = lines('questionpane');
    const added = questions.length > before ? questions.slice(before) : lines('answerpane');
    const first = added[0].getClientRects()[0];
    const last = [...added.at(-1).getClientRects()].at(-1);
    const bar = document.querySelector('.buttons');
    const kept = getComputedStyle(bar).position === 'sticky';
    const next = [...bar.children].find((button) => !button.hidden).getBoundingClientRect();
    const fit = Math.max(last.bottom, kept ? 0 : next.bottom) -
        Math.min(first.top, kept ? Infinity : next.top) <=
        window.innerHeight - (kept ? bar.offsetHeight : 0);
    const faults = [];
    for (const [which, box] of [['first', first], ['last', last]]) {
        if ((atOpening && which === 'first') || (!fit && which === 'last'))
            continue;
        const inView = box.top >= 0 && box.bottom <= window.innerHeight;
        const showing = box.bottom > 0 && box.top < window.innerHeight;
        const x = (Math.max(box.left, 0) + Math.min(box.right, window.innerWidth)) / 2;
        const y = (Math.max(box.top, 0) + Math.min(box.bottom, window.innerHeight)) / 2;
        if (!inView && !atOpening)
            faults.push(`the ${which} new line is off the screen (${box.top}..${box.bottom})`);
        else if (showing && !added[0].closest('.pane').contains(document.elementFromPoint(x, y)))
            faults.push(`the ${which} new line is covered`);
    }
    return {
        sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        // Each line, or paragraph of lines, as the block it fills.
        cut: [...document.querySelectorAll('.pane > *')]
            .filter((line) => line.scrollWidth > line.clientWidth + 1)
            .map((line) => line.textContent),
        smallest: Math.min(...[...document.querySelectorAll('.line, button')]
            .map((e) => parseFloat(getComputedStyle(e).fontSize))),
        faults, fit, questions: questions.length,
    };
};

test('on every screen each line stays whole, nothing runs off sideways, each press shows its lines and the next button, and every step can be worked', async () => {
    for (const screen of screens) {
        for (const exercise of exercises) {
            const where = `${exercise} at ${screen.name}`;
            const page = await open(exercise, `?case=${cases[1]}`, screen.viewport);
            const {steps} = sheet(exercise, cases[1]);
            let seen = {questions: 0};
            const check = async (after) => {
                seen = await page.evaluate(lookAfterPress, seen.questions, after === 'the opening');
                assert.ok(seen.sideways <= 0, `${where} after ${after}: scrolls sideways`);
                assert.deepEqual(seen.cut, [], `${where} after ${after}: lines cut`);
                assert.ok(seen.smallest >= 13, `${where}: text of ${seen.smallest} px`);
                assert.deepEqual(seen.faults, [], `${where} after ${after}`);
            };
            // Each press is made where its button shows, without scrolling: the press before
            // must have brought it into view with its lines. Where they cannot all show, and on
            // a short screen at the opening, the reader scrolls down to it, reading.
            const press = async (id, after) => {
                if (!seen.fit)
                    await page.$eval(`#${id}`, (b) => b.scrollIntoView({block: 'center'}));
                await clickWhereShown(page, id);
                if (id !== 'newcase')
                    await check(after);
            };
            await check('the opening');
            seen.fit = false;
            for (let k = 1; k <= steps; k++) {
                await press(`seeanswer${k}`, `See answer ${k}`);
                if (k < steps)
                    await press(`hideanswer${k}`, `Hide answer ${k}`);
                if (args.screenshots && k === 3 && !screen.viewport.deviceScaleFactor) {
                    await page.screenshot({path: path.join(args.screenshots,
                        `${exercise}-${screen.name}-${engine}.png`)});
                }
            }
            await press('end', 'end');
            await Promise.all([page.waitForNavigation(), press('newcase')]);
            await page.close();
        }
    }
});

// Step k's boxes as they show: whether the page scrolls sideways, what they lie over, and each
// verdict that is off the screen or covered.
const lookAtBoxes = (k) => {
    const group = document.getElementById(`answers${k}`);
    const box = group.getBoundingClientRect();
    const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom &&
        b.top < a.bottom;
    // A bar kept at the foot of the screen lies over the panes, which scroll under it.
    const kept = getComputedStyle(group.parentElement).position === 'sticky';
    const others = [...document.querySelectorAll(kept ? 'button' : '#picture, .pane, button')]
        .filter((e) => !group.contains(e) && e.getClientRects().length > 0);
    const unseen = (element) => {
        const r = element.getBoundingClientRect();
        const point = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return r.top < 0 || r.bottom > window.innerHeight || r.left < 0 ||
            r.right > window.innerWidth || !element.contains(point);
    };
    return {
        sideways: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        over: others.filter((e) => meets(e.getBoundingClientRect(), box)).map((e) => e.id),
        unseen: [...group.querySelectorAll('.verdict')].filter(unseen).map((v) => v.id),
    };
};

test('the answer boxes keep their place: nothing under them, nothing sideways on a phone, the longest verdict in view, and at the end how the checks went with the last answer', async () => {
    for (const viewport of [{width: 360, height: 740}, {width: 1366, height: 657},
        {width: 1024, height: 768}]) {
        for (const exercise of exercises) {
            const where = `${exercise} at ${viewport.width}`;
            const {steps} = sheet(exercise, cases[1]);
            const page = await open(exercise, `?case=${cases[1]}`, viewport);
            for (let k = 1; k <= steps; k++) {
                // The step's boxes show with the lines of its question, and take the text that
                // gives the longest verdict; the last takes a number, so that the case ends by
                // saying how the checks went.
                for (const id of await page.$$eval(`#answers${k} input`,
                    (all) => all.map((b) => b.id))) {
                    await clickWhereShown(page, id);
                    await page.keyboard.type(k < steps ? 'abc' : '1');
                }
                await clickWhereShown(page, `check${k}`);
                assert.deepEqual(await page.evaluate(lookAtBoxes, k),
                    {sideways: 0, over: [], unseen: []}, `${where}, step ${k}`);
                for (const id of [`seeanswer${k}`, ...(k < steps ? [`hideanswer${k}`] : [])]) {
                    await page.$eval(`#${id}`, (b) => b.scrollIntoView({block: 'nearest'}));
                    await clickWhereShown(page, id);
                }
            }
            // The last press brings into view that line, after the questions, and the whole
            // last answer.
            const hidden = await page.evaluate(() => {
                const summary = [...document.querySelectorAll('#questionpane .line')].at(-1);
                const answer = [...document.querySelectorAll('#answerpane .line')].at(-1);
                return [summary, answer].filter((line) => {
                    const r = [...line.getClientRects()].at(-1);
                    const point = document.elementFromPoint(r.left + 1, r.top + r.height / 2);
                    return r.top < 0 || r.bottom > window.innerHeight || !line.contains(point);
                }).map((line) => line.textContent);
            });
            assert.deepEqual(hidden, [], `${where}: the end`);
            await page.close();
        }
    }
});

// Where each answer control of step k stands, in pixels from the corner of the window's
// layout, beside the place the module gives it (from a module of its own, made from the page's
// bytes by the exercise's glue, so that the page's script has no say in it).
const answerPlaces = async (page, k) => {
    const exercise = await page.evaluate(() => document.documentElement.dataset.exercise);
    if (!await page.evaluate(() => typeof makeExerciseModule === 'function')) {
        await page.addScriptTag({content: fs.readFileSync(path.join(args.pages,
            `${exercise}_page.js`), 'utf8')});
    }
    return page.evaluate(answerPlacesInPage, k);
};
const answerPlacesInPage = async (k) => {
    const bytes = Uint8Array.from(atob(document.getElementById('module-bytes').text),
        (c) => c.charCodeAt(0));
    const module = await makeExerciseModule({
        instantiateWasm(imports, receiveInstance) {
            const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
            receiveInstance(instance);
            return instance.exports;
        },
    });
    const other = new module.ExercisePage(document.documentElement.dataset.exercise, 0, 8, 15,
        () => 0);
    const touch = matchMedia('(pointer: coarse)').matches;
    const given = other.layout()[touch ? 'touchAnswers' : 'answers']
        .find((answers) => answers.step === k);
    other.delete();
    const canvas = document.querySelector('.canvas');
    const origin = canvas.getBoundingClientRect();
    const at = (element) => {
        const r = element.getBoundingClientRect();
        return [r.left - origin.left - canvas.clientLeft, r.top - origin.top - canvas.clientTop,
            r.width, r.height].map(Math.round).join(' ');
    };
    const place = (p) => [p.left, p.top, p.width, p.height].join(' ');
    const rows = {shown: {}, given: {}};
    given.boxes.forEach((box, i) => {
        const id = `answer${k}-${i + 1}`;
        for (const [name, element, p] of [
            [`label ${id}`, document.querySelector(`label[for="${id}"]`), box.label],
            [id, document.getElementById(id), box.box],
            [`verdict${k}-${i + 1}`, document.getElementById(`verdict${k}-${i + 1}`), box.verdict],
        ]) {
            rows.shown[name] = at(element);
            rows.given[name] = place(p);
        }
    });
    rows.shown[`check${k}`] = at(document.getElementById(`check${k}`));
    rows.given[`check${k}`] = place(given.check);
    return rows;
};

// Firefox runs with a coarse pointer throughout; Chromium is tried with a mouse and with a touch
// screen.
test('on the window\'s layout each label, answer box, verdict and Check stands where the layout puts it, for a mouse and for a finger', async () => {
    const pointers = engine === 'firefox' ? [true] : [false, true];
    for (const exercise of exercises) {
        for (const coarse of pointers) {
            const {steps} = sheet(exercise, cases[1]);
            const page = await open(exercise, `?case=${cases[1]}`,
                {width: 1366, height: 657, hasTouch: coarse && engine !== 'firefox'});
            const where = `${exercise} ${coarse ? 'for a finger' : 'for a mouse'}`;
            assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches),
                coarse, where);
            for (let k = 1; k <= steps; k++) {
                // With every verdict showing, which takes its place only once it has a text.
                const ids = await page.$$eval(`#answers${k} input`, (all) => all.map((b) => b.id));
                for (const id of ids)
                    await page.type(`#${id}`, 'abc');
                if (ids.length > 0) {
                    await page.click(`#check${k}`);
                    const {shown, given} = await answerPlaces(page, k);
                    assert.deepEqual(shown, given, `${where} step ${k}`);
                }
                await page.click(`#seeanswer${k}`);
                if (k < steps)
                    await page.click(`#hideanswer${k}`);
            }
            await page.close();
        }
    }
});

test('on a touch screen every button and answer box is at least 44 pixels tall', async () => {
    for (const exercise of exercises) {
        // Firefox runs with a coarse pointer throughout; Chromium is given a touch screen here.
        const page = await open(exercise, `?case=${cases[1]}`,
            {width: 1366, height: 657, hasTouch: engine !== 'firefox'});
        assert.equal(await page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
        // Each kind of button shows on the way (See, Check, Hide, end and new case), and the box
        // to type an answer in.
        for (const id of ['the opening', 'seeanswer1', 'hideanswer1', 'end']) {
            if (id !== 'the opening')
                await page.click(`#${id}`);
            const heights = await page.$$eval('button, input', (all) => all
                .filter((b) => b.getClientRects().length > 0)
                .map((b) => `${b.id} ${b.getBoundingClientRect().height}`));
            assert.deepEqual(heights.filter((b) => Number(b.split(' ')[1]) < 44), [],
                `${exercise} after ${id}`);
        }
        await page.close();
    }
});

// The keys a phone's keyboard has for a box's input mode, on Android and iOS alike: the decimal
// pad digits and a decimal mark alone, no letter and on some no minus sign; a text keyboard every
// printable ASCII character.
const keyboardTypes = {decimal: /^[0-9.,]*$/, numeric: /^[0-9]*$/, text: /^[ -~]*$/};
// What a verdict asks the student to type: the numbers it gives as patterns ("such as 30.1 or
// 30,1") and the units it names ("write kg or g after the number").
const toType = (verdict) => [
    ...(/such as (\S+)(?: or (\S+?))?(?:, |$)/.exec(verdict)?.slice(1) ?? []),
    ...(/write (.+) after the number/.exec(verdict)?.[1].split(/, | or /) ?? []),
].filter(Boolean);

test('on a phone the box\'s keyboard types what each verdict asks the student to write', async () => {
    for (const exercise of exercises) {
        const page = await open(exercise, `?case=${cases[1]}`,
            {width: 360, height: 740, hasTouch: engine !== 'firefox'});
        const box = await page.$eval('#answer1-1', (b) => ({mode: b.inputMode,
            capitals: b.getAttribute('autocapitalize'), corrections: b.getAttribute('autocorrect')}));
        assert.deepEqual(box, {mode: 'text', capitals: 'off', corrections: 'off'}, exercise);
        // An empty box, text and an unknown unit: each verdict says what to write instead.
        for (const typed of ['', 'abc', '30 stone']) {
            await page.$eval('#answer1-1', (b, typed) => {
                b.value = typed;
            }, typed);
            await page.click('#check1');
            const verdict = await page.$eval('#verdict1-1', (v) => v.textContent);
            const asked = toType(verdict);
            assert.ok(asked.length > 0, `${exercise}, "${typed}": ${verdict}`);
            for (const text of asked)
                assert.match(text, keyboardTypes[box.mode], `${exercise}, "${typed}": ${verdict}`);
        }
        await page.close();
    }
});

// Where the ring round a control, outside or inside its edge, meets boxes it must keep off.
const ringOverlaps = (id, others) => {
    const element = document.getElementById(id);
    const style = getComputedStyle(element);
    const box = element.getBoundingClientRect();
    const grown = (by) => ({left: box.left - by, top: box.top - by, right: box.right + by,
        bottom: box.bottom + by});
    const offset = parseFloat(style.outlineOffset);
    const outer = grown(offset + parseFloat(style.outlineWidth));
    const inner = grown(offset);
    const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom &&
        b.top < a.bottom;
    const within = (a, b) => a.left >= b.left && a.right <= b.right && a.top >= b.top &&
        a.bottom <= b.bottom;
    return [...document.querySelectorAll(others)].flatMap((other) => [...other.getClientRects()])
        .filter((r) => r.width > 0 && meets(r, outer) && !within(r, inner))
        .map((r) => `${r.left},${r.top} ${r.width}x${r.height}`);
};

test('the focus ring keeps off the text it rings and off the picture', async () => {
    // Each line (or paragraph) of the pane as the box it fills.
    const lines = '#answerpane > *';
    for (const [exercise, viewport, presses, id, others] of [
        // On one column the pane is as tall as its lines: the last one's descenders would lie
        // under a ring inside it.
        ['slimming', {width: 360, height: 740}, 15, 'answerpane', lines],
        ['cachexia', {width: 360, height: 740}, 11, 'answerpane', lines],
        // slimming's first button lies one pixel under the picture.
        ['slimming', {width: 1366, height: 657}, 0, 'seeanswer1', '#picture'],
    // Rows of an exercise that this run does not take (ctest -L NAME takes one) are left out.
    ].filter(([exercise]) => exercises.includes(exercise))) {
        const page = await open(exercise, `?case=${cases[1]}`, viewport);
        for (let press = 1; press <= presses; press++)
            await page.keyboard.press('Enter');
        assert.equal(await focused(page), id);
        assert.deepEqual(await page.evaluate(ringOverlaps, id, others), [],
            `${exercise} at ${viewport.width}: the ring round ${id}`);
        await page.close();
    }
});

test('axe finds nothing to mend, colour contrast included', async () => {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    for (const exercise of exercises) {
        for (const [query, presses, viewport] of [
            // An answer in its red, on the window's layout and on one column.
            [`?case=${cases[1]}`, ['seeanswer1'], {width: 1024, height: 768}],
            [`?case=${cases[1]}`, ['seeanswer1', 'end'], {width: 360, height: 740}],
            [`?case=${cases[1]}`, ['seeanswer1', 'end', 'endnow'], {width: 360, height: 740}],
            // Two steps' boxes (cachexia's second has two) with their verdicts.
            [`?case=${cases[1]}`, ['check1', 'seeanswer1', 'hideanswer1', 'check2'],
                {width: 1024, height: 768}],
            [`?case=${cases[1]}`, ['seeanswer1', 'hideanswer1', 'check2'],
                {width: 360, height: 740}],
            ['?case=abc', [], {width: 1024, height: 768}],
        ]) {
            const page = await newPage();
            await page.setViewport(viewport);
            await page.goto(pageUrl(exercise) + query);
            await page.waitForSelector('html[data-ready], .notice');
            for (const id of presses)
                await page.click(`#${id}`);
            await page.evaluate(axe);
            const found = await page.evaluate(async () =>
                (await window.axe.run(document, {resultTypes: ['violations']})).violations
                    .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
            assert.deepEqual(found, [], `${exercise}${query} after ${presses} at ${viewport.width}`);
            await page.close();
        }
    }
});

test('a print holds the case worked so far, in order, whole lines, and no controls', async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pages-print-'));
    try {
        for (const exercise of exercises) {
            const {sections} = sheet(exercise, cases[1]);
            const page = await open(exercise, `?case=${cases[1]}`);
            for (const id of ['seeanswer1', 'hideanswer1', 'seeanswer2', 'hideanswer2', 'seeanswer3'])
                await page.click(`#${id}`);
            const file = path.join(folder, `${exercise}.pdf`);
            await page.pdf({path: file, format: 'A4'});
            await page.close();
            const printed = execFileSync('pdftotext', [file, '-'], {encoding: 'utf8'});
            const flat = (lines) => squeezed(lines).join(' ').trim().replace(/\s+/g, ' ');
            const worked = ['opening', 'answer 1', 'next 1', 'answer 2', 'next 2', 'answer 3']
                .flatMap((name) => sections[name]);
            assert.ok(flat(printed.split('\n')).includes(flat(worked)),
                `${exercise}: the print holds the case so far in order:\n${printed}`);
            // An exercise of three steps has no question after the third.
            if (sections['next 3']) {
                assert.ok(!flat(printed.split('\n')).includes(flat(sections['next 3'])),
                    `${exercise}: the print holds no question not yet reached`);
            }
            for (const control of [/See answer/, /Hide answer/, /New case/, /^\s*end\s*$/m,
                /The face of this page/, /Your answer/])
                assert.doesNotMatch(printed, control, exercise);
            // A short row that the next one carries on is a line wrapped by itself in the midst
            // of its sentence.
            const rows = printed.split('\n').map((row) => row.trim());
            const widest = Math.max(...rows.map((row) => row.length));
            const stray = rows.filter((row, i) => row && row.length < widest * 0.4 &&
                /^[a-z(=]/.test(rows[i + 1] ?? ''));
            assert.deepEqual(stray, [], `${exercise}: stray short rows in the print`);
        }
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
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
            questionPane: style('#questionpane').backgroundColor,
            answerPane: style('#answerpane').backgroundColor,
            question: style('#questionpane .line').color,
            answer: style('#answerpane .line').color,
            button: style('#hideanswer1').color,
        };
    });
    assert.deepEqual(colours, {
        page: 'rgb(255, 255, 255)', questionPane: 'rgb(255, 255, 255)',
        answerPane: 'rgb(255, 255, 255)', question: 'rgb(0, 0, 0)', answer: 'rgb(208, 0, 0)',
        button: 'rgb(0, 0, 0)',
    });
    await page.close();
});

test('the page draws with the inks of the look\'s own file, which the window reads too', async () => {
    const rgb = (hex) =>
        `rgb(${[1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
    const inks = JSON.parse(fs.readFileSync(args.inks, 'utf8'));
    const page = await open(exercises[0], `?case=${cases[1]}`);
    await page.click('#seeanswer1');
    const colours = await page.evaluate(() => {
        const style = (selector) => getComputedStyle(document.querySelector(selector));
        return {
            paper: style('#answerpane').backgroundColor,
            question: style('#questionpane .line').color,
            answer: style('#answerpane .line').color,
        };
    });
    assert.deepEqual(colours,
        {paper: rgb(inks.paper), question: rgb(inks.question), answer: rgb(inks.answer)});
    await page.close();
});

test('the picture is a PNG that shows the window\'s own pixels', async () => {
    const page = await open(exercises[0], `?case=${cases[1]}`);
    const bmp = `data:image/bmp;base64,${fs.readFileSync(args['window-picture']).toString('base64')}`;
    const seen = await page.evaluate(async (bmp) => {
        const shown = document.querySelector('#picture img');
        const window = new Image();
        window.src = bmp;
        await Promise.all([shown.decode(), window.decode()]);
        const pixels = (image) => {
            const canvas = document.createElement('canvas');
            canvas.width = image.naturalWidth;
            canvas.height = image.naturalHeight;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            return context.getImageData(0, 0, canvas.width, canvas.height).data;
        };
        const [a, b] = [pixels(shown), pixels(window)];
        return {
            type: shown.src.slice(0, shown.src.indexOf(';')),
            size: [shown.naturalWidth, shown.naturalHeight, window.naturalWidth, window.naturalHeight],
            differing: a.length === b.length ? a.filter((value, i) => value !== b[i]).length : -1,
        };
    }, bmp);
    assert.deepEqual(seen, {type: 'data:image/png', size: [165, 100, 165, 100], differing: 0});
    await page.close();
});

// Bundled into one script, the page's scripts reach each other by imports, not by names that
// any script of the page (or of another page in its frame) could read or overwrite.
test('the page\'s scripts share no names with the window', async () => {
    for (const exercise of exercises) {
        const page = await open(exercise, `?case=${cases[1]}`);
        const shared = await page.evaluate(() => ({
            openSitting: typeof openSitting, ExerciseModule: typeof ExerciseModule,
            makeExerciseModule: typeof makeExerciseModule, faceMetrics: typeof faceMetrics,
        }));
        assert.deepEqual(shared, {openSitting: 'undefined', ExerciseModule: 'undefined',
            makeExerciseModule: 'undefined', faceMetrics: 'undefined'}, exercise);
        await page.close();
    }
});

test('no request leaves the page', () => {
    assert.ok(requests.length > 0, 'requests were watched');
    const pages = new Set(exercises.map(pageUrl));
    const outside = requests.filter((url) =>
        !url.startsWith('data:') && !pages.has(url.split(/[?#]/)[0]));
    assert.deepEqual(outside, []);
});

test('the console stays silent', () => assertConsoleSilent(newPage, consoleMessages));
