// The sheets that casesheet makes, as its model (casesheet --json), for every test that needs a
// case's lines: one reader, whichever casesheet a test runs (the native program, or the
// WebAssembly one under node) and whatever the test is written in.
//
// From a shell: node sheetmodel.js section CASESHEET SECTION ARGS...
//   prints the lines of SECTION ("opening", "answer K" or "next K") of the first sheet that
//   casesheet ARGS makes, one a line, as the pane shows them;
// node sheetmodel.js caption CASESHEET ARGS...
//   prints the first sheet's caption, the window's for its case;
// node sheetmodel.js steps CASESHEET ARGS...
//   prints how many steps (worked answers) the first sheet's case has;
// node sheetmodel.js right CASESHEET STEP ARGS...
//   prints a number marked right for each result of question STEP, one a line: the worked
//   answer's own, from an accepted key (ARGS with --accepted).
'use strict';

const {spawnSync} = require('node:child_process');

// casesheet with args, reading input on its standard input where given: {status, stderr} and
// what its model says, the set ({kind, program, title, index, sheets}) or {refused}.
const readSheets = (casesheet, args, {input, cwd} = {}) => {
    const [command, argv] = casesheet.endsWith('.js')
        ? [process.execPath, [casesheet, ...args, '--json']] : [casesheet, [...args, '--json']];
    const run = spawnSync(command, argv, {encoding: 'utf8', input, cwd, maxBuffer: 1 << 28});
    if (run.status !== 0 && run.status !== 2)
        throw new Error(`casesheet ${args.join(' ')}: status ${run.status}: ${run.stderr}`);
    return {status: run.status, stderr: run.stderr, ...JSON.parse(run.stdout)};
};

// The set, which must be made.
const sheetSet = (casesheet, args, options) => {
    const set = readSheets(casesheet, args, options);
    if (set.status !== 0)
        throw new Error(`casesheet ${args.join(' ')}: ${set.stderr}`);
    return set;
};

// A line as a typewriter prints it: each run from its column, padded with blanks up to it.
const lineText = (line) => line.runs.reduce((text, run) =>
    (run.column > 0 ? text.padEnd(run.column - 1) : text) + run.text, '');

const section = (sheet, kind, step = 0) =>
    sheet.sections.find((s) => s.kind === kind && s.step === step);

// The texts of a section's lines, which must be there.
const sectionLines = (sheet, kind, step = 0) => {
    const found = section(sheet, kind, step);
    if (!found)
        throw new Error(`no section ${kind} ${step} in ${sheet.caption}`);
    return found.lines.map(lineText);
};

// A number marked right for each result of question step: the worked answer's own, which is
// right whatever the rule around it. (A range's ends are rounded outwards, so they need not be.)
const rightAnswers = (sheet, step) =>
    (section(sheet, 'answer', step)?.accepted ?? []).map((a) => a.shown);

module.exports = {readSheets, sheetSet, lineText, section, sectionLines, rightAnswers};

if (require.main === module) {
    const [command, casesheet, ...rest] = process.argv.slice(2);
    if (command === 'section') {
        const [name, ...args] = rest;
        const [kind, step = '0'] = name.split(' ');
        const [sheet] = sheetSet(casesheet, args).sheets;
        for (const text of sectionLines(sheet, kind, Number(step)))
            console.log(text);
    } else if (command === 'caption') {
        console.log(sheetSet(casesheet, rest).sheets[0].caption);
    } else if (command === 'steps') {
        const [sheet] = sheetSet(casesheet, rest).sheets;
        console.log(sheet.sections.filter((s) => s.kind === 'answer').length);
    } else if (command === 'right') {
        const [step, ...args] = rest;
        const [sheet] = sheetSet(casesheet, args).sheets;
        for (const right of rightAnswers(sheet, Number(step)))
            console.log(right);
    } else {
        console.error('usage: node sheetmodel.js section|caption|steps|right CASESHEET ...');
        process.exit(2);
    }
}
