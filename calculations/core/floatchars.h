#pragma once

#include <charconv>

// The floating-point to_chars and from_chars of the standard, under one name. Where the standard
// library has them they are the standard's own; the WebAssembly build's libc++ converts whole
// numbers only, and there floatchars.cpp stands in for the calls the system makes.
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

} // namespace floatchars
