// The page's script's side of bindings.cpp, run inside emscripten's glue: new
// module.ExercisePage(...) holds one case, and each of its calls gives the plain objects and
// arrays it parses from the module's JSON answer.

// The page whose call is under way measures the text its lines are set in.
let measuringPage = null;
Module['measurePageText'] = (text) => measuringPage(text);

// The module's answer, or its reason for giving none.
const readReply = (pointer) => {
    if (!pointer)
        throw new Error(UTF8ToString(_pageReply()));
    return JSON.parse(UTF8ToString(pointer));
};

// The most the module's stack takes from the page in one call: texts far longer than any the
// page hands over, and far shorter than the stack, which a longer text would run past.
const stackRoom = 1 << 16;
const fitsTheStack = (texts) =>
    texts.reduce((sum, text) => sum + lengthBytesUTF8(text) + 1, 4 * texts.length) <= stackRoom;

// text in the module's memory, on its stack for the length of one call.
const withText = (text, call) => {
    if (!fitsTheStack([text]))
        throw new RangeError(`a text of ${text.length} characters is more than the module takes`);
    const top = stackSave();
    try {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = stackAlloc(size);
        stringToUTF8(text, pointer, size);
        return call(pointer);
    } finally {
        stackRestore(top);
    }
};

// texts in the module's memory, as an array of pointers to them, for the length of one call.
const withTexts = (texts, call) => {
    if (!fitsTheStack(texts))
        throw new RangeError('the texts are more than the module takes');
    const top = stackSave();
    try {
        const pointers = stackAlloc(4 * Math.max(texts.length, 1));
        texts.forEach((text, i) => {
            const size = lengthBytesUTF8(text) + 1;
            const pointer = stackAlloc(size);
            stringToUTF8(text, pointer, size);
            HEAPU32[(pointers >> 2) + i] = pointer;
        });
        return call(pointers);
    } finally {
        stackRestore(top);
    }
};

// Case caseNumber of the exercise, its lines set with columns
// columnWidth pixels wide and lines lineHeight pixels high; measure(text) gives the width of text
// in pixels in the face at 13 pixels; answers: when worked answers show, "any-time" or
// "after-check".
Module['ExercisePage'] = function ExercisePage(exercise, caseNumber, columnWidth, lineHeight,
    measure, answers = 'any-time') {
    const page = withTexts([exercise, answers], (texts) => _pageOpen(HEAPU32[texts >> 2],
        caseNumber, columnWidth, lineHeight, HEAPU32[(texts >> 2) + 1]));
    if (!page)
        throw new Error(UTF8ToString(_pageReply()));
    const call = (entry, ...rest) => {
        measuringPage = measure;
        return readReply(entry(page, ...rest));
    };
    return {
        layout: () => call(_pageLayout),
        caption: () => call(_pageCaption),
        shown: () => call(_pageShown),
        start: () => call(_pageStart),
        finish: () => call(_pageFinish),
        press: (name) => withText(name, (control) => call(_pagePress, control)),
        // {takesAnswers, checked, names, boxes, platformIds, platformId}: whether step k's boxes
        // take answers now, whether an answer to it was read before its worked answer was seen,
        // their results' names, one a box, each box's own name ("2a", as the window and a
        // class's marked answers name it) and the platform's ("q2a"), and the platform's name
        // for the question ("q2").
        answerBoxes: (k) => call(_pageAnswerBoxes, k),
        // {verdicts: [{kind, text}], announcement, progressNote}, one verdict an answer; null
        // where step k takes no answers.
        check: (k, answers) => withTexts(answers,
            (pointers) => call(_pageCheck, k, pointers, answers.length)),
        // {text, place, complete, score, changed}: the progress to keep, the step button pressed
        // last, whether the case is complete, its score in percent, and whether it moved since
        // it was last asked for.
        progress: () => call(_pageProgress),
        // {score, questions: [{state, text}]}: "Score so far: 3 of 8", and each question's state
        // by name ("notRight") and as a line ("Question 4: Not right").
        standing: () => call(_pageStanding),
        // What to ask before end ends the case: "End the case now? Question 8 is still to
        // answer."; "" where it ends at once.
        endQuestion: () => call(_pageEndQuestion),
        // {changes, question, answers, check} right after start, or null where text is not
        // this case's kept progress.
        restore: (text) => (isKeptProgress(text)
            ? withText(text, (kept) => call(_pageRestore, kept)) : null),
        delete: () => _pageClose(page),
    };
};

Object.defineProperty(Module, 'largestCaseNumber', {get: () => _pageLargestCaseNumber()});
// What a case number is, in the words of every refusal of one: "a whole number from 0 to 999999".
Object.defineProperty(Module, 'caseNumberRule', {get: () => readReply(_pageCaseNumberRule())});
// The most characters (in the page's own count) that an answer box takes: all of it is kept.
Object.defineProperty(Module, 'answerLengthLimit', {get: () => _pageAnswerLengthLimit()});

// Kept progress is of the module's own writing, which is never longer than this: anything longer
// (a tampered tab, a platform that keeps whatever it is sent) is refused before it reaches the
// module, whatever its length.
const isKeptProgress = (text) =>
    typeof text === 'string' && text.length <= _pageProgressLengthLimit();

// Whether a box holds nothing but blanks (a no-break space is one), which is no answer: the
// window, casesheet and the platform take it so alike.
Module['isEmptyBox'] = (typed) => withText(`${typed}`, _pageIsEmptyBox) === 1;

// The case a text typed or kept elsewhere names, as the programs and casesheet read it: a
// number, or null where it names none.
Module['caseNumberFrom'] = (text) => {
    const number = withText(`${text}`, _pageCaseNumberFrom);
    return number < 0 ? null : number;
};

// The case number of kept progress of the page's exercise, or null.
Module['savedCase'] = (text) => (isKeptProgress(text)
    ? withText(text, (kept) => readReply(_pageSavedCase(kept))) : null);

// Why text sets no worked answers, in a teacher's words; "" where it is "any-time" or
// "after-check".
Module['answersProblem'] = (text) =>
    withText(`${text}`, (setting) => readReply(_pageAnswersProblem(setting)));

Module['escapedArgument'] = (text) =>
    withText(text, (argument) => readReply(_pageEscapedArgument(argument)));
