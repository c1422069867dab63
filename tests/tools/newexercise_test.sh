#!/usr/bin/env bash
# tools/new-exercise, run in a scratch copy of the source tree (never in the tree itself): names
# and captions it must refuse, with one line and status 2 and nothing changed; a failure part-way
# that must leave nothing behind; then a new exercise, which must change nothing outside its
# folder but its line in ENERGY_EXERCISES, and must build and pass its own tests and its contract
# rows, with every kind of test that runs it labelled with its name, tools/start must take it, and
# its page must walk. Its window, end-to-end and screen-reader tests are not run here: they need
# the whole window build and take minutes (ctest -L NAME runs them).
#
# Usage: newexercise_test.sh SOURCE_DIR SCRATCH_DIR [COMPILER_LAUNCHER]
# The scratch copy's build compiles the Qt-free libraries and the exercises' tests again: about a
# minute on two cores, seconds with the compiler cache that the plain build uses (COMPILER_LAUNCHER,
# which the scratch build is given too). Its page's web tree compiles them once more, with
# emscripten, which no compiler cache wraps: that and the walks take about a minute and a half
# more, Firefox's walk some 45 s of it.
set -euo pipefail

source_dir=$(cd "$1" && pwd)
scratch=$2
launcher=${3:-}
name=walking
caption="Walking calculation"

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}
passed()
{
    echo "  ok: $*"
}

rm -rf "$scratch"
mkdir -p "$scratch"
scratch=$(cd "$scratch" && pwd)
# The tree as it is, without what builds and installs leave in it.
(
    cd "$source_dir"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -co --exclude-standard
    else
        find . \( -path './build*' -o -name node_modules -o -name .git \) -prune -o -type f -print0
    fi
) | (cd "$source_dir" && tar --null -T - -cf -) | tar -xf - -C "$scratch"
cd "$scratch"
# The list written over two lines, as a person may write it: tools/new-exercise takes it from the
# build, and must still put the name at its end.
sed -i 's/^set(ENERGY_EXERCISES \(.*\) \([a-z0-9_]*\))$/set(ENERGY_EXERCISES \1\n    \2)/' CMakeLists.txt
grep -qE '^    [a-z0-9_]+\)$' CMakeLists.txt || fail "could not write ENERGY_EXERCISES over two lines"
cp CMakeLists.txt "$scratch.list"

# Every file's checksum, to see what a run changed.
manifest()
{
    find . -path ./build -prune -o -type f -print0 | sort -z | xargs -0 md5sum
}
manifest >"$scratch.before"
unchanged()
{
    manifest | diff "$scratch.before" - >/dev/null ||
        fail "$1 changed the tree: $(manifest | diff "$scratch.before" - | head -n 6)"
}

# Refused, saying WANT: one line on standard error, status 2, nothing changed.
refused_row()
{
    local want=$1
    shift
    local status=0
    tools/new-exercise "$@" >"$scratch.out" 2>"$scratch.err" || status=$?
    ((status == 2)) || fail "tools/new-exercise $(printf '%q ' "$@")gave status $status, not 2"
    [[ ! -s $scratch.out && $(wc -l <"$scratch.err") == 1 ]] ||
        fail "tools/new-exercise $(printf '%q ' "$@")did not refuse on one line: $(cat "$scratch.out" "$scratch.err")"
    grep -qF -- "$want" "$scratch.err" ||
        fail "tools/new-exercise $(printf '%q ' "$@")did not say \"$want\": $(cat "$scratch.err")"
    unchanged "a refused tools/new-exercise $(printf '%q ' "$@")"
}
refused_row "usage:" "$name"
refused_row "not a lower-case C identifier" Walking "$caption"
refused_row "not a lower-case C identifier" 2walk "$caption"
refused_row "not a lower-case C identifier" "walk ing" "$caption"
refused_row "calculations/slimming already exists" slimming "$caption"
refused_row "calculations/core already exists" core "$caption"
refused_row "build target example_exercise" example "$caption"
refused_row "build target pages" pages "$caption"
refused_row "test label slimming" slim "$caption"
refused_row "test label page" homepage "$caption"
refused_row "a command true is already installed" true "$caption"
refused_row "printable ASCII" "$name" $'Walking caf\xc3\xa9'
refused_row "must not start or end with a blank" "$name" "$caption "
refused_row "is slimming's already" "$name" "$(sed -n 's/^Name=//p' calculations/slimming/*.desktop)"
passed "refuses bad names and captions with one line and status 2, changing nothing"

# A failure part-way, once the folder and the lists are written: the icon cannot be rendered.
mkdir -p "$scratch.bin"
printf '#!/bin/sh\necho "rsvg-convert: cannot render" >&2\nexit 1\n' >"$scratch.bin/rsvg-convert"
chmod +x "$scratch.bin/rsvg-convert"
status=0
PATH=$scratch.bin:$PATH tools/new-exercise "$name" "$caption" >/dev/null 2>"$scratch.err" || status=$?
((status != 0)) || fail "tools/new-exercise succeeded with an rsvg-convert that fails"
unchanged "a tools/new-exercise that failed part-way"
passed "a failure part-way leaves the tree as it was"

tools/new-exercise "$name" "$caption" >"$scratch.out" || fail "tools/new-exercise $name failed"
grep -qF -- "ctest --preset default -L $name" "$scratch.out" ||
    fail "tools/new-exercise printed no remaining steps: $(cat "$scratch.out")"
{ manifest | diff "$scratch.before" - || true; } | sed -n 's/^[<>] [0-9a-f]*  \.\///p' |
    sort -u >"$scratch.changed"
folder=calculations/$name
expected_files=(
    CMakeLists.txt
    "$folder/CMakeLists.txt"
    "$folder/${name}case.h" "$folder/${name}case.cpp"
    "$folder/${name}exercise.h" "$folder/${name}exercise.cpp"
    "$folder/org.example.energybalance.$name.desktop"
    "$folder/org.example.energybalance.$name.metainfo.xml"
    "$folder/$name.svg" "$folder/$name-32.png"
    "$folder/texts/en.po" "$folder/texts/de.po"
    "$folder/tests/CMakeLists.txt" "$folder/tests/${name}case_test.cpp"
    "$folder/tests/${name}exercise_test.cpp"
    "$folder/tests/transcripts/alldrawszero.txt"
    "$folder/tests/transcripts/alldrawshighest.txt"
)
printf '%s\n' "${expected_files[@]}" | sort | diff -u - "$scratch.changed" ||
    fail "tools/new-exercise changed other files than its folder and the two lists"
# The line the list took, and the one it lost.
taken=$({ diff "$scratch.list" CMakeLists.txt || true; } | grep '^[<>]' | sort)
[[ $taken == "<     "*")"$'\n'">     "*" $name)" ]] ||
    fail "ENERGY_EXERCISES did not take $name at its end: $taken"
manifest >"$scratch.before"
refused_row "calculations/$name already exists" "$name" "Another caption"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate calculations/$name/org.example.energybalance.$name.desktop ||
        fail "desktop-file-validate rejects the new desktop entry"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net calculations/$name/org.example.energybalance.$name.metainfo.xml \
        >"$scratch.out" 2>&1 || fail "appstreamcli rejects the new metadata: $(cat "$scratch.out")"
fi
passed "made calculations/$name and its line in ENERGY_EXERCISES, and nothing else"

# Configuring takes in every CMake file that names the exercises. The build compiles the Qt-free
# libraries and the tests that run the exercise's C++; its program's generated main is compiled
# on its own, by its own command, which checks it against the window library's headers without
# building that library.
build=$scratch/build/default
configure=(cmake --preset default)
[[ -z $launcher ]] || configure+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher")
"${configure[@]}" >"$scratch.out" 2>&1 || fail "configuring failed: $(tail -n 20 "$scratch.out")"
cmake --build --preset default --target "${name}_tests" exercises_tests >"$scratch.out" 2>&1 ||
    fail "building failed: $(grep -m 20 -E 'error|FAILED' "$scratch.out")"
main_object=calculations/desktop/programs/CMakeFiles/$name.dir/${name}main.cpp.o
compile=$(ninja -C "$build" -t commands "$main_object" | tail -n 1)
[[ $compile == *" -c "*"/calculations/desktop/programs/${name}main.cpp"* ]] ||
    fail "found no command that compiles $name's generated main: $compile"
(cd "$build" && eval "$compile") >"$scratch.out" 2>&1 ||
    fail "$name's generated main does not compile: $(head -n 20 "$scratch.out")"
"$build/calculations/$name/tests/${name}_tests" >"$scratch.out" 2>&1 ||
    fail "${name}_tests failed: $(tail -n 30 "$scratch.out")"
"$build/calculations/exercises/tests/exercises_tests" \
    --gtest_filter="*/$name:*/${name}_allDraws*:ExerciseRegistry.*" >"$scratch.out" 2>&1 ||
    fail "the contract failed for $name: $(tail -n 30 "$scratch.out")"
grep -q "^\[  PASSED  \] 1[0-9] tests" "$scratch.out" ||
    fail "the contract ran too few rows for $name: $(tail -n 3 "$scratch.out")"
passed "it builds, its generated main compiles, and its own tests and its contract rows pass"

# Its page, made in the scratch copy's own web tree and walked as ctest -L NAME walks it: its
# WebAssembly casesheet against the native one, and its page in both browsers. The npm packages
# are the tree's own, which the copy leaves out. Where emscripten is missing it is said, and the
# whole is skipped once the rest has passed; with CI=true, where every package is installed, a
# skip is a missing install step and fails.
for modules in calculations/web/node_modules calculations/web/tests/node_modules; do
    [[ ! -d $source_dir/$modules ]] || ln -sfn "$source_dir/$modules" "$modules"
done
# tools/start, as a teacher starts casesheet: it takes the new exercise, the last of the list
# written over two lines, from the build's list, builds casesheet and runs it; and it names the
# new exercise among those a refused start offers.
tools/start casesheet "$name" --case 5 >"$scratch.sheet" 2>"$scratch.out" ||
    fail "tools/start casesheet $name failed: $(grep -m 20 -E 'error|FAILED|casesheet:' "$scratch.out")"
[[ $(head -n 1 "$scratch.sheet") == "# $name case 5" ]] ||
    fail "tools/start casesheet $name --case 5 printed no sheet of case 5: $(head -n 3 "$scratch.sheet")"
status=0
tools/start "no$name" >/dev/null 2>"$scratch.out" || status=$?
if ((status != 2)) || ! grep -qF " | $name [--case N] | casesheet ARGS... | web]" "$scratch.out"; then
    fail "tools/start no$name did not refuse, offering $name: status $status, $(tail -n 1 "$scratch.out")"
fi
passed "tools/start takes it from the build's list, and builds and starts casesheet on it"
# What failed, where it says: a row of the walk, a casesheet that differs, a build's error.
failures()
{
    grep -E -m 20 '^not ok|FAIL|error:' "$scratch.out" || tail -n 40 "$scratch.out"
}
ctest --test-dir "$build" -R "^${name}_page\$" --output-on-failure >"$scratch.out" 2>&1 ||
    fail "${name}_page failed: $(failures)"
page_skipped=""
if grep -q "^The following tests did not run:" "$scratch.out"; then
    # ctest shows a skipped test's own words only in its log.
    reason=$(sed -n 's/^SKIP: //p' "$build/Testing/Temporary/LastTest.log" | head -n 1)
    page_skipped="${name}_page was skipped: ${reason:-it gave no reason}"
    [[ ${CI:-} != true ]] || fail "with CI=true every test must run, and $page_skipped"
else
    grep -q "100% tests passed, 0 tests failed out of 1\$" "$scratch.out" ||
        fail "${name}_page did not run: $(tail -n 5 "$scratch.out")"
    passed "its casesheet matches the native one, and its page walks in both browsers"
fi

# Every kind of test that runs an exercise takes this one in under its label.
ctest --test-dir "$build" -N -L "^$name\$" >"$scratch.out" 2>/dev/null
for test in "Table/${name^}CaseDraw\..*" "Registered/ExerciseContract\..*/$name" \
    "Registered/ExerciseMenuEntry\..*/$name" "Registered/ExerciseTranscript\..*/${name}_allDraws.*" \
    desktopwidgets_exercisewindow desktopwidgets_linesfit "${name}_e2e" \
    "${name}_screenreader_e2e" "${name}_page"; do
    grep -qE "Test +#[0-9]+: ($test)( |\$)" "$scratch.out" || fail "ctest -L $name does not take in $test"
done
passed "ctest -L $name takes in its own, contract, window, lines-fit, end-to-end, screen-reader and page tests"

# A listed exercise whose folder lost its entry stops the configure, naming both; a plain
# configure without windows or tests is enough to see it.
mv "$folder/${name}exercise.h" "$scratch.entry"
status=0
cmake -S . -B "$scratch/build/missing" -DENERGY_BUILD_WINDOWS=OFF -DBUILD_TESTING=OFF \
    >"$scratch.out" 2>&1 || status=$?
mv "$scratch.entry" "$folder/${name}exercise.h"
((status != 0)) || fail "configuring went on with calculations/$name/${name}exercise.h gone"
grep -qF "ENERGY_EXERCISES names $name, but calculations/$name/" "$scratch.out" ||
    fail "configuring did not say what is missing: $(grep -m 5 -A 3 'Error' "$scratch.out")"
passed "a listed exercise without its folder's entry stops the configure"

rm -rf "$scratch" "$scratch".*
if [[ -n $page_skipped ]]; then
    echo "$page_skipped"
    exit 77
fi
