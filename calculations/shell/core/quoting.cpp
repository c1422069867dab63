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

// Characters that draw nothing yet change what the line around them looks like.
bool isInvisibleFormat(char32_t c)
{
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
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
    } else if (isInvisibleFormat(c.codePoint)) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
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
