// What the teacher's page sees of the sheets: the list of exercises, and for the page's choices
// the core's model of the sheets they make, or which choice is refused and why, as JSON; nothing
// is written. Each choice is checked by the core's own reader, and refused in the words that
// casesheet gives for the same choice. A class's typed answers are marked as casesheet --mark
// marks them.
#include "answersheet.h"
#include "caselink.h"
#include "classoverview.h"
#include "exercises.h"
#include "json.h"
#include "quoting.h"
#include "sheetrequest.h"
#include "windowlayout.h"

#include <emscripten/emscripten.h>

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// The reply of the last call, kept until the page has read it.
std::string reply;
std::string classList;

// The sheets that the page's choices make, the choices read in casesheet's order; throws the
// SheetRefusal of the first one refused. A value that casesheet's command line would take for one
// of its options, such as the class key "--case", is only a value here.
SheetSet chosenSheets(std::string_view exercise, std::string_view cases, std::string_view listName,
                      std::string_view classKey, std::string_view sheet, std::string_view link,
                      std::string_view answers, std::string& listNote)
{
    using Field = SheetRefusal::Field;
    const Exercise* found = findExercise(exercise);
    if (!found)
        throw SheetRefusal{Field::Exercise, unknownExercise(exercise)};
    SheetRequest request = sheetRequest(*found);
    if (listName.empty()) {
        try {
            request.cases = parseCaseRange(cases);
        } catch (const std::invalid_argument& e) {
            throw SheetRefusal{Field::Cases, e.what()};
        }
    } else if (const std::string problem = classKeyProblem(classKey); !problem.empty()) {
        throw SheetRefusal{Field::ClassKey, problem + ": " + quotedArgument(classKey)};
    }
    request.kind = sheet == "accepted"  ? SheetKind::AcceptedKey
                   : sheet == "handout" ? SheetKind::Handout
                                        : SheetKind::AnswerKey;
    if (!link.empty()) {
        if (const std::string problem = linkProblem(link); !problem.empty())
            throw SheetRefusal{Field::Link, problem + ": " + quotedArgument(link)};
        request.link = link;
    }
    if (const std::string problem = answersSettingProblem(answers); !problem.empty())
        throw SheetRefusal{Field::Link, problem};
    request.answers = *answersPolicyFrom(answers);
    if (!listName.empty()) {
        try {
            request.students = readClassList(found->name, classKey, classList, listNote);
        } catch (const std::invalid_argument& e) {
            // A pasted list is simply the list; the teacher's own file is named, as casesheet
            // names it.
            throw SheetRefusal{Field::ClassList, e.what(),
                               listName == "-" ? "" : classListNamed(listName)};
        }
    }
    return makeSheetSet(request);
}

} // namespace

extern "C" {

// Every exercise in the order the programs are listed, each with its name and its title, the
// window's caption before the case: [{"name":..., "title":...}, ...].
EMSCRIPTEN_KEEPALIVE const char* teacherExercises()
{
    Json out;
    out.open('[');
    for (const Exercise& exercise : exercises()) {
        out.open('{').key("name").string(exercise.name);
        out.key("title").string(exerciseTitle(exercise.layout)).close('}');
    }
    reply = out.close(']').text();
    return reply.c_str();
}

// The sheets of exercise: with a list (listName "-" for the text pasted, or the name of the
// teacher's own file) those of the class list that teacherHoldList holds, under classKey;
// otherwise those of cases ("N" or "A-B"), with "listNote" where the list was read other than as
// a name a line ("its lines hold columns ..."). sheet is "key", "accepted" or "handout"; link the
// folder of the pages, or empty; answers when the linked pages show worked answers, "any-time" or
// "after-check". An unknown sheet makes a key, which the page never asks for.
EMSCRIPTEN_KEEPALIVE const char* teacherSheets(const char* exercise, const char* cases,
                                               const char* listName, const char* classKey,
                                               const char* sheet, const char* link,
                                               const char* answers)
{
    try {
        std::string listNote;
        reply = sheetJson(
            chosenSheets(exercise, cases, listName, classKey, sheet, link, answers, listNote));
        // The model's own object, with how the class list was read beside its sheets.
        if (!listNote.empty()) {
            reply.pop_back();
            reply += ",\"listNote\":" + Json().string(listNote).text() + "}";
        }
    } catch (const SheetRefusal& refusal) {
        reply = refusalJson(refusal);
    }
    return reply.c_str();
}

// The class list that the next sheets are made from: the teacher's own file, or the text
// pasted.
EMSCRIPTEN_KEEPALIVE void teacherHoldList(const char* bytes, int length)
{
    classList.assign(bytes, static_cast<std::size_t>(length));
}

// How many bytes of a class's answers the page takes, as casesheet --mark takes them, and its
// refusal of more, naming the file opened (file) or the answers pasted (file empty):
// {"bytes": N, "message": "..."}.
EMSCRIPTEN_KEEPALIVE const char* teacherAnswersLimit(const char* file)
{
    const std::string named =
        *file == '\0' ? "the answers pasted" : "the answers " + quotedArgument(file);
    Json out;
    out.open('{').key("bytes").number(static_cast<long long>(largestClassList));
    out.key("message").string(answersTooLarge(named));
    reply = out.close('}').text();
    return reply.c_str();
}

// The class's answers, a spreadsheet's file, marked for exercise as casesheet --mark marks them,
// by case or (where withClass) by name from the list that teacherHoldList holds, drawn with
// classKey: {"csv": the marked file, "rows": its cells, "problems": [{"about": "file", "column"
// or "row", "line": N, "message": "line 4: ..."}, ...], "marked": rows marked, "unmarked": rows
// that could not be, "overview": {"students", "questions": [{"question", "answered", "right",
// "share"}, ...], "hardest", "mean", "median"}}, share a whole percent or -1 where nobody
// answered, mean and median as the core writes them; "listNote": how the class list was read,
// where not as a name a line, or empty. A class list that is refused is the one
// problem, about the file, and nothing is marked.
EMSCRIPTEN_KEEPALIVE const char* teacherMarkAnswers(const char* exercise, const char* csv,
                                                    int csvLength, int withClass,
                                                    const char* classKey)
{
    MarkedSheet marked;
    std::string listNote;
    const Exercise* found = findExercise(exercise);
    std::vector<ClassMember> members;
    try {
        if (withClass)
            members = readClassList(exercise, classKey, classList, listNote);
        if (found)
            marked = markAnswerSheet(std::string_view(csv, static_cast<std::size_t>(csvLength)),
                                     found->makeScript, withClass ? &members : nullptr);
        else
            marked.problems.push_back(
                {SheetProblem::About::File, 0, "there is no exercise " + std::string(exercise)});
    } catch (const std::invalid_argument& e) {
        marked.problems.push_back(
            {SheetProblem::About::File, 0, std::string("the class list: ") + e.what()});
    } catch (const std::bad_alloc&) {
        // What was made so far is given back before the reply is written.
        marked = MarkedSheet();
        marked.problems.push_back(
            {SheetProblem::About::File, 0,
             "the page ran out of memory for these answers; give a class's answers, a student "
             "a row"});
    }
    Json out;
    out.open('{').key("csv").string(marked.csv).key("rows").open('[');
    for (const std::vector<std::string>& row : marked.rows) {
        out.open('[');
        for (const std::string& cell : row)
            out.string(cell);
        out.close(']');
    }
    out.close(']').key("problems").open('[');
    for (const SheetProblem& problem : marked.problems) {
        using About = SheetProblem::About;
        out.open('{').key("about").string(problem.about == About::File     ? "file"
                                          : problem.about == About::Column ? "column"
                                                                           : "row");
        out.key("line").number(static_cast<long long>(problem.line));
        out.key("message").string(problem.message).close('}');
    }
    out.close(']');
    out.key("marked").number(static_cast<long long>(marked.markedRows));
    out.key("unmarked").number(static_cast<long long>(marked.unmarkedRows));
    const ClassOverview& overview = marked.overview;
    out.key("overview").open('{').key("students").number(overview.students);
    out.key("questions").open('[');
    for (const QuestionOverview& question : overview.questions) {
        out.open('{').key("question").number(question.question);
        out.key("answered").number(question.answered).key("right").number(question.right);
        out.key("share").number(question.sharePercent).close('}');
    }
    out.close(']').key("hardest").number(overview.hardest);
    out.key("mean").string(overview.meanText).key("median").string(overview.medianText);
    out.close('}').key("listNote").string(listNote);
    reply = out.close('}').text();
    return reply.c_str();
}

// The memory the last reply holds, given back once the page has read it: a class set of a
// thousand keys is megabytes.
EMSCRIPTEN_KEEPALIVE void teacherForget()
{
    std::string().swap(reply);
}

} // extern "C"
