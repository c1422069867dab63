// exerciseModule() makes the page's module at once from the bytes the page carries in its block
// #module-bytes (base64), and gives it ready for use: the page opens in the very task that reads
// it, with no round trip through the event loop. emscripten's loader would fetch the bytes from
// a data: address, which the page's Content-Security-Policy refuses (no connection of any kind),
// and would then compile them in the background; a module this small is made faster on the spot
// than the round trips take. makeExerciseModule is emscripten's glue for the page's exercise,
// which makepage.js names exercise-module: given the instance at once, it runs the module's
// start-up before it returns, and fills in the object it was given.
import makeExerciseModule from 'exercise-module';

// The bytes that base64 spells.
export const bytesOf = (base64) => (Uint8Array.fromBase64
    ? Uint8Array.fromBase64(base64)
    : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));

export const exerciseModule = () => {
    const module = {
        instantiateWasm(imports, receiveInstance) {
            const bytes = bytesOf(document.getElementById('module-bytes').text);
            const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
            receiveInstance(instance);
            return instance.exports;
        },
    };
    makeExerciseModule(module);
    if (!module.calledRun)
        throw new Error('the module did not start');
    return module;
};
