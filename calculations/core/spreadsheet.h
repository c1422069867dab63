#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A file as teachers' spreadsheets save it, read the way a spreadsheet opens it: Excel's CSV with
// semicolons and decimal commas in most of Europe, its "Unicode text" (UTF-16 with tabs), older
// Excel's Windows-1252, old Mac files' CR-only lines and cells pasted as tab-separated lines.
// casesheet and the teacher's page read answers and class lists through this alone, so that a
// file reads the same in both.

// A spreadsheet's bytes as UTF-8 text, and how they were written.
struct SpreadsheetText {
    std::string text; // UTF-8, without the byte-order mark
    std::string
        encoding; // as a teacher names it: "UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252"
    bool byteOrderMark = false; // the file began with one
    // Characters that were not text in encoding, each now U+FFFD in text: bytes that break the
    // UTF-8 of a file that begins with UTF-8's mark, a lone UTF-16 surrogate or odd last byte, and
    // the five bytes Windows-1252 leaves undefined (81, 8D, 8F, 90, 9D), which would otherwise
    // come through as C1 controls that a terminal acts on.
    std::size_t unreadable = 0;
};

// UTF-16 LE or BE where the bytes begin with its mark; UTF-8 where they begin with UTF-8's mark
// or are UTF-8 throughout; Windows-1252 otherwise. Any bytes; never throws for their content.
SpreadsheetText spreadsheetText(std::string_view bytes);

// One line of a spreadsheet as its cells, by its line in the file (from 1; a record that holds a
// line break in quotes counts from its first line). fault: why the record could not be read
// (empty where it could).
struct SpreadsheetRecord {
    std::size_t line = 0;
    std::vector<std::string> cells; // UTF-8
    std::string fault;
};

struct Spreadsheet {
    std::string
        encoding; // as a teacher names it: "UTF-8", "UTF-16 LE", "UTF-16 BE", "Windows-1252"
    bool byteOrderMark = false; // the file began with one
    char separator = ',';       // ',', ';' or '\t', found from the first line
    bool decimalComma = false;  // separator is ';' or '\t': a comma in a number is its decimal mark
    std::string lineEnd = "\n"; // the file's own: "\n", "\r\n" or "\r"
    std::vector<SpreadsheetRecord> records; // every record, the first line's included; a blank
                                            // line is one record of one empty cell
    std::size_t unreadable = 0;             // as SpreadsheetText counts them
};

// Any bytes; never throws for their content.
Spreadsheet readSpreadsheet(std::string_view bytes);

// The separator of the spreadsheet whose text begins with its first record: a tab wherever one
// stands outside quotes (a tab is never typed into a cell, and pasted cells are tab-separated);
// otherwise whichever of semicolon and comma stands there more often (a heading such as
// "notes, more" holds a comma as text); on a tie, the one the second record holds as often,
// and where both or neither do, the semicolon, since prose has commas more often than
// semicolons. '\0' where the first record holds none.
char spreadsheetSeparator(std::string_view text);

// The records of UTF-8 text, by RFC 4180 read as spreadsheets read it. LF, CRLF and CR each end
// a line. A cell is in quotes only when its first character is one; a quote inside any other
// cell is a character (5"4 tall), and text after a cell's closing quote is kept after what the
// quotes held. A quote that opens a cell and is never closed would hold the rest of the file: its
// record gets a fault, and the cell and the rest of its line are read again as they stand, quote
// included, so that the lines after it are records of their own.
std::vector<SpreadsheetRecord> spreadsheetRecords(std::string_view text, char separator);

// How a message names the separator: "commas", "semicolons", "tabs".
std::string separatorName(char separator);
