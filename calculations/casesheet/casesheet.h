#pragma once

#include "sheet.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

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
