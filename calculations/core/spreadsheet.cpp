#include "spreadsheet.h"

#include <array>
#include <utility>

namespace
{

constexpr char32_t replacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at the start of bytes (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 where none begins there.
std::size_t utf8Length(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return 1;
    std::size_t length = 0;
    // The second byte's range, which rules out overlong forms, surrogates and what lies above
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0)
            low = 0xA0;
        if (first == 0xED)
            high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0)
            low = 0x90;
        if (first == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

bool isUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t length = utf8Length(bytes);
        if (length == 0)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

// UTF-8 that may be broken in places, each byte that begins no sequence as U+FFFD.
std::string mendedUtf8(std::string_view bytes, std::size_t& unreadable)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8Length(bytes);
        if (length == 0) {
            appendUtf8(out, replacement);
            ++unreadable;
            bytes.remove_prefix(1);
        } else {
            out += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return out;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian, std::size_t& unreadable)
{
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, replacement);
            ++unreadable;
        } else {
            appendUtf8(out, c);
        }
    }
    if (i < bytes.size()) {
        appendUtf8(out, replacement);
        ++unreadable;
    }
    return out;
}

// Windows-1252's 80 to 9F, where it differs from Latin-1; 0 for the five bytes it leaves out.
constexpr std::array<char16_t, 32> windows1252High{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string fromWindows1252(std::string_view bytes, std::size_t& unreadable)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F) {
            c = windows1252High[b - 0x80];
            if (c == 0) {
                c = replacement;
                ++unreadable;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

class RecordReader
{
public:
    RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool atEnd() const { return at_ >= text_.size(); }
    // How the last record read ended: "\n", "\r\n", "\r", or empty at the end of the text.
    std::string_view lineEnd() const { return lineEnd_; }

    SpreadsheetRecord next()
    {
        SpreadsheetRecord record;
        record.line = line_;
        bool quotesOpen = true; // false once an unclosed quote has sent the line back
        lineEnd_ = {};
        for (;;) {
            std::string cell;
            if (quotesOpen && at_ < text_.size() && text_[at_] == '"') {
                const std::size_t opening = at_;
                const std::size_t openingLine = line_;
                if (!readQuoted(cell)) {
                    record.fault = "the quote that opens cell " +
                                   std::to_string(record.cells.size() + 1) + " is never closed";
                    at_ = opening;
                    line_ = openingLine;
                    quotesOpen = false;
                    continue;
                }
            }
            while (at_ < text_.size() && text_[at_] != separator_ && !atLineEnd())
                cell += text_[at_++];
            record.cells.push_back(std::move(cell));
            if (at_ >= text_.size())
                return record;
            if (text_[at_] == separator_) {
                ++at_;
                continue;
            }
            endLine();
            return record;
        }
    }

private:
    bool atLineEnd() const { return text_[at_] == '\n' || text_[at_] == '\r'; }

    void endLine()
    {
        const bool crlf = text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n';
        lineEnd_ = text_.substr(at_, crlf ? 2 : 1);
        at_ += lineEnd_.size();
        ++line_;
    }

    // The cell whose opening quote is at at_, up to its closing quote; false where the text
    // ends first.
    bool readQuoted(std::string& cell)
    {
        ++at_;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                if (at_ < text_.size() && text_[at_] == '"') {
                    cell += '"';
                    ++at_;
                    continue;
                }
                return true;
            }
            if (c == '\n' || (c == '\r' && (at_ >= text_.size() || text_[at_] != '\n')))
                ++line_;
            cell += c;
        }
        return false;
    }

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::string_view lineEnd_;
};

std::size_t separatorsIn(const SpreadsheetRecord& record)
{
    return record.cells.size() - 1;
}

} // namespace

SpreadsheetText spreadsheetText(std::string_view bytes)
{
    SpreadsheetText read;
    const auto begins = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (begins("\xFF\xFE") || begins("\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        read.encoding = bigEndian ? "UTF-16 BE" : "UTF-16 LE";
        read.byteOrderMark = true;
        read.text = fromUtf16(bytes.substr(2), bigEndian, read.unreadable);
    } else if (begins("\xEF\xBB\xBF")) {
        // The mark says UTF-8, so a broken sequence after it is damage, not another encoding.
        read.encoding = "UTF-8";
        read.byteOrderMark = true;
        read.text = mendedUtf8(bytes.substr(3), read.unreadable);
    } else if (isUtf8(bytes)) {
        read.encoding = "UTF-8";
        read.text = std::string(bytes);
    } else {
        read.encoding = "Windows-1252";
        read.text = fromWindows1252(bytes, read.unreadable);
    }
    return read;
}

char spreadsheetSeparator(std::string_view text)
{
    const auto firstTwo = [&](char separator) {
        RecordReader reader(text, separator);
        const SpreadsheetRecord first = reader.next();
        if (reader.atEnd())
            return std::pair{separatorsIn(first), std::size_t{0}};
        return std::pair{separatorsIn(first), separatorsIn(reader.next())};
    };
    if (firstTwo('\t').first > 0)
        return '\t';
    const auto [semicolons, semicolonsNext] = firstTwo(';');
    const auto [commas, commasNext] = firstTwo(',');
    if (semicolons == 0 && commas == 0)
        return '\0';
    if (semicolons != commas)
        return semicolons > commas ? ';' : ',';
    return commasNext == commas && semicolonsNext != semicolons ? ',' : ';';
}

std::vector<SpreadsheetRecord> spreadsheetRecords(std::string_view text, char separator)
{
    std::vector<SpreadsheetRecord> records;
    RecordReader reader(text, separator);
    while (!reader.atEnd())
        records.push_back(reader.next());
    return records;
}

Spreadsheet readSpreadsheet(std::string_view bytes)
{
    const SpreadsheetText read = spreadsheetText(bytes);
    Spreadsheet sheet;
    sheet.encoding = read.encoding;
    sheet.byteOrderMark = read.byteOrderMark;
    sheet.unreadable = read.unreadable;
    if (const char separator = spreadsheetSeparator(read.text))
        sheet.separator = separator;
    sheet.decimalComma = sheet.separator != ',';
    RecordReader reader(read.text, sheet.separator);
    while (!reader.atEnd()) {
        sheet.records.push_back(reader.next());
        if (sheet.records.size() == 1 && !reader.lineEnd().empty())
            sheet.lineEnd = reader.lineEnd();
    }
    return sheet;
}

std::string separatorName(char separator)
{
    switch (separator) {
    case ',':
        return "commas";
    case ';':
        return "semicolons";
    case '\t':
        return "tabs";
    default:
        return std::string("'") + separator + "'";
    }
}
