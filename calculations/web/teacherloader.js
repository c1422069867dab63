// ExerciseModule() gives a promise of the teacher's page's module, made from the bytes the page
// carries in its block #module-bytes (base64 of the gzipped module: the sheets of every exercise
// are more than any exercise page carries, and pack to less than half). The browser's own
// DecompressionStream unpacks them, without a request of any kind. makeExerciseModule is
// emscripten's glue, which follows.

const ExerciseModule = async () => {
    const base64 = document.getElementById('module-bytes').text;
    const packed = Uint8Array.fromBase64
        ? Uint8Array.fromBase64(base64)
        : Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
    const bytes = new Uint8Array(await new Response(unpacked).arrayBuffer());
    return makeExerciseModule({
        instantiateWasm(imports, receiveInstance) {
            const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
            receiveInstance(instance);
            return instance.exports;
        },
    });
};
