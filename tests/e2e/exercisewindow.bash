# shellcheck shell=bash
# The exercise window as a person sees it on the private desktop of xdesktop.bash: where each
# program puts its controls, clicks on them, and what the panes and the button column show.

# shellcheck source=tests/e2e/xdesktop.bash
source "$(dirname "${BASH_SOURCE[0]}")/xdesktop.bash"

# Sets EW_CAPTION, EW_STEPS and the control rectangles of exercise $1, as the exercise's own
# layout gives them: EW_LAYOUT_TOOL names the exerciselayout program, which prints them.
ew_layout()
{
    local tool=${EW_LAYOUT_TOOL:-} assignments
    [[ -x $tool ]] || xd_fail "EW_LAYOUT_TOOL ('$tool') is not the built exerciselayout program"
    assignments=$("$tool" "$1") || xd_fail "no layout for a program called '$1'"
    eval "$assignments"
}

# Rectangle of a control in pixels: "left top width height". Names: question, answer, picture,
# end, see1 ... seeN, hide1 ... hideN.
ew_rect()
{
    local var="EW_RECT_$1"
    [[ $1 =~ ^[a-z0-9]+$ && -n ${!var:-} ]] || xd_fail "no control called '$1'"
    echo "${!var}"
}

# The rectangle as an ImageMagick crop geometry, one pixel in from each edge: neighbouring
# controls overlap by single rows, and those rows belong to whichever lies on top.
ew_crop()
{
    local x y w h
    read -r x y w h <<<"$(ew_rect "$1")"
    echo "$((w - 2))x$((h - 2))+$((x + 1))+$((y + 1))"
}

ew_click()
{
    local x y w h
    read -r x y w h <<<"$(ew_rect "$2")"
    xd_click "$1" $((x + w / 2)) $((y + h / 2))
}

# Number of pixels of a kind inside a control's rectangle of a screenshot. Kinds: red (the
# answer pane's text), ink (the question pane's text, dark grey to black). The progress button
# lies over the answer pane, where the pane's lines never reach; its face is whitened first, so
# that it is not taken for the pane's text.
ew_count()
{
    local file=$1 control=$2 kind=$3 mask=()
    if [[ -n ${EW_RECT_progressbutton:-} ]]; then
        local x y w h
        read -r x y w h <<<"$EW_RECT_progressbutton"
        mask=(-fill white -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))")
    fi
    convert "$file" "${mask[@]}" -crop "$(ew_crop "$control")" +repage -depth 8 -format %c \
        histogram:info:- |
        awk -v kind="$kind" '
            {
                rgb = $0
                sub(/^[^(]*\(/, "", rgb)
                split(rgb, c, ",")
                r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
                if (kind == "red" ? r >= 192 && g < 96 && b < 96 : r < 128 && g < 128 && b < 128)
                    n += $1 + 0
            }
            END { print n + 0 }'
}

# The buttons shown in a screenshot, in column order, e.g. "see1 end". A hidden button leaves
# the window's white background; a shown one has its face a few pixels in from its left edge,
# and its frame on the first column and last row of its rectangle with background beyond them.
# A button whose frame is elsewhere is listed as "name(misplaced)".
ew_buttons()
{
    local file=$1 k name x y w h fx="" names=()
    for ((k = 1; k <= EW_STEPS; k++)); do
        names+=("see$k" "hide$k")
    done
    names+=(end)
    for name in "${names[@]}"; do
        read -r x y w h <<<"$(ew_rect "$name")"
        local mid=$((y + h / 2)) point
        # face, left frame, beside it, bottom frame, below it
        for point in "$((x + 4)),$mid" "$x,$mid" "$((x - 1)),$mid" \
            "$((x + 4)),$((y + h - 1))" "$((x + 4)),$((y + h))"; do
            fx+="%[fx:p{$point}.r + p{$point}.g + p{$point}.b < 2.99] "
        done
    done
    convert "$file" -format "$fx" info: | {
        read -r -a dark
        local out=()
        for k in "${!names[@]}"; do
            local i=$((k * 5))
            if [[ ${dark[i]} == 1 ]]; then
                if [[ ${dark[*]:i+1:4} == "1 0 1 0" ]]; then
                    out+=("${names[k]}")
                else
                    out+=("${names[k]}(misplaced)")
                fi
            fi
        done
        echo "${out[*]}"
    }
}

# What a person would note down about a screenshot: the buttons shown and the colour of the
# text in each pane (red, black, both, or blank), e.g.
# "buttons: hide1 end; question: black; answer: red".
ew_state()
{
    local file=$1 pane red ink panes=()
    for pane in question answer; do
        red=$(ew_count "$file" "$pane" red)
        ink=$(ew_count "$file" "$pane" ink)
        if ((red > 0 && ink > 0)); then
            panes+=("$pane: red and black")
        elif ((red > 0)); then
            panes+=("$pane: red")
        elif ((ink > 0)); then
            panes+=("$pane: black")
        else
            panes+=("$pane: blank")
        fi
    done
    echo "buttons: $(ew_buttons "$file"); ${panes[0]}; ${panes[1]}"
}

# Screenshots the window into a file until its state reads as one of those expected, and
# leaves the state it saw in EW_STATE.
ew_wait_state()
{
    local id=$1 file=$2 expected deadline=$((SECONDS + 10))
    shift 2
    while :; do
        xd_shot "$id" "$file"
        EW_STATE=$(ew_state "$file")
        for expected in "$@"; do
            [[ $EW_STATE == "$expected" ]] && return 0
        done
        if ((SECONDS >= deadline)); then
            local wanted
            printf -v wanted '"%s" or ' "$@"
            xd_fail "window shows \"$EW_STATE\", expected ${wanted% or }"
        fi
        sleep 0.1
    done
}

# Number of pixels in which two images of one size differ.
ew_differing_pixels()
{
    local out status=0
    out=$(compare -metric AE "$1" "$2" null: 2>&1) || status=$?
    ((status < 2)) || xd_fail "cannot compare $1 with $2: $out"
    awk '{ printf "%d\n", $1 }' <<<"$out"
}

# Cuts a control's rectangle out of a screenshot.
ew_cut()
{
    convert "$1" -crop "$(ew_crop "$2")" +repage "$3"
}
