/*
 * Turns a command line into a Request, or throws at the first thing it cannot accept. The first
 * argument picks the exercise, which fixes the starting sheets and the number of draws; the
 * options after it are read in turn, with their values, into the same request. Several clashes are
 * refused as soon as the second option appears, while rules that need the whole line, such as
 * --class-key needing --class, wait until the loop ends, so options may come in any order. A
 * refusal carries the field of the teacher's page that it concerns, where there is one.
 */
#include "arguments.h"

#include "caselink.h"
#include "casenumber.h"
#include "classlist.h"
#include "drawsoption.h"
#include "exercises.h"
#include "language.h"
#include "quoting.h"
#include "stepsequence.h"
#include "usage.h"

#include <string_view>

namespace casesheet
{

namespace
{

// A name added here also needs its own branch in parseOption and in valueNeeded: both end in a
// fallback for --pdf, so its value would otherwise be stored as the PDF's name.
bool takesValue(std::string_view option)
{
    return option == "--case" || option == "--draws" || option == "--pdf" || option == "--class" ||
           option == "--class-key" || option == "--link" || option == "--answers" ||
           option == "--mark" || option == "--language";
}

// Matches whole spellings, so --case=7 is no option. parseOption also asks this of the argument
// after an option, which is why a file called --json cannot be given as a value.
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
    // --pdf, --json, --mark, --language and unknown arguments end here, with no field to point at.
    return Field::None;
}

std::string valueNeeded(const std::string& option, int drawCount)
{
    if (option == "--case")
        return "--case needs a case number N or a range A-B, each " + caseNumberRule();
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
    if (option == "--language")
        return "--language needs the CODE of the sheets' language: " + languageCodes();
    return "--pdf needs the name of the FILE to write the sheets to, or - for standard output";
}

// The option at args[i], and its value, into request; i is left at the last argument read.
void parseOption(const std::vector<std::string>& args, std::size_t& i, bool pdfSupported,
                 int drawCount, Request& request)
{
    // Refers to the element, not to i, so it still names the option after i has moved on to the
    // value.
    const std::string& option = args[i];
    if (!isOption(option))
        throw UsageError("unexpected argument " + quotedArgument(option) +
                         "; expected --case N, --case A-B, --draws " + drawNames(drawCount) +
                         ", --questions or --pdf FILE");
    // Stands before the search for a value, so --pdf is refused here even when none follows.
    // Unsupported is not a UsageError and passes the handler in parseArguments unchanged.
    if (option == "--pdf" && !pdfSupported)
        throw Unsupported("this casesheet was built without PDF support; --pdf cannot be used");
    SheetRequest& sheets = request.sheets;
    // A repeat is told from what request already holds. --questions and --accepted are read off
    // sheets.kind, so the kind that sheetRequest starts with must be neither; --answers and
    // --language have flags of their own, set once a value is accepted.
    if ((option == "--case" && sheets.cases) || (option == "--draws" && sheets.draws) ||
        (option == "--pdf" && request.pdf) || (option == "--questions" && request.questions()) ||
        (option == "--accepted" && request.accepted()) || (option == "--json" && request.json) ||
        (option == "--class" && request.classFile) ||
        (option == "--class-key" && request.classKey) || (option == "--link" && sheets.link) ||
        (option == "--answers" && request.answersGiven) ||
        (option == "--mark" && request.markFile) ||
        (option == "--language" && request.languageGiven))
        throw UsageError(option + " given twice; give it once");
    if ((option == "--case" && sheets.draws) || (option == "--draws" && sheets.cases))
        throw UsageError("--case and --draws cannot be used together; give one");
    // Caught in either order, and the message names the option on the other side: when --class
    // comes second, that is found from the stored cases or draws; when it came first, it is the
    // current option.
    if ((option == "--class" && (sheets.cases || sheets.draws)) ||
        ((option == "--case" || option == "--draws") && request.classFile))
        throw UsageError(
            "--class and " +
            (option == "--class" ? std::string(sheets.cases ? "--case" : "--draws") : option) +
            " cannot be used together; give one");
    // Both options write sheets.kind, so without this the later one would silently replace the
    // earlier.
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
    // Leaves i on the value, and the caller's loop then steps past it: for PROGRAM --case 7
    // --json, i goes from 1 to 2 here and the next option is read at 3. An empty value gets this
    // far for --case, --draws and --class-key alone.
    const std::string& value = args[++i];
    if (option == "--case") {
        // A range that does not parse becomes a UsageError, which the caller's handler can then
        // tie to the Cases field.
        try {
            sheets.cases = parseCaseRange(value);
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
    } else if (option == "--draws") {
        try {
            sheets.draws = parseDraws(value, drawCount);
        } catch (const std::invalid_argument& e) {
            throw UsageError(e.what());
        }
        // Set after parseDraws has accepted the value, so the text kept is one that parsed.
        sheets.drawsText = value;
    } else if (option == "--class") {
        request.classFile = value;
    } else if (option == "--class-key") {
        // An empty string means no problem, here and in the checks of the link and the answers
        // setting below.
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
        // Dereferenced on the strength of the check above, so answersSettingProblem must report a
        // problem for each value that answersPolicyFrom cannot turn into a policy.
        sheets.answers = *answersPolicyFrom(value);
        request.answersGiven = true;
    } else if (option == "--mark") {
        request.markFile = value;
    } else if (option == "--language") {
        // Null stands for an unknown code, so the pointer is tested before the language is
        // assigned through it.
        const Language* language = findLanguage(value);
        if (!language)
            throw UsageError("unknown language " + quotedArgument(value) + "; expected " +
                             languageCodes());
        sheets.language = *language;
        request.languageGiven = true;
    } else {
        request.pdf = value;
    }
}

// Marking prints no sheet: of the choices of cases and sheets, it takes a class list alone.
void refuseBesideMarking(const Request& request)
{
    // The first match in this order is the one named, so --case together with --pdf reports
    // --case. --answers needs no entry: with --link it is refused here through --link, and without
    // it by the check that follows this call.
    const char* other = request.sheets.cases    ? "--case"
                        : request.sheets.draws  ? "--draws"
                        : request.questions()   ? "--questions"
                        : request.accepted()    ? "--accepted"
                        : request.pdf           ? "--pdf"
                        : request.sheets.link   ? "--link"
                        : request.json          ? "--json"
                        : request.languageGiven ? "--language"
                                                : nullptr;
    if (other)
        throw UsageError(std::string("--mark marks the answers of the cases that its rows name, "
                                     "and prints no sheet; leave out ") +
                         other);
    // Needs markFile to be set, as the caller makes sure. A lone - means standard input, which the
    // first of two readers would use up.
    if (request.classFile && *request.classFile == "-" && *request.markFile == "-")
        throw UsageError("--class and --mark cannot both read standard input; give one a file");
}

} // namespace

Request parseArguments(const std::vector<std::string>& args, bool pdfSupported)
{
    using Field = SheetRefusal::Field;
    if (args.empty())
        throw UsageError("no PROGRAM given; expected " + joinedNames(), Field::Exercise);
    const std::string& program = args[0];
    // A known option in first place is merely out of order and is told so; other words that begin
    // with a dash are reported as unknown by the next check.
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
    // Needs the exercise found above. Options overwrite these starting values, and drawCount is
    // how many numbers --draws must hold.
    request.sheets = sheetRequest(*request.exercise);
    const int drawCount = drawCountOf(*request.exercise);

    for (std::size_t i = 1; i < args.size(); ++i) {
        // Bound before the call, so the handler sees the option even when parseOption has moved i
        // on to its value.
        const std::string& option = args[i];
        try {
            parseOption(args, i, pdfSupported, drawCount, request);
        } catch (UsageError& e) {
            // A field already set is kept. The exception is caught by reference, so the bare throw
            // sends on the same object with its field filled in.
            if (e.field == Field::None)
                e.field = fieldOf(option);
            throw;
        }
    }
    // Checked after the loop, so --class-key may stand before its --class.
    if (request.classKey && !request.classFile)
        throw UsageError("--class-key goes with --class FILE, the class list it draws cases for",
                         Field::ClassKey);
    if (request.markFile)
        refuseBesideMarking(request);
    if (request.answersGiven && !request.sheets.link)
        throw UsageError("--answers goes with --link URL, the students' addresses it sets the "
                         "worked answers in",
                         Field::Link);
    // --class with --draws was already refused during the reading, so a link is left with numbered
    // cases or a class list.
    if (request.sheets.link && request.sheets.draws)
        throw UsageError("--link gives each case's page by its case number, which a case given "
                         "by --draws has not; give --case or --class",
                         Field::Link);
    if (request.json && request.pdf)
        throw UsageError("--json and --pdf cannot be used together; give one");
    return request;
}

} // namespace casesheet
