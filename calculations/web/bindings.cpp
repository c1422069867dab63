// What the page's script sees of the exercise: plain objects and arrays, so that the script only
// builds and changes the document.
#include "exercisepage.h"
#include "exercises.h"
#include "quoting.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <memory>
#include <stdexcept>

using emscripten::val;

namespace
{

val pixels(const TwipRect& rect)
{
    val out = val::object();
    out.set("left", rect.left / twipsPerPixel);
    out.set("top", rect.top / twipsPerPixel);
    out.set("width", rect.width / twipsPerPixel);
    out.set("height", rect.height / twipsPerPixel);
    return out;
}

val control(const std::string& name, const std::string& caption, const TwipRect& rect)
{
    val out = pixels(rect);
    out.set("name", name);
    out.set("caption", caption);
    return out;
}

val names(const std::vector<StepControl>& controls)
{
    val out = val::array();
    for (StepControl c : controls)
        out.call<void>("push", controlName(c));
    return out;
}

val changeObject(const PageChange& page)
{
    const StepChange& change = page.change;
    val out = val::object();
    out.set("clearAnswer", change.clearAnswer);
    out.set("shown", names(change.shown));
    out.set("hidden", names(change.hidden));
    out.set("focus", change.focus ? val(controlName(*change.focus)) : val::null());
    out.set("pane", change.pane == StepPane::Answer ? "answer" : "questions");
    val lines = val::array();
    for (const PageLine& line : page.lines) {
        val runs = val::array();
        for (const PageRun& run : line) {
            val r = val::object();
            r.set("x", run.x);
            r.set("text", run.text);
            r.set("gap", run.gap);
            runs.call<void>("push", r);
        }
        lines.call<void>("push", runs);
    }
    out.set("lines", lines);
    out.set("announcement", change.announcement);
    return out;
}

const Exercise& exerciseNamed(const std::string& name)
{
    const Exercise* exercise = findExercise(name);
    if (!exercise)
        throw std::invalid_argument("no exercise " + name);
    return *exercise;
}

// The page's script holds one of these for the case it shows.
class PageBinding
{
public:
    // caseNumber below 0: a fresh case from the clock (the page draws its own, and names it).
    // measure(text) gives the width of text in pixels in the face at 13 pixels.
    PageBinding(const std::string& exercise, int caseNumber, int columnWidth, int lineHeight,
                val measure)
        : measure_(std::move(measure)),
          page_(exerciseNamed(exercise),
                caseNumber < 0
                    ? std::nullopt
                    : std::optional<std::uint32_t>(static_cast<std::uint32_t>(caseNumber)),
                PrintMetrics{columnWidth, lineHeight, [this](const std::string& text) {
                                 return static_cast<int>(std::lround(measure_(text).as<double>()));
                             }})
    {
    }

    // Every control in the order of the document, which is the order of the focus: the picture,
    // the two panes, the step buttons, end and new case, each with its place in pixels.
    val layout() const
    {
        const WindowLayout& layout = page_.layout();
        val out = val::object();
        out.set("captionPrefix", layout.captionPrefix);
        out.set("stepCount", page_.stepCount());
        val controls = val::array();
        controls.call<void>("push", control("picture", "", layout.picture));
        controls.call<void>("push", control("questionpane", "Questions", layout.questionPane));
        controls.call<void>("push", control("answerpane", "Answer", layout.answerPane));
        for (int k = 1; k <= page_.stepCount(); ++k) {
            controls.call<void>("push",
                                control(controlName(seeAnswerButton(k)),
                                        "See answer " + std::to_string(k), layout.seeAnswer(k)));
            controls.call<void>("push",
                                control(controlName(hideAnswerButton(k)),
                                        "Hide answer " + std::to_string(k), layout.hideAnswer(k)));
        }
        controls.call<void>("push", control(controlName(endButton), "end", layout.end));
        // Only once end has gone, in its place.
        controls.call<void>("push", control(controlName(newCaseButton), "New case", layout.end));
        out.set("controls", controls);
        return out;
    }

    std::string caption() const { return page_.caption(); }
    // The step controls shown before the start: the first See button and end.
    val shown() const { return names(page_.shownControls()); }
    val start() { return changeObject(page_.start()); }
    val finish() { return changeObject(page_.finish()); }

    // A press on a control by its name; an empty change for one that is not shown.
    val press(const std::string& name)
    {
        const std::optional<StepControl> control = controlNamed(name);
        return changeObject(control ? page_.press(*control) : PageChange{});
    }

private:
    val measure_;
    ExercisePage page_;
};

std::string escapedArgumentOf(const std::string& argument)
{
    return escapedArgument(argument);
}

} // namespace

EMSCRIPTEN_BINDINGS(exercisepage)
{
    emscripten::class_<PageBinding>("ExercisePage")
        .constructor<std::string, int, int, int, val>()
        .function("layout", &PageBinding::layout)
        .function("caption", &PageBinding::caption)
        .function("shown", &PageBinding::shown)
        .function("start", &PageBinding::start)
        .function("press", &PageBinding::press)
        .function("finish", &PageBinding::finish);
    emscripten::constant("largestCaseNumber", static_cast<int>(maxCaseNumber));
    // Text from the address, as casesheet's messages show an argument: cut short, and nothing in
    // it that could hide or reorder the line.
    emscripten::function("escapedArgument", &escapedArgumentOf);
}
