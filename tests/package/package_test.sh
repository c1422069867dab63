#!/usr/bin/env bash
# The Debian package as a user gets it. From a built tree: cpack builds the package, and its
# control fields, its file list and the files it holds are checked without installing it. Then,
# as root only, apt-get installs it, the installed casesheet and each installed program (started
# from its menu entry, on a private X desktop) are run, the installed menu entries are validated,
# and the package is removed again so the machine is left as it was.
#
# Installing needs root, which CI has and a developer may not: without root the install checks
# are reported as not run and the rest still counts, except in CI (CI=true), where that fails.
#
# WEB_DIR is where the web preset's build leaves the pages, which the package carries.
#
# Usage: package_test.sh BUILD_DIR WEB_DIR ID_PREFIX EXERCISE...
set -euo pipefail

if (($# < 4)); then
    echo "usage: $0 BUILD_DIR WEB_DIR ID_PREFIX EXERCISE..." >&2
    exit 2
fi
build=$(cd "$1" && pwd)
web=$2
id_prefix=$3
shift 3
exercises=("$@")
web_share=usr/share/energybalance/web
# The pages the package carries, as the web preset built them: the teacher's page too, where
# that build makes one.
web_pages=()
for program in "${exercises[@]}"; do
    web_pages+=("$program.html")
done
if [[ -f $web/teacher.html ]]; then
    web_pages+=(teacher.html)
fi
for page in "${web_pages[@]}"; do
    if [[ ! -f $web/$page ]]; then
        echo "FAIL: $web/$page is missing: build the web edition first" \
            "(cmake --preset web && cmake --build --preset web; tools/test does)" >&2
        exit 1
    fi
done
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
package=energybalance
# Another apt-get or dpkg may hold the lock for a while.
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300)
# A case whose sheet the installed casesheet must print exactly as the built one does.
sample_case=48213

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

passed()
{
    echo "  ok: $*"
}

work=$(mktemp -d)
installed_here=""
cleanup()
{
    if [[ -n $installed_here ]]; then
        echo "package: removing $package"
        "${apt_get[@]}" remove "$package" >/dev/null ||
            echo "FAIL: apt-get remove $package failed; remove it by hand" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Files the package must hold, and nothing else: each exercise's program, manual page and menu
# entry, casesheet and its manual page, the copyright file and the licence of the face the
# programs carry, the changelog, what lintian is told does not apply, and the web pages.
expected_files()
{
    local program page
    for page in "${web_pages[@]}"; do
        echo "$web_share/$page"
    done
    echo usr/bin/casesheet
    echo usr/share/man/man1/casesheet.1.gz
    echo usr/share/doc/energybalance/copyright
    echo usr/share/doc/energybalance/changelog.Debian.gz
    echo usr/share/doc/energybalance/LiberationSans-Bold.copyright
    echo usr/share/lintian/overrides/energybalance
    for program in "${exercises[@]}"; do
        echo "usr/bin/$program"
        echo "usr/share/man/man1/$program.1.gz"
        echo "usr/share/applications/$id_prefix.$program.desktop"
        echo "usr/share/metainfo/$id_prefix.$program.metainfo.xml"
        echo "usr/share/icons/hicolor/32x32/apps/$program.png"
        echo "usr/share/icons/hicolor/scalable/apps/$program.svg"
    done
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_key()
{
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1"
}

# Checks the menu entries under ROOT (an extracted package, or / once it is installed): the
# validators accept them, each names its own program and icon, and no two icons are alike.
check_menu_entries()
{
    local root=$1 program desktop metainfo png svg
    for program in "${exercises[@]}"; do
        desktop=$root/usr/share/applications/$id_prefix.$program.desktop
        metainfo=$root/usr/share/metainfo/$id_prefix.$program.metainfo.xml
        png=$root/usr/share/icons/hicolor/32x32/apps/$program.png
        svg=$root/usr/share/icons/hicolor/scalable/apps/$program.svg
        desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
        appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1 ||
            fail "appstreamcli rejects $metainfo: $(cat "$work/validate.log")"
        [[ $(desktop_key "$desktop" Exec) == "$program" ]] ||
            fail "$desktop does not start $program"
        [[ $(desktop_key "$desktop" Icon) == "$program" ]] ||
            fail "$desktop does not show the $program icon"
        grep -q "<launchable type=\"desktop-id\">$id_prefix.$program.desktop</launchable>" \
            "$metainfo" || fail "$metainfo does not launch $id_prefix.$program.desktop"
        [[ $(file -b "$png") == "PNG image data, 32 x 32,"* ]] || fail "$png is not a 32 x 32 PNG"
        [[ $(file -b "$svg") == SVG* ]] || fail "$svg is not an SVG drawing"
    done
    local alike
    alike=$(for program in "${exercises[@]}"; do
        md5sum "$root/usr/share/icons/hicolor/32x32/apps/$program.png" \
            "$root/usr/share/icons/hicolor/scalable/apps/$program.svg"
    done | sort | uniq -w 32 -D)
    [[ -z $alike ]] || fail "programs share an icon:"$'\n'"$alike"
    passed "menu entries under $root: valid, each with its own program and icon"
}

# Under ROOT, the web pages are the ones the web build made.
check_web_pages()
{
    local root=$1 page
    for page in "${web_pages[@]}"; do
        cmp "$web/$page" "${root%/}/$web_share/$page" ||
            fail "${root%/}/$web_share/$page is not $web/$page"
    done
    passed "under ${root%/}/$web_share: ${web_pages[*]}, as the web build made them"
}

# Under ROOT, every program's manual page reads without a warning from man, and names its
# program.
check_manual_pages()
{
    local root=$1 program page
    for program in casesheet "${exercises[@]}"; do
        page=$root/usr/share/man/man1/$program.1.gz
        LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
            >/dev/null 2>"$work/man.log" || fail "man cannot read $page: $(cat "$work/man.log")"
        [[ ! -s $work/man.log ]] || fail "man warns about $page: $(cat "$work/man.log")"
        MANWIDTH=200 man -l "$page" >"$work/man.txt" 2>/dev/null
        sed -n '/^NAME/{n;p;q}' "$work/man.txt" | grep -Eq "^ *$program +- " ||
            fail "$page does not name $program"
    done
    passed "manual pages under $root: man -l reads each without a warning, each names its program"
}

# The sheet of the sample case from CASESHEET equals the built casesheet's.
check_casesheet()
{
    local casesheet=$1 program
    for program in "${exercises[@]}"; do
        "$build/calculations/casesheet/casesheet" "$program" --case "$sample_case" \
            >"$work/built.txt"
        "$casesheet" "$program" --case "$sample_case" >"$work/packaged.txt" ||
            fail "$casesheet $program --case $sample_case failed"
        diff -u "$work/built.txt" "$work/packaged.txt" ||
            fail "$casesheet prints another sheet for $program case $sample_case"
        "$casesheet" "$program" --case "$sample_case" --questions --pdf - >"$work/handout.pdf" ||
            fail "$casesheet $program --questions --pdf - failed"
        [[ $(head -c 5 "$work/handout.pdf") == %PDF- ]] ||
            fail "$casesheet writes no PDF handout for $program to standard output"
    done
    passed "$casesheet prints the built casesheet's sheets, and writes PDF handouts"
}

echo "package: building it with cpack"
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/out/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then
    fail "cpack made no single .deb: $(ls "$work/out")"
fi
deb=${debs[0]}
passed "built $(basename "$deb")"

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $(dpkg-deb -f "$deb" Package) == "$package" ]] || fail "the package is not called $package"
[[ $(dpkg-deb -f "$deb" Version) == "$project_version"-* ]] ||
    fail "package version $(dpkg-deb -f "$deb" Version) is not the project's $project_version"
[[ $(dpkg-deb -f "$deb" Section) == education ]] || fail "the package is not in section education"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps names the packages of the libraries the programs link; the faces that casesheet
# prints names in are named by hand.
for library in libc6 libstdc++6 libqt6widgets6 libqrcodegencpp1 libutf8proc2 fonts-dejavu-core \
    fonts-droid-fallback; do
    tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$library" ||
        fail "Depends lacks $library: $depends"
done
passed "control fields: $package $(dpkg-deb -f "$deb" Version), section education, Depends $depends"
# The description names every exercise, from the list, in its own words.
description=$(dpkg-deb -f "$deb" Description)
for program in "${exercises[@]}"; do
    grep -q "^  $program: " <<<"$description" ||
        fail "the description does not give $program a line of its own"
done
passed "the description gives every exercise a line of its own"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/held"
expected_files | sort >"$work/expected"
diff -u "$work/expected" "$work/held" || fail "the package holds other files than expected"
passed "the package holds exactly the programs, their manual pages and menu entries, the web pages, the copyright file and the changelog"

dpkg-deb -x "$deb" "$work/root"
check_menu_entries "$work/root"
check_manual_pages "$work/root"
check_web_pages "$work/root"

# The licence: MIT for the project, as LICENSE gives it, in Debian's machine-readable copyright
# format, beside the OFL 1.1 of the face the programs carry; and in each exercise's metadata.
copyright=$work/root/usr/share/doc/$package/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright is not in Debian's machine-readable format"
for license in MIT OFL-1.1; do
    grep -qx "License: $license" "$copyright" || fail "$copyright names no $license licence"
done
grep -qF "Copyright: $(sed -n 's/^Copyright (c) //p' "$here/../../LICENSE")" "$copyright" ||
    fail "$copyright does not give the copyright line of LICENSE"
grep -qF " THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR" "$copyright" ||
    fail "$copyright lacks the MIT licence's text"
for program in "${exercises[@]}"; do
    grep -q '<project_license>MIT</project_license>' \
        "$work/root/usr/share/metainfo/$id_prefix.$program.metainfo.xml" ||
        fail "the metadata of $program does not name the MIT licence"
done
passed "copyright: MIT and OFL-1.1 in Debian's format; each exercise's metadata names MIT"

zcat "$work/root/usr/share/doc/$package/changelog.Debian.gz" >"$work/changelog"
[[ $(dpkg-parsechangelog -l "$work/changelog" -S Version) == "$(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the changelog's last entry is not the package's version"
passed "the changelog's last entry is version $(dpkg-deb -f "$deb" Version)"

# Nothing lintian finds an error or a warning, but what the package's overrides explain.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$work/lintian.log")"
passed "lintian: no errors and no warnings"
appstreamcli validate-tree --no-net "$work/root" >"$work/validate.log" 2>&1 ||
    fail "appstreamcli rejects the package's tree: $(cat "$work/validate.log")"
passed "appstreamcli validate-tree accepts the package's tree"
check_casesheet "$work/root/usr/bin/casesheet"

if [[ $(id -u) != 0 ]]; then
    if [[ ${CI:-} == true ]]; then
        fail "installing the package needs root, and CI must run this as root"
    fi
    echo "package: NOT RUN: installing the package needs root (CI runs it as root);" \
        "the package was built and its contents checked"
    exit 0
fi

if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    fail "$package is installed already; remove it first (apt-get remove $package)"
fi
echo "package: installing it with apt-get"
"${apt_get[@]}" install "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get install $deb failed: $(cat "$work/apt.log")"
installed_here=1
passed "apt-get installed $package"

check_menu_entries /
check_manual_pages /
check_web_pages /
check_casesheet /usr/bin/casesheet

# Each program as the menu starts it, by its desktop entry's command on the system's path,
# shows its window with its caption and ends with status 0 when the window is closed.
(
    # shellcheck source=tests/e2e/exercisewindow.bash
    source "$here/../e2e/exercisewindow.bash"
    EW_LAYOUT_TOOL=$build/tests/e2e/exerciselayout
    xd_start
    for program in "${exercises[@]}"; do
        desktop=/usr/share/applications/$id_prefix.$program.desktop
        ew_layout "$program"
        [[ "$(desktop_key "$desktop" Name): " == "$EW_CAPTION" ]] ||
            xd_fail "the menu calls $program \"$(desktop_key "$desktop" Name)\", its window \"$EW_CAPTION\""
        # shellcheck disable=SC2046 # the command line of a desktop entry splits at blanks
        xd_launch env PATH=/usr/bin:/bin $(desktop_key "$desktop" Exec)
        window=$(xd_find_window --name "^${EW_CAPTION}case [0-9]+\$")
        [[ $(readlink "/proc/$XD_LAUNCHED/exe") == /usr/bin/$program ]] ||
            xd_fail "the menu entry started $(readlink "/proc/$XD_LAUNCHED/exe"), not /usr/bin/$program"
        caption=$(xdotool getwindowname "$window")
        wmctrl -i -c "$window"
        xd_expect_exit "$XD_LAUNCHED" 0
        echo "  ok: the installed $program shows \"$caption\" and ends with status 0 when closed"
    done
) || fail "an installed program did not run as it should"

"${apt_get[@]}" remove "$package" >"$work/apt.log" 2>&1 ||
    fail "apt-get remove $package failed: $(cat "$work/apt.log")"
installed_here=""
while read -r file; do
    [[ ! -e /$file ]] || fail "/$file is still there after apt-get remove"
done <"$work/expected"
passed "apt-get removed $package and every file it installed"
echo "package: all checks passed"
