# Fails where a face's file names a path into another face's folder.
# Usage: cmake -DSOURCE_DIR=DIR -DFACES=desktop,web,... -P facesapart.cmake
string(REPLACE "," ";" FACES "${FACES}")
set(found 0)
foreach(face IN LISTS FACES)
    file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/calculations/${face}/*)
    # npm's packages, which tools/setup installs into the web face's folders, are not its own.
    list(FILTER files EXCLUDE REGEX "/node_modules/")
    set(others ${FACES})
    list(REMOVE_ITEM others ${face})
    list(JOIN others "|" others)
    # calculations/web, ../web, ../../web/x: a folder of another face by name, whole.
    set(path "(calculations|\\.\\.)/+(${others})([^A-Za-z0-9_.-]|$)")
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "${path}")
        foreach(line IN LISTS lines)
            file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
            string(STRIP "${line}" line)
            message("${where}: ${line}")
            math(EXPR found "${found} + 1")
        endforeach()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "${found} line(s) above reach into another face's folder: a face takes "
        "what it shares from calculations/core, the exercises or calculations/look")
endif()
