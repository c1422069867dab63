#pragma once

#include "exercisescript.h"
#include "sheetkind.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every step of a drawn case as the student meets it, one print list a line, under a # line
// naming the case; with accepted, each answer ends with the answers marked right.
std::string caseSheet(const std::string& program, const ExerciseScript& script,
                      bool accepted = false);

// The student's handout of a drawn case: under the same # line, the opening and every question,
// as the question pane holds them at the end of the case, and no answer.
std::string questionSheet(const std::string& program, const ExerciseScript& script);

// A drawn case under the caption the window would give it.
struct CaptionedCase {
    std::string caption; // "Slimming calculation: case 48213"
    std::unique_ptr<ExerciseScript> script;
};

// The sheets of one PDF, in order.
struct PdfDocument {
    std::string title; // "Slimming calculation: cases 100–129"
    SheetKind kind = SheetKind::AnswerKey;
    std::vector<CaptionedCase> cases;
};

// Makes the PDF of a document in memory; when it cannot, returns false with the reason in error.
// The PDF writer needs Qt, which this library must not link, so the program hands it in.
using CaseSheetPdfMaker =
    std::function<bool(const PdfDocument& document, std::string& pdf, std::string& error)>;

// Where the command's bytes go. Each writer returns false with the reason in error, which never
// names a file, when it cannot write all of them.
struct CaseSheetOutput {
    std::function<bool(std::string_view bytes, std::string& error)> standardOutput;
    // The whole of the file called path.
    std::function<bool(const std::string& path, std::string_view bytes, std::string& error)> file;
};

// The program's own: its standard output, and files as writeWholeFile writes them.
CaseSheetOutput systemOutput();

// The whole command; args exclude the program's own name. Returns the exit status. Without
// makePdf, --pdf is refused.
int runCaseSheet(const std::vector<std::string>& args, const CaseSheetOutput& output,
                 std::ostream& err, const CaseSheetPdfMaker& makePdf = {});
