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

// text in the module's memory, on its stack for the length of one call.
const withText = (text, call) => {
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
// in pixels in the face at 13 pixels.
Module['ExercisePage'] = function ExercisePage(exercise, caseNumber, columnWidth, lineHeight,
    measure) {
    const page = withText(exercise,
        (name) => _pageOpen(name, caseNumber, columnWidth, lineHeight));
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
        // {takesAnswers, names}: whether step k's boxes take answers now, and their results'
        // names, one a box.
        answerBoxes: (k) => call(_pageAnswerBoxes, k),
        // {verdicts: [{kind, text}], announcement}, one verdict an answer; null where step k
        // takes no answers.
        check: (k, answers) => withTexts(answers,
            (pointers) => call(_pageCheck, k, pointers, answers.length)),
        // {text, place}: the progress to keep, and the step button pressed last.
        progress: () => call(_pageProgress),
        // {changes, question, answers, check} right after start, or null where text is not
        // this case's kept progress.
        restore: (text) => withText(text, (kept) => call(_pageRestore, kept)),
        // {steps, rightFirstTime}.
        score: () => call(_pageScore),
        delete: () => _pageClose(page),
    };
};

Object.defineProperty(Module, 'largestCaseNumber', {get: () => _pageLargestCaseNumber()});

// The case a text typed or kept elsewhere names, as the programs and casesheet read it: a
// number, or null where it names none.
Module['caseNumberFrom'] = (text) => {
    const number = withText(`${text}`, _pageCaseNumberFrom);
    return number < 0 ? null : number;
};

// The case number of kept progress of the page's exercise, or null.
Module['savedCase'] = (text) => withText(text, (kept) => readReply(_pageSavedCase(kept)));

Module['escapedArgument'] = (text) =>
    withText(text, (argument) => readReply(_pageEscapedArgument(argument)));
