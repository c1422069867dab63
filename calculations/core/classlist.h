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
// The list is UTF-8 text, a student a line (LF or CRLF); blanks and tabs are trimmed from both
// ends of a line, and blank lines and lines that begin with # are left out. Throws
// std::invalid_argument naming the line when a line is not UTF-8, holds a control or format
// character, or has a name longer than longestStudentName characters, when a name repeats an
// earlier one or differs from it only in letter case (caselessName), or when the list names more
// than mostStudentsInClass students or none; or, before any line, when the text is larger than
// largestClassList.
std::vector<ClassMember> readClassList(std::string_view exercise, std::string_view classKey,
                                       std::string_view text);

// How a refusal names the class list read from the file called file: "the class list 'c.txt'".
std::string classListNamed(std::string_view file);

// Empty when the key can be used; otherwise what is wrong with it.
std::string classKeyProblem(std::string_view classKey);
