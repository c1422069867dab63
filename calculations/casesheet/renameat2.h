#pragma once

// emscripten's C library has no renameat2. This one says what a file system that cannot promise
// not to replace says (EINVAL), and its callers fall back to renameat. Given to the sources that
// need it with -include, by this folder's CMakeLists.txt.
#include <cerrno>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)

inline int renameat2(int, const char*, int, const char*, unsigned int)
{
    errno = EINVAL;
    return -1;
}
#endif
