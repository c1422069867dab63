// What eslint checks in the exercise pages' scripts and in the maker that bundles them: no name
// used that nothing defines, none defined that nothing uses. The teacher's page's scripts still
// reach each other through the window, and are not yet among them.
import js from '@eslint/js';
import globals from 'globals';

export default [
    {
        files: ['page.js', 'scorm.js', 'moduleloader.js'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: 'module',
            globals: globals.browser,
        },
    },
    // Run inside emscripten's glue, whose names it uses: Module, the exported functions
    // (_page...) and the runtime's helpers.
    {
        files: ['bindings.js'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: 'script',
            globals: {
                ...globals.browser,
                Module: 'readonly',
                UTF8ToString: 'readonly',
                lengthBytesUTF8: 'readonly',
                stringToUTF8: 'readonly',
                stackSave: 'readonly',
                stackAlloc: 'readonly',
                stackRestore: 'readonly',
                HEAPU32: 'readonly',
                ...Object.fromEntries(['Reply', 'Layout', 'Caption', 'Shown', 'Start', 'Finish',
                    'Press', 'AnswerBoxes', 'Check', 'Progress', 'Standing', 'EndQuestion',
                    'Restore', 'Open', 'Close', 'LargestCaseNumber', 'AnswerLengthLimit',
                    'ProgressLengthLimit', 'CaseNumberFrom', 'SavedCase', 'AnswersProblem',
                    'EscapedArgument', 'CaseNumberRule', 'IsEmptyBox'].map((name) => [`_page${name}`, 'readonly'])),
            },
        },
    },
    {
        files: ['makepage.js'],
        ...js.configs.recommended,
        languageOptions: {
            ecmaVersion: 2022,
            sourceType: 'commonjs',
            globals: globals.node,
        },
    },
    {
        files: ['eslint.config.mjs'],
        ...js.configs.recommended,
        languageOptions: {sourceType: 'module'},
    },
    {
        rules: {
            'no-undef': 'error',
            'no-unused-vars': 'error',
        },
    },
];
