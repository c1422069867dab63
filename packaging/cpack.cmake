# One Debian package, installed under /usr, with both programs, casesheet and their menu entries:
# cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stands in for a maintainer until the project names one.
set(CPACK_PACKAGE_CONTACT "Energy balance exercises <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "energy balance exercises for students of nutrition")
# One line for each exercise, in its own words, so that a new exercise describes itself.
set(CPACK_PACKAGE_DESCRIPTION
    "Desktop teaching programs in which students practise the arithmetic of
human energy balance on a randomly invented person, question by question,
each worked answer shown with the case's own numbers:")
foreach(program IN LISTS ENERGY_EXERCISES)
    exercise_metainfo(${program} summary summary)
    lower_first("${summary}" summary)
    # Indented, so that package managers show each on a line of its own.
    string(APPEND CPACK_PACKAGE_DESCRIPTION "\n ${program}: ${summary}")
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "
The casesheet command prints any case, or a class set, as plain text or as a
PDF: the teacher's answer key, or the students' handout without answers.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's own tools read the libraries the programs link and name their packages, so the
# dependencies follow whatever Qt the build found.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# casesheet prints students' names in any script: what its own face lacks, it takes from these
# faces, which it finds at run time through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
# Debug information stays in the build tree; the package is for running the programs.
set(CPACK_STRIP_FILES ON)
include(CPack)
