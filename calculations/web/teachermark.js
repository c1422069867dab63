// The teacher's page's marking of a class's typed answers: a spreadsheet's CSV, opened or
// pasted, marked by the module's core as casesheet --mark marks it, shown as a table and offered
// as the marked CSV to download. It reads the page's exercise and class list choices and touches
// nothing else of the page; the module is made only when the teacher first marks.
'use strict';

(() => {
    const answersField = document.getElementById('answers');
    const answersFile = document.getElementById('answersfile');
    const markButton = document.getElementById('mark');
    const download = document.getElementById('download-marks');
    const markStatus = document.getElementById('mark-status');
    const problemList = document.getElementById('mark-problems');
    const table = document.getElementById('marks');
    let module = null;

    const bytesOf = async (fileField, textField) => fileField.files.length > 0
        ? new Uint8Array(await fileField.files[0].arrayBuffer())
        : new TextEncoder().encode(textField.value);

    // A file opened stands until the teacher types or pastes again.
    answersField.addEventListener('input', () => {
        answersFile.value = '';
    });

    const showTable = (rows) => {
        table.replaceChildren();
        rows.forEach((cells, r) => {
            const row = document.createElement('tr');
            for (const text of cells) {
                const cell = document.createElement(r === 0 ? 'th' : 'td');
                if (r === 0)
                    cell.scope = 'col';
                cell.textContent = text;
                row.append(cell);
            }
            (r === 0 ? table.createTHead() : table.tBodies[0] ?? table.createTBody()).append(row);
        });
    };

    markButton.addEventListener('click', async () => {
        markStatus.textContent = 'Marking…';
        download.hidden = true;
        problemList.replaceChildren();
        table.replaceChildren();
        await new Promise((resolve) => setTimeout(resolve, 0));
        module ??= await ExerciseModule();
        const byName = document.getElementById('from-class').checked;
        if (byName) {
            module.holdList(await bytesOf(document.getElementById('classfile'),
                document.getElementById('classlist')));
        }
        const exercise = document.getElementById('exercise').value;
        const marked = module.markAnswers(exercise,
            await bytesOf(answersFile, answersField),
            byName ? document.getElementById('classkey').value : null);
        for (const problem of marked.problems) {
            const item = document.createElement('li');
            item.textContent = problem;
            problemList.append(item);
        }
        if (marked.rows.length === 0) {
            markStatus.textContent = 'Nothing marked: see below.';
            return;
        }
        showTable(marked.rows);
        download.href = `data:text/csv;charset=utf-8,${encodeURIComponent(marked.csv)}`;
        download.download = `${exercise}-marked.csv`;
        download.hidden = false;
        const students = marked.rows.length - 1;
        markStatus.textContent = `${students} ${students === 1 ? 'row' : 'rows'} of ${exercise} ` +
            (marked.problems.length === 0 ? 'marked.'
                : `marked; ${marked.problems.length} could not be: see below.`);
    });
})();
