#pragma once

#include "exercisescript.h"

#include <iosfwd>
#include <string>
#include <vector>

// Every step of a drawn case as the student meets it, one print list a line.
std::string caseSheet(const std::string& program, const ExerciseScript& script);

// The whole command; args exclude the program's own name. Returns the exit status.
int runCaseSheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
