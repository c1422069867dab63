#include "windowlayout.h"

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

std::vector<std::string> layoutProblems(const WindowLayout& layout, int steps)
{
    std::vector<std::string> problems;
    if (layout.captionPrefix.empty())
        problems.push_back("captionPrefix is empty: the caption would name no exercise");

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

    const TwipRect& backdrop = layout.backdrop;
    for (const Placed& p : all) {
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
    }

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
    return problems;
}
