// What the teacher's page sees of casesheet: the command itself, run on the arguments that the
// page's choices make, its standard output and standard error kept for the script to read, its
// class list handed in from the page, and the list of exercises that the command knows. The sheets
// are casesheet's own text; the page only sets it out.
#include "answersheet.h"
#include "casesheet.h"
#include "exercises.h"

#include <emscripten/emscripten.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// What the last run wrote to each stream; also the reply of teacherExercises.
std::string standardOutput;
std::string standardError;
std::string classList;

// A string as a JSON string: the exercises' names and titles are plain ASCII, but a quote or a
// backslash must not end the text early.
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Any text as a JSON string: a class's answers hold line breaks and quotes in their cells.
std::string jsonText(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += {'\\', c};
        else if (byte < 0x20)
            out += std::string("\\u00") + hex[byte >> 4] + hex[byte & 15];
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

extern "C" {

// Every exercise in the order the programs are listed, each with its name (casesheet's PROGRAM)
// and its title, the window's caption before the case: [{"name":..., "title":...}, ...].
EMSCRIPTEN_KEEPALIVE const char* teacherExercises()
{
    standardOutput = "[";
    for (const Exercise& exercise : exercises()) {
        std::string title = exercise.layout.captionPrefix;
        while (!title.empty() && (title.back() == ' ' || title.back() == ':'))
            title.pop_back();
        if (standardOutput.size() > 1)
            standardOutput += ",";
        standardOutput +=
            "{\"name\":" + jsonString(exercise.name) + ",\"title\":" + jsonString(title) + "}";
    }
    standardOutput += "]";
    return standardOutput.c_str();
}

// casesheet with the arguments argv[0] to argv[argc - 1] (the program's own name left out),
// reading the list that teacherHoldList holds as its class list; returns its exit status. A trial
// run only reads the arguments and draws the cases: its first write fails, so it ends with status 2
// when casesheet refuses an argument, and 1 when it would have written the sheets.
EMSCRIPTEN_KEEPALIVE int teacherRun(int argc, const char* const* argv, int trial)
{
    const std::vector<std::string> args(argv, argv + argc);
    standardOutput.clear();
    std::ostringstream err;
    CaseSheetOutput output;
    output.standardOutput = [trial](std::string_view bytes, std::string& error) {
        if (trial) {
            error = "a trial run writes nothing";
            return false;
        }
        standardOutput += bytes;
        return true;
    };
    output.file = [](const std::string&, std::string_view, std::string& error) {
        error = "the teacher's page writes no files";
        return false;
    };
    const auto readList = [](std::string& text, std::string&) {
        text = classList;
        return true;
    };
    CaseSheetInput input;
    input.standardInput = readList;
    input.file = [readList](const std::string&, std::string& text, std::string& error) {
        return readList(text, error);
    };
    const int status = runCaseSheet(args, output, err, {}, input);
    standardError = err.str();
    return status;
}

EMSCRIPTEN_KEEPALIVE const char* teacherStandardOutput()
{
    return standardOutput.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* teacherStandardError()
{
    return standardError.c_str();
}

// The class list that the page's next runs read, as a file by any name or as standard input:
// the teacher's own file, or the text pasted.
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
    standardOutput = "{\"csv\":" + jsonText(marked.csv) + ",\"rows\":[";
    for (std::size_t r = 0; r < marked.rows.size(); ++r) {
        standardOutput += r == 0 ? "[" : ",[";
        for (std::size_t c = 0; c < marked.rows[r].size(); ++c)
            standardOutput += (c == 0 ? "" : ",") + jsonText(marked.rows[r][c]);
        standardOutput += "]";
    }
    standardOutput += "],\"problems\":[";
    for (std::size_t i = 0; i < marked.problems.size(); ++i)
        standardOutput += (i == 0 ? "" : ",") + jsonText(marked.problems[i].message);
    standardOutput += "]}";
    return standardOutput.c_str();
}

// The memory the last run's output holds, given back once the page has read it: a class set
// of a thousand keys is megabytes.
EMSCRIPTEN_KEEPALIVE void teacherForget()
{
    std::string().swap(standardOutput);
    std::string().swap(standardError);
}

} // extern "C"
