#include "printlist.h"
#include "floatchars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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

namespace
{

std::string written(double value, Precision precision, char decimalMark)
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
    // The digits, without the point, and the exponent; laid out in a buffer of its own, which
    // the longest double (below one, 324 places) fits, and made a string once.
    char mantissa[sizeof buffer];
    std::size_t count = 0;
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.')
            mantissa[count++] = *p;
    if (p != end)
        ++p;
    if (p != end && *p == '+') // from_chars takes a minus sign only
        ++p;
    int exponent = 0;
    std::from_chars(p, end, exponent);

    char shown[2 * sizeof buffer + 360];
    std::size_t length = 1; // after the sign or blank
    bool fraction = false;
    const auto put = [&](const char* from, std::size_t n) {
        std::memcpy(shown + length, from, n);
        length += n;
    };
    const auto noughts = [&](std::size_t n) {
        std::memset(shown + length, '0', n);
        length += n;
    };
    const bool zero = std::all_of(mantissa, mantissa + count, [](char c) { return c == '0'; });
    if (zero) {
        shown[length++] = '0';
    } else if (exponent < 0) {
        shown[length++] = '0';
        shown[length++] = decimalMark;
        noughts(static_cast<std::size_t>(-exponent - 1));
        put(mantissa, count);
        fraction = true;
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (integerDigits >= count) {
            put(mantissa, count);
            noughts(integerDigits - count);
        } else {
            put(mantissa, integerDigits);
            shown[length++] = decimalMark;
            put(mantissa + integerDigits, count - integerDigits);
            fraction = true;
        }
    }
    if (fraction) {
        while (shown[length - 1] == '0')
            --length;
        if (shown[length - 1] == decimalMark)
            --length;
    }

    shown[0] = value < 0 && !zero ? '-' : ' ';
    shown[length++] = ' ';
    return std::string(shown, length);
}

} // namespace

std::string numberText(double value, Precision precision, const Language& language)
{
    return written(value, precision, language.decimalMark);
}

std::string numberText(const PrintItem& item)
{
    return written(item.value, item.precision, item.decimalMark);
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
            out += numberText(item);
            break;
        }
    }
    return out;
}
