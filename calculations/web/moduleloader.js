// ExerciseModule() gives a promise of the page's module, as emscripten's own loader would, but
// makes the module from the bytes the page carries, at once. emscripten's loader would fetch
// them from a data: address first, which the page's Content-Security-Policy refuses (no
// connection of any kind), and then compile them in the background; a module this small
// compiles faster on the spot than the round trips through the event loop take.
// makeExerciseModule is emscripten's glue; the page's maker puts the module's bytes in place of
// the placeholder.

const ExerciseModule = () => makeExerciseModule({
    instantiateWasm(imports, receiveInstance) {
        const base64 = '@WASM_BASE64@';
        const bytes = Uint8Array.fromBase64
            ? Uint8Array.fromBase64(base64)
            : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
        receiveInstance(instance);
        return instance.exports;
    },
});
