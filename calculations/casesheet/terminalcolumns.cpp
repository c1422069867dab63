#include "terminalcolumns.h"

#include <algorithm>
#include <iterator>

namespace casesheet
{

namespace
{

// A code point of valid UTF-8 text, and the bytes it takes.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
        c = (c << 6) | (byte(i) & 0x3F);
    return c;
}

struct CodePoints {
    char32_t first;
    char32_t last;
};

// Characters that a terminal gives two columns: the East Asian wide and full-width ones.
constexpr CodePoints wideCharacters[] = {
    {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD}};

// Marks that a terminal puts on the character before them, taking no column of their own: the
// combining diacritics, and the vowel signs of Hebrew and Arabic.
constexpr CodePoints combiningMarks[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05C7}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06ED},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool within(const CodePoints* begin, const CodePoints* end, char32_t c)
{
    return std::any_of(begin, end,
                       [c](const CodePoints& r) { return c >= r.first && c <= r.last; });
}

} // namespace

std::size_t terminalColumns(std::string_view text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0, length = 1; at < text.size(); at += length) {
        const char32_t c = codePointAt(text, at, length);
        if (within(std::begin(wideCharacters), std::end(wideCharacters), c))
            columns += 2;
        else if (!within(std::begin(combiningMarks), std::end(combiningMarks), c))
            columns += 1;
    }
    return columns;
}

} // namespace casesheet
