#include "windowlayout.h"

#include "answerbox.h"

#include <algorithm>
#include <utility>

TwipRect WindowLayout::seeAnswer(int k) const
{
    return {buttonLeft, firstSeeTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}

TwipRect WindowLayout::hideAnswer(int k) const
{
    return {buttonLeft, firstHideTop + stepPitch * (k - 1), buttonWidth, buttonHeight};
}

namespace
{

// 44 pixels.
constexpr int touchTargetHeight = 660;

} // namespace

TwipRect WindowLayout::answerLabel(int k, int box, int boxes) const
{
    const TwipRect see = seeAnswer(k);
    const int pitch = answerLabelHeight + answerBoxHeight + verdictGap + verdictHeight + answerGap;
    // From the first label's top to the last verdict's foot.
    const int block = pitch * boxes - answerGap;
    int top = see.top + see.height + answerGap;
    if (top + block > end.top)
        top = see.top - answerGap - block;
    return {answerLeft, top + pitch * (box - 1), answerWidth, answerLabelHeight};
}

TwipRect WindowLayout::answerBox(int k, int box, int boxes) const
{
    const TwipRect label = answerLabel(k, box, boxes);
    return {answerLeft, label.top + label.height, answerBoxWidth, answerBoxHeight};
}

TwipRect WindowLayout::verdict(int k, int box, int boxes) const
{
    const TwipRect above = answerBox(k, box, boxes);
    return {answerLeft, above.top + above.height + verdictGap, answerWidth, verdictHeight};
}

TwipRect WindowLayout::checkButton(int k, int boxes) const
{
    const TwipRect last = answerBox(k, boxes, boxes);
    return {answerLeft + answerWidth - checkWidth, last.top, checkWidth, answerBoxHeight};
}

TwipRect WindowLayout::progressButton() const
{
    // Left of end, level with its middle, and inside the answer pane, clear of its edge, where
    // the focus frame is drawn: the pane's lines are short there.
    const int right = std::min(end.left, answerPane.left + answerPane.width) - progressGap;
    return {right - answerWidth, end.top + (end.height - progressHeight) / 2, answerWidth,
            progressHeight};
}

TwipRect WindowLayout::progressList(int questions) const
{
    const int right = std::max({picture.left + picture.width, answerLeft + answerWidth,
                                buttonLeft + buttonWidth, end.left + end.width});
    // Above end's row, which it leaves clear.
    const int bottom = std::min(progressButton().top, end.top);
    const int height = progressLineHeight * (questions + 2) + 2 * progressPadding;
    return {right - progressWidth, bottom - height, progressWidth, height};
}

TwipRect WindowLayout::progressLines(int questions) const
{
    // The frame is a pixel wide at either side; the lines begin at their own column stop.
    const TwipRect list = progressList(questions);
    return {list.left + twipsPerPixel, list.top + progressPadding, list.width - 2 * twipsPerPixel,
            list.height - 2 * progressPadding};
}

std::string caseCaption(const std::string& captionPrefix, const std::string& caseName)
{
    return captionPrefix + caseName;
}

std::string exerciseTitle(const WindowLayout& layout)
{
    const std::string_view prefix = layout.captionPrefix;
    return std::string(prefix.ends_with(captionSeparator)
                           ? prefix.substr(0, prefix.size() - captionSeparator.size())
                           : prefix);
}

WindowLayout WindowLayout::forTouch() const
{
    // Each button grows downwards from its top, as a page's does at its least height.
    WindowLayout touch = *this;
    touch.buttonHeight = std::max(buttonHeight, touchTargetHeight);
    touch.end.height = std::max(end.height, touchTargetHeight);
    touch.answerBoxHeight = std::max(answerBoxHeight, touchTargetHeight);
    touch.progressHeight = 0;
    return touch;
}

namespace
{

struct Placed {
    std::string name;
    TwipRect rect;
};

bool overlap(const TwipRect& a, const TwipRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::string at(const Placed& p)
{
    return p.name + " (top " + std::to_string(p.rect.top) + ")";
}

} // namespace

std::vector<std::string> layoutProblems(const WindowLayout& layout, int steps,
                                        const std::vector<int>& answerBoxes)
{
    std::vector<std::string> problems;
    if (layout.captionPrefix.empty())
        problems.push_back("captionPrefix is empty: the caption would name no exercise");
    else if (!layout.captionPrefix.ends_with(captionSeparator) ||
             layout.captionPrefix.size() == captionSeparator.size())
        problems.push_back("captionPrefix \"" + layout.captionPrefix + "\" is not a title and \"" +
                           std::string(captionSeparator) + "\"");

    const Placed questionPane{"questionPane", layout.questionPane};
    const Placed answerPane{"answerPane", layout.answerPane};
    const Placed end{"end", layout.end};
    std::vector<Placed> all{
        questionPane, answerPane, {"picture", layout.picture}, {"backdrop", layout.backdrop}, end};
    std::vector<Placed> stepButtons;
    for (int k = 1; k <= steps; ++k) {
        stepButtons.push_back({"seeAnswer " + std::to_string(k), layout.seeAnswer(k)});
        stepButtons.push_back({"hideAnswer " + std::to_string(k), layout.hideAnswer(k)});
    }
    all.insert(all.end(), stepButtons.begin(), stepButtons.end());
    // Each step's answer controls, with what shows beside them.
    std::vector<std::vector<Placed>> answerControls;
    for (int k = 1; k <= steps && k <= static_cast<int>(answerBoxes.size()); ++k) {
        const int boxes = answerBoxes[static_cast<std::size_t>(k - 1)];
        if (boxes == 0)
            continue;
        const std::string step = " " + std::to_string(k);
        std::vector<Placed> controls;
        for (int box = 1; box <= boxes; ++box) {
            const std::string which = " " + answerBoxName(k, box, boxes);
            controls.push_back({"answerLabel" + which, layout.answerLabel(k, box, boxes)});
            controls.push_back({"answerBox" + which, layout.answerBox(k, box, boxes)});
            controls.push_back({"verdict" + which, layout.verdict(k, box, boxes)});
        }
        controls.push_back({"check" + step, layout.checkButton(k, boxes)});
        all.insert(all.end(), controls.begin(), controls.end());
        answerControls.push_back(std::move(controls));
        answerControls.back().push_back(stepButtons[static_cast<std::size_t>(2 * (k - 1))]);
    }

    const TwipRect& backdrop = layout.backdrop;
    auto checkPlace = [&](const Placed& p) {
        const TwipRect& r = p.rect;
        const std::pair<const char*, int> lengths[]{
            {"left", r.left}, {"top", r.top}, {"width", r.width}, {"height", r.height}};
        for (const auto& [field, length] : lengths) {
            if (length % twipsPerPixel != 0)
                problems.push_back(p.name + " " + field + " " + std::to_string(length) +
                                   " is not a multiple of " + std::to_string(twipsPerPixel) +
                                   " twips (one pixel)");
        }
        if (r.width <= 0 || r.height <= 0)
            problems.push_back(p.name + " has no area (" + std::to_string(r.width) + " x " +
                               std::to_string(r.height) + ")");
        if (r.left < backdrop.left || r.top < backdrop.top ||
            r.left + r.width > backdrop.left + backdrop.width ||
            r.top + r.height > backdrop.top + backdrop.height)
            problems.push_back(p.name + " reaches outside the backdrop");
    };
    for (const Placed& p : all)
        checkPlace(p);

    // The column reads See 1, Hide 1, See 2 and so on down to the last Hide, with end below it.
    for (std::size_t i = 0; i < stepButtons.size(); ++i) {
        const Placed& below = i + 1 < stepButtons.size() ? stepButtons[i + 1] : end;
        if (stepButtons[i].rect.top >= below.rect.top)
            problems.push_back(at(stepButtons[i]) + " is not above " + at(below));
    }

    // One step button shows at a time, always with end and both panes: none of those may cover
    // another. (The panes share a row of pixels with each other, and a button may touch the
    // picture; neither hides a word.)
    for (const Placed& button : stepButtons) {
        for (const Placed& other : {end, questionPane, answerPane})
            if (overlap(button.rect, other.rect))
                problems.push_back(at(button) + " overlaps " + at(other));
    }
    for (const Placed& pane : {questionPane, answerPane})
        if (overlap(end.rect, pane.rect))
            problems.push_back(at(end) + " overlaps " + at(pane));

    // A step's answer controls show together with its See button (the last in its list), end,
    // the panes and the picture; the later steps' buttons that they lie over are hidden then.
    const Placed picture{"picture", layout.picture};
    for (const std::vector<Placed>& shown : answerControls) {
        for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (overlap(shown[i].rect, shown[j].rect))
                    problems.push_back(at(shown[i]) + " overlaps " + at(shown[j]));
            for (const Placed& other : {end, questionPane, answerPane, picture})
                if (overlap(shown[i].rect, other.rect))
                    problems.push_back(at(shown[i]) + " overlaps " + at(other));
        }
    }

    // The progress button shows at all times, beside whatever else does; what it opens lies
    // over whatever it must, and above the button, which closes it again.
    if (layout.progressHeight == 0)
        return problems;
    const Placed progress{"progress", layout.progressButton()};
    const Placed progressList{"progressList", layout.progressList(steps)};
    for (const Placed& p : {progress, progressList})
        checkPlace(p);
    for (const Placed& other : all) {
        if (other.name == "backdrop" || !overlap(progress.rect, other.rect))
            continue;
        // Within a pane, clear of its frame, it may lie where the pane's lines leave room (which
        // only the lines can tell).
        const TwipRect& r = other.rect;
        const TwipRect inside{r.left + twipsPerPixel, r.top + twipsPerPixel,
                              r.width - 2 * twipsPerPixel, r.height - 2 * twipsPerPixel};
        const TwipRect& p = progress.rect;
        const bool inPane = (other.name == "questionPane" || other.name == "answerPane") &&
                            p.left >= inside.left && p.top >= inside.top &&
                            p.left + p.width <= inside.left + inside.width &&
                            p.top + p.height <= inside.top + inside.height;
        if (!inPane)
            problems.push_back(at(progress) + " overlaps " + at(other));
    }
    return problems;
}
