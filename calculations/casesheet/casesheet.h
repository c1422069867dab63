#pragma once

#include "classlist.h"
#include "exercisescript.h"
#include "sheet.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A sheet as plain text: a # line naming the program and the case (and the student, after a
// colon), the case's page on an "Online: " line under it where there is one, then the lines, one
// print list a line; on a key each section under its marker ("--- opening", "--- answer k",
// "--- next k"), on a handout none.
std::string sheetText(const Sheet& sheet);

// What the key of a class set begins with: a "# PROGRAM class list" line, then each student in
// the list's order, indented by four blanks, the name padded so that the cases line up in a
// terminal ("    Ana Lima  case 241538").
std::string classIndex(const std::string& program, const std::vector<ClassMember>& members);

// The whole text of a set: its index, where it has one, then every sheet.
std::string sheetSetText(const SheetSet& set);

// Makes the PDF of a document in memory; when it cannot, returns false with the reason in error.
// The PDF writer needs Qt, which this library must not link, so the program hands it in.
using CaseSheetPdfMaker =
    std::function<bool(const SheetSet& document, std::string& pdf, std::string& error)>;

// Where the command's bytes go. Each writer returns false with the reason in error, which never
// names a file, when it cannot write all of them.
struct CaseSheetOutput {
    std::function<bool(std::string_view bytes, std::string& error)> standardOutput;
    // The whole of the file called path.
    std::function<bool(const std::string& path, std::string_view bytes, std::string& error)> file;
};

// The program's own: its standard output, and files as writeWholeFile writes them (in
// casesheet_files, which a caller that writes nothing leaves out).
CaseSheetOutput systemOutput();

// Where a class list comes from. Each reader gives the text, or false with the reason in error,
// which never names the file; it need not read more than largestClassList + 1 bytes.
struct CaseSheetInput {
    std::function<bool(std::string& text, std::string& error)> standardInput;
    std::function<bool(const std::string& path, std::string& text, std::string& error)> file;
};

// The program's own: its standard input, and files by their names' bytes (casesheet_files).
CaseSheetInput systemInput();

// The whole command; args exclude the program's own name. Returns the exit status. Without
// makePdf, --pdf is refused.
int runCaseSheet(const std::vector<std::string>& args, const CaseSheetOutput& output,
                 std::ostream& err, const CaseSheetPdfMaker& makePdf = {},
                 const CaseSheetInput& input = systemInput());
