#include "casesheet.h"

#include "answersheet.h"
#include "caselink.h"
#include "exercises.h"
#include "floatchars.h"
#include "markanswers.h"
#include "outputfile.h"
#include "quoting.h"
#include "sheetrequest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace
{

// A refusal of the command line, about the choice that field names, where it can tell.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message,
                        SheetRefusal::Field about = SheetRefusal::Field::None)
        : std::runtime_error(message), field(about)
    {
    }
    SheetRefusal::Field field;
};

std::string joinedNames()
{
    return joinedWithOr(exerciseNames());
}

// "six" as the messages have always put it; digits beyond twelve.
std::string countWord(int n)
{
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    return n >= 0 && n <= 12 ? words[n] : std::to_string(n);
}

// D1,...,Dn, every name when there are no more than two.
std::string drawNames(int n)
{
    if (n <= 2)
        return n == 1 ? "D1" : "D1,D2";
    return "D1,...,D" + std::to_string(n);
}

// Help lines fit a terminal of 80 columns, whatever the names and counts put into them.
constexpr std::size_t helpWidth = 80;

// text as lines of at most helpWidth characters, broken at blanks: the first after lead, the
// others after blanks as wide as indent.
std::string wrapped(const std::string& lead, std::size_t indent, const std::string& text)
{
    std::string out = lead;
    std::size_t column = lead.size();
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (!lineEmpty && column + 1 + word.size() > helpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        out += (lineEmpty ? "" : " ") + word;
        column += (lineEmpty ? 0 : 1) + word.size();
        lineEmpty = false;
    }
    return out + "\n";
}

// One option of the help: its name in a column of its own, then what it does.
std::string option(const std::string& name, const std::string& text)
{
    constexpr std::size_t textColumn = 17;
    if (2 + name.size() + 1 > textColumn)
        return "  " + name + "\n" + wrapped(std::string(textColumn, ' '), textColumn, text);
    return wrapped("  " + name + std::string(textColumn - 2 - name.size(), ' '), textColumn, text);
}

// "slimming: 1, 2, ..., 8; cachexia: 1, 2a, 2b, 3, ...", from the boxes each question has.
std::string answerColumnList()
{
    std::string list;
    for (const Exercise& exercise : exercises()) {
        list += (list.empty() ? "" : "; ") + std::string(exercise.name) + ":";
        const std::vector<AnswerColumn> columns =
            answerColumns(answerBoxCountsOf(exercise.makeScript));
        for (std::size_t i = 0; i < columns.size(); ++i)
            list += (i == 0 ? " " : ", ") + columns[i].name;
    }
    return list;
}

std::string usage(bool pdfSupported)
{
    std::vector<std::string> counts;
    for (const Exercise& exercise : exercises())
        counts.push_back(countWord(drawCountOf(exercise)) + " for " + std::string(exercise.name));
    const int first = drawCountOf(exercises().front());
    const bool sameCount = std::all_of(exercises().begin(), exercises().end(),
                                       [&](const Exercise& e) { return drawCountOf(e) == first; });
    const std::string draws = sameCount ? "the " + countWord(first) + " draws"
                                        : "the draws (" + joinedWithOr(counts) + ")";
    return wrapped("usage: casesheet PROGRAM ", 17,
                   "[--case N | --case A-B | --draws " +
                       (sameCount ? drawNames(first) : std::string("D1,...")) +
                       "] [--class FILE [--class-key WORD]] [--link URL [--answers WHEN]] "
                       "[--questions | --accepted] [--pdf FILE | --json] [--mark FILE]") +
           "\n" +
           wrapped("", 0,
                   "Prints a whole case of PROGRAM (" + joinedNames() +
                       ") as plain text: the opening, then every worked answer and every next "
                       "question, in the order a student sees them. This is the teacher's "
                       "answer key; --questions gives the students' handout instead.") +
           "\n" +
           option("--case N", "the case that the window's caption names as case N (0 to " +
                                  std::to_string(largestCaseNumber) + ")") +
           option("--case A-B", "cases A to B, one sheet after another, each under its own # "
                                "line: a class set (A <= B, at most " +
                                    std::to_string(mostCasesInRange) + " cases)") +
           option("--draws D,...",
                  draws + ", each a decimal or C hexadecimal floating constant (such as 0.25 or "
                          "0x1.fffffep-1), taken as the nearest single and lying from 0 up to, "
                          "not including, 1") +
           option(
               "--class FILE",
               "a class set by name, instead of --case or --draws: a sheet for each student of "
               "the class list FILE (- for standard input), one name a line, in its order, as "
               "text or as a spreadsheet saves it (UTF-8, UTF-16 or Windows-1252; of a row of "
               "cells, the first is the name; a first line such as name is a heading); blanks at "
               "either end of a line, blank lines and lines that begin with # are left out (at "
               "most " +
                   std::to_string(mostStudentsInClass) + " students, each name at most " +
                   std::to_string(longestStudentName) +
                   " characters, no name twice). Each student's case comes from PROGRAM, the "
                   "class key and the name alone, the same on every machine; the key begins "
                   "with an index of the names and their cases") +
           option("--class-key WORD",
                  "mixed into every student's case, so that the same names in another class or "
                  "year get other cases (empty when not given)") +
           option("--link URL",
                  "the http:// or https:// address of the folder where the course keeps the "
                  "exercise pages: under each sheet's # line, the case's own page, \"Online: "
                  "URL/PROGRAM.html?case=N\" (in a PDF, on a handout, as a QR code too)") +
           option("--answers WHEN",
                  "when those pages show each worked answer: any-time (as when not given), or "
                  "after-check, only once the student has checked an answer of their own to "
                  "every box of its question (the links then end in &answers=after-check)") +
           option("--questions", "the students' handout: the opening and every question as the "
                                 "window shows them after the last step, and no answer") +
           option("--accepted", "under each worked answer, the answers that are marked right "
                                "when a student types one in (such as \"Accepted: 2.4 to 2.53 "
                                "kg\"), so that paper is marked by the same rule") +
           option("--pdf FILE",
                  std::string("write the sheets to FILE as a PDF instead (- for standard "
                              "output): each case from a new page under the window's caption, "
                              "every answer in red under its own heading, or on a handout ruled "
                              "space for the working under every question") +
                      (pdfSupported ? "" : " (not in this casesheet, built without PDF support)")) +
           option("--json",
                  "print the sheets as one JSON object instead, for programs that read them: "
                  "each line's runs of text with their columns and colours, each answer's ranges "
                  "marked right, the class's index; a refusal as {\"refused\": {\"field\", "
                  "\"message\", \"about\"}}, beside the message on standard error") +
           option("--mark FILE",
                  "mark a class's typed answers instead of printing sheets: FILE (- for standard "
                  "input) is a spreadsheet's CSV or text, as it saves it (separated by commas, "
                  "semicolons or tabs; UTF-8, UTF-16 or Windows-1252; where semicolons or tabs "
                  "separate, a comma in a number is its decimal mark), its first row naming the "
                  "columns in any order and any letter case: case (the case number), or name with "
                  "--class FILE, and one column "
                  "an answer (" +
                      answerColumnList() +
                      "), headed as a teacher or a platform heads it (2a, q2a or Question 2a); an "
                      "empty cell is an answer not given. Prints the same CSV, every row and "
                      "column in its place and each cell as given, with a verdict column after "
                      "each answer (such as \"2a verdict\"), then a column right, the questions "
                      "right, and a last column problem, why a row could not be marked, in UTF-8 "
                      "with the file's own separator and line ends; a cell that a spreadsheet "
                      "would run as a formula is written after an apostrophe. "
                      "On standard error: each row and column not marked, then the class's "
                      "overview, each question's answers and share right, the hardest question, "
                      "and the mean and median of questions right") +
           option("--help", "show this text") + "\n" +
           wrapped(
               "", 0,
               "With none of --case, --draws and --class, a fresh case is drawn from the clock, as "
               "the programs do.") +
           "\n" +
           wrapped("", 0,
                   "Exit status: 0 when done; 1 when the output could not be written, or when "
                   "--mark could not mark some rows or columns; 2 when a choice or a file was "
                   "refused, or when --mark could read nothing of the answers.");
}

// from_chars says only that a number lies beyond float's range, not at which end; strtof, which
// draws were first read with, made a tiny one 0 and a huge one infinity. Every such number lies far
// from 1, so the place of its leading digit and its exponent settle it.
bool belowOne(std::string_view number, bool hex)
{
    const std::size_t mark = number.find_first_of(hex ? "pP" : "eE");
    const std::string_view mantissa = number.substr(0, mark);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_of(hex ? "123456789abcdefABCDEF" : "123456789");
    if (lead == std::string_view::npos)
        return true;
    // 0 for the units digit, -1 for the first after the point.
    const long long place = lead < point ? static_cast<long long>(point - lead) - 1
                                         : -static_cast<long long>(lead - point);
    long long exponent = 0;
    if (mark != std::string_view::npos) {
        std::string_view digits = number.substr(mark + 1);
        if (digits.front() == '+')
            digits.remove_prefix(1);
        constexpr long long huge = std::numeric_limits<long long>::max() / 8;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        // An exponent this long outweighs any mantissa that fits on a command line.
        if (error != std::errc() || exponent > huge || exponent < -huge)
            return digits.front() == '-';
    }
    return (hex ? 4 * place : place) + exponent < 0;
}

float parseDraw(const std::string& token, std::size_t index)
{
    const std::string which = "draw " + std::to_string(index) + " " + quotedArgument(token);
    const std::string expected =
        "; expected a decimal or hexadecimal number from 0 up to, not including, 1";
    const auto notANumber = [&] { return UsageError(which + " is not a number" + expected); };

    // The forms strtof reads, though not its leading blanks, and without its locale's decimal
    // point: a sign, then a decimal number, "0x" and a hexadecimal one, "inf" or "nan". from_chars
    // takes neither the plus sign nor the "0x" itself.
    std::string_view rest = token;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        rest.remove_prefix(1);
    const bool hex = rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex)
        rest.remove_prefix(2);
    if (rest.empty() || rest.front() == '+' || rest.front() == '-' ||
        (hex && rest.front() != '.' && !std::isxdigit(static_cast<unsigned char>(rest.front()))))
        throw notANumber();

    float draw = 0.0f;
    const char* const last = rest.data() + rest.size();
    const auto [end, error] = floatchars::from_chars(
        rest.data(), last, draw, hex ? std::chars_format::hex : std::chars_format::general);
    if (error == std::errc::invalid_argument || end != last || std::isnan(draw))
        throw notANumber();
    if (error == std::errc::result_out_of_range)
        draw = belowOne(rest, hex) ? 0.0f : std::numeric_limits<float>::infinity();
    if (negative)
        draw = -draw;
    if (!(draw >= 0.0f && draw < 1.0f))
        throw UsageError(which + " is out of range" + expected);
    return draw == 0.0f ? 0.0f : draw; // no negative zero
}

std::vector<float> parseDraws(const std::string& value, int drawCount)
{
    std::vector<std::string> tokens;
    if (!value.empty()) {
        std::size_t start = 0;
        for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos;
             start = comma + 1)
            tokens.push_back(value.substr(start, comma - start));
        tokens.push_back(value.substr(start));
    }
    if (tokens.size() != static_cast<std::size_t>(drawCount))
        throw UsageError("--draws takes " + std::to_string(drawCount) +
                         " draws separated by commas, got " + std::to_string(tokens.size()));
    std::vector<float> draws;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        draws.push_back(parseDraw(tokens[i], i + 1));
    return draws;
}

// An argument that this build cannot serve, however it is spelled.
struct Unsupported : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool takesValue(std::string_view option)
{
    return option == "--case" || option == "--draws" || option == "--pdf" || option == "--class" ||
           option == "--class-key" || option == "--link" || option == "--answers" ||
           option == "--mark";
}

bool isOption(std::string_view argument)
{
    return takesValue(argument) || argument == "--questions" || argument == "--accepted" ||
           argument == "--json";
}

// The choice on the teacher's page that an option makes.
SheetRefusal::Field fieldOf(std::string_view option)
{
    using Field = SheetRefusal::Field;
    if (option == "--case" || option == "--draws")
        return Field::Cases;
    if (option == "--class")
        return Field::ClassList;
    if (option == "--class-key")
        return Field::ClassKey;
    if (option == "--link" || option == "--answers")
        return Field::Link;
    if (option == "--questions" || option == "--accepted")
        return Field::Sheet;
    return Field::None;
}

std::string valueNeeded(const std::string& option, int drawCount)
{
    if (option == "--case")
        return "--case needs a case number N or a range A-B, whole numbers from 0 to " +
               std::to_string(largestCaseNumber);
    if (option == "--draws")
        return "--draws needs " + std::to_string(drawCount) + " draws separated by commas";
    if (option == "--class")
        return "--class needs the FILE of the class list, one name a line, or - for standard "
               "input";
    if (option == "--class-key")
        return "--class-key needs the WORD that the class's cases are drawn with";
    if (option == "--link")
        return "--link needs the http:// or https:// URL of the folder that holds the pages";
    if (option == "--answers")
        return "--answers needs WHEN the pages show each worked answer: any-time or after-check";
    if (option == "--mark")
        return "--mark needs the FILE of the class's answers, CSV, or - for standard input";
    return "--pdf needs the name of the FILE to write the sheets to, or - for standard output";
}

// The sheets asked for, and what the command does with them.
struct Request {
    const Exercise* exercise = nullptr;
    SheetRequest sheets; // a class set's students once readStudents has read its list
    bool json = false;
    std::optional<std::string> pdf;
    std::optional<std::string> classFile;
    std::optional<std::string> classKey;
    std::optional<std::string> markFile;
    bool answersGiven = false;

    bool questions() const { return sheets.kind == SheetKind::Handout; }
    bool accepted() const { return sheets.kind == SheetKind::AcceptedKey; }
};

// The option at args[i], and its value, into request; i is left at the last argument read.
void parseOption(const std::vector<std::string>& args, std::size_t& i, bool pdfSupported,
                 int drawCount, Request& request)
{
    const std::string& option = args[i];
    if (!isOption(option))
        throw UsageError("unexpected argument " + quotedArgument(option) +
                         "; expected --case N, --case A-B, --draws " + drawNames(drawCount) +
                         ", --questions or --pdf FILE");
    if (option == "--pdf" && !pdfSupported)
        throw Unsupported("this casesheet was built without PDF support; --pdf cannot be used");
    SheetRequest& sheets = request.sheets;
    if ((option == "--case" && sheets.cases) || (option == "--draws" && sheets.draws) ||
        (option == "--pdf" && request.pdf) || (option == "--questions" && request.questions()) ||
        (option == "--accepted" && request.accepted()) || (option == "--json" && request.json) ||
        (option == "--class" && request.classFile) ||
        (option == "--class-key" && request.classKey) || (option == "--link" && sheets.link) ||
        (option == "--answers" && request.answersGiven) || (option == "--mark" && request.markFile))
        throw UsageError(option + " given twice; give it once");
    if ((option == "--case" && sheets.draws) || (option == "--draws" && sheets.cases))
        throw UsageError("--case and --draws cannot be used together; give one");
    if ((option == "--class" && (sheets.cases || sheets.draws)) ||
        ((option == "--case" || option == "--draws") && request.classFile))
        throw UsageError(
            "--class and " +
            (option == "--class" ? std::string(sheets.cases ? "--case" : "--draws") : option) +
            " cannot be used together; give one");
    if ((option == "--questions" && request.accepted()) ||
        (option == "--accepted" && request.questions()))
        throw UsageError("--accepted goes under the worked answers, which --questions leaves "
                         "out; give one");
    if (option == "--questions") {
        sheets.kind = SheetKind::Handout;
        return;
    }
    if (option == "--accepted") {
        sheets.kind = SheetKind::AcceptedKey;
        return;
    }
    if (option == "--json") {
        request.json = true;
        return;
    }
    // An option where the value should be is a value left out, not a strange value. An empty
    // class key is the one given when there is none.
    if (i + 1 == args.size() || isOption(args[i + 1]) ||
        (option != "--class-key" && option != "--case" && option != "--draws" &&
         args[i + 1].empty()))
        throw UsageError(valueNeeded(option, drawCount));
    const std::string& value = args[++i];
    if (option == "--case") {
        try {
            sheets.cases = parseCaseRange(value);
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
    } else if (option == "--draws") {
        sheets.draws = parseDraws(value, drawCount);
        sheets.drawsText = value;
    } else if (option == "--class") {
        request.classFile = value;
    } else if (option == "--class-key") {
        if (const std::string problem = classKeyProblem(value); !problem.empty())
            throw UsageError(problem + ": " + quotedArgument(value));
        request.classKey = value;
    } else if (option == "--link") {
        if (const std::string problem = linkProblem(value); !problem.empty())
            throw UsageError(problem + ": " + quotedArgument(value));
        sheets.link = value;
    } else if (option == "--answers") {
        if (const std::string problem = answersSettingProblem(value); !problem.empty())
            throw UsageError("--answers: " + problem);
        sheets.answers = *answersPolicyFrom(value);
        request.answersGiven = true;
    } else if (option == "--mark") {
        request.markFile = value;
    } else {
        request.pdf = value;
    }
}

// Marking prints no sheet: of the choices of cases and sheets, it takes a class list alone.
void refuseBesideMarking(const Request& request)
{
    const char* other = request.sheets.cases   ? "--case"
                        : request.sheets.draws ? "--draws"
                        : request.questions()  ? "--questions"
                        : request.accepted()   ? "--accepted"
                        : request.pdf          ? "--pdf"
                        : request.sheets.link  ? "--link"
                        : request.json         ? "--json"
                                               : nullptr;
    if (other)
        throw UsageError(std::string("--mark marks the answers of the cases that its rows name, "
                                     "and prints no sheet; leave out ") +
                         other);
    if (request.classFile && *request.classFile == "-" && *request.markFile == "-")
        throw UsageError("--class and --mark cannot both read standard input; give one a file");
}

Request parseArguments(const std::vector<std::string>& args, bool pdfSupported)
{
    using Field = SheetRefusal::Field;
    if (args.empty())
        throw UsageError("no PROGRAM given; expected " + joinedNames(), Field::Exercise);
    const std::string& program = args[0];
    if (isOption(program))
        throw UsageError(program + " comes after PROGRAM; PROGRAM (" + joinedNames() +
                             ") comes first",
                         Field::Exercise);
    if (!program.empty() && program[0] == '-')
        throw UsageError("unknown option " + quotedArgument(program) + "; PROGRAM (" +
                             joinedNames() + ") comes first",
                         Field::Exercise);
    Request request;
    request.exercise = findExercise(program);
    if (!request.exercise)
        throw UsageError(unknownExercise(program), Field::Exercise);
    request.sheets = sheetRequest(*request.exercise);
    const int drawCount = drawCountOf(*request.exercise);

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        try {
            parseOption(args, i, pdfSupported, drawCount, request);
        } catch (UsageError& e) {
            if (e.field == Field::None)
                e.field = fieldOf(option);
            throw;
        }
    }
    if (request.classKey && !request.classFile)
        throw UsageError("--class-key goes with --class FILE, the class list it draws cases for",
                         Field::ClassKey);
    if (request.markFile)
        refuseBesideMarking(request);
    if (request.answersGiven && !request.sheets.link)
        throw UsageError("--answers goes with --link URL, the students' addresses it sets the "
                         "worked answers in",
                         Field::Link);
    if (request.sheets.link && request.sheets.draws)
        throw UsageError("--link gives each case's page by its case number, which a case given "
                         "by --draws has not; give --case or --class",
                         Field::Link);
    if (request.json && request.pdf)
        throw UsageError("--json and --pdf cannot be used together; give one");
    return request;
}

std::string headerLine(const Sheet& sheet)
{
    std::string out = "# " + sheet.program + " " + sheet.caseName;
    if (!sheet.student.empty())
        out += ": " + sheet.student;
    out += "\n";
    if (!sheet.address.empty())
        out += "Online: " + sheet.address + "\n";
    return out;
}

// A code point of valid UTF-8 text, and the bytes it takes.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

struct CodePoints {
    char32_t first;
    char32_t last;
};

// Characters that a terminal gives two columns: the East Asian wide and full-width ones.
constexpr CodePoints wideCharacters[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};

// Marks that a terminal puts on the character before them, taking no column of their own: the
// combining diacritics, and the vowel signs of Hebrew and Arabic.
constexpr CodePoints combiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05C7}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06ED},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool within(const CodePoints* begin, const CodePoints* end, char32_t c)
{
    return std::any_of(begin, end,
                       [c](const CodePoints& r) { return c >= r.first && c <= r.last; });
}

// The columns that a terminal gives a name.
std::size_t columnsOf(std::string_view name)
{
    std::size_t columns = 0;
    for (std::size_t at = 0, length = 1; at < name.size(); at += length) {
        const char32_t c = codePointAt(name, at, length);
        if (within(std::begin(wideCharacters), std::end(wideCharacters), c))
            columns += 2;
        else if (!within(std::begin(combiningMarks), std::end(combiningMarks), c))
            columns += 1;
    }
    return columns;
}

// What a refusal of the list calls it.
std::string classListCalled(const std::string& file)
{
    return file == "-" ? "the class list on standard input" : classListNamed(file);
}

} // namespace

std::string sheetText(const Sheet& sheet)
{
    // A handout is read as the question pane holds it, with none of a key's section markers.
    const bool marked = sheet.kind != SheetKind::Handout;
    std::string out = headerLine(sheet);
    for (const SheetSection& section : sheet.sections) {
        if (marked)
            out += section.kind == SheetSection::Kind::Opening
                       ? std::string("--- opening\n")
                       : std::string(section.kind == SheetSection::Kind::Answer ? "--- answer "
                                                                                : "--- next ") +
                             std::to_string(section.step) + "\n";
        for (const SheetLine& line : section.lines)
            out += lineText(line) + "\n";
    }
    return out;
}

std::string classIndex(const std::string& program, const std::vector<ClassMember>& members)
{
    std::size_t widest = 0;
    for (const ClassMember& member : members)
        widest = std::max(widest, columnsOf(member.name));
    std::string out = "# " + program + " class list\n";
    for (const ClassMember& member : members)
        out += "    " + member.name + std::string(widest - columnsOf(member.name) + 2, ' ') +
               "case " + std::to_string(member.caseNumber) + "\n";
    return out;
}

namespace
{

// Why no sheets were made: the refusal, and whether the user is pointed to the help.
struct Refused {
    SheetRefusal refusal;
    bool help = true;
};

// A class set's students into request, from its list, with a word on err where the list was
// read other than as one name a line; throws Refused.
void readStudents(Request& request, const CaseSheetInput& input, std::ostream& err)
{
    if (!request.classFile)
        return;
    using Field = SheetRefusal::Field;
    const std::string& file = *request.classFile;
    std::string text;
    std::string reason;
    if (!(file == "-" ? input.standardInput(text, reason) : input.file(file, text, reason)))
        throw Refused{{Field::ClassList, reason, "could not read " + classListCalled(file)}, false};
    std::string note;
    try {
        request.sheets.students =
            readClassList(request.exercise->name, request.classKey.value_or(""), text, note);
    } catch (const std::invalid_argument& e) {
        throw Refused{{Field::ClassList, e.what(), classListCalled(file)}};
    }
    if (!note.empty())
        err << "casesheet: " << classListCalled(file) << ": " << note << "\n";
}

// What args ask for; throws Refused.
Request requestOf(const std::vector<std::string>& args, bool pdfSupported)
{
    try {
        return parseArguments(args, pdfSupported);
    } catch (const UsageError& e) {
        throw Refused{{e.field, e.what(), ""}};
    } catch (const Unsupported& e) {
        throw Refused{{SheetRefusal::Field::None, e.what(), ""}, false};
    }
}

} // namespace

std::string sheetSetText(const SheetSet& set)
{
    std::string out = set.index.empty() ? "" : classIndex(set.program, set.index);
    for (const Sheet& sheet : set.sheets)
        out += sheetText(sheet);
    return out;
}

int runCaseSheet(const std::vector<std::string>& args, const CaseSheetOutput& output,
                 std::ostream& err, const CaseSheetPdfMaker& makePdf, const CaseSheetInput& input)
{
    std::string reason;
    const auto couldNotWrite = [&](const std::string& what) {
        err << "casesheet: could not write " << what << ": " << reason << "\n";
        return 1;
    };
    const bool pdfSupported = static_cast<bool>(makePdf);
    for (const std::string& arg : args) {
        if (arg == "--help")
            return output.standardOutput(usage(pdfSupported), reason) ? 0
                                                                      : couldNotWrite("the help");
    }
    Request request;
    SheetSet set;
    try {
        request = requestOf(args, pdfSupported);
        readStudents(request, input, err);
        // Marking prints no sheet, so none is drawn.
        if (!request.markFile)
            set = makeSheetSet(request.sheets);
    } catch (const Refused& refused) {
        const SheetRefusal& r = refused.refusal;
        err << "casesheet: " << (r.about.empty() ? "" : r.about + ": ") << r.message
            << (refused.help ? " (try casesheet --help)" : "") << "\n";
        // A reader of the model learns which choice was refused without reading the message.
        if (std::find(args.begin(), args.end(), "--json") != args.end())
            output.standardOutput(refusalJson(r) + "\n", reason);
        return 2;
    }
    if (request.markFile)
        return markAnswers(*request.exercise, *request.markFile,
                           request.sheets.students ? &*request.sheets.students : nullptr, output,
                           input, err);
    const std::string& program = set.program;

    if (request.json)
        return output.standardOutput(sheetJson(set) + "\n", reason)
                   ? 0
                   : couldNotWrite("the " + program + " sheets as JSON");

    if (request.pdf) {
        const bool toStandardOutput = *request.pdf == "-";
        const std::string target =
            toStandardOutput ? "the PDF to standard output" : quotedArgument(*request.pdf);
        std::string pdf;
        if (!makePdf(set, pdf, reason))
            return couldNotWrite(target);
        const bool written = toStandardOutput ? output.standardOutput(pdf, reason)
                                              : output.file(*request.pdf, pdf, reason);
        return written ? 0 : couldNotWrite(target);
    }

    const auto sheetsNotWritten = [&] {
        return couldNotWrite("the " + program +
                             (request.questions() ? " question sheet" : " case sheet") +
                             (set.sheets.size() > 1 ? "s" : ""));
    };
    if (!set.index.empty() && !output.standardOutput(classIndex(program, set.index), reason))
        return sheetsNotWritten();
    for (const Sheet& sheet : set.sheets)
        if (!output.standardOutput(sheetText(sheet), reason))
            return sheetsNotWritten();
    return 0;
}
