#pragma once

#include "casesheet.h"
#include "classlist.h"
#include "exercise.h"

#include <iosfwd>
#include <string>
#include <vector>

// casesheet PROGRAM --mark FILE: the class's answers in FILE (- for standard input) marked, as
// the same spreadsheet file on standard output; on err each row and column that could not be
// marked, then the class's overview. classList, where given, finds a row's case by its name.
// Returns the exit status: 0 where all was marked, 1 where a row or a column was not (or the
// output could not be written), 2 where the answers could not be read at all.
int markAnswers(const Exercise& exercise, const std::string& file,
                const std::vector<ClassMember>* classList, const CaseSheetOutput& output,
                const CaseSheetInput& input, std::ostream& err);
