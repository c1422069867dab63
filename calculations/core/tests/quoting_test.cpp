#include "quoting.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{

using testkit::PrintTo;

std::string times(std::size_t n, const std::string& piece)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

struct EscapeRow {
    const char* name;
    std::string argument;
    std::string shown;
};

class EscapedArgument : public testing::TestWithParam<EscapeRow>
{
};

TEST_P(EscapedArgument, ShowsOnlyPrintableTextAndAtMostSixtyCharacters)
{
    EXPECT_EQ(escapedArgument(GetParam().argument), GetParam().shown);
}

const std::string eAcute = "\xC3\xA9"; // é
const std::string grinning = "\xF0\x9F\x98\x80";

INSTANTIATE_TEST_SUITE_P(
    Table, EscapedArgument,
    testing::Values(
        EscapeRow{"empty", "", ""},
        EscapeRow{"plainAscii", "slimming --case 12", "slimming --case 12"},
        EscapeRow{"terminalEscapeSequence", "\x1B[2J\x1B]0;title\x07",
                  R"(\x1B[2J\x1B]0;title\x07)"},
        EscapeRow{"lineBreaksAndTab", "a\nb\r\tc", R"(a\x0Ab\x0D\x09c)"},
        EscapeRow{"nulByte", std::string("a\0b", 3), R"(a\x00b)"},
        EscapeRow{"delete", "x\x7F", R"(x\x7F)"},
        EscapeRow{"backslashIsDoubled", R"(C:\x1B)", R"(C:\\x1B)"},
        EscapeRow{"printableUtf8Kept", "caf" + eAcute + " \xCE\xA9 " + grinning,
                  "caf" + eAcute + " \xCE\xA9 " + grinning},
        EscapeRow{"c1ControlInUtf8",
                  "a\xC2\x9B"
                  "31m",
                  R"(a\xC2\x9B31m)"},
        EscapeRow{"nextLineC1", "\xC2\x85", R"(\xC2\x85)"},
        EscapeRow{"rawC1Byte",
                  "a\x9B"
                  "31m",
                  R"(a\x9B31m)"},
        EscapeRow{"loneContinuationByte",
                  "\x80"
                  "a",
                  R"(\x80a)"},
        EscapeRow{"truncatedSequenceAtEnd", "a\xC3", R"(a\xC3)"},
        EscapeRow{"truncatedSequenceBeforeAscii",
                  "\xE2\x82"
                  "A",
                  R"(\xE2\x82A)"},
        EscapeRow{"overlongSlash", "\xC0\xAF", R"(\xC0\xAF)"},
        EscapeRow{"overlongThreeBytes", "\xE0\x80\xAF", R"(\xE0\x80\xAF)"},
        EscapeRow{"surrogate", "\xED\xA0\x80", R"(\xED\xA0\x80)"},
        EscapeRow{"aboveUnicode", "\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},
        EscapeRow{"largestCodePointKept", "\xF4\x8F\xBF\xBD", "\xF4\x8F\xBF\xBD"},
        EscapeRow{"rightToLeftOverride",
                  "abc\xE2\x80\xAE"
                  "fdp.exe",
                  R"(abc\u202Efdp.exe)"},
        EscapeRow{"zeroWidthSpaceAndBom", "\xE2\x80\x8B\xEF\xBB\xBF", R"(\u200B\uFEFF)"},
        EscapeRow{"lineSeparator",
                  "a\xE2\x80\xA8"
                  "b",
                  R"(a\u2028b)"},
        // Format characters and default ignorables: nothing is drawn, yet the line changes.
        EscapeRow{"arabicLetterMark",
                  "a\xD8\x9C"
                  "b",
                  R"(a\u061Cb)"},
        EscapeRow{"softHyphen", "x\xC2\xAD", R"(x\u00AD)"},
        EscapeRow{"mongolianVowelSeparator", "\xE1\xA0\x8E", R"(\u180E)"},
        EscapeRow{"combiningGraphemeJoiner", "e\xCD\x8F", R"(e\u034F)"},
        EscapeRow{"variationSelector16", "\xE2\x9D\xA4\xEF\xB8\x8F",
                  "\xE2\x9D\xA4"
                  R"(\uFE0F)"},
        EscapeRow{"hangulFiller", "\xE3\x85\xA4", R"(\u3164)"},
        EscapeRow{"paragraphSeparator", "\xE2\x80\xA9", R"(\u2029)"},
        EscapeRow{"firstTagCharacter", "\xF3\xA0\x80\x80", R"(\U000E0000)"},
        EscapeRow{"tagLetterA", "\xF3\xA0\x81\xA1", R"(\U000E0061)"},
        EscapeRow{"cancelTag", "\xF3\xA0\x81\xBF", R"(\U000E007F)"},
        EscapeRow{"egyptianFormatControl", "\xF0\x93\x90\xBF", R"(\U0001343F)"},
        EscapeRow{"musicalFormatControl", "\xF0\x9D\x85\xB3", R"(\U0001D173)"},
        // Characters just outside those ranges stay as they are.
        EscapeRow{"neighboursKept",
                  "\xD8\x9B\xD8\x9D\xE2\x80\xAF\xE2\x81\xB0\xEF\xB9\x90\xF3\xA1\x80\x80",
                  "\xD8\x9B\xD8\x9D\xE2\x80\xAF\xE2\x81\xB0\xEF\xB9\x90\xF3\xA1\x80\x80"},
        EscapeRow{"sixtyCharactersKept", std::string(60, '7'), std::string(60, '7')},
        EscapeRow{"sixtyOneShortened", std::string(61, '7'), std::string(59, '7') + "…"},
        EscapeRow{"hundredKilobytes", std::string(100000, 'x'), std::string(59, 'x') + "…"},
        EscapeRow{"sixtyTwoByteLettersKept", times(60, eAcute), times(60, eAcute)},
        EscapeRow{"countsLettersNotBytes", times(61, eAcute), times(59, eAcute) + "…"},
        EscapeRow{"neverSplitsASequence", std::string(58, 'a') + grinning + "bc",
                  std::string(58, 'a') + grinning + "…"},
        EscapeRow{"neverSplitsAnEscape", std::string(61, '\x1B'), times(59, R"(\x1B)") + "…"},
        EscapeRow{"invalidBytesCountOneEach", std::string(61, '\xFF'), times(59, R"(\xFF)") + "…"}),
    testkit::rowName);

TEST(QuotedArgument, WrapsInSingleQuotesAndEscapesAQuoteInside)
{
    EXPECT_EQ(quotedArgument(""), "''");
    EXPECT_EQ(quotedArgument("obesity"), "'obesity'");
    EXPECT_EQ(quotedArgument("it's"), R"('it\'s')");
    EXPECT_EQ(quotedArgument("a\x1B"), R"('a\x1B')");
    EXPECT_EQ(quotedArgument(std::string(61, 'q')), "'" + std::string(59, 'q') + "…'");
}

} // namespace
