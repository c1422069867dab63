#include "json.h"

#include <charconv>

Json& Json::open(char bracket)
{
    separate();
    out_ += bracket;
    return *this;
}

Json& Json::close(char bracket)
{
    out_ += bracket;
    needsComma_ = true;
    return *this;
}

Json& Json::key(std::string_view name)
{
    string(name);
    out_ += ':';
    needsComma_ = false;
    return *this;
}

Json& Json::string(std::string_view value)
{
    separate();
    out_ += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[(c >> 4) & 0xf];
            out_ += hex[c & 0xf];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    needsComma_ = true;
    return *this;
}

Json& Json::number(long long value)
{
    separate();
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    needsComma_ = true;
    return *this;
}

Json& Json::raw(std::string_view json)
{
    separate();
    out_ += json;
    needsComma_ = true;
    return *this;
}

Json& Json::literal(std::string_view word)
{
    separate();
    out_ += word;
    needsComma_ = true;
    return *this;
}

void Json::separate()
{
    if (needsComma_)
        out_ += ',';
    needsComma_ = false;
}
