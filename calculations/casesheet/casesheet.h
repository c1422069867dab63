#pragma once

#include "classlist.h"
#include "exercisescript.h"
#include "sheetkind.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a sheet says besides its case: the student it is for, and the case's own page online.
struct SheetHead {
    std::string student; // "Ana Lima": the # line names the student after the case
    std::string address; // the page of the case, on an "Online: " line right under the # line
};

// Every step of a drawn case as the student meets it, one print list a line, under a # line
// naming the case; with accepted, each answer ends with the answers marked right.
std::string caseSheet(const std::string& program, const ExerciseScript& script,
                      bool accepted = false, const SheetHead& head = {});

// The student's handout of a drawn case: under the same # line, the opening and every question,
// as the question pane holds them at the end of the case, and no answer.
std::string questionSheet(const std::string& program, const ExerciseScript& script,
                          const SheetHead& head = {});

// What the key of a class set begins with: a "# PROGRAM class list" line, then each student in
// the list's order, indented by four blanks, the name padded so that the cases line up in a
// terminal ("    Ana Lima  case 241538").
std::string classIndex(const std::string& program, const std::vector<ClassMember>& members);

// A drawn case under the caption the window would give it.
struct CaptionedCase {
    std::string caption; // "Slimming calculation: case 48213"
    std::unique_ptr<ExerciseScript> script;
    SheetHead head{};
};

// The sheets of one PDF, in order.
struct PdfDocument {
    std::string title; // "Slimming calculation: cases 100–129"
    SheetKind kind = SheetKind::AnswerKey;
    std::vector<CaptionedCase> cases;
    // A class set's key begins with the students and their cases, in the list's order.
    std::vector<ClassMember> index{};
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

// A class list of 1000 names of 100 characters is well under this; the limit keeps a wrong file
// (a disk image, /dev/zero) from being read to its end.
inline constexpr std::size_t largestClassList = 1 << 20; // bytes

// Where a class list comes from. Each reader gives the text, or false with the reason in error,
// which never names the file; it need not read more than largestClassList + 1 bytes.
struct CaseSheetInput {
    std::function<bool(std::string& text, std::string& error)> standardInput;
    std::function<bool(const std::string& path, std::string& text, std::string& error)> file;
};

// The program's own: its standard input, and files by their names' bytes.
CaseSheetInput systemInput();

// The whole command; args exclude the program's own name. Returns the exit status. Without
// makePdf, --pdf is refused.
int runCaseSheet(const std::vector<std::string>& args, const CaseSheetOutput& output,
                 std::ostream& err, const CaseSheetPdfMaker& makePdf = {},
                 const CaseSheetInput& input = systemInput());
