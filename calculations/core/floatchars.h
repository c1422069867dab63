#pragma once

#include <charconv>

// The floating-point to_chars and from_chars of the standard, under one name. Where the standard
// library has them they are the standard's own; the WebAssembly build's libc++ converts whole
// numbers only, and there the system's own conversions below stand in for the calls it makes.
namespace floatchars
{

#ifdef __cpp_lib_to_chars
using std::from_chars;
using std::to_chars;
#else
// format must be std::chars_format::scientific.
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);
// format must be std::chars_format::general or std::chars_format::hex.
std::from_chars_result from_chars(const char* first, const char* last, float& value,
                                  std::chars_format format);
std::from_chars_result from_chars(const char* first, const char* last, double& value,
                                  std::chars_format format);
#endif

// The standard's conversions, exactly, for every value, worked in whole numbers of up to a few
// thousand bits: what the WebAssembly build calls where the quick ways below cannot be sure.

// value as to_chars with std::chars_format::scientific and precision writes it.
std::to_chars_result writeScientific(char* first, char* last, double value, int precision);

// [first, last) as from_chars with std::chars_format::general reads it.
std::from_chars_result readDecimal(const char* first, const char* last, float& value);
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

// [first, last) as from_chars with std::chars_format::hex reads it.
std::from_chars_result readHexadecimal(const char* first, const char* last, float& value);
std::from_chars_result readHexadecimal(const char* first, const char* last, double& value);

// Exact and quick ways to the standard's results for the short numbers that the system writes and
// reads most, which the WebAssembly build takes before its C library, whose conversions work in
// long doubles that it computes in software. Each gives exactly what the standard's conversion
// gives, or false where it could not be sure of that, and then leaves value and the characters as
// they were.

// [first, last) whole as general from_chars reads it, where it is a plain decimal (a minus sign or
// none, digits, and a point with digits or none) whose digits make a whole number up to 2^53 with
// at most 22 of them after the point: the value is then the quotient of two doubles that hold
// the digits and the power of ten exactly, which division rounds correctly.
bool readShortDecimal(const char* first, const char* last, double& value);

// value into [first, last) as to_chars with std::chars_format::scientific and precision writes
// it, where its digits come out of 128-bit whole numbers exactly: a precision up to 16 and a value
// neither huge nor tiny (from about 1e-11 to 1e27, more at some precisions). end is then past the
// last character.
bool writeShortScientific(char* first, char* last, double value, int precision, char*& end);

} // namespace floatchars
