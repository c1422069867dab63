#!/usr/bin/env bash
# Orca, the screen reader, listening to an exercise's page in a real browser on a private
# desktop, the page driven by keys alone as a person listening would: at load Orca must say the
# opening, the answer box and a verdict, the question an early "end" asks, the score a right
# answer makes and a question seen without a check, each once, and the progress where the
# student goes to it, and after each step's
# key its lines, and those of "end", every line in the page's order and none missing. What Orca says is written to a file
# by the desktop test's speech server; what it ought to say comes from casesheet, for the case
# that the address names.
#
# Usage: screenreader_test.sh chrome|firefox EXERCISE PAGES_DIR NODE CASESHEET_JS
set -euo pipefail

if (($# != 5)) || [[ $1 != chrome && $1 != firefox ]]; then
    echo "usage: $0 chrome|firefox EXERCISE PAGES_DIR NODE CASESHEET_JS" >&2
    exit 2
fi
engine=$1
name=$2
page=$(realpath "$3/$name.html")
node=$4
casesheet=$5
e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e" && pwd)

# shellcheck source=tests/e2e/orca/orca.bash
source "$e2e/orca/orca.bash"
sr_private_session "$0" "$@"
# shellcheck source=tests/e2e/xdesktop.bash
source "$e2e/xdesktop.bash"

[[ -f $page ]] || xd_fail "$page is not built (cmake --build --preset web)"
browser=(chromium)
[[ $engine == firefox ]] && browser=(firefox-esr)
command -v "${browser[0]}" >/dev/null || xd_fail "${browser[0]} is missing (tools/setup --tests installs it)"

xd_start
sr_start

# Any case will do; the one drawn is named, so that a failure can be tried again.
case=$(((RANDOM * 32768 + RANDOM) % 1000000))
model=$e2e/../sheetmodel.js
steps=$("$node" "$model" steps "$casesheet" "$name" --case "$case") ||
    xd_fail "casesheet gave no case $case"
echo "$name in $engine: case $case, $steps steps"

# One section of the case sheet ("opening", "answer 1", "next 1"), as its lines.
sheet_lines()
{
    "$node" "$model" section "$casesheet" "$1" "$name" --case "$case"
}

# A section's lines, as arguments to sr_wait_said; an empty line is no text.
section_said()
{
    local what=$1 section=$2 lines=()
    mapfile -t lines < <(sheet_lines "$section")
    ((${#lines[@]} > 0)) || xd_fail "casesheet has no section \"$section\""
    sr_wait_said_all "$what" "${lines[@]}"
}

profile=$XD_TMP/profile
mkdir -p "$profile"
url="file://$page?case=$case"
if [[ $engine == firefox ]]; then
    # Firefox leaves its accessibility off unless asked; the rest keeps first-run pages away.
    cat >"$profile/user.js" <<'EOF'
user_pref("accessibility.force_disabled", 0);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("app.update.disabledForTesting", true);
user_pref("browser.newtab.preload", false);
EOF
    browser+=(--no-remote --new-instance --profile "$profile" "$url")
else
    browser+=(--no-sandbox --force-renderer-accessibility --user-data-dir="$profile"
        --no-first-run --no-default-browser-check --password-store=basic --disable-gpu
        --disable-dev-shm-usage "$url")
fi

sr_mark
"${browser[@]}" >"$XD_TMP/browser.log" 2>&1 &
XD_PIDS+=($!)
# The caption names the case once the page has drawn it; a browser's first start with a fresh
# profile can take a while on a busy machine.
page_window()
{
    window=$(xdotool search --onlyvisible --name ": case $case([^0-9]|\$)" 2>/dev/null | head -n 1)
    [[ -n $window ]]
}
xd_until 60 "the page's window did not come" page_window
section_said "the page opened" opening

# Keys go to the focused window as a person's would (XTEST), not to a window by name.
key()
{
    sr_mark
    xdotool windowactivate --sync "$window" key "$1"
}

for ((k = 1; k <= steps; k++)); do
    if ((k == 1)); then
        # The box follows See answer 1; a body mass index of 1 is no one's, and its verdict is
        # heard as it comes.
        key Tab
        sr_wait_said "Tab to the box" "Your answer"
        key 1
        key Return
        verdict="Not right: try again, or see the worked answer"
        sr_wait_said "Enter in the box" "$verdict"
        # Once: the box's own description, were the verdict that, would be read again.
        sr_wait_quiet
        (($(sr_said_since_mark | grep -cF "$verdict") == 1)) ||
            sr_fail_check "the verdict heard once" sr_has_said "$verdict"
        key shift+Tab
        sr_wait_said "Shift+Tab to See answer 1" "See answer 1"
        # end, before the case is complete, asks first: the question is heard as the focus
        # moves into it, and Escape goes back to end, the case as it was.
        key Tab
        key Tab
        key Tab
        sr_wait_said "Tab to end" "end push button"
        key Return
        sr_wait_said "end before the last question" \
            "End the case now? Questions 2 to $steps are still to answer."
        sr_wait_said "the focus on Go on" "Go on push button"
        key Escape
        sr_wait_said "Escape from the question" "end push button"
        key shift+Tab
        key shift+Tab
        key shift+Tab
        sr_wait_said "Shift+Tab back to See answer 1" "See answer 1"
    fi
    if ((k == 2)); then
        # A right answer: its verdict, then the score it makes, heard once; the progress itself
        # is read where the student goes to it, before the questions.
        mapfile -t right < <("$node" "$model" right "$casesheet" 2 "$name" --case "$case" --accepted)
        ((${#right[@]} > 0)) || xd_fail "casesheet gives no right answer to question 2"
        # Each box is typed into once Orca has its focus: on a loaded machine a key sent while
        # the browser is still telling of the new lines can go astray.
        for answer in "${right[@]}"; do
            sr_mark
            key Tab
            sr_wait_said "Tab to a box of question 2" "entry"
            xdotool type --delay 20 "$answer"
        done
        key Return
        score="Score so far: 1 of $steps"
        sr_wait_said "a right answer to question 2" "$score"
        sr_wait_quiet
        (($(sr_said_since_mark | grep -cF "$score") == 1)) ||
            sr_fail_check "the score heard once" sr_has_said "$score"
        for _ in "${right[@]}"; do
            key shift+Tab
        done
        sr_wait_said "Shift+Tab back to See answer 2" "See answer 2"
        # Over the two panes.
        key shift+Tab
        key shift+Tab
        key shift+Tab
        sr_wait_said "Shift+Tab to the progress" "$score"
        key Tab
        key Tab
        key Tab
        sr_wait_said "Tab back to See answer 2" "See answer 2"
    fi
    key Return
    section_said "See answer $k" "answer $k"
    if ((k == 3 && k < steps)); then
        # Seen without a check: the panel's change, once, after the answer.
        seen="Question 3: Seen without a check."
        sr_wait_said "See answer 3 unchecked" "$seen"
        sr_wait_quiet
        (($(sr_said_since_mark | grep -cF "$seen") == 1)) ||
            sr_fail_check "the change heard once" sr_has_said "$seen"
    fi
    if ((k < steps)); then
        key space
        section_said "Hide answer $k" "next $k"
    fi
done
# The last answer keeps the focus; end is the next control.
key Tab
sr_wait_said "Tab to end" "end push button"
key Return
sr_wait_said "end" "This case is finished."

echo "PASS: $name in $engine"
