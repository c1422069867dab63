#pragma once

#include "classlist.h"
#include "sheet.h"

#include <string>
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
