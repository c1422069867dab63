#include "printlist.h"
#include "floatchars.h"

#include <charconv>
#include <cmath>
#include <utility>

PrintItem columnStop(int column)
{
    PrintItem item;
    item.kind = PrintItem::Kind::ColumnStop;
    item.column = column;
    return item;
}

PrintItem text(std::string fragment)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Text;
    item.text = std::move(fragment);
    return item;
}

namespace
{

template <typename T> PrintItem numberItem(T value)
{
    PrintItem item;
    item.kind = PrintItem::Kind::Number;
    item.value = value;
    item.precision = precisionOf<T>();
    return item;
}

} // namespace

PrintItem number(float value)
{
    return numberItem(value);
}

PrintItem number(double value)
{
    return numberItem(value);
}

std::string numberText(double value, Precision precision)
{
    const int digits = precision == Precision::Single ? 7 : 15;
    if (precision == Precision::Single)
        value = static_cast<float>(value);

    // to_chars rounds the exact binary value correctly to nearest, as printf does, but never asks
    // the C locale for its decimal point: the windows run under the user's locale, where printf
    // writes "5,8". Scientific notation gives the significant digits and the decimal exponent,
    // from which the plain notation is laid out.
    char buffer[64];
    const char* const end = floatchars::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                 std::chars_format::scientific, digits - 1)
                                .ptr;
    std::string mantissa;
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    if (p != end)
        ++p;
    if (p != end && *p == '+') // from_chars takes a minus sign only
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);

    std::string integer;
    std::string fraction;
    if (mantissa.find_first_not_of('0') == std::string::npos) {
        integer = "0";
    } else if (exponent < 0) {
        integer = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (integerDigits >= mantissa.size()) {
            integer = mantissa + std::string(integerDigits - mantissa.size(), '0');
        } else {
            integer = mantissa.substr(0, integerDigits);
            fraction = mantissa.substr(integerDigits);
        }
    }
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();

    std::string shown = integer;
    if (!fraction.empty())
        shown += "." + fraction;
    const bool negative = value < 0 && shown != "0";
    return (negative ? "-" : " ") + shown + " ";
}

std::string plainText(const PrintList& line)
{
    std::string out;
    for (const PrintItem& item : line) {
        switch (item.kind) {
        case PrintItem::Kind::ColumnStop: {
            // A stop at or left of the print position has nowhere to go; the line runs on.
            const auto start = static_cast<std::size_t>(item.column - 1);
            if (out.size() < start)
                out.append(start - out.size(), ' ');
            break;
        }
        case PrintItem::Kind::Text:
            out += item.text;
            break;
        case PrintItem::Kind::Number:
            out += numberText(item.value, item.precision);
            break;
        }
    }
    return out;
}
