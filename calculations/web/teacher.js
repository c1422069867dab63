// The teacher's page's glue: it turns the choices into casesheet's arguments, runs casesheet (the
// C++ module) on them and sets out the text it prints, line by line. Every line shown is one that
// casesheet printed; every refusal is casesheet's own message.
'use strict';

(async () => {
    const form = document.getElementById('choices');
    const exerciseField = document.getElementById('exercise');
    const casesField = document.getElementById('cases');
    const classListField = document.getElementById('classlist');
    const classFileField = document.getElementById('classfile');
    const classKeyField = document.getElementById('classkey');
    const linkField = document.getElementById('link');
    const sheetField = document.getElementById('sheet');
    const printButton = document.getElementById('print');
    const status = document.getElementById('status');
    const sheets = document.getElementById('sheets');
    // Every field that can be refused, each with its message beside it.
    const fields = [exerciseField, casesField, classListField, classKeyField, sheetField,
        linkField];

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
    // or the pointer to a help that the page does not have, and a pasted list (casesheet's
    // standard input) being simply the list.
    const message = (err) => err.split('\n')[0].replace(/^casesheet: /, '')
        .replace(/^the class list on standard input: /, '')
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

    // casesheet's text as sheets: "# ..." heads a case (or a class key's index); in a key
    // "--- opening" and "--- next k" open questions and "--- answer k" worked answer k, and each
    // part keeps the name of its marker. Lines under no marker (a handout's, the index's, a
    // case's address online) are questions' lines.
    const readSheets = (text) => {
        const cases = [];
        for (const line of text.replace(/\n$/, '').split('\n')) {
            const heading = /^# (.*)$/.exec(line);
            const marker = /^--- (.*)$/.exec(line);
            if (heading) {
                cases.push({heading: heading[1], sections: []});
            } else if (marker && cases.length > 0) {
                const answer = /^answer ([0-9]+)$/.exec(marker[1]);
                cases[cases.length - 1].sections.push(
                    {marker: marker[1], answer: answer ? answer[1] : null, lines: []});
            } else if (cases.length > 0) {
                // A handout's lines come under no marker.
                const sections = cases[cases.length - 1].sections;
                if (sections.length === 0)
                    sections.push({marker: null, answer: null, lines: []});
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

    // A QR code of text (an address): modules of 3 pixels inside the quiet zone of four modules
    // that a reader needs, drawn in pixels without scaling, as an image named by the address.
    // Width and height are both given: a reader finds no code in an SVG without them.
    qrcode.stringToBytes = qrcode.stringToBytesFuncs['UTF-8'];
    const svgSpace = 'http://www.w3.org/2000/svg';
    const qrCode = (text) => {
        const code = qrcode(0, 'M');
        code.addData(text, 'Byte');
        code.make();
        const cell = 3;
        const quiet = 4;
        const count = code.getModuleCount();
        const size = `${cell * (count + 2 * quiet)}`;
        const svg = document.createElementNS(svgSpace, 'svg');
        svg.setAttribute('class', 'qr');
        svg.setAttribute('width', size);
        svg.setAttribute('height', size);
        svg.setAttribute('viewBox', `0 0 ${size} ${size}`);
        svg.setAttribute('shape-rendering', 'crispEdges');
        svg.setAttribute('role', 'img');
        svg.setAttribute('aria-label', `QR code of ${text}`);
        const paper = document.createElementNS(svgSpace, 'rect');
        paper.setAttribute('width', size);
        paper.setAttribute('height', size);
        paper.setAttribute('fill', '#fff');
        let dark = '';
        for (let row = 0; row < count; row++) {
            for (let column = 0; column < count; column++) {
                if (code.isDark(row, column))
                    dark += `M${cell * (column + quiet)} ${cell * (row + quiet)}h${cell}v${cell}h-${cell}z`;
            }
        }
        const modules = document.createElementNS(svgSpace, 'path');
        modules.setAttribute('d', dark);
        modules.setAttribute('fill', '#000');
        svg.append(paper, modules);
        return svg;
    };

    // A handout's "Online: URL" line, with the code a student scans to open that address.
    const onlineLine = (text) => {
        const online = /^Online: (\S+)$/.exec(text);
        if (!online)
            return null;
        const block = document.createElement('div');
        block.className = 'online';
        block.append(lineElement(text), qrCode(online[1]));
        return block;
    };

    // The questions' lines; on a handout, each question ("1)" at the margin, and the lines that
    // carry it on) followed by room for the working.
    const questionLines = (lines, handout) => {
        const blocks = [];
        let asking = false;
        lines.forEach((text, i) => {
            if (!handout) {
                blocks.push(lineElement(text));
                return;
            }
            blocks.push(onlineLine(text) ?? lineElement(text));
            const carriedOn = (line) => line !== undefined && /^ +\S/.test(line);
            asking = /^[0-9]+\)/.test(text) || (asking && carriedOn(text));
            if (asking && !carriedOn(lines[i + 1]))
                blocks.push(workingSpace());
        });
        return blocks;
    };

    // A line of a class's index, "    NAME  case N", its name padded with blanks so that the
    // cases line up in a terminal: here the names and the cases are two columns of a grid, each as
    // wide as its widest, the padding kept in the text, unseen.
    const indexLine = (text) => {
        const row = /^( +)(\S.*?)( {2,})(case [0-9]+)$/.exec(text);
        if (!row)
            return lineElement(text);
        const line = document.createElement('div');
        line.className = 'line';
        [[row[1], 'lead'], [row[2], null], [row[3], 'lead'], [row[4], null]].forEach(([part, kind]) => {
            const span = document.createElement('span');
            if (kind)
                span.className = kind;
            span.textContent = part;
            line.append(span);
        });
        return line;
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
                if (section.marker !== null)
                    part.dataset.section = section.marker;
                if (/ class list$/.test(sheet.heading)) {
                    part.classList.add('index');
                    part.style.paddingLeft = columns(/^ */.exec(section.lines[0] ?? '')[0].length);
                    part.append(...section.lines.map(indexLine));
                } else {
                    part.append(...questionLines(section.lines, handout));
                }
                article.append(part);
                continue;
            }
            const part = document.createElement('section');
            part.className = 'answer';
            part.dataset.section = section.marker;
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

    // The class list as casesheet reads it: the bytes of the teacher's own file under its name,
    // so that casesheet judges them and names the file as it would on the command line, until
    // the list is edited; the text typed or pasted, as UTF-8, on casesheet's standard input.
    let openedList = null;
    classListField.addEventListener('input', () => {
        openedList = null;
    });
    classFileField.addEventListener('change', async () => {
        const file = classFileField.files[0];
        if (!file)
            return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        classListField.value = new TextDecoder().decode(bytes);
        // A name that casesheet would take for an option is the same file in this folder.
        openedList = {name: file.name.startsWith('-') ? `./${file.name}` : file.name, bytes};
    });
    const classListNow = () =>
        openedList ?? {name: '-', bytes: new TextEncoder().encode(classListField.value)};

    // The list is too long and too private for the address, which names it by its class key;
    // the tab keeps it, for a reload or the address opened again in it.
    const keptListName = (key) => `teacher class list ${key}`;
    const keepList = (key, text) => {
        try {
            window.sessionStorage.setItem(keptListName(key), text);
        } catch {
            // Not kept: a reload asks for the list again.
        }
    };
    const keptList = (key) => {
        try {
            return window.sessionStorage.getItem(keptListName(key));
        } catch {
            return null;
        }
    };

    // The choices as the address keeps them, in a fixed order, so that a set can be bookmarked
    // or shared.
    const keepInAddress = (choice) => {
        const address = new URL(window.location.href);
        address.search = '';
        address.searchParams.set('exercise', choice.exercise);
        if (choice.from === 'class')
            address.searchParams.set('class', choice.classKey);
        else
            address.searchParams.set('cases', choice.cases);
        address.searchParams.set('sheet', choice.sheet);
        if (choice.link !== '')
            address.searchParams.set('link', choice.link);
        window.history.replaceState(window.history.state, '', address.href);
    };

    // casesheet's arguments, each with the field that chose it, in the order casesheet reads them.
    const argumentsOf = (choice) => [
        [exerciseField, [choice.exercise]],
        ...(choice.from === 'class'
            ? [[classListField, ['--class', choice.list.name]],
                ...(choice.classKey === '' ? [] : [[classKeyField, ['--class-key', choice.classKey]]])]
            : [[casesField, ['--case', choice.cases]]]),
        [sheetField, sheetKinds[choice.sheet].args],
        ...(choice.link === '' ? [] : [[linkField, ['--link', choice.link]]]),
    ];

    // Which choice casesheet refused: each tried with the choices before it, in order.
    const refusedChoice = (parts) => {
        const args = [];
        for (const [field, own] of parts) {
            args.push(...own);
            const trial = module.runCaseSheet(args, true);
            if (trial.status === 2)
                return [field, message(trial.err)];
        }
        return [null, null];
    };

    let shown = 0;
    const show = async (choice) => {
        for (const field of fields)
            report(field, '');
        keepInAddress(choice);
        if (choice.from === 'class') {
            if (choice.list === null) {
                report(classListField, 'This tab holds no class list for the class key ' +
                    `"${choice.classKey.slice(0, 60)}": paste the list or open it again.`);
                sheets.replaceChildren();
                printButton.disabled = true;
                status.textContent = 'No sheets: see the choice marked above.';
                sheets.dataset.shown = `${++shown}`;
                return;
            }
            module.holdList(choice.list.bytes);
        }
        status.textContent = 'Making the sheets…';
        // The status shows before a thousand cases take their second or two.
        await new Promise((resolve) => setTimeout(resolve, 0));
        const parts = argumentsOf(choice);
        const run = module.runCaseSheet(parts.flatMap(([, args]) => args));
        sheets.replaceChildren();
        printButton.disabled = true;
        if (run.status !== 0) {
            const [field, words] = refusedChoice(parts);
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
        if (choice.from === 'class')
            keepList(choice.classKey, new TextDecoder().decode(choice.list.bytes));
        const handout = choice.sheet === 'handout';
        const read = readSheets(run.out);
        const fragment = document.createDocumentFragment();
        for (const sheet of read)
            fragment.append(caseElement(sheet, handout));
        sheets.className = `sheets ${choice.sheet}`;
        sheets.append(fragment);
        printButton.disabled = false;
        // Sheets read far down before are replaced: the new ones are read from their top.
        if (sheets.getBoundingClientRect().top < 0)
            sheets.scrollIntoView();
        // A class key's sheets open with the index of the class, which is no student's sheet.
        const students = read.filter((sheet) => / case [0-9]+/.test(sheet.heading)).length;
        const kind = sheetKinds[choice.sheet];
        status.textContent = `${students} ${students === 1 ? kind.one : kind.many} of ` +
            `${choice.exercise}, ready to print with Print or the browser's own print.`;
        sheets.dataset.shown = `${++shown}`;
    };

    const casesFrom = () => form.elements.casesfrom.value;
    const showCasesFrom = () => {
        const fromClass = casesFrom() === 'class';
        document.getElementById('numbers-part').hidden = fromClass;
        document.getElementById('class-part').hidden = !fromClass;
    };
    form.elements.casesfrom.forEach((radio) => radio.addEventListener('change', showCasesFrom));

    const chosen = () => ({
        exercise: exerciseField.value,
        from: casesFrom(),
        cases: casesField.value.trim(),
        list: classListNow(),
        classKey: classKeyField.value,
        sheet: sheetChosen(),
        link: linkField.value.trim(),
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
    if (address.has('class')) {
        form.elements.casesfrom.value = choice.from = 'class';
        classKeyField.value = choice.classKey = address.get('class');
        const list = keptList(choice.classKey);
        classListField.value = list ?? '';
        choice.list = list === null ? null : {name: '-', bytes: new TextEncoder().encode(list)};
        showCasesFrom();
    }
    if (address.has('link'))
        linkField.value = choice.link = address.get('link').trim();
    let wrongSheet = null;
    if (address.has('sheet')) {
        const sheet = address.get('sheet');
        if (sheet in sheetKinds) {
            form.elements.sheet.value = choice.sheet = sheet;
        } else {
            wrongSheet = sheet;
        }
    }
    if (wrongSheet === null && (address.has('cases') || address.has('class')))
        await show(choice);
    if (wrongSheet !== null) {
        report(sheetField, `There is no sheet "${wrongSheet.slice(0, 60)}": a sheet is key, ` +
            'accepted or handout.');
    }
    document.documentElement.dataset.ready = 'true';
})();
