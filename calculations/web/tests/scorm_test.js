// Each exercise's SCORM 1.2 package in a stand-in learning platform: npm's scorm-again, whose
// API a harness page puts on its window before it shows the package's page in a frame, as a
// platform does. Served over http://127.0.0.1, as a platform serves it (a file:// frame cannot
// reach its parent). Checked: the manifest; the calls the page makes and the values the platform
// holds over a sitting; a second sitting that comes back to the same case and step; a new case
// drawn in place, without a reload, that replaces the saved one; nothing set after LMSFinish;
// the first checks and the score kept over sittings; exit and time held from the first commit;
// each box's first readable and latest check as an interaction, and no more than a save can
// carry; saved data the page must not take, however long; no progress sent that suspend_data
// cannot hold; completion and the score recorded the moment the case is complete, as its screen
// states them, also where the case is ended early after the page asks; and the page in frames
// without a platform, or below one of another origin, silent and whole; and a package made on the
// teacher's page, launched as its manifest tells a platform to. Every value set is held
// to SCORM 1.2's own types and limits here, since the stand-in platform is lenient.
//
// The platform's score: the questions right at the first check, as a whole percent; the best of
// the completed cases.
//
// Usage: node scorm_test.js --engine chrome|firefox --packages DIR --exercises NAME,NAME...
//            --casesheet CASESHEET.js --teacher-page TEACHER.html
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {readArgs, launch, watchConsole, keepOffered, offeredFile, lookUpInThePage} =
    require('./browser.js');
const {sheetSet, rightAnswers} = require('../../../tests/sheetmodel.js');

const args = readArgs();
const engine = args.engine;
const exercises = args.exercises.split(',');

const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'scorm-test-'));
const runtime = fs.readFileSync(require.resolve('scorm-again/scorm12/min'), 'utf8');

// The platform's page: window.API, the calls made to it in order (with whether LMSFinish had
// come), what the platform held at the last commit, and the package's page in a frame. ?frame=
// names the frame's address, ?resume= what a platform holds from an earlier sitting (?pad=N
// lengthens its suspend_data by N characters, more than an address carries), ?api=none leaves
// the API out, ?finish=refused refuses LMSFinish as a platform's run-time does when the browser
// refuses its request at the frame's removal.
const harness = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>platform</title>
<script src="/scorm12.js"></script></head><body><script>
const query = new URLSearchParams(location.search);
window.calls = [];
if (query.get('api') !== 'none') {
    window.API = new Scorm12API({autocommit: false, lmsCommitUrl: false, logLevel: 5,
        strict_errors: true});
    for (const name of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit',
        'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic']) {
        const call = API[name].bind(API);
        API[name] = (...values) => {
            const result = name === 'LMSFinish' && query.get('finish') === 'refused' ? 'false'
                : call(...values);
            calls.push({name, values, result});
            if (name === 'LMSCommit')
                window.committed = JSON.parse(JSON.stringify(API.renderCMIToJSONObject()));
            return result;
        };
    }
    if (query.has('resume'))
        API.loadFromJSON(JSON.parse(query.get('resume')));
    // Past the stand-in's own check of what it is given, as a platform that keeps anything.
    if (query.has('pad'))
        API.cmi.core._suspend_data += '1'.repeat(Number(query.get('pad')));
}
const frame = document.createElement('iframe');
frame.width = 1100;
frame.height = 800;
frame.src = query.get('frame');
document.body.append(frame);
</script></body></html>`;

let server;
let origin;
let otherOrigin;
let browser;
const consoleMessages = [];

before(async () => {
    for (const exercise of exercises) {
        const folder = path.join(unpacked, exercise);
        fs.mkdirSync(folder);
        execFileSync('unzip', ['-q', path.join(args.packages, `${exercise}-scorm12.zip`), '-d',
            folder]);
    }
    server = http.createServer((request, response) => {
        const address = new URL(request.url, 'http://127.0.0.1');
        const send = (type, body) => {
            response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-store'});
            response.end(body);
        };
        if (address.pathname === '/harness.html')
            return send('text/html; charset=utf-8', harness);
        if (address.pathname === '/scorm12.js')
            return send('text/javascript', runtime);
        if (address.pathname === '/gone.html')
            return send('text/html; charset=utf-8', '<!DOCTYPE html><title>gone</title>');
        const file = path.join(unpacked, path.normalize(decodeURIComponent(address.pathname)));
        if (file.startsWith(unpacked + path.sep) && fs.existsSync(file) &&
            fs.statSync(file).isFile())
            return send('text/html; charset=utf-8', fs.readFileSync(file));
        response.writeHead(404);
        response.end();
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    origin = `http://127.0.0.1:${server.address().port}`;
    // The same server by another name: another origin to the browser.
    otherOrigin = `http://localhost:${server.address().port}`;

    browser = await launch(engine);
});

after(async () => {
    await browser?.close();
    server?.close();
    fs.rmSync(unpacked, {recursive: true, force: true});
    assert.deepEqual(consoleMessages, [], 'nothing is written to any console');
});

// The harness with the exercise's page in its frame, once the page is ready.
// launched is the package's page as the platform serves it, the build's own package's by default.
const openPlatform = async (exercise, {resume, pad, api = true, frameOrigin = origin,
    finish, launched = `${exercise}/${exercise}.html`} = {}) => {
    const page = await browser.newPage();
    lookUpInThePage(page);
    // Silent here means no message of any kind.
    watchConsole(page, consoleMessages, {every: true});
    const query = new URLSearchParams({frame: `${frameOrigin}/${launched}`});
    if (resume)
        query.set('resume', JSON.stringify(resume));
    if (pad)
        query.set('pad', `${pad}`);
    if (!api)
        query.set('api', 'none');
    if (finish)
        query.set('finish', finish);
    await page.goto(`${origin}/harness.html?${query}`);
    const frame = await waitForFrame(page, exercise);
    lookUpInThePage(frame);
    await frame.waitForSelector('html[data-ready]');
    return {page, frame};
};

const waitForFrame = async (page, exercise) => {
    for (let tries = 0; tries < 200; tries++) {
        const frame = page.frames().find((f) => f.url().includes(`/${exercise}.html`));
        if (frame)
            return frame;
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`no frame shows ${exercise}.html`);
};

const calls = (page) => page.evaluate(() => window.calls);
// The interactions the platform holds, in their order.
const heldInteractions = async (page) => {
    const {interactions} = (await held(page)).cmi;
    return Object.keys(interactions).filter((key) => /^[0-9]+$/.test(key))
        .sort((a, b) => a - b).map((key) => interactions[key]);
};
const held = (page) => page.evaluate(() => API.renderCMIToJSONObject());
// The calls that set or commit, as short texts, from the index given; the time spent, which
// differs from run to run, as TIME.
const writes = async (page, from = 0) => (await calls(page)).slice(from)
    .filter((call) => call.name !== 'LMSGetValue' && call.name !== 'LMSGetLastError')
    .map((call) => [call.name, ...call.values].join(' ')
        .replace(/^(LMSSetValue cmi\.core\.session_time) [0-9]{4}:[0-9]{2}:[0-9]{2}\.[0-9]{2}$/, '$1 TIME'));
// What a commit sets with it, every time: the time spent, and at the first, exit.
const committing = (first) => ['LMSSetValue cmi.core.session_time TIME',
    ...(first ? ['LMSSetValue cmi.core.exit suspend'] : []), 'LMSCommit '];

// What the frame shows: its case, its question lines, its shown buttons, and a mark left on
// its window, which a reload would wipe.
const shows = (frame) => frame.evaluate(() => ({
    caseNumber: Number(/case ([0-9]+)$/.exec(document.title)[1]),
    questions: [...document.querySelectorAll('#questionpane .line')].map((l) => l.textContent),
    answer: [...document.querySelectorAll('#answerpane .line')].map((l) => l.textContent),
    buttons: [...document.querySelectorAll('button')].filter((b) => b.getClientRects().length > 0)
        .map((b) => b.id),
    marked: window.stillHere === true,
}));
const stepCount = (frame) => frame.evaluate(() => document.querySelectorAll('[id^=seeanswer]').length);
// The button's own click: puppeteer's mouse misses a frame of another origin in Chromium, and
// the pages' test already presses with the mouse. Found in the frame's own script, as a handle
// that puppeteer finds costs Firefox some 50 ms a press to carry into the page.
const press = (frame, id) => frame.evaluate((id) => {
    const button = document.getElementById(id);
    if (!button)
        throw new Error(`no #${id} to press`);
    button.click();
}, id);

// The student leaves: the frame goes to another page, and the page's pagehide ends the sitting.
const leave = async (page) => {
    await page.evaluate(() => {
        document.querySelector('iframe').src = '/gone.html';
    });
    await page.waitForFunction(() => window.calls.some((call) => call.name === 'LMSFinish'));
};

// SCORM 1.2's data types for each element the page sets (the run-time environment's data model):
// CMIString255 and 4096, CMITimespan, CMITime, CMIIdentifier, CMIDecimal and the vocabularies.
const timespan = /^[0-9]{2,4}:[0-9]{2}:[0-9]{2}(\.[0-9]{1,2})?$/;
const score = (value) => /^[0-9]{1,3}(\.[0-9]+)?$/.test(value) && Number(value) <= 100;
const elementTypes = [
    [/^cmi\.suspend_data$/, (v) => v.length <= 4096],
    [/^cmi\.core\.lesson_location$/, (v) => v.length <= 255],
    [/^cmi\.core\.lesson_status$/, (v) => ['incomplete', 'completed'].includes(v)],
    [/^cmi\.core\.score\.(raw|min|max)$/, score],
    [/^cmi\.core\.session_time$/, (v) => timespan.test(v)],
    [/^cmi\.core\.exit$/, (v) => v === 'suspend'],
    [/^cmi\.interactions\.[0-9]+\.id$/, (v) => /^[!-~]{1,255}$/.test(v)],
    [/^cmi\.interactions\.[0-9]+\.type$/, (v) => ['numeric', 'fill-in'].includes(v)],
    [/^cmi\.interactions\.[0-9]+\.student_response$/, (v) => v.length <= 255],
    [/^cmi\.interactions\.[0-9]+\.result$/,
        (v) => ['correct', 'wrong', 'unanticipated', 'neutral'].includes(v)],
    [/^cmi\.interactions\.[0-9]+\.time$/,
        (v) => /^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9](\.[0-9]{1,2})?$/.test(v)],
    [/^cmi\.interactions\.[0-9]+\.latency$/, (v) => timespan.test(v)],
];

// What every sitting must keep to: one LMSFinish, the last call; every value of a type SCORM 1.2
// gives its element; a numeric response that is a number; interactions numbered from those
// held before; and every call answered without an error.
const keptToTheStandard = async (page, where, {finished = true} = {}) => {
    const made = await calls(page);
    if (finished) {
        const finishes = made.filter((call) => call.name === 'LMSFinish');
        assert.equal(finishes.length, 1, `${where}: LMSFinish once`);
        assert.equal(made[made.length - 1].name, 'LMSFinish', `${where}: nothing after LMSFinish`);
    }
    const types = {};
    for (const call of made) {
        if (call.name === 'LMSSetValue') {
            const [element, value] = call.values;
            const type = elementTypes.find(([name]) => name.test(element));
            assert.ok(type, `${where}: ${element} is an element the page sets`);
            assert.ok(type[1](value), `${where}: ${element} ${value}`);
            const n = /^cmi\.interactions\.([0-9]+)\.(type|student_response)$/.exec(element);
            if (n && n[2] === 'type')
                types[n[1]] = value;
            if (n && n[2] === 'student_response' && types[n[1]] === 'numeric')
                assert.match(value, /^-?[0-9]+(\.[0-9]+)?$/, `${where}: ${element}`);
        }
        // Where the test refuses LMSFinish, its answer is the test's.
        if (call.name !== 'LMSGetValue' && (finished || call.name !== 'LMSFinish'))
            assert.equal(call.result, 'true', `${where}: ${call.name} ${call.values.join(' ')}`);
    }
};

// The progress the page keeps, as its module writes it: no checks, presses made, ended or not.
const saved = (exercise, caseNumber, presses = 0, ended = false) =>
    `2|${exercise}|${caseNumber}|${presses}${ended ? 'e' : ''}`;

// The manifest in FOLDER, as a platform reads it: valid XML, SCORM 1.2's schema, one
// organization, item and resource, the resource a SCO whose page is the exercise's, and the item
// that launches it. Gives an XPath reader of it.
const checkManifest = (folder, exercise) => {
    const manifest = path.join(folder, 'imsmanifest.xml');
    execFileSync('xmllint', ['--noout', manifest]);
    const xpath = (expression) => execFileSync('xmllint',
        ['--xpath', expression, manifest], {encoding: 'utf8'}).trim();
    const element = (name) => `*[local-name()='${name}']`;
    assert.equal(xpath(`string(//${element('metadata')}/${element('schema')})`), 'ADL SCORM');
    assert.equal(xpath(`string(//${element('schemaversion')})`), '1.2', exercise);
    assert.equal(xpath(`count(//${element('organization')})`), '1', exercise);
    assert.equal(xpath(`count(//${element('resource')})`), '1', exercise);
    const resource = `//${element('resource')}`;
    assert.equal(xpath(`string(${resource}/@*[local-name()='scormtype'])`), 'sco', exercise);
    assert.equal(xpath(`string(${resource}/@href)`), `${exercise}.html`, exercise);
    assert.equal(xpath(`string(${resource}/${element('file')}/@href)`), `${exercise}.html`,
        exercise);
    assert.equal(xpath(`count(${resource}/${element('file')})`), '1', exercise);
    assert.equal(xpath(`string(//${element('item')}/@identifierref)`),
        xpath(`string(${resource}/@identifier)`), exercise);
    return xpath;
};

test('each package holds its page and a SCORM 1.2 manifest that names it', () => {
    for (const exercise of exercises) {
        const folder = path.join(unpacked, exercise);
        assert.deepEqual(fs.readdirSync(folder).sort(), [`${exercise}.html`, 'imsmanifest.xml'].sort(),
            exercise);
        checkManifest(folder, exercise);
    }
});

test('a sitting reports the case, each step and completion, and a second one resumes it', async () => {
    for (const exercise of exercises) {
        // The first sitting: opened, two steps taken, left.
        let {page, frame, shown: first, steps, where} = await sitting(exercise);
        const made = await calls(page);
        assert.deepEqual([made[0].name, made[0].result], ['LMSInitialize', 'true'], where);
        assert.deepEqual(await writes(page), [
            'LMSInitialize ',
            `LMSSetValue cmi.suspend_data ${saved(exercise, first.caseNumber)}`,
            'LMSSetValue cmi.core.lesson_status incomplete',
            ...committing(true),
        ], `${where}: the opening`);
        // A worked answer seen before any check of its question is a look, reported first.
        const look = (n, k) => [`LMSSetValue cmi.interactions.${n}.id q${k}`,
            `LMSSetValue cmi.interactions.${n}.type fill-in`,
            `LMSSetValue cmi.interactions.${n}.result neutral`,
            `LMSSetValue cmi.interactions.${n}.time T`, `LMSSetValue cmi.interactions.${n}.latency T`];
        for (const [presses, id, looked] of [[1, 'seeanswer1', look(0, 1)], [2, 'hideanswer1', []],
            [3, 'seeanswer2', look(1, 2)]]) {
            const from = (await calls(page)).length;
            await press(frame, id);
            assert.deepEqual((await writes(page, from)).map((write) =>
                write.replace(/^(LMSSetValue cmi\.interactions\.[0-9]+\.(time|latency)) .*$/, '$1 T')), [
                ...looked,
                `LMSSetValue cmi.suspend_data ${saved(exercise, first.caseNumber, presses)}`,
                `LMSSetValue cmi.core.lesson_location ${id}`,
                ...committing(false),
            ], `${where}: ${id}`);
        }
        const reached = await shows(frame);
        await leave(page);
        assert.deepEqual((await writes(page)).slice(-3), ['LMSSetValue cmi.core.session_time TIME',
            'LMSSetValue cmi.core.exit suspend', 'LMSFinish '], `${where}: leaving`);
        await keptToTheStandard(page, `${where}, first sitting`);
        const cmi = (await held(page)).cmi;
        assert.equal(cmi.core.lesson_status, 'incomplete', where);
        assert.equal(cmi.core.lesson_location, 'seeanswer2', where);
        assert.equal(cmi.suspend_data, saved(exercise, first.caseNumber, 3), where);
        await page.close();

        // The second sitting, as the platform opens it with what it kept: the same case at the
        // same step, and nothing set again until a press.
        ({page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_location: cmi.core.lesson_location, lesson_status: 'incomplete',
                entry: 'resume'},
            suspend_data: cmi.suspend_data,
        }}));
        const back = await shows(frame);
        assert.deepEqual(back, reached, `${where}: the second sitting`);
        assert.deepEqual(await writes(page), ['LMSInitialize '], `${where}: reopened`);

        // On to the last answer: completed; then end, kept in the case.
        for (let k = 2; k <= steps; k++) {
            if (k > 2)
                await press(frame, `seeanswer${k}`);
            if (k < steps)
                await press(frame, `hideanswer${k}`);
        }
        let now = (await held(page)).cmi;
        assert.equal(now.core.lesson_status, 'completed', `${where}: after the last answer`);
        assert.equal(now.core.lesson_location, `seeanswer${steps}`, where);
        assert.deepEqual([now.core.score.raw, now.core.score.min, now.core.score.max],
            ['0', '0', '100'], `${where}: nothing checked scores 0`);
        const from = (await calls(page)).length;
        await press(frame, 'end');
        assert.deepEqual(await writes(page, from), [
            `LMSSetValue cmi.suspend_data ${saved(exercise, first.caseNumber, 2 * steps - 1, true)}`,
            ...committing(false),
        ], `${where}: end`);

        // A new case, drawn in place: the same document, the case it shows replacing the
        // saved one, from its opening, and still completed.
        await frame.evaluate(() => {
            window.stillHere = true;
        });
        await press(frame, 'newcase');
        await frame.waitForFunction((before) => !document.title.endsWith(` ${before}`), {},
            first.caseNumber);
        const next = await shows(frame);
        assert.ok(next.marked, `${where}: New case keeps the document`);
        assert.deepEqual(next.buttons, ['seeanswer1', 'check1', 'end'], `${where}: the new case's opening`);
        assert.deepEqual(next.answer, [], where);
        assert.equal(await frame.evaluate(() => document.activeElement.id), 'seeanswer1', where);
        assert.equal(new URL(frame.url()).searchParams.get('case'), `${next.caseNumber}`,
            `${where}: the frame's address names the new case`);
        now = (await held(page)).cmi;
        assert.equal(now.suspend_data, saved(exercise, next.caseNumber), `${where}: new case`);
        assert.equal(now.core.lesson_location, '', `${where}: new case`);
        assert.equal(now.core.lesson_status, 'completed', `${where}: new case`);
        // The new case is worked as any other.
        await press(frame, 'seeanswer1');
        assert.deepEqual((await shows(frame)).buttons, ['hideanswer1', 'end'], where);
        assert.equal((await held(page)).cmi.core.lesson_location, 'seeanswer1', where);
        await leave(page);
        await keptToTheStandard(page, `${where}, second sitting`);
        await page.close();
    }
});

// A right answer for each box of each step, as the teacher's key gives them.
const accepted = (exercise, caseNumber) => {
    const [sheet] = sheetSet(args.casesheet,
        [exercise, '--case', `${caseNumber}`, '--accepted']).sheets;
    const steps = [];
    for (const section of sheet.sections.filter((s) => s.kind === 'answer'))
        steps[section.step] = rightAnswers(sheet, section.step);
    return steps;
};

// A sitting as most rows open one: the platform with the exercise's page in its frame, what the
// frame shows first and its case, the number of steps, a right answer for each box (casesheet's
// key, run only when asked for) and the words that name the sitting in a failure.
const sitting = async (exercise, options) => {
    const {page, frame} = await openPlatform(exercise, options);
    const shown = await shows(frame);
    const {caseNumber} = shown;
    return {page, frame, shown, caseNumber, steps: await stepCount(frame),
        get right() {
            return accepted(exercise, caseNumber);
        },
        where: `${exercise} case ${caseNumber}`};
};

// Each box of question k given the values, and checked.
const answer = (frame, k, values) => frame.evaluate((k, values) => {
    values.forEach((value, i) => {
        document.getElementById(`answer${k}-${i + 1}`).value = value;
    });
    document.getElementById(`check${k}`).click();
}, k, values);

// Question 1 right at once, then its answer seen; question 2 wrong, then right: one first check
// right and one wrong, which every sitting below builds on.
const rightThenWrongThenRight = async (frame, right) => {
    await answer(frame, 1, right[1]);
    await press(frame, 'seeanswer1');
    await press(frame, 'hideanswer1');
    await answer(frame, 2, right[2].map(() => '0'));
    await answer(frame, 2, right[2]);
};

// From question from (its boxes on screen) to the last answer.
const walkToTheEnd = async (frame, steps, from = 1) => {
    for (let k = from; k <= steps; k++) {
        await press(frame, `seeanswer${k}`);
        if (k < steps)
            await press(frame, `hideanswer${k}`);
    }
};

test('the score is the percentage of steps right at the first check, and a new case never lowers it', async () => {
    for (const exercise of exercises) {
        const {page, frame, caseNumber, steps, right, where} = await sitting(exercise);
        // Question 1 wrong at the first check, then right: it does not count. Question 2 right
        // at once: it does. The rest unchecked.
        await answer(frame, 1, right[1].map(() => '0'));
        await answer(frame, 1, right[1]);
        await press(frame, 'seeanswer1');
        await press(frame, 'hideanswer1');
        await answer(frame, 2, right[2]);
        for (let k = 2; k <= steps; k++) {
            await press(frame, `seeanswer${k}`);
            if (k < steps) {
                assert.equal((await held(page)).cmi.core.score.raw, '',
                    `${where}: no score before the case completes`);
                await press(frame, `hideanswer${k}`);
            }
        }
        // One of slimming's 8 questions is 12.5 %; one of cachexia's 6 is 16.67 %.
        const percent = {slimming: '13', cachexia: '17'}[exercise] ?? `${Math.round(100 / steps)}`;
        let {score} = (await held(page)).cmi.core;
        assert.deepEqual([score.raw, score.min, score.max], [percent, '0', '100'], where);

        // A new case with nothing checked scores 0, and the platform keeps the better score.
        await press(frame, 'end');
        await press(frame, 'newcase');
        await frame.waitForFunction((before) => !document.title.endsWith(` ${before}`), {},
            caseNumber);
        await walkToTheEnd(frame, steps);
        ({score} = (await held(page)).cmi.core);
        assert.deepEqual([score.raw, score.min, score.max], [percent, '0', '100'],
            `${where}: after a new case`);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

test('a resumed sitting keeps every first check, and its score counts those of every sitting', async () => {
    for (const exercise of exercises) {
        // The first sitting: question 1 right at once; question 2 wrong, then right.
        let {page, frame, steps, right, where} = await sitting(exercise);
        await rightThenWrongThenRight(frame, right);
        await leave(page);
        await keptToTheStandard(page, `${where}, first sitting`);
        const cmi = (await held(page)).cmi;
        await page.close();

        // The second: question 2's boxes show the latest answers and their verdicts; a check
        // there counts for nothing; and the score is question 1's alone.
        ({page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_location: cmi.core.lesson_location, lesson_status: 'incomplete',
                entry: 'resume'},
            suspend_data: cmi.suspend_data,
        }}));
        const boxes = await frame.evaluate(() => [...document.querySelectorAll(
            '#answers2 input, #answers2 .verdict')].map((e) => e.value ?? e.textContent));
        assert.deepEqual(boxes.filter((_, i) => i % 2 === 0), right[2], `${where}: the answers`);
        for (const verdict of boxes.filter((_, i) => i % 2 === 1))
            assert.match(verdict, /^Right/, `${where}: the verdicts`);
        await answer(frame, 2, right[2]);
        await walkToTheEnd(frame, steps, 2);
        const {score} = (await held(page)).cmi.core;
        const percent = {slimming: '13', cachexia: '17'}[exercise] ?? `${Math.round(100 / steps)}`;
        assert.equal(score.raw, percent, where);
        await leave(page);
        await keptToTheStandard(page, `${where}, second sitting`);
        await page.close();
    }
});

test('exit and the time spent are held from the first commit, so a frame removed without warning loses nothing', async () => {
    for (const exercise of exercises) {
        let {page, frame, where} = await sitting(exercise, {finish: 'refused'});
        const opening = await writes(page);
        assert.deepEqual(opening.slice(-3), committing(true), `${where}: the first commit`);
        await press(frame, 'seeanswer1');
        const reached = await shows(frame);
        const pressed = await writes(page, opening.length);
        assert.deepEqual(pressed.slice(-2), committing(false), `${where}: the time, at each commit`);
        // The platform takes the frame away, and the run-time's last save is refused: what
        // counts is what the last commit held.
        await page.evaluate(() => document.querySelector('iframe').remove());
        await keptToTheStandard(page, where, {finished: false});
        const committed = await page.evaluate(() => window.committed.cmi);
        await page.close();

        // exit "suspend" was committed, so the platform resumes.
        ({page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_location: committed.core.lesson_location, lesson_status: 'incomplete',
                entry: 'resume'},
            suspend_data: committed.suspend_data,
        }}));
        assert.deepEqual(await shows(frame), reached, `${where}: resumed`);
        await page.close();
    }
});

test('each box\'s first readable check and its latest are interactions the platform holds', async () => {
    for (const exercise of exercises) {
        const {page, frame, right, where} = await sitting(exercise);
        // Question 1 has one box; a question with two, where the exercise has one.
        assert.equal(right[1].length, 1, where);
        const two = right.findIndex((values) => values?.length === 2);
        // A box's checks share its first interaction until one is read, and every later check
        // its second. A response longer than a CMIString255 (typed past the box, as a script
        // may) is cut to 255 in JavaScript's own count: 300 "x" and " kg" to 255 "x", and 300
        // italic x, two units each, to 127 of them, not 127 and a half.
        const italic = '\u{1d465}';
        for (const typed of ['abc', `${'x'.repeat(300)} kg`, ' 0 ', right[1][0], italic.repeat(300)])
            await answer(frame, 1, [typed]);
        const sent = ['abc', 'x'.repeat(255), '0', right[1][0], italic.repeat(127)];
        const expected = [
            ['q1', 'numeric', '0', 'wrong'],
            ['q1', 'fill-in', italic.repeat(127), 'unanticipated'],
        ];
        if (two > 0) {
            for (let k = 1; k < two; k++) {
                await press(frame, `seeanswer${k}`);
                await press(frame, `hideanswer${k}`);
            }
            // One box right and one left empty: the empty one is no answer.
            await answer(frame, two, [right[two][0], '']);
            await answer(frame, two, ['1', 'abc']);
            sent.push(right[two][0], '1', 'abc');
            expected.push([`q${two}a`, 'numeric', right[two][0], 'correct'],
                [`q${two}a`, 'numeric', '1', 'wrong'],
                [`q${two}b`, 'fill-in', 'abc', 'unanticipated']);
        }
        assert.deepEqual((await calls(page)).filter((call) => call.name === 'LMSSetValue' &&
            call.values[0].endsWith('.student_response')).map((call) => call.values[1]), sent,
        `${where}: each response as it was sent`);
        const list = await heldInteractions(page);
        assert.deepEqual(list.map((i) => [i.id, i.type, i.student_response, i.result]),
            expected, where);
        for (const i of list) {
            assert.match(i.time, /^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$/, `${where}: time`);
            assert.match(i.latency, timespan, `${where}: latency`);
        }
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

// The activity's launch data holds worked answers back until the student's own check; where it
// does not, a worked answer seen before any answer to its question was read is reported, as a
// neutral interaction of its own.
test('launch data holds See answer back until a check, and a look before any check is a neutral interaction', async () => {
    const seeShown = async (frame, k) => (await shows(frame)).buttons.includes(`seeanswer${k}`);
    const reported = async (page) => (await heldInteractions(page))
        .map((i) => [i.id, i.student_response, i.result]);
    for (const exercise of exercises) {
        let {page, frame} = await openPlatform(exercise,
            {resume: {launch_data: 'answers=after-check'}});
        let where = `${exercise}, after a check`;
        assert.equal(await seeShown(frame, 1), false, `${where}: at the opening`);
        await answer(frame, 1, ['abc']);
        assert.equal(await seeShown(frame, 1), false, `${where}: unreadable`);
        await answer(frame, 1, ['0']);
        assert.equal(await seeShown(frame, 1), true, `${where}: read`);
        await press(frame, 'seeanswer1');
        // The unreadable check shares the interaction the first readable one then takes.
        assert.deepEqual(await reported(page), [['q1', '0', 'wrong']], where);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();

        let right;
        ({page, frame, right} = await sitting(exercise));
        where = `${exercise}, any time`;
        // Unreadable is no check: its answer seen is a look first. Question 2, checked, is not.
        await answer(frame, 1, ['abc']);
        await press(frame, 'seeanswer1');
        await press(frame, 'hideanswer1');
        await answer(frame, 2, right[2]);
        await press(frame, 'seeanswer2');
        const held = await reported(page);
        assert.deepEqual(held.slice(0, 2), [['q1', 'abc', 'unanticipated'], ['q1', '', 'neutral']],
            where);
        assert.ok(held.slice(2).every(([, , result]) => result === 'correct'), where);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

// The package as a teacher makes it on the teacher's page (in its tab TEACHER, its packages'
// tab shown), from the build's own package, with the worked answers chosen there (the choice's
// id), unzipped as a platform unpacks an upload, into the server's folder NAME; gives the
// manifest's XPath reader.
const packageFromTeacher = async (teacher, exercise, choice, name) => {
    const chooser = await teacher.$(`#package-page-${exercise}`);
    await chooser.uploadFile(path.join(args.packages, `${exercise}-scorm12.zip`));
    await teacher.click(`#${choice}`);
    await teacher.$eval('#package-status', (status) => {
        status.textContent = '';
    });
    await teacher.click(`#package-${exercise}`);
    await teacher.waitForFunction(() => document.getElementById('package-status').textContent);
    const {bytes} = await offeredFile(teacher, '#download-package');
    const folder = path.join(unpacked, name);
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(unpacked, `${name}.zip`), bytes);
    execFileSync('unzip', ['-q', path.join(unpacked, `${name}.zip`), '-d', folder]);
    assert.deepEqual(fs.readdirSync(folder).sort(), [`${exercise}.html`, 'imsmanifest.xml'].sort(),
        name);
    return checkManifest(folder, exercise);
};

// What a platform does with an uploaded package: it launches the page its manifest's item names,
// handing it the item's adlcp:datafromlms as cmi.launch_data.
test('a package made on the teacher\'s page, launched as its manifest says, holds See answer back until a check, or reports a look before any check', async () => {
    const item = "//*[local-name()='item']";
    const teacher = await browser.newPage();
    lookUpInThePage(teacher);
    watchConsole(teacher, consoleMessages, {every: true});
    await keepOffered(teacher);
    await teacher.goto(pathToFileURL(args['teacher-page']).href);
    await teacher.waitForSelector('html[data-ready]');
    await teacher.click('#tab-packages');
    for (const exercise of exercises) {
        for (const [choice, answers] of [['package-after-check', 'after-check'],
            ['package-any-time', 'any-time']]) {
            const name = `${exercise}-${answers}`;
            const where = `${exercise}, made for ${answers}`;
            const xpath = await packageFromTeacher(teacher, exercise, choice, name);
            const resource = xpath(`string(//*[local-name()='resource'][@identifier=` +
                `string(${item}/@identifierref)]/@href)`);
            const launchData = xpath(`string(${item}/*[local-name()='datafromlms'])`);
            const {page, frame} = await openPlatform(exercise, {launched: `${name}/${resource}`,
                ...(launchData !== '' && {resume: {launch_data: launchData}})});
            const seeShown = async () => (await shows(frame)).buttons.includes('seeanswer1');
            if (answers === 'after-check') {
                assert.equal(await seeShown(), false, `${where}: See answer 1 at the opening`);
                await answer(frame, 1, ['0']);
                assert.equal(await seeShown(), true, `${where}: See answer 1 after a check`);
            } else {
                assert.equal(await seeShown(), true, `${where}: See answer 1 at the opening`);
            }
            await press(frame, 'seeanswer1');
            // The answer seen after a check is no look; seen before any, it is one.
            const looked = answers === 'after-check' ? ['q1', 'numeric', '0', 'wrong']
                : ['q1', 'fill-in', '', 'neutral'];
            assert.deepEqual((await heldInteractions(page)).map((i) =>
                [i.id, i.type, i.student_response, i.result]), [looked], where);
            await leave(page);
            await keptToTheStandard(page, where);
            await page.close();
        }
    }
    await teacher.close();
});

// A platform sends every interaction it holds again at each save, and Chromium refuses a last
// save over 64 KiB: checked over and over, a box stays two interactions; and where the platform
// already holds many from earlier sittings, the page adds no more than 32 in all.
test('interactions stay few enough for every save, however often a box is checked and however many the platform holds', async () => {
    for (const exercise of exercises) {
        let {page, frame, right, where} = await sitting(exercise);
        for (let tries = 0; tries < 40; tries++)
            await answer(frame, 1, [tries % 2 === 0 ? '0' : right[1][0]]);
        assert.equal((await heldInteractions(page)).length, 2, `${where}: 40 checks`);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();

        const earlier = Array.from({length: 31}, () => ({id: 'q1', type: 'numeric',
            student_response: '1', result: 'wrong', time: '10:00:00', latency: '0000:00:01.00'}));
        ({page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_status: 'incomplete', entry: 'resume'}, interactions: earlier}}));
        const next = accepted(exercise, (await shows(frame)).caseNumber);
        assert.equal((await heldInteractions(page)).length, 31, `${where}: held before`);
        for (const typed of ['0', next[1][0], '0.5'])
            await answer(frame, 1, [typed]);
        const list = await heldInteractions(page);
        assert.equal(list.length, 32, `${where}: one more, the box's first check`);
        assert.deepEqual([list[31].student_response, list[31].result], ['0', 'wrong'], where);
        assert.match((await held(page)).cmi.suspend_data, /\|1:N0;N0\.5$/,
            `${where}: the progress, still kept`);
        await leave(page);
        await keptToTheStandard(page, `${where}, resumed`);
        await page.close();
    }
});

// Questions as the line at the end names them: "1, 2 and 3".
const questionsFrom = (first, last) => Array.from({length: last - first + 1}, (_, i) => first + i);
const named = (questions) => (questions.length === 1 ? `${questions[0]}`
    : `${questions.slice(0, -1).join(', ')} and ${questions.at(-1)}`);

test('a case is completed with its score the moment every question is checked, and end then ends it at once', async () => {
    for (const exercise of exercises) {
        const {page, frame, steps, right, where} = await sitting(exercise);
        for (let k = 1; k <= steps; k++) {
            assert.equal((await held(page)).cmi.core.lesson_status, 'incomplete',
                `${where}: before question ${k} is checked`);
            await answer(frame, k, right[k]);
            if (k < steps) {
                await press(frame, `seeanswer${k}`);
                await press(frame, `hideanswer${k}`);
            }
        }
        let {core} = (await held(page)).cmi;
        assert.deepEqual([core.lesson_status, core.score.raw, core.score.min, core.score.max],
            ['completed', '100', '0', '100'], `${where}: at the last check`);
        // The last answer unseen, as a student who was right need not look.
        await press(frame, 'end');
        assert.equal(await frame.evaluate(() => document.getElementById('confirmend').open),
            false, `${where}: nothing asked`);
        const now = await shows(frame);
        assert.deepEqual(now.buttons, ['newcase'], where);
        assert.equal(now.questions.at(-1).trim(),
            `Right at the first check: ${named(questionsFrom(1, steps))}.`, `${where}: the screen`);
        ({core} = (await held(page)).cmi);
        assert.deepEqual([core.lesson_status, core.score.raw], ['completed', '100'], where);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

test('an end before the case is complete asks first, naming what is left, and the platform records what the screen then says', async () => {
    for (const exercise of exercises) {
        const {page, frame, steps, right, where} = await sitting(exercise);
        // Question 1 right; question 2 wrong, then right; at question 3, end.
        await rightThenWrongThenRight(frame, right);
        await press(frame, 'seeanswer2');
        await press(frame, 'hideanswer2');
        const before = await shows(frame);
        const focused = await frame.evaluate(() => document.activeElement.id);
        const asked = () => frame.evaluate(() => ({
            open: document.getElementById('confirmend').open,
            question: document.getElementById('endquestion').textContent,
            focus: document.activeElement.id,
        }));
        await press(frame, 'end');
        assert.deepEqual(await asked(), {open: true, focus: 'goon',
            question: `End the case now? Questions 3 to ${steps} are still to answer.`}, where);
        // Go on: the case and the platform as they were.
        const from = (await calls(page)).length;
        await press(frame, 'goon');
        assert.deepEqual({...await asked(), question: ''},
            {open: false, focus: focused, question: ''}, `${where}: Go on, the focus back`);
        assert.deepEqual(await shows(frame), before, `${where}: Go on`);
        assert.deepEqual(await writes(page, from), [], `${where}: Go on sets nothing`);
        assert.equal((await held(page)).cmi.core.lesson_status, 'incomplete', where);

        await press(frame, 'end');
        await press(frame, 'endnow');
        const ended = await shows(frame);
        assert.deepEqual(ended.buttons, ['newcase'], `${where}: ended`);
        assert.deepEqual(ended.questions.slice(-3).map((l) => l.trim()),
            ['Right at the first check: 1.', 'Not right: 2.',
                `Not answered: ${named(questionsFrom(3, steps))}.`], `${where}: the screen`);
        const {core} = (await held(page)).cmi;
        assert.deepEqual([core.lesson_status, core.score.raw, core.score.min, core.score.max],
            ['completed', `${Math.round(100 / steps)}`, '0', '100'],
            `${where}: as the screen says, one of them right`);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

// Kept by an earlier release, which recorded completion only at the last answer: every question
// checked right, the last answer unseen, and the case ended; the platform still says incomplete.
test('a sitting complete but never recorded so is recorded when it is resumed', async () => {
    for (const exercise of exercises) {
        const right = accepted(exercise, 48213);
        const steps = right.length - 1;
        const checks = right.slice(1).map((values, i) =>
            `${i + 1}:${values.map((value) => `R${value}`).join(',')}`);
        const data = [`1|${exercise}|48213|${2 * steps - 2}e`, ...checks].join('|');
        const {page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_status: 'incomplete', lesson_location: `hideanswer${steps - 1}`,
                entry: 'resume'},
            suspend_data: data}});
        const now = await shows(frame);
        assert.deepEqual([now.caseNumber, now.buttons], [48213, ['newcase']], exercise);
        const {cmi} = await held(page);
        assert.deepEqual([cmi.core.lesson_status, cmi.core.score.raw], ['completed', '100'],
            exercise);
        assert.equal(cmi.suspend_data, `2${data.slice(1)}`, `${exercise}: written anew`);
        await page.close();
    }
});

// A platform that keeps whatever it is sent, or a tampered one: megabytes, which the module's
// stack cannot take.
test('a kept progress of megabytes is refused before the module reads it, and the case opens fresh, silently', async () => {
    for (const exercise of exercises) {
        const {page, frame} = await openPlatform(exercise, {pad: 6 << 20, resume: {
            core: {lesson_status: 'incomplete', entry: 'resume'},
            suspend_data: `${saved(exercise, 48213, 3)}|1:R`}});
        const now = await shows(frame);
        assert.notEqual(now.caseNumber, 48213, exercise);
        assert.deepEqual(now.buttons, ['seeanswer1', 'check1', 'end'], exercise);
        assert.equal((await held(page)).cmi.suspend_data, saved(exercise, now.caseNumber),
            `${exercise}: replaced`);
        await page.close();
    }
});

test('saved data the page must not take starts a fresh case; an ended case stays ended', async () => {
    const others = {slimming: 'cachexia', cachexia: 'slimming'};
    for (const exercise of exercises) {
        const other = others[exercise] ?? 'elsewhere';
        for (const [kind, core, data, expected] of [
            ['a fresh attempt with old data', {entry: 'ab-initio'}, saved(exercise, 48213, 3), null],
            ['another exercise\'s', {entry: 'resume'}, saved(other, 48213, 3), null],
            ['an earlier release\'s', {entry: 'resume'},
                JSON.stringify({exercise, case: 48213}), null],
            ['an ended case', {entry: 'resume'}, saved(exercise, 48213, 3, true), ['newcase']],
        ]) {
            const where = `${exercise}, ${kind}`;
            const {page, frame} = await openPlatform(exercise, {resume: {
                core: {lesson_status: 'incomplete', ...core}, suspend_data: data}});
            const now = await shows(frame);
            const kept = (await held(page)).cmi.suspend_data;
            if (expected === null) {
                assert.notEqual(now.caseNumber, 48213, where);
                assert.deepEqual(now.buttons, ['seeanswer1', 'check1', 'end'], where);
                assert.equal(kept, saved(exercise, now.caseNumber), `${where}: replaced`);
            } else {
                assert.equal(now.caseNumber, 48213, where);
                assert.deepEqual(now.buttons, expected, where);
                assert.equal(kept, data, `${where}: kept as it was`);
            }
            await page.close();
        }
    }
});

test('the longest progress, every box checked over and over, fits suspend_data and comes back whole', async () => {
    for (const exercise of exercises) {
        let {page, frame, caseNumber, steps, where} = await sitting(exercise);
        // As long as the box takes, three bytes a character: the most that a box's answer
        // takes to keep.
        const limit = await frame.evaluate(() => document.getElementById('answer1-1').maxLength);
        assert.equal(limit, 60, where);
        const long = '\u20ac'.repeat(limit);
        for (let k = 1; k <= steps; k++) {
            const count = await frame.evaluate((k) =>
                document.querySelectorAll(`#answers${k} input`).length, k);
            for (let tries = 0; tries < 3 && count > 0; tries++) {
                await answer(frame, k, Array(count).fill('0'));
                await answer(frame, k, Array(count).fill(long));
            }
            await press(frame, `seeanswer${k}`);
            if (k < steps)
                await press(frame, `hideanswer${k}`);
        }
        await press(frame, 'end');
        const kept = (await held(page)).cmi.suspend_data;
        assert.ok(kept.length <= 4096, `${where}: ${kept.length} characters`);
        assert.equal(kept, await frame.evaluate((key) => window.sessionStorage.getItem(key),
            `${exercise} case ${caseNumber}`), `${where}: the whole progress`);
        const before = await shows(frame);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
        ({page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_status: 'completed', entry: 'resume'}, suspend_data: kept}}));
        const after = await shows(frame);
        assert.deepEqual({...after, marked: false}, {...before, marked: false}, `${where}: back`);
        await page.close();
    }
});

// The module's progress always fits, as the row above shows, so only a progress handed to the
// sitting itself can reach the limit: a platform that holds whatever it is sent (as some do,
// cutting it short later) is sent no more than SCORM 1.2 lets it keep.
test('a progress longer than suspend_data holds is never sent to the platform', async () => {
    const {page, frame} = await openPlatform(exercises[0], {api: false});
    // The page's own, from scorm.js, which keeps its names to itself: given to the test alone.
    await frame.addScriptTag({type: 'module', content: `${fs.readFileSync(
        path.join(__dirname, '..', 'scorm.js'), 'utf8')}\nwindow.openSitting = openSitting;`});
    await frame.waitForFunction(() => window.openSitting);
    const sent = await frame.evaluate((exercise) => {
        const values = [];
        window.API = {
            LMSInitialize: () => 'true',
            LMSGetValue: () => '',
            LMSSetValue: (element, value) => {
                if (element === 'cmi.suspend_data')
                    values.push(value.length);
                return 'true';
            },
            LMSCommit: () => 'true',
            LMSFinish: () => 'true',
        };
        const sitting = window.openSitting(exercise);
        for (const length of [4096, 4097, 5000])
            sitting.keep({progress: 'x'.repeat(length), place: '', completed: false, score: 0});
        return values;
    }, exercises[0]);
    assert.deepEqual(sent, [4096]);
    await page.close();
});

test('a sitting opened for review shows the saved case and records nothing', async () => {
    for (const exercise of exercises) {
        const caseNumber = 48213;
        const {page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_location: 'hideanswer1', lesson_status: 'completed', entry: 'resume',
                lesson_mode: 'review'},
            suspend_data: saved(exercise, caseNumber, 2),
        }});
        const now = await shows(frame);
        assert.equal(now.caseNumber, caseNumber, exercise);
        assert.deepEqual(now.buttons, ['seeanswer2', 'check2', 'end'], exercise);
        await press(frame, 'seeanswer2');
        await leave(page);
        assert.deepEqual(await writes(page), ['LMSInitialize ', 'LMSFinish '], exercise);
        await keptToTheStandard(page, `${exercise}, review`);
        await page.close();
    }
});

test('where there is no platform, or only one of another origin, the page works alone', async () => {
    for (const exercise of exercises) {
        for (const [kind, options] of [['no platform', {api: false}],
            ['a platform of another origin', {frameOrigin: otherOrigin}]]) {
            const {page, frame} = await openPlatform(exercise, options);
            await press(frame, 'seeanswer1');
            const now = await shows(frame);
            assert.deepEqual(now.buttons, ['hideanswer1', 'end'], `${exercise}, ${kind}`);
            assert.ok(now.answer.length > 0, `${exercise}, ${kind}`);
            if (options.frameOrigin)
                assert.deepEqual(await calls(page), [], `${exercise}, ${kind}: no call`);
            await page.close();
        }
    }
});
