#pragma once

#include "language.h"
#include "numbers.h"

#include <string>
#include <vector>

// One item of a printed line: a move to a column, a literal fragment, or a number that prints
// by numberText in its own precision class.
struct PrintItem {
    enum class Kind { ColumnStop, Text, Number };

    Kind kind = Kind::Text;
    int column = 0;   // ColumnStop: 1 is the left edge
    std::string text; // Text
    double value = 0; // Number; a single is held here exactly
    Precision precision = Precision::Double;
    char decimalMark = '.'; // Number: as the language of its line writes it

    bool operator==(const PrintItem&) const = default;
};

// One printed line; the empty list is a blank line.
using PrintList = std::vector<PrintItem>;
using PrintLines = std::vector<PrintList>;

PrintItem columnStop(int column);
PrintItem text(std::string fragment);
PrintItem number(float value);
PrintItem number(double value);
// Whole-number constants would silently pick a class; a value must state its own.
PrintItem number(int) = delete;

// A number as a pane shows it: rounded to 7 significant digits for a single and 15 for a double,
// plain decimal, no trailing zeros, with a blank (or a minus) before and a blank after; its
// fraction after language's decimal mark.
std::string numberText(double value, Precision precision, const Language& language = english);
// A number item as its line's language writes it.
std::string numberText(const PrintItem& item);

// The line as plain text, a column stop padding with blanks up to its column.
std::string plainText(const PrintList& line);
