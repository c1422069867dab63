// The teacher's page's glue: it turns the choices into casesheet's arguments, runs casesheet (the
// C++ module) on them and sets out the text it prints, line by line. Every line shown is one that
// casesheet printed; every refusal is casesheet's own message.
'use strict';

(async () => {
    const form = document.getElementById('choices');
    const exerciseField = document.getElementById('exercise');
    const casesField = document.getElementById('cases');
    const sheetField = document.getElementById('sheet');
    const printButton = document.getElementById('print');
    const status = document.getElementById('status');
    const sheets = document.getElementById('sheets');

    const face = `bold 13px "${faceMetrics.family}"`;
    const [module] = await Promise.all([ExerciseModule(), document.fonts.load(face)]);
    // casesheet's text keeps its columns as a typewriter does, one character a column; the page
    // sets column n where the window does, n - 1 average character widths of its face from the
    // margin, in whole pixels at 13 pixels.
    const columnWidth = Math.round(faceMetrics.averageCharWidth * 13);
    const columns = (n) => `${(n * columnWidth) / 13}em`;

    const exercises = module.exercises();
    for (const {name, title} of exercises) {
        const option = document.createElement('option');
        option.value = name;
        option.textContent = `${title} (${name})`;
        exerciseField.append(option);
    }

    // What each sheet asks casesheet for, and what the address calls it.
    const sheetKinds = {
        key: {args: [], one: 'answer key', many: 'answer keys'},
        accepted: {args: ['--accepted'], one: 'answer key with accepted answers',
            many: 'answer keys with accepted answers'},
        handout: {args: ['--questions'], one: 'students\' handout', many: 'students\' handouts'},
    };
    const sheetChosen = () => form.elements.sheet.value;

    // casesheet's message for the teacher: the first line, without the program's name before it
    // or the pointer to a help that the page does not have.
    const message = (err) => err.split('\n')[0].replace(/^casesheet: /, '')
        .replace(/ \(try casesheet --help\)$/, '');

    const errorOf = (field) => document.getElementById(`${field.id}-error`);
    const report = (field, text) => {
        const error = errorOf(field);
        error.textContent = text;
        error.hidden = !text;
        if (text)
            field.setAttribute('aria-invalid', 'true');
        else
            field.removeAttribute('aria-invalid');
    };

    // A line of casesheet's text as a block. Its leading blanks, and the blanks after a label at
    // the margin ("1)  What is"), are column stops: the text after them starts at its column, and
    // wraps back to it, so that a long line on narrow paper still keeps its indent. Every other
    // blank is kept as printed. The leading blanks stay in the text, unseen, so that the block's
    // text is the line itself.
    const lineElement = (text) => {
        const line = document.createElement('div');
        line.className = 'line';
        const lead = /^ */.exec(text)[0].length;
        if (lead > 0) {
            const blanks = document.createElement('span');
            blanks.className = 'lead';
            blanks.textContent = text.slice(0, lead);
            line.append(blanks);
        }
        const rest = text.slice(lead);
        if (rest === '') {
            line.append(document.createElement('br'));
            return line;
        }
        const label = lead === 0 ? /^(\S+ {2,})(\S.*)$/.exec(rest) : null;
        const runs = label ? [{x: 0, text: label[1]}, {x: label[1].length, text: label[2]}]
            : [{x: lead, text: rest}];
        const hanging = runs[runs.length - 1].x;
        line.style.paddingLeft = columns(hanging);
        if (runs[0].x !== hanging)
            line.style.textIndent = columns(runs[0].x - hanging);
        runs.forEach((run, i) => {
            const span = document.createElement('span');
            span.textContent = run.text;
            if (i + 1 < runs.length) {
                span.className = 'slot';
                span.style.minWidth = columns(runs[i + 1].x - run.x);
            }
            line.append(span);
        });
        return line;
    };

    // casesheet's text as sheets: "# ..." heads a case; in a key "--- opening" and "--- next k"
    // open questions and "--- answer k" worked answer k.
    const readSheets = (text) => {
        const cases = [];
        for (const line of text.replace(/\n$/, '').split('\n')) {
            const heading = /^# (.*)$/.exec(line);
            const marker = /^--- (.*)$/.exec(line);
            if (heading) {
                cases.push({heading: heading[1], sections: []});
            } else if (marker && cases.length > 0) {
                const answer = /^answer ([0-9]+)$/.exec(marker[1]);
                cases[cases.length - 1].sections.push({answer: answer ? answer[1] : null, lines: []});
            } else if (cases.length > 0) {
                // A handout's lines come under no marker.
                const sections = cases[cases.length - 1].sections;
                if (sections.length === 0)
                    sections.push({answer: null, lines: []});
                sections[sections.length - 1].lines.push(line);
            }
        }
        return cases;
    };

    // Room to write the working in under a question of a handout, ruled as paper is.
    const workingSpace = () => {
        const space = document.createElement('div');
        space.className = 'working';
        space.setAttribute('aria-hidden', 'true');
        for (let i = 0; i < 5; i++)
            space.append(document.createElement('div'));
        return space;
    };

    // The questions' lines; on a handout, each question ("1)" at the margin, and the lines that
    // carry it on) followed by room for the working.
    const questionLines = (lines, handout) => {
        const blocks = [];
        let asking = false;
        lines.forEach((text, i) => {
            blocks.push(lineElement(text));
            if (!handout)
                return;
            const carriedOn = (line) => line !== undefined && /^ +\S/.test(line);
            asking = /^[0-9]+\)/.test(text) || (asking && carriedOn(text));
            if (asking && !carriedOn(lines[i + 1]))
                blocks.push(workingSpace());
        });
        return blocks;
    };

    let headings = 0;
    const caseElement = (sheet, handout) => {
        const article = document.createElement('article');
        article.className = 'case';
        const title = document.createElement('h2');
        title.id = `case-${++headings}`;
        title.textContent = sheet.heading;
        article.setAttribute('aria-labelledby', title.id);
        article.append(title);
        for (const section of sheet.sections) {
            if (section.answer === null) {
                const part = document.createElement('div');
                part.className = 'questions';
                part.append(...questionLines(section.lines, handout));
                article.append(part);
                continue;
            }
            const part = document.createElement('section');
            part.className = 'answer';
            const heading = document.createElement('h3');
            heading.textContent = `Answer ${section.answer}`;
            part.append(heading);
            // The answers marked right close the answer, in the questions' black: they are the
            // teacher's, not the worked answer the student sees.
            let accepted = section.lines.length;
            while (accepted > 0 && /^ *Accepted\b/.test(section.lines[accepted - 1]))
                accepted--;
            section.lines.forEach((text, i) => {
                const line = lineElement(text);
                if (i >= accepted)
                    line.classList.add('accepted');
                part.append(line);
            });
            article.append(part);
        }
        return article;
    };

    // The choices as the address keeps them, in a fixed order, so that a set can be bookmarked
    // or shared.
    const keepInAddress = (choice) => {
        const address = new URL(window.location.href);
        address.search = '';
        address.searchParams.set('exercise', choice.exercise);
        address.searchParams.set('cases', choice.cases);
        address.searchParams.set('sheet', choice.sheet);
        window.history.replaceState(window.history.state, '', address.href);
    };

    const argumentsOf = (choice) =>
        [choice.exercise, '--case', choice.cases, ...sheetKinds[choice.sheet].args];

    // Which choice casesheet refused, tried one at a time, each with the choices before it.
    const refusedChoice = (choice) => {
        for (const [field, args] of [
            [exerciseField, [choice.exercise]],
            [casesField, [choice.exercise, '--case', choice.cases]],
        ]) {
            const trial = module.runCaseSheet(args, true);
            if (trial.status === 2)
                return [field, message(trial.err)];
        }
        return [null, null];
    };

    let shown = 0;
    const show = async (choice) => {
        report(exerciseField, '');
        report(casesField, '');
        report(sheetField, '');
        keepInAddress(choice);
        status.textContent = 'Making the sheets…';
        // The status shows before a thousand cases take their second or two.
        await new Promise((resolve) => setTimeout(resolve, 0));
        const run = module.runCaseSheet(argumentsOf(choice));
        sheets.replaceChildren();
        printButton.disabled = true;
        if (run.status !== 0) {
            const [field, words] = refusedChoice(choice);
            if (field) {
                report(field, words);
                status.textContent = 'No sheets: see the choice marked above.';
                field.focus();
            } else {
                status.textContent = `No sheets: ${message(run.err)}`;
            }
            sheets.dataset.shown = `${++shown}`;
            return;
        }
        const handout = choice.sheet === 'handout';
        const read = readSheets(run.out);
        const fragment = document.createDocumentFragment();
        for (const sheet of read)
            fragment.append(caseElement(sheet, handout));
        sheets.className = `sheets ${choice.sheet}`;
        sheets.append(fragment);
        printButton.disabled = false;
        const kind = sheetKinds[choice.sheet];
        status.textContent = `${read.length} ${read.length === 1 ? kind.one : kind.many} of ` +
            `${choice.exercise}, ready to print with Print or the browser's own print.`;
        sheets.dataset.shown = `${++shown}`;
    };

    const chosen = () => ({
        exercise: exerciseField.value,
        cases: casesField.value.trim(),
        sheet: sheetChosen(),
    });

    form.addEventListener('submit', (event) => {
        event.preventDefault();
        show(chosen());
    });
    printButton.addEventListener('click', () => window.print());

    // An address with choices shows their sheets at once. An exercise that the page does not
    // know is still handed to casesheet, which says so in its words.
    const address = new URLSearchParams(window.location.search);
    const choice = chosen();
    if (address.has('exercise')) {
        choice.exercise = address.get('exercise');
        if (exercises.some((e) => e.name === choice.exercise))
            exerciseField.value = choice.exercise;
    }
    if (address.has('cases'))
        casesField.value = choice.cases = address.get('cases').trim();
    let wrongSheet = null;
    if (address.has('sheet')) {
        const sheet = address.get('sheet');
        if (sheet in sheetKinds) {
            form.elements.sheet.value = choice.sheet = sheet;
        } else {
            wrongSheet = sheet;
        }
    }
    if (wrongSheet === null && address.has('cases'))
        await show(choice);
    if (wrongSheet !== null) {
        report(sheetField, `There is no sheet "${wrongSheet.slice(0, 60)}": a sheet is key, ` +
            'accepted or handout.');
    }
    document.documentElement.dataset.ready = 'true';
})();
