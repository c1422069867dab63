#!/usr/bin/env bash
# A page is made again whenever anything it is made from changes: every file its command reads
# (template, style, script, module, face, licence, picture, icon, and the maker itself) and every
# source of its exercise, whose layout and lines the module carries, is among what the build
# graph says the page depends on. A file read but not listed would leave a stale page after an
# edit until something listed changed too.
#
# Usage: pageinputs_test.sh NINJA BUILD_DIR PAGE EXERCISE_SOURCE...
#   PAGE is the page's path under BUILD_DIR (calculations/web/NAME.html).
set -euo pipefail

ninja=$1
build=$(cd "$2" && pwd)
page=$3
shift 3

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

# Every input, absolute, one a line.
inputs=$("$ninja" -C "$build" -t inputs "$page" | while read -r input; do
    if [[ $input == /* ]]; then echo "$input"; else echo "$build/$input"; fi
done | sort -u)
[[ -n $inputs ]] || fail "ninja names no inputs of $page"
depends_on()
{
    grep -qxF "$1" <<<"$inputs"
}

# The page's own command: cd DIR && PROGRAM ARGUMENTS...; an argument that names a file there
# (other than what it writes) is one it reads.
command=$("$ninja" -C "$build" -t commands "$page" | tail -n 1)
[[ $command == "cd "*" && "* ]] || fail "the command that makes $page is not cd DIR && ...: $command"
dir=${command#cd }
dir=${dir%% && *}
read -r -a words <<<"${command#* && }"
read_files=0
for ((i = 1; i < ${#words[@]}; ++i)); do
    word=${words[i]}
    [[ ${words[i - 1]} != --output ]] || continue
    [[ $word == /* ]] || word=$dir/$word
    [[ -f $word ]] || continue
    word=$(realpath -s "$word")
    ((++read_files))
    depends_on "$word" ||
        fail "$page is made from $word, which is not among its dependencies: add it to DEPENDS"
done
((read_files >= 9)) || fail "the command that makes $page reads only $read_files files: $command"

for source in "$@"; do
    depends_on "$source" ||
        fail "$page does not depend on $source: an edit there would leave the page as it was"
done
echo "$page depends on the $read_files files its command reads and the $# sources of its exercise"
