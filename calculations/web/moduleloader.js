// ExerciseModule() gives a promise of the page's module, as emscripten's own loader would, but
// makes the module at once from the bytes the page carries in its block #module-bytes (base64).
// emscripten's loader would fetch them from a data: address, which the page's
// Content-Security-Policy refuses (no connection of any kind), and would then compile them in
// the background; a module this small is made faster on the spot than the round trips through
// the event loop take. makeExerciseModule is emscripten's glue for the page's exercise, which
// makepage.js names exercise-module.
import makeExerciseModule from 'exercise-module';

export const ExerciseModule = () => new Promise((resolve) => resolve(makeExerciseModule({
    instantiateWasm(imports, receiveInstance) {
        const base64 = document.getElementById('module-bytes').text;
        const bytes = Uint8Array.fromBase64
            ? Uint8Array.fromBase64(base64)
            : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
        receiveInstance(instance);
        return instance.exports;
    },
})));
