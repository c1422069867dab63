// Each exercise's SCORM 1.2 package in a stand-in learning platform: npm's scorm-again, whose
// API a harness page puts on its window before it shows the package's page in a frame, as a
// platform does. Served over http://127.0.0.1, as a platform serves it (a file:// frame cannot
// reach its parent). Checked: the manifest; the calls the page makes and the values the platform
// holds over a sitting; a second sitting that comes back to the same case and step; a new case
// drawn in place, without a reload, that replaces the saved one; nothing set after LMSFinish;
// and the page in frames without a platform, or below one of another origin, silent and whole.
//
// The platform's score: the steps right at the first check, out of the steps.
//
// Usage: node scorm_test.js --engine chrome|firefox --packages DIR --exercises NAME,NAME...
//            --casesheet CASESHEET.js
'use strict';

const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {readArgs, launch, watchConsole} = require('./browser.js');
const {sheetSet, lowestAccepted} = require('../../../tests/sheetmodel.js');

const args = readArgs();
const engine = args.engine;
const exercises = args.exercises.split(',');

const unpacked = fs.mkdtempSync(path.join(os.tmpdir(), 'scorm-test-'));
const runtime = fs.readFileSync(require.resolve('scorm-again/scorm12/min'), 'utf8');

// The platform's page: window.API, the calls made to it in order (with whether LMSFinish had
// come), and the package's page in a frame. ?frame= names the frame's address, ?resume= what a
// platform holds from an earlier sitting, ?api=none leaves the API out.
const harness = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>platform</title>
<script src="/scorm12.js"></script></head><body><script>
const query = new URLSearchParams(location.search);
window.calls = [];
if (query.get('api') !== 'none') {
    window.API = new Scorm12API({autocommit: false, lmsCommitUrl: false, logLevel: 5});
    for (const name of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit',
        'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic']) {
        const call = API[name].bind(API);
        API[name] = (...values) => {
            const result = call(...values);
            calls.push({name, values, result});
            return result;
        };
    }
    if (query.has('resume'))
        API.loadFromJSON(JSON.parse(query.get('resume')));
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
const openPlatform = async (exercise, {resume, api = true, frameOrigin = origin} = {}) => {
    const page = await browser.newPage();
    // Silent here means no message of any kind.
    watchConsole(page, consoleMessages, {every: true});
    const query = new URLSearchParams({frame: `${frameOrigin}/${exercise}/${exercise}.html`});
    if (resume)
        query.set('resume', JSON.stringify(resume));
    if (!api)
        query.set('api', 'none');
    await page.goto(`${origin}/harness.html?${query}`);
    const frame = await waitForFrame(page, exercise);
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
const held = (page) => page.evaluate(() => API.renderCMIToJSONObject());
// The calls that set or commit, as short texts, from the index given.
const writes = async (page, from = 0) => (await calls(page)).slice(from)
    .filter((call) => call.name !== 'LMSGetValue' && call.name !== 'LMSGetLastError')
    .map((call) => [call.name, ...call.values].join(' '));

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
// the pages' test already presses with the mouse.
const press = (frame, id) => frame.$eval(`#${id}`, (button) => button.click());

// The student leaves: the frame goes to another page, and the page's pagehide ends the sitting.
const leave = async (page) => {
    await page.evaluate(() => {
        document.querySelector('iframe').src = '/gone.html';
    });
    await page.waitForFunction(() => window.calls.some((call) => call.name === 'LMSFinish'));
};

// What every sitting must keep to: one LMSFinish, the last call; suspend_data within SCORM 1.2's
// 4096 characters; and every call answered without an error.
const keptToTheStandard = async (page, where) => {
    const made = await calls(page);
    const finishes = made.filter((call) => call.name === 'LMSFinish');
    assert.equal(finishes.length, 1, `${where}: LMSFinish once`);
    assert.equal(made[made.length - 1].name, 'LMSFinish', `${where}: nothing after LMSFinish`);
    for (const call of made) {
        if (call.name === 'LMSSetValue' && call.values[0] === 'cmi.suspend_data')
            assert.ok(call.values[1].length <= 4096, `${where}: suspend_data within 4096`);
        if (call.name !== 'LMSGetValue')
            assert.equal(call.result, 'true', `${where}: ${call.name} ${call.values.join(' ')}`);
    }
};

const saved = (exercise, caseNumber, ended) =>
    JSON.stringify({exercise, case: caseNumber, ...(ended ? {ended: true} : {})});

test('each package holds its page and a SCORM 1.2 manifest that names it', () => {
    for (const exercise of exercises) {
        const folder = path.join(unpacked, exercise);
        assert.deepEqual(fs.readdirSync(folder).sort(), [`${exercise}.html`, 'imsmanifest.xml'].sort(),
            exercise);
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
    }
});

test('a sitting reports the case, each step and completion, and a second one resumes it', async () => {
    for (const exercise of exercises) {
        // The first sitting: opened, two steps taken, left.
        let {page, frame} = await openPlatform(exercise);
        const first = await shows(frame);
        const steps = await stepCount(frame);
        const where = `${exercise} case ${first.caseNumber}`;
        const made = await calls(page);
        assert.deepEqual([made[0].name, made[0].result], ['LMSInitialize', 'true'], where);
        assert.deepEqual(await writes(page), [
            'LMSInitialize ',
            `LMSSetValue cmi.suspend_data ${saved(exercise, first.caseNumber)}`,
            'LMSSetValue cmi.core.lesson_status incomplete',
            'LMSCommit ',
        ], `${where}: the opening`);
        for (const [id, location] of [['seeanswer1', 'seeanswer1'], ['hideanswer1', 'hideanswer1'],
            ['seeanswer2', 'seeanswer2']]) {
            const from = (await calls(page)).length;
            await press(frame, id);
            assert.deepEqual(await writes(page, from),
                [`LMSSetValue cmi.core.lesson_location ${location}`, 'LMSCommit '],
                `${where}: ${id}`);
        }
        const reached = await shows(frame);
        await leave(page);
        const left = await writes(page);
        assert.match(left[left.length - 3], /^LMSSetValue cmi\.core\.session_time [0-9]{4}:[0-9]{2}:[0-9]{2}\.[0-9]{2}$/,
            `${where}: the time spent`);
        assert.deepEqual(left.slice(-2), ['LMSSetValue cmi.core.exit suspend', 'LMSFinish '],
            `${where}: leaving`);
        await keptToTheStandard(page, `${where}, first sitting`);
        const cmi = (await held(page)).cmi;
        assert.equal(cmi.core.lesson_status, 'incomplete', where);
        assert.equal(cmi.core.lesson_location, 'seeanswer2', where);
        assert.equal(cmi.suspend_data, saved(exercise, first.caseNumber), where);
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
        const from = (await calls(page)).length;
        await press(frame, 'end');
        assert.deepEqual(await writes(page, from), [
            `LMSSetValue cmi.suspend_data ${saved(exercise, first.caseNumber, true)}`,
            'LMSCommit ',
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

// Each step's lowest answers marked right, one a box, as the teacher's key gives them.
const accepted = (exercise, caseNumber) => {
    const [sheet] = sheetSet(args.casesheet,
        [exercise, '--case', `${caseNumber}`, '--accepted']).sheets;
    const steps = [];
    for (const section of sheet.sections.filter((s) => s.kind === 'answer'))
        steps[section.step] = lowestAccepted(sheet, section.step);
    return steps;
};

test('the score is the steps right at the first check, out of the steps', async () => {
    for (const exercise of exercises) {
        const {page, frame} = await openPlatform(exercise);
        const {caseNumber} = await shows(frame);
        const steps = await stepCount(frame);
        const right = accepted(exercise, caseNumber);
        const where = `${exercise} case ${caseNumber}`;
        const answer = (k, values) => frame.evaluate((k, values) => {
            values.forEach((value, i) => {
                document.getElementById(`answer${k}-${i + 1}`).value = value;
            });
            document.getElementById(`check${k}`).click();
        }, k, values);
        // Question 1 wrong at the first check, then right: it does not count. Question 2 right
        // at once: it does. The rest unchecked.
        await answer(1, right[1].map(() => '0'));
        await answer(1, right[1]);
        await press(frame, 'seeanswer1');
        await press(frame, 'hideanswer1');
        await answer(2, right[2]);
        for (let k = 2; k <= steps; k++) {
            await press(frame, `seeanswer${k}`);
            if (k < steps) {
                assert.equal((await held(page)).cmi.core.score.raw, '',
                    `${where}: no score before the case completes`);
                await press(frame, `hideanswer${k}`);
            }
        }
        const {score} = (await held(page)).cmi.core;
        assert.deepEqual([score.raw, score.min, score.max], ['1', '0', `${steps}`], where);
        await leave(page);
        await keptToTheStandard(page, where);
        await page.close();
    }
});

test('a sitting opened for review shows the saved case and records nothing', async () => {
    for (const exercise of exercises) {
        const caseNumber = 48213;
        const {page, frame} = await openPlatform(exercise, {resume: {
            core: {lesson_location: 'hideanswer1', lesson_status: 'completed', entry: 'resume',
                lesson_mode: 'review'},
            suspend_data: saved(exercise, caseNumber),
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
