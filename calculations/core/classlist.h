#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A class list gives each student a case of their own, which the teacher finds again from the
// exercise, the class key and the name alone, on any machine, in the page as in casesheet.

inline constexpr std::size_t mostStudentsInClass = 1000;
inline constexpr std::size_t longestStudentName = 100; // characters
inline constexpr std::size_t longestClassKey = 100;    // characters
// A class list of 1000 names of 100 characters is well under this; the limit keeps a wrong file
// (a disk image, /dev/zero) from being read to its end.
inline constexpr std::size_t largestClassList = 1 << 20; // bytes

struct ClassMember {
    std::string name; // as teacherName gives it
    std::uint32_t caseNumber = 0;
    std::size_t line = 0; // in the list as given, from 1
};

// The case a name draws first: FNV-1a (64 bits) of the exercise's name, a line feed, the class
// key, a line feed and the student's name as teacherName gives it, all as UTF-8, taken modulo
// 1000000. name is valid UTF-8.
std::uint32_t classCaseNumber(std::string_view exercise, std::string_view classKey,
                              std::string_view name);

// The students of a class list, in its order, each with a case no earlier student has: the first
// case of their name, or, when an earlier student holds it, the next case up that is free (after
// 999999 comes 0).
// The list is a student a line, in any encoding and with any line ends that spreadsheetText and
// spreadsheetRecords read; blanks and tabs are trimmed from both ends of a line, and blank lines
// and lines that begin with # are left out. Where the first line left holds a separator (a list
// saved from a spreadsheet, "Ana,ana@x.org"), every line is read as a spreadsheet's row and its
// first cell is the name; a row whose first cell is empty is left out. Where that first line, or
// its first cell, is a heading ("name", "names", "student" or "students" in any letter case), it
// is left out. Throws std::invalid_argument naming the line when a line holds a character its
// encoding could not give, a control or format character, a quote never closed, or a name longer
// than longestStudentName characters, when a name repeats an earlier one or differs from it only
// in letter case (caselessName), or when the list names more than mostStudentsInClass students or
// none; or, before any line, when the bytes are more than largestClassList.
std::vector<ClassMember> readClassList(std::string_view exercise, std::string_view classKey,
                                       std::string_view bytes);

// The same, with note set to what a teacher should be told of how the list was read, for a face
// to show beside the sheets ("its lines hold columns separated by commas; ..."), or empty.
std::vector<ClassMember> readClassList(std::string_view exercise, std::string_view classKey,
                                       std::string_view bytes, std::string& note);

// How a refusal names the class list read from the file called file: "the class list 'c.txt'".
std::string classListNamed(std::string_view file);

// Empty when the key can be used; otherwise what is wrong with it.
std::string classKeyProblem(std::string_view classKey);
