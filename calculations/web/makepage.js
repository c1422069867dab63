// Makes one exercise's page, or the teacher's page: the template with the style, the module, the
// glue, the face, the picture and the icon put inside it, so that the page is one file that asks
// for nothing else. Only what the template names need be given.
//
// An exercise's page carries its scripts as one, bundled by esbuild from page.js and the ES
// modules it imports (scorm.js, moduleloader.js and the module's glue, which moduleloader.js
// imports as exercise-module), so that none reaches another through names on window.
//
// Usage: node makepage.js --exercise NAME --template page.html --style page.css --inks inks.json
//            --script page.js
//            --module NAME_page.js --wasm NAME_page.wasm
//            --face face.woff2 --face-metrics face.json
//            --face-licence COPYRIGHT --picture picture2.png --icon NAME-32.png --output NAME.html
//        node makepage.js --template teacher.html --style teacher.css --inks inks.json
//            --script teacher.js
//            --module teacherpage.js --wasm teacherpage.wasm --gzip-module yes
//            --loader teacherloader.js
//            --face face.woff2 --face-metrics face.json --face-licence COPYRIGHT
//            --qrcode qrcode.js --zip fflate.js --zip-licence LICENSE
//            --package-script teacherpackage.js
//            --manifests slimming=imsmanifest.xml,cachexia=imsmanifest.xml --output teacher.html
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const esbuild = require('esbuild');

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
    args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const text = (name) => fs.readFileSync(args[name], 'utf8');
const dataUrl = (name, type) =>
    `data:${type};base64,${fs.readFileSync(args[name]).toString('base64')}`;
const escapeHtml = (s) =>
    s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
// Inside a script element nothing may close it early.
const inScript = (code, name) => {
    if (/<\/script|<!--/i.test(code))
        throw new Error(`${name} holds text that would end its script element`);
    return code;
};
const script = (name) => inScript(text(name), args[name]);

// The script and what it imports, as one classic script whose names stay inside it.
const bundle = async () => {
    const glue = path.resolve(args.module);
    const built = await esbuild.build({
        entryPoints: [args.script],
        bundle: true,
        format: 'iife',
        target: 'es2022',
        minify: true,
        write: false,
        logLevel: 'error',
        plugins: [{
            name: 'exercise-module',
            setup(build) {
                build.onResolve({filter: /^exercise-module$/}, () => ({path: glue}));
            },
        }],
    });
    return inScript(built.outputFiles[0].text, args.script);
};

// Each value is made only when the template asks for it: the teacher's page has no exercise,
// picture or icon of its own.
const metrics = () => JSON.parse(text('face-metrics'));
// Each ink is #rrggbb, so that none can write CSS of its own.
const inks = () => `:root {\n${Object.entries(JSON.parse(text('inks'))).map(([name, ink]) => {
    if (!/^[a-z]+$/.test(name) || !/^#[0-9a-fA-F]{6}$/.test(ink))
        throw new Error(`${args.inks}: the ink ${name} "${ink}" is not #rrggbb`);
    return `    --ink-${name}: ${ink};\n`;
}).join('')}}\n`;
const values = {
    EXERCISE: () => escapeHtml(args.exercise),
    FACE_FAMILY: () => escapeHtml(metrics().family),
    FACE: () => dataUrl('face', 'font/woff2'),
    FACE_METRICS: () => JSON.stringify(metrics()),
    // As data in a block of its own, which no "<" ends early.
    FACE_METRICS_DATA: () => JSON.stringify(metrics()).replace(/</g, '\\u003c'),
    FACE_LICENCE: () => escapeHtml(text('face-licence')),
    PICTURE: () => dataUrl('picture', 'image/png'),
    ICON: () => dataUrl('icon', 'image/png'),
    // The window's inks from the look's own file, as custom properties in front of the style
    // that draws with them: --ink-paper, --ink-question, --ink-answer.
    STYLE: () => `${inks()}${text('style')}`,
    // The module's bytes as base64, in a block of data that no script engine reads, and
    // emscripten's glue with the loader that makes the module from them.
    // The teacher's page, which carries every exercise, carries them packed (its loader unpacks
    // them): gzip's header holds no time, so two builds give the same bytes.
    MODULE_BYTES: () => (args['gzip-module'] === 'yes'
        ? zlib.gzipSync(fs.readFileSync(args.wasm), {level: 9})
        : fs.readFileSync(args.wasm)).toString('base64'),
    MODULE: () => `${script('loader')}\n${script('module')}`,
    SCRIPT: () => script('script'),
    MARK_SCRIPT: () => script('mark-script'),
    // npm's qrcode-generator, with its licence at its head, for the teacher's page.
    QRCODE: () => script('qrcode'),
    // npm's fflate, which has no licence at its head, under its own.
    ZIP: () => `/*\n${text('zip-licence').replace(/\*\//g, '* /')}*/\n${script('zip')}`,
    PACKAGE_SCRIPT: () => script('package-script'),
    // Each exercise's SCORM manifest by its name, in the order given, as a script's object: no
    // "<" of the XML is left to end the script element.
    SCORM_MANIFESTS: () => JSON.stringify(Object.fromEntries(args.manifests.split(',')
        .map((pair) => pair.split('='))
        .map(([name, file]) => [name, fs.readFileSync(file, 'utf8')])))
        .replace(/</g, '\\u003c'),
};
(async () => {
    const template = text('template');
    // The bundle is made first, where the template asks for it: esbuild works asynchronously.
    if (template.includes('@BUNDLE@')) {
        const bundled = await bundle();
        values.BUNDLE = () => bundled;
    }
    // One pass, so that nothing put in is read again for a placeholder.
    const page = template.replace(/@([A-Z_]+)@/g, (whole, key) => {
        if (!(key in values))
            throw new Error(`unknown placeholder ${whole} in ${args.template}`);
        return values[key]();
    });
    fs.writeFileSync(args.output, page);
})().catch((error) => {
    console.error(error.message ?? error);
    process.exit(1);
});
