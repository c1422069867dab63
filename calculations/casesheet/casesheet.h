#pragma once

#include "exercisescript.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// Every step of a drawn case as the student meets it, one print list a line.
std::string caseSheet(const std::string& program, const ExerciseScript& script);

// A drawn case under the caption the window would give it.
struct CaptionedCase {
    std::string caption; // "Slimming calculation: case 48213"
    std::unique_ptr<ExerciseScript> script;
};

// Writes the sheets of cases, in order, as one PDF at path; when it cannot, returns false with
// the reason in error, which never names the path. The PDF writer needs Qt, which this library
// must not link, so the program hands it in.
using CaseSheetPdfWriter = std::function<bool(const std::vector<CaptionedCase>& cases,
                                              const std::string& path, std::string& error)>;

// The whole command; args exclude the program's own name. Returns the exit status. Without
// writePdf, --pdf is refused.
int runCaseSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const CaseSheetPdfWriter& writePdf = {});
