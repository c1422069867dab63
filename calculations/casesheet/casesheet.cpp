#include "casesheet.h"

#include "arguments.h"
#include "classlist.h"
#include "markanswers.h"
#include "quoting.h"
#include "sheettext.h"
#include "usage.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace
{

using casesheet::Request;
using casesheet::Unsupported;
using casesheet::UsageError;

// What a refusal of the list calls it.
std::string classListCalled(const std::string& file)
{
    return file == "-" ? "the class list on standard input" : classListNamed(file);
}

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
        return casesheet::parseArguments(args, pdfSupported);
    } catch (const UsageError& e) {
        throw Refused{{e.field, e.what(), ""}};
    } catch (const Unsupported& e) {
        throw Refused{{SheetRefusal::Field::None, e.what(), ""}, false};
    }
}

} // namespace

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
            return output.standardOutput(casesheet::usage(pdfSupported), reason)
                       ? 0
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
