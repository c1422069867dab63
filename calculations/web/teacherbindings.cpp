// What the teacher's page sees of the sheets: the list of exercises, and for the page's choices
// the core's model of the sheets they make, or which choice is refused and why, as JSON; nothing
// is written. Each choice is checked by the core's own reader, and refused in the words that
// casesheet gives for the same choice. A class's typed answers are marked as casesheet --mark
// marks them.
#include "answersheet.h"
#include "caselink.h"
#include "exercises.h"
#include "json.h"
#include "quoting.h"
#include "sheetrequest.h"

#include <emscripten/emscripten.h>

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
                      std::string_view classKey, std::string_view sheet, std::string_view link)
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
    if (!listName.empty()) {
        try {
            request.students = readClassList(found->name, classKey, classList);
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
        std::string title = exercise.layout.captionPrefix;
        while (!title.empty() && (title.back() == ' ' || title.back() == ':'))
            title.pop_back();
        out.open('{').key("name").string(exercise.name).key("title").string(title).close('}');
    }
    reply = out.close(']').text();
    return reply.c_str();
}

// The sheets of exercise: with a list (listName "-" for the text pasted, or the name of the
// teacher's own file) those of the class list that teacherHoldList holds, under classKey;
// otherwise those of cases ("N" or "A-B"). sheet is "key", "accepted" or "handout"; link the
// folder of the pages, or empty. An unknown sheet makes a key, which the page never asks for.
EMSCRIPTEN_KEEPALIVE const char* teacherSheets(const char* exercise, const char* cases,
                                               const char* listName, const char* classKey,
                                               const char* sheet, const char* link)
{
    try {
        reply = sheetJson(chosenSheets(exercise, cases, listName, classKey, sheet, link));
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

// The class's answers, CSV, marked for exercise as casesheet --mark marks them, by case or (where
// withClass) by name from the list that teacherHoldList holds, drawn with classKey:
// {"csv": the marked CSV, "rows": its cells, "problems": ["line 4: ...", ...]}. A class list
// that is refused is the one problem, and nothing is marked.
EMSCRIPTEN_KEEPALIVE const char* teacherMarkAnswers(const char* exercise, const char* csv,
                                                    int csvLength, int withClass,
                                                    const char* classKey)
{
    MarkedSheet marked;
    const Exercise* found = findExercise(exercise);
    std::vector<ClassMember> members;
    try {
        if (withClass)
            members = readClassList(exercise, classKey, classList);
        if (found)
            marked = markAnswerSheet(std::string_view(csv, static_cast<std::size_t>(csvLength)),
                                     found->makeScript, withClass ? &members : nullptr);
        else
            marked.problems.push_back(
                {SheetProblem::About::File, 0, "there is no exercise " + std::string(exercise)});
    } catch (const std::invalid_argument& e) {
        marked.problems.push_back(
            {SheetProblem::About::File, 0, std::string("the class list: ") + e.what()});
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
    for (const auto& problem : marked.problems)
        out.string(problem.message);
    reply = out.close(']').close('}').text();
    return reply.c_str();
}

// The memory the last reply holds, given back once the page has read it: a class set of a
// thousand keys is megabytes.
EMSCRIPTEN_KEEPALIVE void teacherForget()
{
    std::string().swap(reply);
}

} // extern "C"
