// The script's side of teacherbindings.cpp, run inside emscripten's glue.

Module['exercises'] = () => JSON.parse(UTF8ToString(_teacherExercises()));

// The model of the sheets that the choices make ({kind, program, title, index, sheets}), or
// {refused: {field, message, about}}. choice: {exercise, cases, listName, classKey, sheet, link,
// answers}, listName empty for cases by number, answers "any-time" or "after-check".
Module['sheets'] = (choice) => {
    const held = [];
    const string = (text) => {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        if (!pointer)
            throw new Error('out of memory');
        held.push(pointer);
        stringToUTF8(text, pointer, size);
        return pointer;
    };
    try {
        const reply = _teacherSheets(string(choice.exercise), string(choice.cases),
            string(choice.listName), string(choice.classKey), string(choice.sheet),
            string(choice.link), string(choice.answers));
        const model = JSON.parse(UTF8ToString(reply));
        _teacherForget();
        return model;
    } finally {
        held.forEach((pointer) => _free(pointer));
    }
};

// bytes (a Uint8Array) as the class list that the sheets are made from from now on.
Module['holdList'] = (bytes) => {
    const pointer = _malloc(Math.max(bytes.length, 1));
    if (!pointer)
        throw new Error('out of memory');
    try {
        HEAPU8.set(bytes, pointer);
        _teacherHoldList(pointer, bytes.length);
    } finally {
        _free(pointer);
    }
};

// How many bytes of answers markAnswers takes, and casesheet's refusal of more, naming the file
// (or, where file is empty, the answers pasted): {bytes, message}.
Module['answersLimit'] = (file) => {
    const size = lengthBytesUTF8(file) + 1;
    const pointer = _malloc(size);
    if (!pointer)
        throw new Error('out of memory');
    try {
        stringToUTF8(file, pointer, size);
        return JSON.parse(UTF8ToString(_teacherAnswersLimit(pointer)));
    } finally {
        _teacherForget();
        _free(pointer);
    }
};

// A class's answers (csv, a Uint8Array, the file's bytes as they are) marked for exercise:
// {csv, rows, problems: [{about, line, message}], marked, unmarked, overview}, as
// teacherMarkAnswers gives them. With classKey a string, each row's case comes from its name on
// the list that holdList holds.
Module['markAnswers'] = (exercise, csv, classKey = null) => {
    const strings = [exercise, classKey ?? ''].map((text) => {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
        if (pointer)
            stringToUTF8(text, pointer, size);
        return pointer;
    });
    const bytes = _malloc(Math.max(csv.length, 1));
    try {
        if (!bytes || strings.includes(0))
            throw new Error('out of memory');
        HEAPU8.set(csv, bytes);
        const reply = UTF8ToString(_teacherMarkAnswers(strings[0], bytes, csv.length,
            classKey === null ? 0 : 1, strings[1]));
        _teacherForget();
        return JSON.parse(reply);
    } finally {
        [...strings, bytes].forEach((pointer) => _free(pointer));
    }
};
