#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How much of an argument an error message shows, in characters.
constexpr std::size_t longestShownArgument = 60;

// Any text from outside (an argument, a variable of the environment, a file name, a reason the
// system gives) as a one-line message may show it: bytes that a terminal would act on or that are
// no text (controls, DEL, C1 controls, invalid UTF-8) as \xHH; the characters that draw nothing
// yet can reorder or hide a line (Unicode's format characters such as the bidirectional controls,
// the line and paragraph separators, and every default ignorable code point) as \uHHHH, or
// \UHHHHHHHH above U+FFFF; a backslash as \\; and printable UTF-8 such as "é" kept as it is.
// Text of more than longestShownArgument characters keeps its first longestShownArgument - 1 and
// ends in "…".
// A character is one UTF-8 sequence, or one byte that is not part of one, and is never split.
std::string escapedArgument(std::string_view argument);

// escapedArgument(argument) in single quotes, a quote inside it as \'.
std::string quotedArgument(std::string_view argument);

// What keeps a text from outside from being printed as it is, such as a student's name on a
// sheet: bytes that are not UTF-8, or a character that a terminal or a page would act on or
// draw as nothing (the same controls and invisible characters that escapedArgument escapes).
enum class TextFault { none, notUtf8, controlOrInvisible };
TextFault textFault(std::string_view text);

// The characters of valid UTF-8 text, each a code point.
std::size_t characterCount(std::string_view text);

// words as a message offers them to choose from: "a", "a or b", "a, b or c".
std::string joinedWithOr(const std::vector<std::string>& words);
