#include "quoting.h"

#include <cstdint>

namespace
{

constexpr char hexDigits[] = "0123456789ABCDEF";

// One character of the argument: the bytes it spans and, for valid UTF-8, its code point.
struct Character {
    std::size_t length = 1;
    bool valid = false;
    char32_t codePoint = 0;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Anything else is a
// single invalid byte, so the bytes after it are read afresh.
Character nextCharacter(std::string_view s, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return {1, true, lead};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (at + length > s.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    return {length, true, codePoint};
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// Unicode's format characters (Cf), line and paragraph separators (Zl, Zp) and the default
// ignorable code points, which a terminal draws as nothing or as a change of direction, so a line
// holding them reads otherwise than it is. The controls (Cc) are escaped byte by byte instead.
constexpr CodePointRange invisibleRanges[] = {
    {0xAD, 0xAD},       {0x34F, 0x34F},     {0x600, 0x605},     {0x61C, 0x61C},
    {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
    {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF},
};

bool isInvisible(char32_t c)
{
    for (const CodePointRange& range : invisibleRanges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

void appendByteEscape(std::string& out, std::uint8_t byte)
{
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0x0F];
}

void appendCharacter(std::string& out, std::string_view s, std::size_t at, const Character& c)
{
    if (!c.valid || isControl(c.codePoint)) {
        for (std::size_t i = 0; i < c.length; ++i)
            appendByteEscape(out, static_cast<std::uint8_t>(s[at + i]));
    } else if (isInvisible(c.codePoint)) {
        // \uHHHH within the first 65536 code points, \UHHHHHHHH beyond, as C writes them.
        const bool wide = c.codePoint > 0xFFFF;
        out += wide ? "\\U" : "\\u";
        for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4)
            out += hexDigits[(c.codePoint >> shift) & 0x0F];
    } else if (c.codePoint == '\\') {
        out += "\\\\";
    } else {
        out.append(s.substr(at, c.length));
    }
}

} // namespace

std::string escapedArgument(std::string_view argument)
{
    // Only the characters that can be shown are read, so a huge argument costs no more than a
    // short one.
    std::size_t count = 0;
    for (std::size_t at = 0; at < argument.size() && count <= longestShownArgument; ++count)
        at += nextCharacter(argument, at).length;
    const bool shortened = count > longestShownArgument;
    const std::size_t shown = shortened ? longestShownArgument - 1 : count;

    std::string out;
    for (std::size_t i = 0, at = 0; i < shown; ++i) {
        const Character c = nextCharacter(argument, at);
        appendCharacter(out, argument, at, c);
        at += c.length;
    }
    if (shortened)
        out += "…";
    return out;
}

std::string quotedArgument(std::string_view argument)
{
    std::string out = "'";
    for (const char c : escapedArgument(argument)) {
        if (c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

TextFault textFault(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Character c = nextCharacter(text, at);
        if (!c.valid)
            return TextFault::notUtf8;
        if (isControl(c.codePoint) || isInvisible(c.codePoint))
            return TextFault::controlOrInvisible;
        at += c.length;
    }
    return TextFault::none;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += nextCharacter(text, at).length;
    return count;
}

std::string joinedWithOr(const std::vector<std::string>& words)
{
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}
