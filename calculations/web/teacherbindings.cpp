// What the teacher's page sees of the sheets: the list of exercises, and for the page's choices
// the core's model of the sheets they make, or which choice is refused and why, as JSON. The
// page's class list is handed in as casesheet's standard input or its file; nothing is written.
// A class's typed answers are marked as casesheet --mark marks them.
#include "answersheet.h"
#include "casesheet.h"
#include "exercises.h"
#include "json.h"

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
    std::vector<std::string> args{exercise};
    if (*listName) {
        args.insert(args.end(), {"--class", listName});
        if (*classKey)
            args.insert(args.end(), {"--class-key", classKey});
    } else {
        args.insert(args.end(), {"--case", cases});
    }
    const std::string_view kind = sheet;
    if (kind == "accepted")
        args.push_back("--accepted");
    else if (kind == "handout")
        args.push_back("--questions");
    if (*link)
        args.insert(args.end(), {"--link", link});
    const auto readList = [](std::string& text, std::string&) {
        text = classList;
        return true;
    };
    CaseSheetInput input;
    input.standardInput = readList;
    input.file = [readList](const std::string&, std::string& text, std::string& error) {
        return readList(text, error);
    };
    reply = sheetsJson(args, input);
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
            marked.problems.push_back({0, "there is no exercise " + std::string(exercise)});
    } catch (const std::invalid_argument& e) {
        marked.problems.push_back({0, std::string("the class list: ") + e.what()});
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
