#include "casesheet.h"

#include "exercises.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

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

// D1,D2,...,Dn
std::string drawNames(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += (i == 1 ? "D" : ",D") + std::to_string(i);
    return out;
}

std::string usage()
{
    std::vector<std::string> counts;
    for (const Exercise& exercise : exercises())
        counts.push_back(countWord(drawCountOf(exercise)) + " for " + std::string(exercise.name));
    const int first = drawCountOf(exercises().front());
    const bool sameCount = std::all_of(exercises().begin(), exercises().end(),
                                       [&](const Exercise& e) { return drawCountOf(e) == first; });
    const std::string draws =
        sameCount ? "the " + countWord(first) + " draws" : "the draws (" + joined(counts) + ")";
    return "usage: casesheet PROGRAM [--case N | --draws " +
           (sameCount ? drawNames(first) : std::string("D1,D2,...")) +
           "]\n"
           "\n"
           "Prints a whole case of PROGRAM (" +
           joinedNames() +
           ") as plain text: the opening,\n"
           "then every worked answer and every next question, in the order a student sees them.\n"
           "\n"
           "  --case N       the case that the window's caption names as case N (0 to 999999)\n"
           "  --draws D,...  " +
           draws +
           ", each a decimal or C hexadecimal floating constant\n"
           "                 (such as 0.25 or 0x1.fffffep-1), taken as the nearest single and\n"
           "                 lying from 0 up to, not including, 1\n"
           "  --help         show this text\n"
           "\n"
           "With neither --case nor --draws, a fresh case is drawn from the clock, as the\n"
           "programs do.\n";
}

std::uint32_t parseCaseNumber(const std::string& value)
{
    const std::string expected = "; expected a whole number from 0 to 999999";
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError("case number '" + value + "' is not a whole number" + expected);
    const std::size_t firstDigit = std::min(value.find_first_not_of('0'), value.size() - 1);
    const std::string digits = value.substr(firstDigit);
    if (digits.size() > 6)
        throw UsageError("case number " + value + " is out of range" + expected);
    return static_cast<std::uint32_t>(std::stoul(digits));
}

float parseDraw(const std::string& token, std::size_t index)
{
    const std::string which = "draw " + std::to_string(index) + " '" + token + "'";
    const std::string expected =
        "; expected a decimal or hexadecimal number from 0 up to, not including, 1";
    // strtof would skip leading blanks, and accepts "nan" and "inf": none of these is a draw.
    if (token.empty() || std::isspace(static_cast<unsigned char>(token.front())))
        throw UsageError(which + " is not a number" + expected);
    char* end = nullptr;
    const float draw = std::strtof(token.c_str(), &end);
    if (*end != '\0' || std::isnan(draw))
        throw UsageError(which + " is not a number" + expected);
    if (!(draw >= 0.0f && draw < 1.0f))
        throw UsageError(which + " is out of range" + expected);
    return draw == 0.0f ? 0.0f : draw; // no negative zero
}

std::vector<float> parseDraws(const std::string& value, int drawCount)
{
    std::vector<std::string> tokens;
    std::stringstream stream(value);
    for (std::string token; std::getline(stream, token, ',');)
        tokens.push_back(token);
    if (!value.empty() && value.back() == ',')
        tokens.emplace_back();
    if (tokens.size() != static_cast<std::size_t>(drawCount))
        throw UsageError("--draws takes " + std::to_string(drawCount) +
                         " draws separated by commas, got " + std::to_string(tokens.size()));
    std::vector<float> draws;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        draws.push_back(parseDraw(tokens[i], i + 1));
    return draws;
}

struct Request {
    const Exercise* exercise = nullptr;
    std::unique_ptr<DrawSource> source;
};

Request parseArguments(const std::vector<std::string>& args)
{
    if (args.empty())
        throw UsageError("no PROGRAM given; expected " + joinedNames());
    const std::string& program = args[0];
    if (!program.empty() && program[0] == '-')
        throw UsageError("unknown option '" + program + "' before PROGRAM; expected " +
                         joinedNames() + " first");
    Request request;
    request.exercise = findExercise(program);
    if (!request.exercise)
        throw UsageError("unknown program '" + program + "'; expected " + joinedNames());
    const int drawCount = drawCountOf(*request.exercise);

    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        if (option != "--case" && option != "--draws")
            throw UsageError("unexpected argument '" + option + "'; expected --case N or --draws " +
                             drawNames(drawCount));
        if (request.source)
            throw UsageError("give one --case or one --draws, not both or twice");
        if (i + 1 == args.size())
            throw UsageError(option == "--case" ? "--case needs a case number from 0 to 999999"
                                                : "--draws needs " + countWord(drawCount) +
                                                      " draws separated by commas");
        const std::string& value = args[i + 1];
        if (option == "--case")
            request.source = std::make_unique<CaseNumberSource>(parseCaseNumber(value));
        else
            request.source =
                std::make_unique<FixedDraws>(parseDraws(value, drawCount), "draws " + value);
    }
    if (!request.source)
        request.source = std::make_unique<CaseNumberSource>();
    return request;
}

} // namespace

std::string caseSheet(const std::string& program, const ExerciseScript& script)
{
    return "# " + program + " " + script.caseName() + "\n" + transcript(script);
}

int runCaseSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    for (const std::string& arg : args) {
        if (arg == "--help") {
            out << usage();
            return 0;
        }
    }
    std::string sheet;
    std::string program;
    try {
        Request request = parseArguments(args);
        program = request.exercise->name;
        auto script = request.exercise->makeScript(std::move(request.source));
        script->drawCase();
        sheet = caseSheet(program, *script);
    } catch (const UsageError& e) {
        err << "casesheet: " << e.what() << " (try casesheet --help)\n";
        return 2;
    }
    out << sheet << std::flush;
    if (!out) {
        err << "casesheet: could not write the " << program << " case sheet\n";
        return 1;
    }
    return 0;
}
