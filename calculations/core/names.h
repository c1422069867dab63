#pragma once

#include <string>
#include <string_view>

// Names typed on two computers: the same name can arrive composed or decomposed (some macOS
// programs write "é" as "e" and a combining acute), or with a blank doubled by a slip, and a
// teacher reads all of those as one student.

// name as it is hashed and compared: in Unicode NFC, each run of blanks inside it (spaces and
// no-break spaces) one space. name is valid UTF-8 without blanks at either end.
std::string teacherName(std::string_view name);

// teacherName(name) with every letter in lower case, by Unicode's simple (one character to one)
// lower-case mapping, and a final sigma taken as a sigma: two names that give the same differ
// only in letter case. The rule is one that the browser's own toLowerCase gives character by
// character, so that the pages compare names as casesheet does.
std::string caselessName(std::string_view name);
