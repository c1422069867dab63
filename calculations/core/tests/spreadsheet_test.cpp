#include "spreadsheet.h"

#include "testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace std::string_literals;

// UTF-16 code units as a file holds them, the byte-order mark among them where it is given.
std::string utf16(std::u16string_view units, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

struct Record {
    std::size_t line;
    std::vector<std::string> cells;
    std::string fault = "";
};

struct SheetRow {
    const char* name;
    std::string bytes;
    std::string encoding;
    bool byteOrderMark;
    char separator;
    std::string lineEnd;
    std::size_t unreadable;
    std::vector<Record> records;
};

class SpreadsheetReading : public testing::TestWithParam<SheetRow>
{
};

TEST_P(SpreadsheetReading, GivesEachRecordsCellsAsUtf8)
{
    const SheetRow& row = GetParam();
    const Spreadsheet sheet = readSpreadsheet(row.bytes);
    EXPECT_EQ(sheet.encoding, row.encoding);
    EXPECT_EQ(sheet.byteOrderMark, row.byteOrderMark);
    EXPECT_EQ(sheet.separator, row.separator);
    EXPECT_EQ(sheet.decimalComma, row.separator != ',');
    EXPECT_EQ(sheet.lineEnd, row.lineEnd);
    EXPECT_EQ(sheet.unreadable, row.unreadable);
    ASSERT_EQ(sheet.records.size(), row.records.size());
    for (std::size_t i = 0; i < row.records.size(); ++i) {
        EXPECT_EQ(sheet.records[i].line, row.records[i].line) << "record " << i + 1;
        EXPECT_EQ(sheet.records[i].cells, row.records[i].cells) << "record " << i + 1;
        EXPECT_EQ(sheet.records[i].fault, row.records[i].fault) << "record " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpreadsheetReading,
    testing::Values(
        SheetRow{"EuropeanExcelSemicolonsAndDecimalCommas",
                 "case;1;2a\r\n17;38,5;1,2\r\n",
                 "UTF-8",
                 false,
                 ';',
                 "\r\n",
                 0,
                 {{1, {"case", "1", "2a"}}, {2, {"17", "38,5", "1,2"}}}},
        SheetRow{"CellsPastedFromASpreadsheet",
                 "case\t1\t2a\n17\t38.5\t\n",
                 "UTF-8",
                 false,
                 '\t',
                 "\n",
                 0,
                 {{1, {"case", "1", "2a"}}, {2, {"17", "38.5", ""}}}},
        // Excel's "Unicode text"; the last name is U+1D465, a surrogate pair.
        SheetRow{
            "Utf16LittleEndianWithItsMark",
            utf16(u"\xFEFF"
                  u"name\t1\r\nJos\xE9\t38,5\r\n\xD835\xDC65\t2\r\n",
                  false),
            "UTF-16 LE",
            true,
            '\t',
            "\r\n",
            0,
            {{1, {"name", "1"}}, {2, {"Jos\xC3\xA9", "38,5"}}, {3, {"\xF0\x9D\x91\xA5", "2"}}}},
        SheetRow{"Utf16BigEndianWithItsMark",
                 utf16(u"\xFEFF"
                       u"case,1\n17,\x20AC\n",
                       true),
                 "UTF-16 BE",
                 true,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "1"}}, {2, {"17", "\xE2\x82\xAC"}}}},
        // A lone high surrogate, a lone low one and an odd last byte.
        SheetRow{"Utf16ThatIsBroken",
                 utf16(u"\xFEFF"
                       u"a\xD800,b\xDC00\n",
                       false) +
                     "x",
                 "UTF-16 LE",
                 true,
                 ',',
                 "\n",
                 3,
                 {{1, {"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}}, {2, {"\xEF\xBF\xBD"}}}},
        // 0xE9 is é, 0xA0 a no-break space; 0x80, 0x93 and 0x94 are where Windows-1252 is not
        // Latin-1 (€ “ ”); 0x81 is one of the five it leaves undefined.
        SheetRow{"OlderExcelOnWindows",
                 "name;weight\nJos\xE9;38\xA0kg\n\x80\x93x\x94;\x81\n",
                 "Windows-1252",
                 false,
                 ';',
                 "\n",
                 1,
                 {{1, {"name", "weight"}},
                  {2, {"Jos\xC3\xA9", "38\xC2\xA0kg"}},
                  {3, {"\xE2\x82\xAC\xE2\x80\x9Cx\xE2\x80\x9D", "\xEF\xBF\xBD"}}}},
        SheetRow{"Utf8WithItsMark",
                 "\xEF\xBB\xBF"
                 "case,1\nJos\xC3\xA9,2\n",
                 "UTF-8",
                 true,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "1"}}, {2, {"Jos\xC3\xA9", "2"}}}},
        // The mark says UTF-8, so a byte that breaks it is damage, not Windows-1252.
        SheetRow{"Utf8MarkThenABrokenByte",
                 "\xEF\xBB\xBF"
                 "name\nJos\xE9\n",
                 "UTF-8",
                 true,
                 ',',
                 "\n",
                 1,
                 {{1, {"name"}}, {2, {"Jos\xEF\xBF\xBD"}}}},
        SheetRow{"OldMacLinesEndedByCarriageReturns",
                 "case,1\r17,2\r\r18,3",
                 "UTF-8",
                 false,
                 ',',
                 "\r",
                 0,
                 {{1, {"case", "1"}}, {2, {"17", "2"}}, {3, {""}}, {4, {"18", "3"}}}},
        SheetRow{"LineBreakInQuotesCountsItsLines",
                 "case,notes\r\n17,\"two\r\nlines\"\r\n18,x\r\n",
                 "UTF-8",
                 false,
                 ',',
                 "\r\n",
                 0,
                 {{1, {"case", "notes"}}, {2, {"17", "two\r\nlines"}}, {4, {"18", "x"}}}},
        SheetRow{"QuoteInsideACellIsACharacter",
                 "case,notes\n17,5\"4 tall\n18,\"a\"\"b\",\"c\"d\n19,x\n",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "notes"}},
                  {2, {"17", "5\"4 tall"}},
                  {3, {"18", "a\"b", "cd"}},
                  {4, {"19", "x"}}}},
        SheetRow{"QuoteNeverClosedKeepsTheRowsAfterIt",
                 "case,notes,more\n17,\"never closed,a\n18,ok\n",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "notes", "more"}},
                  {2, {"17", "\"never closed", "a"}, "the quote that opens cell 2 is never closed"},
                  {3, {"18", "ok"}}}},
        SheetRow{"TrailingEmptyHeaderCellsAreCells",
                 "case,1,2,,\n17,3,4\n",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "1", "2", "", ""}}, {2, {"17", "3", "4"}}}},
        SheetRow{"CommaInAHeadingOfASemicolonFile",
                 "case;notes, more\n17;fine\n",
                 "UTF-8",
                 false,
                 ';',
                 "\n",
                 0,
                 {{1, {"case", "notes, more"}}, {2, {"17", "fine"}}}},
        SheetRow{"SemicolonInAHeadingOfACommaFile",
                 "case,notes; more\n17,fine\n",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case", "notes; more"}}, {2, {"17", "fine"}}}},
        SheetRow{"CommasInAHeadingOfPastedCells",
                 "case\tnotes, more, and more\n17\tfine\n",
                 "UTF-8",
                 false,
                 '\t',
                 "\n",
                 0,
                 {{1, {"case", "notes, more, and more"}}, {2, {"17", "fine"}}}},
        SheetRow{"SeparatorInQuotesDoesNotCount",
                 "\"case;name\",1\n",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case;name", "1"}}}},
        SheetRow{"NoSeparatorAtAll",
                 "case\n17",
                 "UTF-8",
                 false,
                 ',',
                 "\n",
                 0,
                 {{1, {"case"}}, {2, {"17"}}}},
        SheetRow{"NoBytes", "", "UTF-8", false, ',', "\n", 0, {}}),
    testkit::rowName);

TEST(Spreadsheet, SeparatorsAsAMessageNamesThem)
{
    EXPECT_EQ(separatorName(','), "commas");
    EXPECT_EQ(separatorName(';'), "semicolons");
    EXPECT_EQ(separatorName('\t'), "tabs");
}

} // namespace
