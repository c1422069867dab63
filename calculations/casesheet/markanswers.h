#pragma once

#include "casesheet.h"
#include "exercise.h"

#include <iosfwd>
#include <string>
#include <vector>

// casesheet PROGRAM --mark FILE: the class's answers in FILE (- for standard input) marked, as
// CSV on standard output, each row that could not be marked named on err. classList, where
// given, finds a row's case by its name. Returns the exit status: 0, 1 where a row could not be
// marked or the output not written, 2 where the answers could not be read at all.
int markAnswers(const Exercise& exercise, const std::string& file,
                const std::vector<ClassMember>* classList, const CaseSheetOutput& output,
                const CaseSheetInput& input, std::ostream& err);
