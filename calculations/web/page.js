// The page's glue: it builds the document from the exercise's layout and draws what the step
// sequence says after each press. The steps themselves, the lines and where each run of text
// starts all come from the C++ module.
import {bytesOf, exerciseModule} from './moduleloader.js';
import {openSitting} from './scorm.js';

// The face of the page's style, family, made from the bytes of its data: address and added to
// the document's faces; null where the style has none.
const faceFromStyle = (family) => {
    for (const sheet of document.styleSheets) {
        for (const rule of sheet.cssRules) {
            const bytes = rule instanceof CSSFontFaceRule &&
                /^url\("data:font\/woff2;base64,([^"]*)"\)/.exec(rule.style.getPropertyValue('src'));
            if (bytes) {
                const face = new FontFace(family, bytesOf(bytes[1]), {weight: 'bold'});
                document.fonts.add(face);
                return face;
            }
        }
    }
    return null;
};

(async () => {
    const exercise = document.documentElement.dataset.exercise;
    const canvas = document.getElementById('canvas');
    const buttons = canvas.querySelector('.buttons');
    const caption = document.getElementById('caption');
    const announcer = document.getElementById('announcer');
    const record = document.getElementById('record');
    const progressPanel = document.getElementById('progress');
    const progressDetails = document.getElementById('progressdetails');
    const progressScore = document.getElementById('progressscore');
    const progressList = document.getElementById('progresslist');
    const reach = document.getElementById('reach');
    const caseData = document.getElementById('casedata');
    const caseDataLines = document.getElementById('casedatalines');
    // The face's metrics, which makepage.js measured, as the page carries them.
    const faceMetrics = JSON.parse(document.getElementById('face-metrics').text);

    const module = exerciseModule();
    // Runs are placed by their widths in the face, so the face must be there to measure. The
    // browser loads the style's face from its data: address in a task of its own, which waits
    // for the page's script; made here from the same bytes, the face is there at once, and the
    // page opens in the very task that reads it. Only a browser that makes it later is waited
    // for.
    const face = `bold 13px "${faceMetrics.family}"`;
    const madeFace = faceFromStyle(faceMetrics.family);
    if (madeFace?.status !== 'loaded')
        await document.fonts.load(face);
    const context = document.createElement('canvas').getContext('2d');
    context.font = face;
    // Whole pixels at 13 pixels, as the desktop's font metrics give them: the average character
    // width is the width of a column, and ascent, descent and gap make the line.
    const at13 = (fraction) => Math.round(fraction * 13);
    const columnWidth = at13(faceMetrics.averageCharWidth);
    const lineHeight = at13(faceMetrics.ascent) + at13(faceMetrics.descent) +
        at13(faceMetrics.lineGap);

    // A setting from text such as an address's query, "a=1&b=2": the value of key, or null.
    const settingIn = (text, key) => {
        for (const pair of text.split('&')) {
            const [name, ...value] = pair.split('=');
            if (name === key)
                return value.join('=');
        }
        return null;
    };
    // When worked answers show, as the address sets it; a fresh case keeps it.
    const addressAnswers = settingIn(window.location.search.slice(1), 'answers');
    const freshCase = () => window.location.assign(window.location.href.split(/[?#]/)[0] +
        (addressAnswers === null ? '' : `?answers=${addressAnswers}`));

    // Inside a course's learning platform (scorm.js), which keeps the student's progress from
    // one sitting to the next; null anywhere else. Progress the module does not take as its
    // exercise's (another exercise's, an older release's) leaves the case to be drawn afresh.
    const sitting = openSitting();
    const savedProgress = sitting?.saved() ?? null;
    const savedCase = savedProgress === null ? null : module.savedCase(savedProgress);
    const saved = savedCase === null ? null : {caseNumber: savedCase, progress: savedProgress};

    // The case as the address spells it. URLSearchParams would read a "+" as a blank.
    const addressCase = () => {
        const spelt = settingIn(window.location.search.slice(1), 'case');
        if (spelt === null)
            return null;
        try {
            return decodeURIComponent(spelt);
        } catch {
            return spelt;
        }
    };

    // Any of the million cases alike, from the browser's random source: the clock, which the
    // programs use, counts only milliseconds here, and would give a thousand of them. Words of
    // 32 bits above the last whole multiple of the count are drawn again, so that the remainder
    // favours no case.
    const drawCaseNumber = () => {
        const count = module.largestCaseNumber + 1;
        const limit = Math.floor(2 ** 32 / count) * count;
        const word = new Uint32Array(1);
        do
            crypto.getRandomValues(word);
        while (word[0] >= limit);
        return word[0] % count;
    };

    // The address names the case from now on, so that a reload, Back and Forward, a bookmark
    // and a shared link all come back to it.
    const nameInAddress = (number) => {
        const address = new URL(window.location.href);
        address.searchParams.set('case', `${number}`);
        window.history.replaceState(window.history.state, '', address.href);
    };

    // In a platform the activity sets it (its manifest's launch data), elsewhere the address.
    // A setting the page does not know leaves no case open: which answers the teacher meant to
    // hold back is not the student's to guess.
    const answersText = (sitting ? settingIn(sitting.launchData(), 'answers') : addressAnswers) ??
        'any-time';
    const answersProblem = module.answersProblem(answersText);
    if (answersProblem) {
        const notice = document.createElement('p');
        notice.className = 'notice';
        notice.tabIndex = -1;
        notice.textContent = `This exercise's link is not right: ${answersProblem}. Tell your ` +
            'teacher, who can give you the link again.';
        canvas.className = 'noticed';
        canvas.replaceChildren(notice);
        notice.focus();
        return;
    }

    const wanted = saved ? null : addressCase();
    const named = wanted === null ? null : module.caseNumberFrom(wanted);
    let caseNumber;
    if (saved) {
        caseNumber = saved.caseNumber;
        nameInAddress(caseNumber);
    } else if (wanted === null) {
        caseNumber = drawCaseNumber();
        nameInAddress(caseNumber);
    } else if (named === null) {
        const notice = document.createElement('p');
        notice.className = 'notice';
        notice.textContent = `There is no case "${module.escapedArgument(wanted)}": a case is ` +
            `${module.caseNumberRule}.`;
        const fresh = document.createElement('button');
        fresh.type = 'button';
        fresh.textContent = 'New case';
        fresh.addEventListener('click', freshCase);
        canvas.className = 'noticed';
        canvas.replaceChildren(notice, fresh);
        fresh.focus();
        return;
    } else {
        caseNumber = named;
    }

    const openPage = () => new module.ExercisePage(exercise, caseNumber, columnWidth, lineHeight,
        (text) => context.measureText(text).width, answersText);
    let page = openPage();
    const layout = page.layout();

    const em = (pixels) => `${pixels / 13}em`;
    const controls = {};
    let width = 0;
    let height = 0;
    for (const control of layout.controls) {
        let element;
        if (control.name === 'picture') {
            element = document.getElementById('picture');
        } else if (control.name === 'questionpane' || control.name === 'answerpane') {
            element = document.createElement('section');
            element.className = 'pane placed';
            element.tabIndex = 0;
            element.setAttribute('aria-label', control.caption);
            buttons.before(element);
        } else {
            element = document.createElement('button');
            element.type = 'button';
            element.className = 'placed';
            element.textContent = control.caption;
            element.addEventListener('click', () => press(control.name));
            buttons.append(element);
        }
        element.id = control.name;
        element.hidden = true;
        for (const side of ['left', 'top', 'width', 'height'])
            element.style.setProperty(`--${side}`, `${control[side]}px`);
        width = Math.max(width, control.left + control.width);
        height = Math.max(height, control.top + control.height);
        controls[control.name] = element;
    }
    canvas.style.setProperty('--width', `${width}px`);
    document.documentElement.style.setProperty('--canvas-width', `${width}px`);
    canvas.style.setProperty('--height', `${height}px`);
    const questionPane = controls.questionpane;
    const answerPane = controls.answerpane;
    questionPane.hidden = false;
    controls.picture.hidden = false;
    for (const name of page.shown())
        controls[name].hidden = false;

    // A line is a block of runs. The runs before a column stop hold their places up to it; the
    // last one wraps on a narrow screen, back to its own start, so column stops stay indents.
    const lineElement = (runs) => {
        const line = document.createElement('div');
        line.className = 'line';
        if (runs.length === 0) {
            line.append(document.createElement('br'));
            return line;
        }
        const hanging = runs[runs.length - 1].x;
        line.style.paddingLeft = em(hanging);
        line.style.textIndent = em(runs[0].x - hanging);
        runs.forEach((run, i) => {
            const span = document.createElement('span');
            span.textContent = run.text + run.gap;
            if (i + 1 < runs.length) {
                span.className = 'slot';
                span.style.minWidth = em(runs[i + 1].x - run.x);
            }
            line.append(span);
        });
        return line;
    };

    // A line that carries on the sentence of the line above (it holds one run, at the text's own
    // margin, and opens in lower case, or with "(" or "=") is set with it as one paragraph.
    // Where lines wrap (a narrow screen, a print), each line wrapped by itself would leave a
    // short stray line before the sentence carries on; where they do not, the paragraph still
    // breaks where the window breaks.
    const carriesOn = (runs, above) => runs.length === 1 && above.length > 0 &&
        runs[0].x === above[above.length - 1].x && /^[a-z(=]/.test(runs[0].text);
    const setLines = (lines) => {
        const blocks = [];
        lines.forEach((runs, i) => {
            const line = lineElement(runs);
            if (i === 0 || !carriesOn(runs, lines[i - 1])) {
                blocks.push(line);
                return;
            }
            let paragraph = blocks[blocks.length - 1];
            if (!paragraph.classList.contains('paragraph')) {
                // The first line's margin and indent become the paragraph's.
                const first = paragraph;
                paragraph = document.createElement('div');
                paragraph.className = 'paragraph';
                paragraph.style.cssText = first.style.cssText;
                first.removeAttribute('style');
                paragraph.append(first);
                blocks[blocks.length - 1] = paragraph;
            }
            line.removeAttribute('style');
            line.style.textIndent = '0';
            const above = lines[i - 1];
            const end = above[above.length - 1];
            if (!/\s$/.test(end.text + end.gap)) {
                const join = document.createElement('span');
                join.className = 'join';
                join.textContent = ' ';
                paragraph.append(join);
            }
            paragraph.append(line);
        });
        return blocks;
    };

    // Everything shown so far, questions and answers in the order they came, for a print.
    const printed = (pane, lines) => {
        const part = document.createElement('div');
        part.className = pane === 'answer' || pane === 'own' ? pane : 'questions';
        part.append(...setLines(lines));
        record.append(part);
    };

    // The whole announcement goes in as one text, its lines kept by the region's style. Chromium
    // tells of each element added to a live region on its own, the last first, and Orca speaks
    // them as they come: lines added one element each are heard bottom-up.
    const announce = (text) => {
        const lines = document.createElement('div');
        lines.textContent = text;
        announcer.replaceChildren(lines);
    };

    // What a change says, then what it shows anew of the progress that its own words have not
    // said (the score a check made, a question seen without a check), once: the panel itself is
    // no live region, and a screen reader reads it when the student goes to it.
    const told = ({announcement, progressNote}) =>
        [announcement, progressNote].filter((text) => text).join('\n');

    // The panel beside the questions where the screen has room for it (open there), and a line
    // that opens over them elsewhere: the score so far and each question's state, in words.
    const besideQuestions = window.matchMedia('screen and (min-width: 1240px)');
    const placePanel = () => {
        progressDetails.open = besideQuestions.matches;
    };
    besideQuestions.addEventListener('change', placePanel);
    placePanel();
    progressPanel.hidden = false;

    // The case's data, a press away wherever the student has scrolled to: the statement and the
    // data the questions have given, in a line at the head of the screen that opens over the
    // page, or beside the questions, over the progress. Open, they reach no further down than
    // the question being worked (over it only where it is itself at the head of the screen).
    let latestQuestion = null;
    const fitCaseData = () => {
        if (!caseData.open)
            return;
        // Twice: a column taller than the screen stands higher than it will once it fits.
        for (let pass = 0; pass < 2; pass++) {
            const top = caseDataLines.getBoundingClientRect().top;
            // Beside the questions, the progress under them stays in sight too.
            const bottom = besideQuestions.matches
                ? window.innerHeight - (reach.getBoundingClientRect().bottom -
                    caseData.getBoundingClientRect().bottom)
                : Math.min(window.innerHeight,
                    latestQuestion?.getBoundingClientRect().top ?? Infinity);
            caseDataLines.style.maxHeight = `${Math.max(6 * lineHeight, bottom - room - top)}px`;
        }
    };
    window.addEventListener('resize', fitCaseData);
    // Where the page scrolls the column beside the questions up to the head of the screen.
    window.addEventListener('scroll', () => {
        if (besideQuestions.matches)
            fitCaseData();
    }, {passive: true});
    // Closed by a key, the case's data give the focus back where the student was working, so
    // that they type on; a finger or a pointer puts the focus where it likes.
    let workedIn = null;
    document.addEventListener('focusin', (event) => {
        if (!reach.contains(event.target))
            workedIn = event.target;
    });
    const giveFocusBack = () => {
        if (caseData.contains(document.activeElement) && workedIn?.isConnected &&
            workedIn.getClientRects().length > 0)
            workedIn.focus({preventScroll: true});
    };
    let closedByKey = false;
    caseData.addEventListener('keydown', (event) => {
        if (event.key === 'Escape' && caseData.open) {
            event.preventDefault();
            caseData.open = false;
            giveFocusBack();
        } else if (event.key === 'Enter' || event.key === ' ') {
            closedByKey = caseData.open;
        }
    });
    caseData.addEventListener('toggle', () => {
        fitCaseData();
        if (closedByKey && !caseData.open)
            giveFocusBack();
        closedByKey = false;
    });
    // Where they open over the page, a press or the focus elsewhere closes them.
    const closeOverPage = () => {
        for (const details of [caseData, progressDetails]) {
            if (getComputedStyle(details.lastElementChild).position === 'absolute')
                details.open = false;
        }
    };
    document.addEventListener('pointerdown', (event) => {
        if (!reach.contains(event.target))
            closeOverPage();
    });
    reach.addEventListener('focusout', (event) => {
        if (event.relatedTarget && !reach.contains(event.relatedTarget))
            closeOverPage();
    });
    caseData.hidden = false;
    const showStanding = () => {
        const {score, questions} = page.standing();
        progressScore.textContent = score;
        while (progressList.children.length > questions.length)
            progressList.lastElementChild.remove();
        questions.forEach(({state, text}, i) => {
            let entry = progressList.children[i];
            if (!entry) {
                entry = document.createElement('li');
                progressList.append(entry);
            }
            entry.dataset.state = state;
            if (entry.textContent !== text)
                entry.textContent = text;
        });
    };

    // Each step's answer boxes, made the first time a step wants them (what a question asks for
    // is the case's own): shown with the step's See button while they take answers. A step with
    // no box is noted, and not asked again.
    const answerBoxes = [];
    const withoutBoxes = new Set();
    // When the case opened, which the boxes made later count from until they show.
    let openedAt = 0;

    // In the order the step sequence gives: clear, show, focus, hide, print, announce. At the
    // start, and as the steps already taken are taken again, the focus goes where the step puts
    // it, and nothing is said until they are all taken. The answer boxes come and go with their
    // step's See button.
    const apply = (change, atStart) => {
        if (change.clearAnswer)
            answerPane.replaceChildren();
        const boxesGoing = [];
        for (let k = 1; k <= layout.stepCount; k++) {
            if (withoutBoxes.has(k))
                continue;
            const state = page.answerBoxes(k);
            const boxes = answerBoxes.find((b) => b.step === k) ??
                (state.takesAnswers || state.names.length === 0 ? makeAnswerBoxes(k, state) : null);
            if (!boxes)
                continue;
            if (!boxes.group.hidden && !state.takesAnswers) {
                boxesGoing.push(boxes);
            } else if (boxes.group.hidden && state.takesAnswers) {
                boxes.group.hidden = false;
                boxes.askedAt = performance.now();
            }
        }
        for (const name of change.shown)
            controls[name].hidden = false;
        if (change.focus !== null) {
            // The focus moves only from what is going, or from nowhere: a click that does not
            // focus its button (as in some browsers) leaves it on the page's body.
            const focused = document.activeElement;
            const held = !focused || focused === document.body ||
                change.hidden.some((name) => controls[name] === focused) ||
                boxesGoing.some((boxes) => boxes.group.contains(focused));
            // A question whose See button waits for a check hands the focus to its box. At the
            // start it goes once the steps are all taken, where the last of them puts it.
            const to = controls[change.focus] ?? document.getElementById(change.focus);
            if (atStart)
                focusAtStart = to;
            else if (held)
                to.focus({preventScroll: true});
        }
        for (const name of change.hidden)
            controls[name].hidden = true;
        for (const boxes of boxesGoing)
            boxes.group.hidden = true;
        const pane = change.pane === 'answer' ? answerPane : questionPane;
        // The student's own answer and what it was told stay, read only, above the worked one.
        const own = setLines(change.ownAnswer);
        for (const line of own)
            line.classList.add('own');
        if (own.length > 0)
            printed('own', change.ownAnswer);
        const added = own.concat(setLines(change.lines));
        pane.append(...added);
        if (change.lines.length > 0)
            printed(change.pane, change.lines);
        // The case's data keep every line the questions give, as the pane does; the question
        // that came last is the one being worked.
        if (pane === questionPane && change.lines.length > 0) {
            caseDataLines.append(...setLines(change.lines));
            [latestQuestion] = added;
        }
        // How the checks went, under the questions.
        const summary = setLines(change.summary);
        questionPane.append(...summary);
        if (summary.length > 0)
            printed('questions', change.summary);
        if (change.announcement && !atStart)
            announce(told(change));
        // In the order they read on one column: the questions' end, then the answer.
        return summary.concat(added);
    };

    // The least scroll that shows from top to bottom above floor, with room to spare on each
    // side; where they cannot all show, top comes first. Where they fit only without the room
    // (a screen zoomed to 400 % is 164 pixels tall), the room shrinks, rather than the last of
    // them going off the screen for its sake.
    // A line kept at the head of the screen covers what scrolls under it, as a bar at its foot
    // does.
    const room = 8;
    const header = caption.parentElement;
    const ceiling = () => (besideQuestions.matches ? 0
        : [reach, header].find((bar) => getComputedStyle(bar).position === 'sticky')
            ?.offsetHeight ?? 0);
    const scrollToShow = (top, bottom, floor) => {
        const head = ceiling();
        const height = floor - head;
        const span = bottom - top;
        const spare = span <= height && span + 2 * room > height ? (height - span) / 2 : room;
        let by = Math.max(0, bottom + spare - floor);
        if (top - spare - by < head)
            by = top - spare - head;
        if (by !== 0)
            window.scrollBy({top: by, behavior: 'instant'});
    };

    // After a press the new lines and the button that comes next must show, whatever the size of
    // the screen: the page scrolls the least that shows them all, and where they cannot all
    // show, it shows the first new line at the top, where reading starts. A button bar kept at
    // the foot of the screen shows the button itself, and covers what lies behind it.
    const bringIntoView = (added) => {
        if (added.length === 0)
            return;
        const kept = getComputedStyle(buttons).position === 'sticky';
        const next = [...buttons.children].find((button) => !button.hidden);
        const shown = [added[0], added[added.length - 1]];
        if (next && !kept)
            shown.push(next, ...answerBoxes.filter((boxes) => !boxes.group.hidden)
                .map((boxes) => boxes.group));
        const boxes = shown.map((element) => element.getBoundingClientRect());
        scrollToShow(Math.min(...boxes.map((box) => box.top)),
            Math.max(...boxes.map((box) => box.bottom)),
            window.innerHeight - (kept ? buttons.getBoundingClientRect().height : 0));
    };

    // The presses and checks made on this case in this tab, kept so that a reload, Back and
    // Forward, or the address opened again, come back to the step reached with every first check
    // still made. Where a browser refuses to keep them, the page only forgets them.
    let progressKey = `${exercise} case ${caseNumber}`;
    // The opening keeps its case whatever the module says: a platform learns which case it is
    // before the student has pressed anything.
    const keepProgress = (always = false) => {
        // Whether the case is complete and what it scores are the module's to say: the platform
        // is told them as they are, at every keep, so that it records them the moment they are.
        const {text, place, complete, score, changed} = page.progress();
        if (changed || always) {
            if (sitting)
                sitting.keep({progress: text, place, completed: complete, score});
            try {
                window.sessionStorage.setItem(progressKey, text);
            } catch {
                // Nothing kept: a reload starts the case again.
            }
        }
        // What is kept is what the panel shows.
        showStanding();
    };
    const keptProgress = () => {
        try {
            return window.sessionStorage.getItem(progressKey);
        } catch {
            return null;
        }
    };

    // A press on a step button or end that is shown; null for anything else.
    const take = (name) => {
        const button = controls[name];
        if (!button || button.tagName !== 'BUTTON' || button.hidden || name === 'newcase')
            return null;
        return name === 'end' ? page.finish() : page.press(name);
    };

    const press = (name) => {
        stopAsking(false, false);
        if (name === 'newcase') {
            if (sitting)
                nextCase();
            else
                freshCase();
            return;
        }
        // An end that would leave questions unanswered asks first.
        if (name === 'end' && !controls.end.hidden) {
            const question = page.endQuestion();
            if (question) {
                askBeforeEnd(question);
                return;
            }
        }
        const change = take(name);
        if (change) {
            reportLook(name, change);
            keepProgress();
            bringIntoView(apply(change, false));
        }
    };

    // A platform is told of a worked answer seen before any answer to its question was read.
    const reportLook = (name, change) => {
        const step = /^seeanswer(\d+)$/.exec(name)?.[1];
        const boxes = step === undefined ? null : boxesOf(Number(step));
        if (sitting && boxes && change.hidden.includes(name) &&
            !page.answerBoxes(boxes.step).checked)
            sitting.look({id: boxes.platformId, latency: performance.now() - boxes.askedAt});
    };

    // The question before an early end, in a dialog over the case: the focus moves into it, a
    // screen reader reads the question with the button the focus comes to, Tab and Shift+Tab go
    // between its two buttons, and Escape, like Go on, leaves the case as it was and puts the
    // focus back where it was. The focus starts on Go on, where a second Return changes nothing.
    // Not modal: a modal dialog takes the rest of the page out of the accessibility tree and
    // puts it back as it closes, and Orca, under Chromium, then reads stray text and not the
    // focus coming back. A press elsewhere while it asks is an answer too: go on.
    const confirmEnd = document.createElement('dialog');
    confirmEnd.id = 'confirmend';
    confirmEnd.className = 'confirm';
    confirmEnd.setAttribute('aria-labelledby', 'endquestion');
    const endQuestion = document.createElement('p');
    endQuestion.id = 'endquestion';
    const endNow = document.createElement('button');
    endNow.type = 'button';
    endNow.id = 'endnow';
    endNow.textContent = 'End';
    const goOn = document.createElement('button');
    goOn.type = 'button';
    goOn.id = 'goon';
    goOn.textContent = 'Go on';
    // Orca reads the focused button and its description as the focus moves into the dialog,
    // not always the dialog's name: each button is described by the question.
    for (const button of [endNow, goOn])
        button.setAttribute('aria-describedby', endQuestion.id);
    confirmEnd.append(endQuestion, endNow, goOn);
    canvas.after(confirmEnd);
    let focusBeforeAsking = null;
    const askBeforeEnd = (question) => {
        endQuestion.textContent = question;
        focusBeforeAsking = document.activeElement;
        confirmEnd.show();
        goOn.focus();
    };
    // ending: End was pressed; focusBack: the focus goes back (not where a press elsewhere put
    // it).
    const stopAsking = (ending, focusBack = true) => {
        if (!confirmEnd.open)
            return;
        confirmEnd.close();
        // From end, which the change then takes away, so that the focus goes where it says.
        const back = ending || !focusBeforeAsking || focusBeforeAsking === document.body
            ? controls.end : focusBeforeAsking;
        focusBeforeAsking = null;
        if (focusBack)
            back.focus({preventScroll: true});
        if (!ending)
            return;
        const change = take('end');
        if (change) {
            keepProgress();
            bringIntoView(apply(change, false));
        }
    };
    endNow.addEventListener('click', () => stopAsking(true));
    goOn.addEventListener('click', () => stopAsking(false));
    confirmEnd.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            stopAsking(false);
        } else if (event.key === 'Tab') {
            event.preventDefault();
            (document.activeElement === endNow ? goOn : endNow).focus();
        } else if (event.repeat && (event.key === 'Enter' || event.key === ' ')) {
            event.preventDefault();
        }
    });
    confirmEnd.addEventListener('focusout', (event) => {
        if (event.relatedTarget && !confirmEnd.contains(event.relatedTarget))
            stopAsking(false, false);
    });

    // A key held down repeats Enter's clicks, and would take the steps that follow unread.
    canvas.addEventListener('keydown', (event) => {
        if (event.repeat && (event.key === 'Enter' || event.key === ' '))
            event.preventDefault();
    });

    // A check shows each box's verdict under it, says them all, and brings them into view with
    // the boxes. The first reading of each box is what counts, and the step sequence keeps it;
    // a platform is told of each box answered, as a question of its own.
    const check = (boxes) => {
        stopAsking(false, false);
        const answers = boxes.inputs.map((input) => input.value);
        const outcome = page.check(boxes.step, answers);
        if (!outcome)
            return;
        outcome.verdicts.forEach((verdict, i) => {
            boxes.verdicts[i].textContent = verdict.text;
        });
        // A See button that waited for this check.
        for (const name of outcome.shown)
            controls[name].hidden = false;
        if (sitting) {
            const latency = performance.now() - boxes.askedAt;
            outcome.verdicts.forEach((verdict, i) => {
                if (module.isEmptyBox(answers[i]))
                    return;
                sitting.interaction({caseNumber, id: boxes.platformIds[i],
                    response: answers[i], kind: verdict.kind, latency});
            });
        }
        keepProgress();
        announce(told(outcome));
        // As after a press: the least scroll that shows them, or their top where they cannot
        // all show. A bar kept at the foot of the screen shows them where they are.
        if (getComputedStyle(buttons).position === 'sticky')
            return;
        const box = boxes.group.getBoundingClientRect();
        scrollToShow(box.top, box.bottom, window.innerHeight);
    };

    // Step k's boxes, one a result that its question asks for, each with its verdict under it,
    // and Check: after See k in the document, so that the keyboard takes See k, the boxes and
    // Check in turn. On the window's layout each stands where the window puts it, or for a
    // finger where the same layout puts its taller boxes.
    const placesOf = (answers) => Object.fromEntries(answers.map((places) => [places.step, places]));
    const windowPlaces = placesOf(layout.answers);
    const touchPlaces = placesOf(layout.touchAnswers);
    // The group takes the room its controls cover, and each control its place within it; the
    // names of the lengths begin with prefix.
    const place = (group, elements, {boxes, check}, prefix) => {
        const places = boxes.flatMap((b) => [b.label, b.box, b.verdict]).concat([check]);
        const left = Math.min(...places.map((p) => p.left));
        const top = Math.min(...places.map((p) => p.top));
        const right = Math.max(...places.map((p) => p.left + p.width));
        const bottom = Math.max(...places.map((p) => p.top + p.height));
        for (const [name, value] of [['left', left], ['top', top], ['width', right - left],
            ['height', bottom - top]])
            group.style.setProperty(`--${prefix}${name}`, `${value}px`);
        elements.forEach((element, i) => {
            const at = places[i];
            for (const [name, value] of [['left', at.left - left], ['top', at.top - top],
                ['width', at.width], ['height', at.height]])
                element.style.setProperty(`--${prefix}${name}`, `${value}px`);
        });
    };
    // What every box takes, which a screen reader reads with each box, and a pointer shows.
    const answerLimit = document.createElement('div');
    answerLimit.id = 'answerlimit';
    answerLimit.hidden = true;
    answerLimit.textContent = `Up to ${module.answerLengthLimit} characters.`;
    canvas.after(answerLimit);
    // Step k's boxes, hidden, from what the module says of them (state); null, and noted, where
    // the step has none.
    const makeAnswerBoxes = (k, {names, platformIds, platformId}) => {
        if (names.length === 0) {
            withoutBoxes.add(k);
            return null;
        }
        // askedAt: when the boxes were shown, from which a platform counts the time taken;
        // platformIds: how a platform names each box ("q2a"), as a class's marked answers do.
        const boxes = {step: k, group: document.createElement('div'), inputs: [],
            verdicts: [], askedAt: openedAt, platformIds, platformId};
        const {group} = boxes;
        group.className = 'answers placed';
        group.id = `answers${k}`;
        group.hidden = true;
        names.forEach((name, i) => {
            const id = `answer${k}-${i + 1}`;
            const label = document.createElement('label');
            label.htmlFor = id;
            if (name) {
                // Where the label has one row of the window's, it shows the name alone, as
                // the window does; a screen reader hears both.
                const prefix = document.createElement('span');
                prefix.className = 'named';
                prefix.textContent = 'Your answer: ';
                label.append(prefix, name);
            } else {
                label.textContent = 'Your answer';
            }
            const input = document.createElement('input');
            input.id = id;
            input.type = 'text';
            // A phone's text keyboard rather than its number pad, which has no letters and on
            // some phones no minus sign: a verdict may ask for a unit ("write kg/m2 after the
            // number"), and none is typed with a capital put in or a word corrected ("mj").
            input.inputMode = 'text';
            input.setAttribute('autocapitalize', 'off');
            input.setAttribute('autocorrect', 'off');
            input.autocomplete = 'off';
            input.spellcheck = false;
            // Far longer than any answer, and all of it is kept, which a platform holds
            // only so much of: the box takes no more, and says so.
            input.maxLength = module.answerLengthLimit;
            input.setAttribute('aria-describedby', answerLimit.id);
            input.title = answerLimit.textContent;
            input.addEventListener('keydown', (event) => {
                if (event.key === 'Enter' && !event.repeat && !event.isComposing) {
                    event.preventDefault();
                    check(boxes);
                }
            });
            const verdict = document.createElement('div');
            verdict.className = 'verdict';
            verdict.id = `verdict${k}-${i + 1}`;
            // Rows of three: label, box (with Check beside the last), verdict.
            label.style.gridRow = `${3 * i + 1}`;
            input.style.gridRow = `${3 * i + 2}`;
            verdict.style.gridRow = `${3 * i + 3}`;
            group.append(label, input, verdict);
            boxes.inputs.push(input);
            boxes.verdicts.push(verdict);
        });
        const checkButton = document.createElement('button');
        checkButton.type = 'button';
        checkButton.className = 'check';
        checkButton.id = `check${k}`;
        checkButton.textContent = 'Check';
        checkButton.style.gridRow = `${3 * names.length - 1}`;
        checkButton.addEventListener('click', () => check(boxes));
        group.append(checkButton);

        place(group, [...group.children], windowPlaces[k], '');
        place(group, [...group.children], touchPlaces[k], 'touch-');
        controls[`seeanswer${k}`].after(group);
        answerBoxes.push(boxes);
        return boxes;
    };
    // Step k's boxes, made where they are not yet; null where it has none.
    const boxesOf = (k) => answerBoxes.find((boxes) => boxes.step === k) ??
        (withoutBoxes.has(k) ? null : makeAnswerBoxes(k, page.answerBoxes(k)));

    // A page that comes back to a step shows that step's lines, as after the press.
    window.history.scrollRestoration = 'manual';
    let focusAtStart = null;
    // Kept progress that is not this case's, or does not fit it, is let go: the case opens. The
    // focus goes where the steps taken put it: at once, or, as the page opens, once its first
    // frame is drawn (the focus lays the page out, which would then be laid out twice before
    // that frame); either way the page is ready then.
    const begin = (kept, atOpening = false) => {
        openedAt = performance.now();
        let last = page.start();
        apply(last, true);
        let added = [];
        const restored = kept === null ? null : page.restore(kept);
        for (const change of restored?.changes ?? []) {
            added = apply(change, true);
            last = change;
        }
        const open = restored?.question ? boxesOf(restored.question) : null;
        if (open && restored.check) {
            restored.answers.forEach((answer, i) => {
                open.inputs[i].value = answer;
            });
            restored.check.verdicts.forEach((verdict, i) => {
                open.verdicts[i].textContent = verdict.text;
            });
            for (const name of restored.check.shown)
                controls[name].hidden = false;
        }
        keepProgress(true);
        if (last.announcement)
            announce(last.announcement);
        caption.textContent = page.caption();
        document.title = page.caption();
        bringIntoView(added);
        const to = focusAtStart;
        focusAtStart = null;
        const focus = () => {
            to?.focus({preventScroll: true});
            document.documentElement.dataset.ready = 'true';
        };
        if (!atOpening) {
            focus();
            return;
        }
        // Unless the student has put it somewhere already. A tab opened behind others draws no
        // frame until it shows, and is focused all the same.
        const untouched = document.activeElement;
        let focused = false;
        const focusOnce = () => {
            if (focused)
                return;
            focused = true;
            if (document.activeElement === untouched)
                focus();
            else
                document.documentElement.dataset.ready = 'true';
        };
        requestAnimationFrame(() => setTimeout(focusOnce));
        setTimeout(focusOnce, 100);
    };

    // A reload would end the platform's sitting, which a page cannot begin again: there the next
    // case is drawn in place, and takes the place of the case the platform keeps.
    const nextCase = () => {
        page.delete();
        caseNumber = drawCaseNumber();
        nameInAddress(caseNumber);
        page = openPage();
        progressKey = `${exercise} case ${caseNumber}`;
        for (const [name, element] of Object.entries(controls))
            element.hidden = name !== 'questionpane' && name !== 'picture';
        for (const element of [questionPane, answerPane, record, caseDataLines])
            element.replaceChildren();
        latestQuestion = null;
        for (const boxes of answerBoxes.splice(0))
            boxes.group.remove();
        withoutBoxes.clear();
        for (const name of page.shown())
            controls[name].hidden = false;
        window.scrollTo(0, 0);
        begin(null);
    };

    begin(saved ? saved.progress : keptProgress(), true);
})();
