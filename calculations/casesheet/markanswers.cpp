#include "markanswers.h"

#include "answersheet.h"
#include "quoting.h"

#include <ostream>

int markAnswers(const Exercise& exercise, const std::string& file,
                const std::vector<ClassMember>* classList, const CaseSheetOutput& output,
                const CaseSheetInput& input, std::ostream& err)
{
    const std::string named =
        file == "-" ? "the answers on standard input" : "the answers " + quotedArgument(file);
    std::string text;
    std::string reason;
    if (!(file == "-" ? input.standardInput(text, reason) : input.file(file, text, reason))) {
        err << "casesheet: could not read " << named << ": " << reason << "\n";
        return 2;
    }
    // The reader stops just past this size, which a class's answers are far under.
    if (text.size() > largestClassList) {
        err << "casesheet: " << answersTooLarge(named) << "\n";
        return 2;
    }
    const MarkedSheet marked = markAnswerSheet(text, exercise.makeScript, classList);
    for (const SheetProblem& problem : marked.problems)
        err << "casesheet: " << named << ": " << problem.message << "\n";
    if (marked.csv.empty())
        return 2;
    const bool written = output.standardOutput(marked.csv, reason);
    if (!written)
        err << "casesheet: could not write the marked answers: " << reason << "\n";
    // Beside the marked file, never in it: a teacher's spreadsheet takes every row of that.
    err << overviewText(marked.overview);
    return written && marked.problems.empty() ? 0 : 1;
}
