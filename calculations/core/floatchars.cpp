#include "floatchars.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef __cpp_lib_to_chars

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

// Only the WebAssembly build compiles what follows. Its C library knows no locale but "C", so
// printf writes and strtof and strtod read a point whatever the user's settings, and all of them
// round correctly to nearest, as the standard's conversions do.
namespace floatchars
{

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format,
                              int precision)
{
    char* end = nullptr;
    if (writeShortScientific(first, last, value, precision, end))
        return {end, std::errc()};
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

namespace
{

float readNumber(const char* text, char** end, float)
{
    return std::strtof(text, end);
}

double readNumber(const char* text, char** end, double)
{
    return std::strtod(text, end);
}

template <typename Number>
std::from_chars_result fromChars(const char* first, const char* last, Number& value,
                                 std::chars_format format)
{
    // from_chars takes a minus sign and nothing else before the number; strtof would also skip
    // blanks and take a plus sign.
    const char* digits = first;
    if (digits != last && *digits == '-')
        ++digits;
    if (digits == last || *digits == '+' || *digits == '-' ||
        std::isspace(static_cast<unsigned char>(*digits)))
        return {first, std::errc::invalid_argument};

    const bool hex = format == std::chars_format::hex;
    // strtof reads "0x" as the start of a hexadecimal number, which general from_chars does not:
    // it reads the 0 alone.
    if (!hex && last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = digits == first ? Number(0) : -Number(0);
        return {digits + 1, std::errc()};
    }
    // Hexadecimal from_chars goes without the "0x" that strtof needs.
    const std::string prefix = std::string(first, digits) + (hex ? "0x" : "");
    const std::string text = prefix + std::string(digits, last);
    char* end = nullptr;
    errno = 0;
    const Number read = readNumber(text.c_str(), &end, Number());
    const std::ptrdiff_t used = end - text.c_str() - static_cast<std::ptrdiff_t>(prefix.size());
    if (used <= 0)
        return {first, std::errc::invalid_argument};
    const char* const stop = digits + used;
    // strtof also flags a result that is merely subnormal; from_chars only one that is lost, to
    // zero or to infinity, and then leaves value as it was.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

} // namespace

std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format format)
{
    return fromChars(first, last, value, format);
}

std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format)
{
    if (format == std::chars_format::general && readShortDecimal(first, last, value))
        return {last, std::errc()};
    return fromChars(first, last, value, format);
}

} // namespace floatchars

#endif

// What follows is built everywhere, so that the native tests hold it to the standard library's own
// conversions; only the WebAssembly build calls it.
namespace floatchars
{

namespace
{

using Wide = unsigned __int128;

constexpr std::uint64_t pow10(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr std::uint64_t pow5(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 5;
    return p;
}

// The highest power of five that a 64-bit whole number holds.
constexpr int largestPow5 = 27;

// n >> shift, rounded to nearest, a tie to even.
bool shiftRounded(Wide n, int shift, Wide& rounded)
{
    if (shift >= 128)
        return false;
    if (shift == 0) {
        rounded = n;
        return true;
    }
    rounded = n >> shift;
    const Wide rest = n & ((Wide(1) << shift) - 1);
    const Wide half = Wide(1) << (shift - 1);
    if (rest > half || (rest == half && (rounded & 1) != 0))
        ++rounded;
    return true;
}

// n / d, rounded to nearest, a tie to even; d is below 2^127.
Wide divideRounded(Wide n, Wide d)
{
    Wide quotient = n / d;
    const Wide twice = (n % d) * 2;
    if (twice > d || (twice == d && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

// mantissa * 2^binary * 10^decimal, rounded to a whole number as above; mantissa is below 2^53.
bool scaledRounded(std::uint64_t mantissa, int binary, int decimal, Wide& rounded)
{
    if (decimal >= 0) {
        if (decimal > largestPow5)
            return false;
        // Below 2^116.
        const Wide n = Wide(mantissa) * pow5(decimal);
        const int shift = binary + decimal;
        if (shift >= 0) {
            if (shift > 11)
                return false;
            rounded = n << shift;
            return true;
        }
        return shiftRounded(n, -shift, rounded);
    }
    const int fives = -decimal;
    if (fives > largestPow5)
        return false;
    const int shift = binary - fives;
    if (shift >= 0)
        return shift <= 74 && (rounded = divideRounded(Wide(mantissa) << shift, pow5(fives)), true);
    if (-shift > 64)
        return false;
    rounded = divideRounded(mantissa, Wide(pow5(fives)) << -shift);
    return true;
}

} // namespace

bool readShortDecimal(const char* first, const char* last, double& value)
{
    // 10^22 is the highest power of ten that a double holds exactly.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t most = std::uint64_t(1) << 53;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int decimals = 0;
    bool anyDigit = false;
    bool point = false;
    for (; p != last; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(*p - '0');
        if (digits > (most - digit) / 10)
            return false;
        digits = digits * 10 + digit;
        anyDigit = true;
        decimals += point;
    }
    if (!anyDigit || decimals > 22)
        return false;
    const double read = static_cast<double>(digits) / powers[decimals];
    value = negative ? -read : read;
    return true;
}

bool writeShortScientific(char* first, char* last, double value, int precision, char*& end)
{
    if (!std::isfinite(value) || precision < 0 || precision > 16)
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const int digits = precision + 1;

    Wide rounded = 0;
    int exponent = 0;
    if (biased != 0) {
        const std::uint64_t mantissa = fraction | (std::uint64_t(1) << 52);
        const int binary = biased - 1075;
        // A first guess, one out at most: the digits then have one too many or one too few.
        exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        for (int tries = 0;; ++tries) {
            if (tries == 3 || !scaledRounded(mantissa, binary, digits - 1 - exponent, rounded))
                return false;
            if (rounded >= pow10(digits))
                ++exponent;
            else if (rounded < pow10(digits - 1))
                --exponent;
            else
                break;
        }
    } else if (fraction != 0) {
        return false; // subnormal
    }

    char text[40];
    char* out = text;
    if (negative)
        *out++ = '-';
    char* const lead = out;
    out += digits + (precision > 0);
    // Below 10^17, so that 64 bits hold it and the digits come without 128-bit divisions.
    auto left = static_cast<std::uint64_t>(rounded);
    for (int i = digits - 1; i >= 0; --i) {
        lead[i + (i > 0 && precision > 0)] = static_cast<char>('0' + left % 10);
        left /= 10;
    }
    if (precision > 0)
        lead[1] = '.';
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100)
        *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    const std::ptrdiff_t length = out - text;
    if (length > last - first)
        return false;
    std::memcpy(first, text, static_cast<std::size_t>(length));
    end = first + length;
    return true;
}

} // namespace floatchars
