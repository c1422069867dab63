// The script's side of teacherbindings.cpp, run inside emscripten's glue: casesheet as a call.

Module['exercises'] = () => JSON.parse(UTF8ToString(_teacherExercises()));

// casesheet with the arguments args (the program's name left out): its exit status, and what it
// wrote to standard output and standard error. A trial run only reads the arguments and draws
// the cases (see teacherRun).
Module['runCaseSheet'] = (args, trial = false) => {
    const held = [];
    const hold = (size) => {
        const pointer = _malloc(size);
        if (!pointer)
            throw new Error('out of memory');
        held.push(pointer);
        return pointer;
    };
    try {
        const argv = hold(4 * Math.max(args.length, 1));
        args.forEach((arg, i) => {
            const size = lengthBytesUTF8(arg) + 1;
            const pointer = hold(size);
            stringToUTF8(arg, pointer, size);
            HEAPU32[(argv >> 2) + i] = pointer;
        });
        const status = _teacherRun(args.length, argv, trial ? 1 : 0);
        const out = UTF8ToString(_teacherStandardOutput());
        const err = UTF8ToString(_teacherStandardError());
        _teacherForget();
        return {status, out, err};
    } finally {
        held.forEach((pointer) => _free(pointer));
    }
};

// bytes (a Uint8Array) as the class list that casesheet reads from now on.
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

// A class's answers (csv, a Uint8Array) marked for exercise: {csv, rows, problems}. With
// classKey a string, each row's case comes from its name on the list that holdList holds.
Module['markAnswers'] = (exercise, csv, classKey = null) => {
    const strings = [exercise, classKey ?? ''].map((text) => {
        const size = lengthBytesUTF8(text) + 1;
        const pointer = _malloc(size);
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
