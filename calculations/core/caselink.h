#pragma once

#include "stepsequence.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A course keeps the exercise pages in a folder on the web; a printed sheet leads a student from
// there to their own case.

// A QR code of a longer address needs modules too small to print and scan at a few centimetres.
inline constexpr std::size_t longestLink = 200; // characters

// Empty when url can name that folder: an http:// or https:// address (the scheme in any case)
// with a host, and with no blank, control or format character and no ?query or #fragment, which
// the page's own address would have to follow. Otherwise what is wrong with it.
std::string linkProblem(std::string_view url);

// url/EXERCISE.html?case=N: one slash between url and the page, however many url ends with; and
// where worked answers wait for the student's own check, &answers=after-check, which the page
// reads (any time is the page's own default, and the shorter code).
std::string caseAddress(std::string_view url, std::string_view exercise, std::uint32_t caseNumber,
                        AnswersPolicy answers = AnswersPolicy::AnyTime);
