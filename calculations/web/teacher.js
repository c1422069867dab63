// The teacher's page's glue: it hands the choices to the C++ module, which makes the sheets as the
// core's model (the one that casesheet prints and draws), and sets that model out. Every refusal
// is casesheet's own message, beside the choice the model says it is about.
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

    // What each sheet is called.
    const sheetKinds = {
        key: {one: 'answer key', many: 'answer keys'},
        accepted: {one: 'answer key with accepted answers',
            many: 'answer keys with accepted answers'},
        handout: {one: 'students\' handout', many: 'students\' handouts'},
    };
    const sheetChosen = () => form.elements.sheet.value;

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

    // A line of a sheet as a block: each run from its column, and wrapped back to the last run's
    // column, so that a long line on narrow paper still keeps its indent. A run that a later one
    // follows holds the place up to that one's column. The blanks before the first run stay in
    // the text, unseen, so that the block's text is the line as casesheet prints it.
    const lineElement = (sheetLine) => {
        const line = document.createElement('div');
        line.className = 'line';
        const runs = [];
        for (const run of sheetLine.runs) {
            if (run.column > 0 || runs.length === 0)
                runs.push({x: Math.max(run.column - 1, 0), text: run.text});
            else
                runs[runs.length - 1].text += run.text;
        }
        while (runs.length > 0 && runs[runs.length - 1].text === '')
            runs.pop();
        if (runs.length === 0) {
            line.append(document.createElement('br'));
            return line;
        }
        if (runs[0].x > 0) {
            const blanks = document.createElement('span');
            blanks.className = 'lead';
            blanks.textContent = ' '.repeat(runs[0].x);
            line.append(blanks);
        }
        const hanging = runs[runs.length - 1].x;
        line.style.paddingLeft = columns(hanging);
        if (runs[0].x !== hanging)
            line.style.textIndent = columns(runs[0].x - hanging);
        let at = runs[0].x;
        runs.forEach((run, i) => {
            const span = document.createElement('span');
            const next = runs[i + 1];
            // As a typewriter does, blanks up to the next stop; none where the text reaches it.
            span.textContent = next ? run.text.padEnd(next.x - at) : run.text;
            at += span.textContent.length;
            if (next) {
                span.className = 'slot';
                span.style.minWidth = columns(next.x - run.x);
            }
            line.append(span);
        });
        return line;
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

    const textLine = (text) => lineElement({runs: [{column: 0, text}]});

    // The case's own page, and on a handout beside it the code a student scans to open it.
    const onlineBlock = (sheet) => {
        const online = textLine(`Online: ${sheet.address}`);
        if (sheet.qr === '')
            return online;
        const block = document.createElement('div');
        block.className = 'online';
        block.append(online, qrCode(sheet.qr));
        return block;
    };

    // A class key's index: the names and their cases, two columns of a grid, each as wide as its
    // widest.
    let headings = 0;
    const indexElement = (set) => {
        const article = document.createElement('article');
        article.className = 'case';
        const title = document.createElement('h2');
        title.id = `case-${++headings}`;
        title.textContent = set.title;
        article.setAttribute('aria-labelledby', title.id);
        const part = document.createElement('div');
        part.className = 'questions index';
        part.style.paddingLeft = columns(4);
        for (const member of set.index) {
            const line = document.createElement('div');
            line.className = 'line';
            for (const text of [member.name, `case ${member.case}`]) {
                const span = document.createElement('span');
                span.textContent = text;
                line.append(span);
            }
            part.append(line);
        }
        article.append(title, part);
        return article;
    };

    // A sheet under its caption, as its PDF is headed: the student's name after it on a student's
    // sheet.
    const caseElement = (sheet, handout) => {
        const article = document.createElement('article');
        article.className = 'case';
        const title = document.createElement('h2');
        title.id = `case-${++headings}`;
        title.textContent = sheet.student === '' ? sheet.caption
            : `${sheet.caption} \u2014 ${sheet.student}`;
        article.setAttribute('aria-labelledby', title.id);
        article.append(title);
        if (sheet.address !== '') {
            const part = document.createElement('div');
            part.className = 'questions';
            part.append(onlineBlock(sheet));
            article.append(part);
        }
        for (const section of sheet.sections) {
            const lines = section.lines.map(lineElement);
            if (section.kind !== 'answer') {
                const part = document.createElement('div');
                part.className = 'questions';
                if (!handout)
                    part.dataset.section = section.step === 0 ? section.kind
                        : `${section.kind} ${section.step}`;
                // A question stands whole on one page, from its first words to its last and, on
                // a handout, the room for the working after them: one block that paper does not
                // part. The blank lines around it may end a page or be left at its foot.
                const first = section.lines.findIndex((line) => line.runs.length > 0);
                const last = section.lines.findLastIndex((line) => line.runs.length > 0);
                if (first < 0) {
                    part.append(...lines);
                } else {
                    const question = document.createElement('div');
                    question.className = 'question';
                    question.append(...lines.slice(first, last + 1));
                    if (handout)
                        question.append(workingSpace());
                    part.append(...lines.slice(0, first), question, ...lines.slice(last + 1));
                }
                article.append(part);
                continue;
            }
            const part = document.createElement('section');
            part.className = 'answer';
            part.dataset.section = `answer ${section.step}`;
            const heading = document.createElement('h3');
            heading.textContent = `Answer ${section.step}`;
            part.append(heading);
            // The answers marked right close the answer, in the questions' black: they are the
            // teacher's, not the worked answer the student sees.
            section.lines.forEach((line, i) => {
                if (line.ink === 'accepted')
                    lines[i].classList.add('accepted');
            });
            part.append(...lines);
            article.append(part);
        }
        return article;
    };

    // The class list as casesheet reads it: the bytes of the teacher's own file under its name,
    // so that the module judges them and names the file as casesheet would on the command line,
    // until the list is edited; the text typed or pasted, as UTF-8, under the name "-".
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
        // A name that casesheet would take for an option, or for the list pasted, is the same
        // file in this folder.
        openedList = {name: file.name.startsWith('-') ? `./${file.name}` : file.name, bytes};
        dropChangedSheets();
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
        if (choice.answers !== 'any-time')
            address.searchParams.set('answers', choice.answers);
        window.history.replaceState(window.history.state, '', address.href);
    };

    // A choice as a text to tell it from another by, whatever its class list is: every byte.
    const choiceText = (choice) => JSON.stringify(choice.from === 'class'
        ? [choice.exercise, choice.from, choice.list?.name,
            choice.list && new TextDecoder('windows-1252').decode(choice.list.bytes),
            choice.classKey, choice.sheet, choice.link, choice.answers]
        : [choice.exercise, choice.from, choice.cases, choice.sheet, choice.link, choice.answers]);
    // The choice whose sheets are shown: null where none are, or while they are being made.
    let shownChoice = null;
    // Sheets that the form no longer describes go at once, so that neither Print nor the
    // browser's own print can print them: a teacher who chose the handout after seeing the key
    // must never hand out the key.
    const dropChangedSheets = () => {
        if (sheets.childElementCount === 0 ||
            (shownChoice !== null && choiceText(chosen()) === shownChoice))
            return;
        sheets.replaceChildren();
        shownChoice = null;
        printButton.disabled = true;
        status.textContent = 'The choices changed: show the sheets again to print them.';
    };

    let shown = 0;
    const show = async (choice) => {
        shownChoice = null;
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
        const model = module.sheets({
            exercise: choice.exercise,
            cases: choice.cases,
            listName: choice.from === 'class' ? choice.list.name : '',
            classKey: choice.classKey,
            sheet: choice.sheet,
            link: choice.link,
            answers: choice.answers,
        });
        sheets.replaceChildren();
        printButton.disabled = true;
        if (model.refused) {
            const {field, message, about} = model.refused;
            // A pasted list is simply the list; the teacher's own file is named, as casesheet
            // names it.
            const words = about === '' || (field === 'classlist' && choice.list.name === '-')
                ? message : `${about}: ${message}`;
            const fieldOf = {exercise: exerciseField, cases: casesField, classlist: classListField,
                classkey: classKeyField, sheet: sheetField, link: linkField};
            if (fieldOf[field]) {
                report(fieldOf[field], words);
                status.textContent = 'No sheets: see the choice marked above.';
                fieldOf[field].focus();
            } else {
                status.textContent = `No sheets: ${words}`;
            }
            sheets.dataset.shown = `${++shown}`;
            return;
        }
        if (choice.from === 'class')
            keepList(choice.classKey, new TextDecoder().decode(choice.list.bytes));
        const handout = model.kind === 'handout';
        const fragment = document.createDocumentFragment();
        if (model.index.length > 0)
            fragment.append(indexElement(model));
        for (const sheet of model.sheets)
            fragment.append(caseElement(sheet, handout));
        sheets.className = `sheets ${choice.sheet}`;
        sheets.append(fragment);
        shownChoice = choiceText(choice);
        printButton.disabled = false;
        // Sheets read far down before are replaced: the new ones are read from their top.
        if (sheets.getBoundingClientRect().top < 0)
            sheets.scrollIntoView();
        const students = model.sheets.length;
        const kind = sheetKinds[choice.sheet];
        status.textContent = `${students} ${students === 1 ? kind.one : kind.many} of ` +
            `${choice.exercise}, ready to print with Print or the browser's own print.`;
        // How a list saved from a spreadsheet was read, as casesheet says it.
        if (model.listNote)
            status.textContent += ` The class list: ${model.listNote}.`;
        sheets.dataset.shown = `${++shown}`;
        // A choice changed while the sheets were being made.
        dropChangedSheets();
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
        answers: form.elements.answers.value,
    });

    form.addEventListener('submit', (event) => {
        event.preventDefault();
        show(chosen());
    });
    form.addEventListener('input', dropChangedSheets);
    form.addEventListener('change', dropChangedSheets);
    // A form that changed without a word to the page, as a browser may fill it in again.
    window.addEventListener('beforeprint', dropChangedSheets);
    printButton.addEventListener('click', () => {
        dropChangedSheets();
        if (!printButton.disabled)
            window.print();
    });

    // An address with choices shows their sheets at once. An exercise that the page does not
    // know is still handed to the module, which says so in casesheet's words.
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
        // As the box holds it, which is how the sheets shown are told from a list changed since.
        choice.list = list === null ? null : classListNow();
        showCasesFrom();
    }
    if (address.has('link'))
        linkField.value = choice.link = address.get('link').trim();
    // Only the two the page offers; anything else leaves the choice as it is.
    if (['any-time', 'after-check'].includes(address.get('answers')))
        form.elements.answers.value = choice.answers = address.get('answers');
    let wrongSheet = null;
    if (address.has('sheet')) {
        const sheet = address.get('sheet');
        if (Object.hasOwn(sheetKinds, sheet)) {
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
