// The teacher's page's marking of a class's typed answers, in a tab of its own beside the sheets:
// a spreadsheet's file, opened or pasted, marked by the module's core as casesheet --mark marks
// it, shown as the class's overview and a table, and offered as the marked file to download. It
// reads the page's exercise and class list choices and touches nothing else of the page; the
// module is made only when the teacher first marks.
'use strict';

(() => {
    const form = document.getElementById('choices');
    const answersField = document.getElementById('answers');
    const answersFile = document.getElementById('answersfile');
    const markButton = document.getElementById('mark');
    const download = document.getElementById('download-marks');
    const markStatus = document.getElementById('mark-status');
    const problemList = document.getElementById('mark-problems');
    const overview = document.getElementById('overview');
    const frame = document.getElementById('marks-frame');
    const table = document.getElementById('marks');
    const caption = document.getElementById('marks-caption');
    const moreButton = document.getElementById('more-marks');
    let module = null;

    // The tabs, as the ARIA tabs pattern has them: the chosen one in the Tab order, the arrow
    // keys, Home and End moving between them and choosing at once. The sheets are only out of
    // sight while the marking is chosen, so that a print still prints them.
    const tabs = [...document.querySelectorAll('.tabs [role="tab"]')];
    const main = document.querySelector('main');
    const choose = (tab) => {
        for (const each of tabs) {
            const chosen = each === tab;
            each.setAttribute('aria-selected', `${chosen}`);
            each.tabIndex = chosen ? 0 : -1;
            const panel = document.getElementById(each.getAttribute('aria-controls'));
            if (panel.id !== 'sheets')
                panel.hidden = !chosen;
        }
        main.dataset.tab = tab.getAttribute('aria-controls');
    };
    tabs.forEach((tab, i) => {
        tab.addEventListener('click', () => choose(tab));
        tab.addEventListener('keydown', (event) => {
            const to = {ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: tabs.length - 1}[event.key];
            if (to === undefined)
                return;
            event.preventDefault();
            const next = tabs[(to + tabs.length) % tabs.length];
            choose(next);
            next.focus();
        });
    });
    choose(tabs[0]);
    // Sheets asked for are sheets to see.
    form.addEventListener('submit', () => choose(tabs[0]));

    // A file opened stands until the teacher types or pastes again.
    answersField.addEventListener('input', () => {
        answersFile.value = '';
    });

    // Time for the browser to show the status before a long step holds it.
    const pause = () => new Promise((resolve) => {
        requestAnimationFrame(() => setTimeout(resolve, 0));
        // A tab out of view has no frames.
        setTimeout(resolve, 50);
    });

    const counted = (n, one, many = `${one}s`) => `${n} ${n === 1 ? one : many}`;
    const svgSpace = 'http://www.w3.org/2000/svg';
    const svg = (name, attributes = {}, text = null) => {
        const element = document.createElementNS(svgSpace, name);
        for (const [key, value] of Object.entries(attributes))
            element.setAttribute(key, `${value}`);
        if (text !== null)
            element.textContent = text;
        return element;
    };
    // How a question's share reads, the core's whole percent as it gives it.
    const shareText = (question) => question.share < 0 ? 'nobody answered'
        : `${question.share} %`;

    // The share right of each question as a bar, its figures as text beside it: dark on white,
    // which prints, and an image that a screen reader reads by its title and description.
    const chart = (questions) => {
        const figureOf = (q) => q.share < 0 ? shareText(q)
            : `${q.share} %, ${q.right} of ${q.answered}`;
        const row = 26;
        const label = 100;
        const full = 240;
        // Room for the longest figure, at about 8 pixels a character of the bold face.
        const width = label + full + 12 + 8 * Math.max(...questions.map((q) => figureOf(q).length));
        const height = row * questions.length + 4;
        const image = svg('svg', {width, height, viewBox: `0 0 ${width} ${height}`, role: 'img',
            'aria-labelledby': 'chart-title', 'aria-describedby': 'chart-desc',
            'font-size': 13, 'font-weight': 'bold'});
        image.append(svg('title', {id: 'chart-title'}, 'The share right, question by question'),
            svg('desc', {id: 'chart-desc'}, questions.map((q) => `Question ${q.question}: ` +
                (q.share < 0 ? 'nobody answered' : `${q.share} % right, ${q.right} of ` +
                    `${q.answered}`)).join('; ')));
        questions.forEach((q, i) => {
            const top = 2 + i * row;
            const middle = top + row / 2;
            image.append(svg('text', {x: 0, y: middle, 'dominant-baseline': 'central',
                fill: '#000'}, `Question ${q.question}`));
            // The whole of the bar's room, so that a short bar reads as short.
            image.append(svg('rect', {x: label, y: top + 4, width: full, height: row - 8,
                fill: '#fff', stroke: '#767676'}));
            if (q.share > 0) {
                image.append(svg('rect', {x: label, y: top + 4, width: (full * q.share) / 100,
                    height: row - 8, fill: '#1a5fb4', class: 'bar'}));
            }
            image.append(svg('text', {x: label + full + 8, y: middle,
                'dominant-baseline': 'central', fill: '#000', class: 'figure'}, figureOf(q)));
        });
        return image;
    };

    const cell = (row, text, kind = 'td') => {
        const element = document.createElement(kind);
        element.textContent = text;
        row.append(element);
        return element;
    };

    // The class at a glance: its figures, the chart, and each question's counts.
    const showOverview = (figures) => {
        const questions = figures.questions;
        const of = ` of ${questions.length}`;
        let summary = `${counted(figures.students, 'student')} marked; questions right: mean ` +
            `${figures.mean}${of}, median ${figures.median}${of}.`;
        if (figures.hardest > 0) {
            const hardest = questions[figures.hardest - 1];
            summary += ` The hardest: question ${hardest.question}, ${hardest.right} of ` +
                `${hardest.answered} right (${hardest.share} %).`;
        }
        document.getElementById('overview-summary').textContent = summary;
        document.getElementById('chart').replaceChildren(chart(questions));
        const body = document.querySelector('#overview-table tbody');
        body.replaceChildren();
        for (const q of questions) {
            const row = document.createElement('tr');
            cell(row, `${q.question}`, 'th').scope = 'row';
            for (const text of [`${q.answered}`, `${q.right}`, shareText(q)])
                cell(row, text).className = 'number';
            body.append(row);
        }
        overview.hidden = false;
    };

    // The marked rows, a few hundred at a time: a class is all of them at once, and a file of
    // thousands of rows shows its first ones at once, the rest on asking, and whole in the
    // download.
    const rowsAtATime = 200;
    // A verdict or an answer stays on one line; a reason or a long answer wraps in a column of
    // its own width.
    const longCell = 24;
    let rows = [];
    let shownRows = 0;
    const showMoreRows = () => {
        const body = table.tBodies[0] ?? table.createTBody();
        const fragment = document.createDocumentFragment();
        const last = Math.min(rows.length, shownRows + rowsAtATime);
        for (; shownRows < last; ++shownRows) {
            const row = document.createElement('tr');
            for (const text of rows[shownRows]) {
                if (text.length > longCell)
                    cell(row, text).className = 'long';
                else
                    cell(row, text);
            }
            fragment.append(row);
        }
        body.append(fragment);
        const all = rows.length;
        caption.textContent = shownRows === all ? `The marked rows, all ${all}`
            : `The marked rows: the first ${shownRows} of ${all}`;
        moreButton.hidden = shownRows === all;
        moreButton.textContent = `Show ${Math.min(rowsAtATime, all - shownRows)} more rows`;
    };
    moreButton.addEventListener('click', showMoreRows);

    const showTable = (cells) => {
        table.replaceChildren(caption);
        const head = table.createTHead().insertRow();
        for (const text of cells[0])
            cell(head, text, 'th').scope = 'col';
        rows = cells.slice(1);
        shownRows = 0;
        showMoreRows();
        frame.hidden = false;
    };

    // Problems with the rows are one for each row, which a large file can have thousands of: the
    // first ones are listed, and every row keeps its reason in the table and the download.
    const mostProblemsListed = 100;
    const showProblems = (problems) => {
        const items = [];
        let rowsLeft = 0;
        let rowsListed = 0;
        for (const problem of problems) {
            if (problem.about === 'row' && rowsListed === mostProblemsListed) {
                ++rowsLeft;
                continue;
            }
            if (problem.about === 'row')
                ++rowsListed;
            const item = document.createElement('li');
            item.textContent = problem.message;
            items.push(item);
        }
        if (rowsLeft > 0) {
            const item = document.createElement('li');
            item.textContent = `and ${counted(rowsLeft, 'row')} more that could not be marked, ` +
                'each with its reason in its problem column';
            items.push(item);
        }
        problemList.replaceChildren(...items);
    };

    const statusOf = (marked, exercise) => {
        const columns = marked.problems.filter((p) => p.about === 'column').length;
        const parts = [`${counted(marked.marked, 'row')} of ${exercise} marked`];
        if (marked.unmarked > 0)
            parts.push(`${counted(marked.unmarked, 'row')} could not be`);
        if (columns > 0)
            parts.push(`${counted(columns, 'column')} not marked`);
        return parts.join('; ') + (parts.length > 1 ? ': see below.' : '.');
    };

    let downloadAddress = null;
    const offerDownload = (csv, exercise) => {
        if (downloadAddress !== null)
            URL.revokeObjectURL(downloadAddress);
        downloadAddress = csv === null ? null
            : URL.createObjectURL(new Blob([csv], {type: 'text/csv;charset=utf-8'}));
        download.hidden = csv === null;
        if (csv === null)
            download.removeAttribute('href');
        else
            download.href = downloadAddress;
        download.download = `${exercise}-marked.csv`;
    };

    // The bytes the teacher gave, or, where they are more than a class's answers can be, the
    // refusal that casesheet gives, before they are read: a wrong file of gigabytes is never
    // taken in.
    const answersGiven = async () => {
        const file = answersFile.files[0];
        const limit = module.answersLimit(file ? file.name : '');
        if (file && file.size > limit.bytes)
            return {refused: limit.message};
        const bytes = file ? new Uint8Array(await file.arrayBuffer())
            : new TextEncoder().encode(answersField.value);
        return bytes.length > limit.bytes ? {refused: limit.message} : {bytes};
    };
    const classListGiven = async () => {
        const file = document.getElementById('classfile').files[0];
        return file ? new Uint8Array(await file.arrayBuffer())
            : new TextEncoder().encode(document.getElementById('classlist').value);
    };

    let markings = 0;
    const mark = async () => {
        const exercise = document.getElementById('exercise').value;
        markStatus.textContent = 'Reading the answers…';
        offerDownload(null, exercise);
        problemList.replaceChildren();
        overview.hidden = true;
        frame.hidden = true;
        moreButton.hidden = true;
        table.replaceChildren(caption);
        await pause();
        module ??= await ExerciseModule();
        const given = await answersGiven();
        if (given.refused) {
            showProblems([{about: 'file', message: given.refused}]);
            markStatus.textContent = 'Nothing marked: see below.';
            return;
        }
        const byName = document.getElementById('from-class').checked;
        if (byName)
            module.holdList(await classListGiven());
        markStatus.textContent = 'Marking the answers…';
        await pause();
        const marked = module.markAnswers(exercise, given.bytes,
            byName ? document.getElementById('classkey').value : null);
        showProblems(marked.problems);
        if (marked.rows.length === 0) {
            markStatus.textContent = 'Nothing marked: see below.';
            return;
        }
        markStatus.textContent = 'Setting out the marks…';
        await pause();
        if (marked.marked > 0)
            showOverview(marked.overview);
        showTable(marked.rows);
        offerDownload(marked.csv, exercise);
        markStatus.textContent = statusOf(marked, exercise) +
            (marked.listNote ? ` The class list: ${marked.listNote}.` : '');
    };

    // One marking at a time; the button keeps its focus meanwhile, which a disabled one loses.
    let marking = false;
    markButton.addEventListener('click', async () => {
        if (marking)
            return;
        marking = true;
        try {
            await mark();
        } catch (error) {
            // A module that has run out of memory, or thrown, is not used again: the next
            // marking makes a new one.
            module = null;
            const reason = `${error?.message ?? error}`;
            markStatus.textContent = /memory|OOM/i.test(reason)
                ? 'Nothing marked: the page ran out of memory for these answers; give a class\'s ' +
                  'answers, a student a row.'
                : `Nothing marked: the marking stopped (${reason}).`;
        } finally {
            marking = false;
            markStatus.dataset.marked = `${++markings}`;
        }
    });
})();
