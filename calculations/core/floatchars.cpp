#include "floatchars.h"

#ifndef __cpp_lib_to_chars

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Only the WebAssembly build compiles what follows. Its C library knows no locale but "C", so
// printf writes and strtof and strtod read a point whatever the user's settings, and all of them
// round correctly to nearest, as the standard's conversions do.
namespace floatchars
{

std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format,
                              int precision)
{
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
    return fromChars(first, last, value, format);
}

} // namespace floatchars

#endif
