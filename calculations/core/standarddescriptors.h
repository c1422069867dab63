#pragma once

// Descriptors 0, 1 and 2 that were closed when the program started are taken, so that no file
// the program opens later (Qt's event descriptor, a font, a PDF) lands where standard input,
// output or error would be used. Each is held on /dev/null opened the other way round (standard
// input for writing, standard output and error for reading), so that using it still fails with
// "Bad file descriptor", as using a closed one does. Call it first thing in main().
void holdStandardDescriptors();
