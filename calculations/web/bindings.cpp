// What the page's script sees of the exercise: a few C functions, each answering with one JSON
// text that bindings.js parses into the plain objects and arrays the script works with. One
// string per call crosses into JavaScript far faster than an object built there property by
// property, and the module needs no binding runtime of its own, which the page would otherwise
// compile and set up before its first line.
#include "answerbox.h"
#include "casenumber.h"
#include "exercisepage.h"
#include "json.h"
#include "progress.h"
#include "quoting.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The width of text in pixels in the page's face at 13 pixels, as the page's script measures it.
EM_JS(double, measurePageText, (const char* text, int length),
      { return Module.measurePageText(UTF8ToString(text, length)); });

namespace
{

void place(Json& out, const TwipRect& rect)
{
    out.key("left").number(rect.left / twipsPerPixel).key("top").number(rect.top / twipsPerPixel);
    out.key("width").number(rect.width / twipsPerPixel);
    out.key("height").number(rect.height / twipsPerPixel);
}

void control(Json& out, const std::string& name, const std::string& caption, const TwipRect& rect)
{
    out.open('{');
    out.key("name").string(name).key("caption").string(caption);
    place(out, rect);
    out.close('}');
}

void rect(Json& out, const TwipRect& rect)
{
    out.open('{');
    place(out, rect);
    out.close('}');
}

// For each step whose question has boxes: each box's label, the box and its verdict, and the
// step's Check button.
void answerPlaces(Json& out, const WindowLayout& layout, const std::vector<int>& answerBoxes)
{
    out.open('[');
    for (int k = 1; k <= static_cast<int>(answerBoxes.size()); ++k) {
        const int boxes = answerBoxes[static_cast<std::size_t>(k - 1)];
        if (boxes == 0)
            continue;
        out.open('{');
        out.key("step").number(k);
        out.key("boxes").open('[');
        for (int box = 1; box <= boxes; ++box) {
            out.open('{');
            rect(out.key("label"), layout.answerLabel(k, box, boxes));
            rect(out.key("box"), layout.answerBox(k, box, boxes));
            rect(out.key("verdict"), layout.verdict(k, box, boxes));
            out.close('}');
        }
        out.close(']');
        rect(out.key("check"), layout.checkButton(k, boxes));
        out.close('}');
    }
    out.close(']');
}

void names(Json& out, const std::vector<StepControl>& controls)
{
    out.open('[');
    for (StepControl c : controls)
        out.string(controlName(c));
    out.close(']');
}

void lines(Json& out, const std::vector<PageLine>& lines)
{
    out.open('[');
    for (const PageLine& line : lines) {
        out.open('[');
        for (const PageRun& run : line) {
            out.open('{');
            out.key("x").number(run.x).key("text").string(run.text).key("gap").string(run.gap);
            out.close('}');
        }
        out.close(']');
    }
    out.close(']');
}

std::string changeText(const PageChange& page)
{
    const StepChange& change = page.change;
    Json out;
    out.open('{');
    out.key("clearAnswer").boolean(change.clearAnswer);
    names(out.key("shown"), change.shown);
    names(out.key("hidden"), change.hidden);
    if (change.focus)
        out.key("focus").string(controlName(*change.focus));
    else
        out.key("focus").null();
    out.key("pane").string(change.pane == StepPane::Answer ? "answer" : "questions");
    lines(out.key("lines"), page.lines);
    // Printed into the question pane after lines, whichever pane those go to.
    lines(out.key("summary"), page.summary);
    // Above the worked answer, in the answer pane.
    lines(out.key("ownAnswer"), page.ownAnswer);
    out.key("announcement").string(change.announcement);
    out.key("progressNote").string(change.progressNote);
    out.close('}');
    return out.text();
}

const Exercise& exerciseNamed(const std::string& name)
{
    const Exercise& exercise = pageExercise();
    if (exercise.name != name)
        throw std::invalid_argument("no exercise " + name + " in the module of " +
                                    std::string(exercise.name) + ".html");
    return exercise;
}

AnswersPolicy answersPolicyNamed(const std::string& text)
{
    const std::optional<AnswersPolicy> policy = answersPolicyFrom(text);
    if (!policy)
        throw std::invalid_argument(answersSettingProblem(text));
    return *policy;
}

// The page's script holds one of these for the case it shows.
class PageBinding
{
public:
    // The page draws a fresh case's number itself, so that it can name it in the address.
    PageBinding(const std::string& exercise, std::uint32_t caseNumber, int columnWidth,
                int lineHeight, const std::string& answers)
        : caseNumber_(caseNumber),
          page_(exerciseNamed(exercise), caseNumber,
                PrintMetrics{columnWidth, lineHeight,
                             [](const std::string& text) {
                                 return static_cast<int>(std::lround(
                                     measurePageText(text.c_str(), static_cast<int>(text.size()))));
                             }},
                answersPolicyNamed(answers))
    {
    }

    // Every control in the order of the document, which is the order of the focus: the picture,
    // the two panes, the step buttons, end and new case, each with its place in pixels.
    std::string layout() const
    {
        const WindowLayout& layout = page_.layout();
        Json out;
        out.open('{');
        out.key("stepCount").number(page_.stepCount());
        out.key("controls").open('[');
        control(out, "picture", "", layout.picture);
        control(out, "questionpane", "Questions", layout.questionPane);
        control(out, "answerpane", "Answer", layout.answerPane);
        for (int k = 1; k <= page_.stepCount(); ++k) {
            control(out, controlName(seeAnswerButton(k)), "See answer " + std::to_string(k),
                    layout.seeAnswer(k));
            control(out, controlName(hideAnswerButton(k)), "Hide answer " + std::to_string(k),
                    layout.hideAnswer(k));
        }
        control(out, controlName(endButton), "end", layout.end);
        // Only once end has gone, in its place.
        control(out, controlName(newCaseButton), "New case", layout.end);
        out.close(']');
        // Each question's answer controls where the window puts them, and where they stand for
        // a finger. The boxes are known before the case starts, as the layout contract counts
        // them.
        const std::vector<int> answerBoxes = answerBoxCountsOf(pageExercise().makeScript);
        answerPlaces(out.key("answers"), layout, answerBoxes);
        answerPlaces(out.key("touchAnswers"), layout.forTouch(), answerBoxes);
        out.close('}');
        return out.text();
    }

    std::string caption() const { return Json().string(page_.caption()).text(); }
    // The step controls shown before the start: the first See button and end.
    std::string shown() const
    {
        Json out;
        names(out, page_.shownControls());
        return out.text();
    }
    std::string start() { return changeText(page_.start()); }
    std::string finish() { return changeText(page_.finish()); }

    // A press on a control by its name; an empty change for one that is not shown.
    std::string press(const std::string& name)
    {
        const std::optional<StepControl> control = controlNamed(name);
        return changeText(control ? page_.press(*control) : PageChange{});
    }

    // Question k's boxes: whether they take answers now, each box's result by name (the name
    // empty where the question asks for one result alone), each box's own name ("2a") and the
    // platform's for it ("q2a"), and the platform's for the question ("q2").
    std::string answerBoxes(int k) const
    {
        Json out;
        out.open('{');
        out.key("takesAnswers").boolean(page_.takesAnswers(k));
        // Some answer to it read before its worked answer was seen: a look before any check is
        // what a platform is told of.
        out.key("checked").boolean(page_.checks().checked(k));
        const int count = page_.answerBoxCount(k);
        out.key("names").open('[');
        for (int box = 1; box <= count; ++box)
            out.string(page_.checks().result(k, box).name);
        out.close(']');
        out.key("boxes").open('[');
        for (int box = 1; box <= count; ++box)
            out.string(answerBoxName(k, box, count));
        out.close(']');
        out.key("platformIds").open('[');
        for (int box = 1; box <= count; ++box)
            out.string(platformBoxId(k, box, count));
        out.close(']');
        out.key("platformId").string(platformQuestionId(k));
        out.close('}');
        return out.text();
    }

    // null where question k takes no answers, or for the wrong number of them.
    std::string check(int k, const std::vector<std::string>& answers)
    {
        Json out;
        outcomeText(out, page_.check(k, answers));
        return out.text();
    }

    // {text, place, complete, score, changed}: the progress to keep, the step button pressed
    // last ("" before any), whether the case is complete, its score as a whole percent, and
    // whether the progress moved since the last call (or since the start or the restore): where
    // it did not, what the tab and the platform hold is this already.
    std::string progress()
    {
        Json out;
        out.open('{');
        out.key("text").string(page_.progressText(caseNumber_));
        out.key("changed").boolean(page_.progressChanged());
        page_.progressKept();
        const std::optional<StepControl> last = page_.lastStepPressed();
        out.key("place").string(last ? controlName(*last) : std::string());
        out.key("complete").boolean(page_.steps().complete());
        out.key("score").number(page_.steps().score().percent());
        out.close('}');
        return out.text();
    }

    // {score, questions: [{state, text}]}: the score so far as a line, and each question's
    // state, by name and as the student reads it.
    std::string standing() const
    {
        const StepSequence& steps = page_.steps();
        Json out;
        out.open('{');
        out.key("score").string(steps.scoreLine());
        out.key("questions").open('[');
        for (int k = 1; k <= steps.stepCount(); ++k) {
            const QuestionState state = steps.questionState(k);
            out.open('{');
            out.key("state").string(stateName(state));
            out.key("text").string(questionStateLine(k, state));
            out.close('}');
        }
        out.close(']');
        out.close('}');
        return out.text();
    }

    // What to ask before an end that leaves questions unanswered; "" where end ends at once.
    std::string endQuestion() const { return Json().string(page_.steps().endQuestion()).text(); }

    // {changes, question, answers, check}: the changes to carry out as after the presses, and
    // the question whose boxes show their latest answers and check again (0 and null for none).
    // null where the text is not this case's progress, or does not fit it.
    std::string restore(const std::string& text)
    {
        Json out;
        const std::optional<PageRestored> restored = page_.restore(caseNumber_, text);
        if (!restored)
            return out.null().text();
        out.open('{');
        out.key("changes").open('[');
        for (const PageChange& change : restored->changes)
            out.raw(changeText(change));
        out.close(']');
        out.key("question").number(restored->steps.question);
        out.key("answers").open('[');
        for (const std::string& answer : restored->steps.answers)
            out.string(answer);
        out.close(']');
        outcomeText(out.key("check"), restored->steps.outcome);
        out.close('}');
        return out.text();
    }

private:
    static void outcomeText(Json& out, const std::optional<CheckOutcome>& outcome)
    {
        if (!outcome) {
            out.null();
            return;
        }
        out.open('{');
        out.key("verdicts").open('[');
        for (const Verdict& verdict : outcome->verdicts) {
            out.open('{');
            out.key("kind").string(kindName(verdict.kind)).key("text").string(verdict.text);
            out.close('}');
        }
        out.close(']');
        // The controls the check brings (See k, where it waited for a check), and where the
        // focus goes (null: it stays in the box).
        names(out.key("shown"), outcome->shown);
        if (outcome->focus)
            out.key("focus").string(controlName(*outcome->focus));
        else
            out.key("focus").null();
        out.key("announcement").string(outcome->announcement);
        out.key("progressNote").string(outcome->progressNote);
        out.close('}');
    }

    static const char* stateName(QuestionState state)
    {
        switch (state) {
        case QuestionState::ToDo:
            return "toDo";
        case QuestionState::RightFirst:
            return "rightFirst";
        case QuestionState::RightFromOwnAnswer:
            return "rightFromOwnAnswer";
        case QuestionState::RightInAnotherUnit:
            return "rightInAnotherUnit";
        case QuestionState::NotRight:
            return "notRight";
        case QuestionState::CannotRead:
            return "cannotRead";
        case QuestionState::SeenWithoutCheck:
            return "seenWithoutCheck";
        }
        return "";
    }

    static const char* kindName(Verdict::Kind kind)
    {
        switch (kind) {
        case Verdict::Kind::Right:
            return "right";
        case Verdict::Kind::RightBut:
            return "rightBut";
        case Verdict::Kind::NotRight:
            return "notRight";
        case Verdict::Kind::CannotRead:
            return "cannotRead";
        case Verdict::Kind::Unanswered:
            return "unanswered";
        }
        return "";
    }

    std::uint32_t caseNumber_;
    ExercisePage page_;
};

// The last answer, or why there is none, for the script to read.
std::string reply;

// The script reads reply, as JSON when the call gives it back, as a message when it gives null.
template <typename Call> const char* answer(Call call)
{
    try {
        reply = call();
        return reply.c_str();
    } catch (const std::exception& error) {
        reply = error.what();
    } catch (...) {
        reply = "unknown error";
    }
    return nullptr;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int pageLargestCaseNumber()
{
    return static_cast<int>(largestCaseNumber);
}

// The longest progress the module reads, and the most characters an answer box takes.
EMSCRIPTEN_KEEPALIVE int pageProgressLengthLimit()
{
    return static_cast<int>(progressLengthLimit);
}

EMSCRIPTEN_KEEPALIVE int pageAnswerLengthLimit()
{
    return static_cast<int>(answerLengthLimit);
}

// What a case number is, as every refusal of one says it.
EMSCRIPTEN_KEEPALIVE const char* pageCaseNumberRule()
{
    return answer([] { return Json().string(caseNumberRule()).text(); });
}

// 1 where a box holds nothing but blanks, as the window and casesheet take an empty box.
EMSCRIPTEN_KEEPALIVE int pageIsEmptyBox(const char* typed)
{
    return isEmptyBox(typed) ? 1 : 0;
}

// -1 where the text names no case.
EMSCRIPTEN_KEEPALIVE int pageCaseNumberFrom(const char* text)
{
    const std::optional<std::uint32_t> number = caseNumberFrom(text);
    return number ? static_cast<int>(*number) : -1;
}

// The case that kept progress is of, where it is the progress of this page's exercise: a
// number, or null for anything else.
EMSCRIPTEN_KEEPALIVE const char* pageSavedCase(const char* text)
{
    return answer([&] {
        const std::optional<SavedProgress> saved = readProgress(text, pageExercise().name);
        return saved ? Json().number(static_cast<int>(saved->caseNumber)).text()
                     : Json().null().text();
    });
}

// Text from the address, as casesheet's messages show an argument: cut short, and nothing in it
// that could hide or reorder the line.
EMSCRIPTEN_KEEPALIVE const char* pageEscapedArgument(const char* argument)
{
    return answer([&] { return Json().string(escapedArgument(argument)).text(); });
}

// The page is the script's until pageClose; null, with the reason in pageReply, when there is no
// such exercise.
// Why a setting of the worked answers from the address or the platform is none, as a teacher
// reads it; "" where it is one.
EMSCRIPTEN_KEEPALIVE const char* pageAnswersProblem(const char* text)
{
    return answer([&] { return Json().string(answersSettingProblem(text)).text(); });
}

// answers: "any-time" or "after-check".
EMSCRIPTEN_KEEPALIVE PageBinding* pageOpen(const char* exercise, std::uint32_t caseNumber,
                                           int columnWidth, int lineHeight, const char* answers)
{
    PageBinding* page = nullptr;
    answer([&] {
        page = new PageBinding(exercise, caseNumber, columnWidth, lineHeight, answers);
        return std::string();
    });
    return page;
}

EMSCRIPTEN_KEEPALIVE void pageClose(PageBinding* page)
{
    delete page;
}

EMSCRIPTEN_KEEPALIVE const char* pageReply()
{
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* pageLayout(PageBinding* page)
{
    return answer([&] { return page->layout(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageCaption(PageBinding* page)
{
    return answer([&] { return page->caption(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageShown(PageBinding* page)
{
    return answer([&] { return page->shown(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageStart(PageBinding* page)
{
    return answer([&] { return page->start(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageFinish(PageBinding* page)
{
    return answer([&] { return page->finish(); });
}

EMSCRIPTEN_KEEPALIVE const char* pagePress(PageBinding* page, const char* control)
{
    return answer([&] { return page->press(control); });
}

EMSCRIPTEN_KEEPALIVE const char* pageAnswerBoxes(PageBinding* page, int step)
{
    return answer([&] { return page->answerBoxes(step); });
}

// answers: count texts, one a box of the step's question, in the boxes' order.
EMSCRIPTEN_KEEPALIVE const char* pageCheck(PageBinding* page, int step, const char* const* answers,
                                           int count)
{
    return answer(
        [&] { return page->check(step, std::vector<std::string>(answers, answers + count)); });
}

EMSCRIPTEN_KEEPALIVE const char* pageProgress(PageBinding* page)
{
    return answer([&] { return page->progress(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageRestore(PageBinding* page, const char* text)
{
    return answer([&] { return page->restore(text); });
}

EMSCRIPTEN_KEEPALIVE const char* pageStanding(PageBinding* page)
{
    return answer([&] { return page->standing(); });
}

EMSCRIPTEN_KEEPALIVE const char* pageEndQuestion(PageBinding* page)
{
    return answer([&] { return page->endQuestion(); });
}

} // extern "C"
