#include "casesheet.h"

#include "caserange.h"
#include "exercises.h"
#include "floatchars.h"
#include "outputfile.h"
#include "quoting.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace
{

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string joined(const std::vector<std::string>& words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

std::string joinedNames()
{
    return joined(exerciseNames());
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
    return wrapped("  " + name + std::string(textColumn - 2 - name.size(), ' '), textColumn, text);
}

std::string usage(bool pdfSupported)
{
    std::vector<std::string> counts;
    for (const Exercise& exercise : exercises())
        counts.push_back(countWord(drawCountOf(exercise)) + " for " + std::string(exercise.name));
    const int first = drawCountOf(exercises().front());
    const bool sameCount = std::all_of(exercises().begin(), exercises().end(),
                                       [&](const Exercise& e) { return drawCountOf(e) == first; });
    const std::string draws =
        sameCount ? "the " + countWord(first) + " draws" : "the draws (" + joined(counts) + ")";
    return wrapped("usage: casesheet PROGRAM ", 17,
                   "[--case N | --case A-B | --draws " +
                       (sameCount ? drawNames(first) : std::string("D1,...")) +
                       "] [--questions | --accepted] [--pdf FILE]") +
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
           option("--help", "show this text") + "\n" +
           wrapped("", 0,
                   "With neither --case nor --draws, a fresh case is drawn from the clock, as "
                   "the programs do.");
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
    return option == "--case" || option == "--draws" || option == "--pdf";
}

bool isOption(std::string_view argument)
{
    return takesValue(argument) || argument == "--questions" || argument == "--accepted";
}

std::string valueNeeded(const std::string& option, int drawCount)
{
    if (option == "--case")
        return "--case needs a case number N or a range A-B, whole numbers from 0 to " +
               std::to_string(largestCaseNumber);
    if (option == "--draws")
        return "--draws needs " + std::to_string(drawCount) + " draws separated by commas";
    return "--pdf needs the name of the FILE to write the sheets to, or - for standard output";
}

struct Request {
    const Exercise* exercise = nullptr;
    std::optional<CaseRange> cases;
    std::optional<std::vector<float>> draws;
    std::string drawsText; // as given, to name the case by
    bool questions = false;
    bool accepted = false;
    std::optional<std::string> pdf;
};

Request parseArguments(const std::vector<std::string>& args, bool pdfSupported)
{
    if (args.empty())
        throw UsageError("no PROGRAM given; expected " + joinedNames());
    const std::string& program = args[0];
    if (isOption(program))
        throw UsageError(program + " comes after PROGRAM; PROGRAM (" + joinedNames() +
                         ") comes first");
    if (!program.empty() && program[0] == '-')
        throw UsageError("unknown option " + quotedArgument(program) + "; PROGRAM (" +
                         joinedNames() + ") comes first");
    Request request;
    request.exercise = findExercise(program);
    if (!request.exercise)
        throw UsageError("unknown program " + quotedArgument(program) + "; expected " +
                         joinedNames());
    const int drawCount = drawCountOf(*request.exercise);

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!isOption(option))
            throw UsageError("unexpected argument " + quotedArgument(option) +
                             "; expected --case N, --case A-B, --draws " + drawNames(drawCount) +
                             ", --questions or --pdf FILE");
        if (option == "--pdf" && !pdfSupported)
            throw Unsupported("this casesheet was built without PDF support; --pdf cannot be used");
        if ((option == "--case" && request.cases) || (option == "--draws" && request.draws) ||
            (option == "--pdf" && request.pdf) || (option == "--questions" && request.questions) ||
            (option == "--accepted" && request.accepted))
            throw UsageError(option + " given twice; give it once");
        if ((option == "--case" && request.draws) || (option == "--draws" && request.cases))
            throw UsageError("--case and --draws cannot be used together; give one");
        if ((option == "--questions" && request.accepted) ||
            (option == "--accepted" && request.questions))
            throw UsageError("--accepted goes under the worked answers, which --questions leaves "
                             "out; give one");
        if (option == "--questions") {
            request.questions = true;
            continue;
        }
        if (option == "--accepted") {
            request.accepted = true;
            continue;
        }
        // An option where the value should be is a value left out, not a strange value.
        if (i + 1 == args.size() || isOption(args[i + 1]) ||
            (option == "--pdf" && args[i + 1].empty()))
            throw UsageError(valueNeeded(option, drawCount));
        const std::string& value = args[++i];
        if (option == "--case") {
            try {
                request.cases = parseCaseRange(value);
            } catch (const std::invalid_argument& e) {
                throw UsageError(e.what());
            }
        } else if (option == "--draws") {
            request.draws = parseDraws(value, drawCount);
            request.drawsText = value;
        } else {
            request.pdf = value;
        }
    }
    return request;
}

// The scripts of every case asked for, drawn, in order.
std::vector<std::unique_ptr<ExerciseScript>> drawnScripts(const Request& request)
{
    std::vector<std::unique_ptr<DrawSource>> sources;
    if (request.draws)
        sources.push_back(
            std::make_unique<FixedDraws>(*request.draws, "draws " + request.drawsText));
    else if (request.cases)
        for (std::uint32_t n = request.cases->first; n <= request.cases->last; ++n)
            sources.push_back(std::make_unique<CaseNumberSource>(n));
    else
        sources.push_back(std::make_unique<CaseNumberSource>());
    std::vector<std::unique_ptr<ExerciseScript>> scripts;
    for (auto& source : sources) {
        scripts.push_back(request.exercise->makeScript(std::move(source)));
        scripts.back()->drawCase();
    }
    return scripts;
}

// What a PDF viewer shows as the document's name: a class set by its range, any other sheet by
// its whole caption, draws and all, however much of it the page has room for.
std::string documentTitle(const Request& request, const std::string& firstCaption)
{
    std::string title = firstCaption;
    if (request.cases && request.cases->count() > 1)
        title = request.exercise->layout.captionPrefix + "cases " +
                std::to_string(request.cases->first) + "\u2013" +
                std::to_string(request.cases->last);
    return request.questions ? title + " (questions)" : title;
}

std::string headerLine(const std::string& program, const ExerciseScript& script)
{
    return "# " + program + " " + script.caseName() + "\n";
}

void appendLines(std::string& out, const PrintLines& lines)
{
    for (const PrintList& line : lines)
        out += plainText(line) + "\n";
}

} // namespace

std::string caseSheet(const std::string& program, const ExerciseScript& script, bool accepted)
{
    return headerLine(program, script) + transcript(script, accepted);
}

std::string questionSheet(const std::string& program, const ExerciseScript& script)
{
    std::string out = headerLine(program, script);
    appendLines(out, script.openingLines());
    for (int k = 1; k < script.stepCount(); ++k)
        appendLines(out, script.nextQuestionLines(k));
    return out;
}

CaseSheetOutput systemOutput()
{
    return {[](std::string_view bytes, std::string& error) {
                return writeAll(STDOUT_FILENO, bytes, error);
            },
            writeWholeFile};
}

int runCaseSheet(const std::vector<std::string>& args, const CaseSheetOutput& output,
                 std::ostream& err, const CaseSheetPdfMaker& makePdf)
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
    try {
        request = parseArguments(args, pdfSupported);
    } catch (const UsageError& e) {
        err << "casesheet: " << e.what() << " (try casesheet --help)\n";
        return 2;
    } catch (const Unsupported& e) {
        err << "casesheet: " << e.what() << "\n";
        return 2;
    }
    const Exercise& exercise = *request.exercise;
    std::vector<std::unique_ptr<ExerciseScript>> scripts = drawnScripts(request);

    if (request.pdf) {
        PdfDocument document;
        document.kind = request.questions  ? SheetKind::Questions
                        : request.accepted ? SheetKind::AcceptedKey
                                           : SheetKind::AnswerKey;
        for (auto& script : scripts) {
            std::string caption = exercise.layout.captionPrefix + script->caseName();
            document.cases.push_back({std::move(caption), std::move(script)});
        }
        document.title = documentTitle(request, document.cases.front().caption);
        const bool toStandardOutput = *request.pdf == "-";
        const std::string target =
            toStandardOutput ? "the PDF to standard output" : quotedArgument(*request.pdf);
        std::string pdf;
        if (!makePdf(document, pdf, reason))
            return couldNotWrite(target);
        const bool written = toStandardOutput ? output.standardOutput(pdf, reason)
                                              : output.file(*request.pdf, pdf, reason);
        return written ? 0 : couldNotWrite(target);
    }

    const std::string program(exercise.name);
    for (const auto& script : scripts) {
        const std::string sheet = request.questions ? questionSheet(program, *script)
                                                    : caseSheet(program, *script, request.accepted);
        if (!output.standardOutput(sheet, reason))
            return couldNotWrite("the " + program +
                                 (request.questions ? " question sheet" : " case sheet") +
                                 (scripts.size() > 1 ? "s" : ""));
    }
    return 0;
}
