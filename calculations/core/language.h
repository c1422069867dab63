#pragma once

#include <span>
#include <string_view>
#include <vector>

// A language the texts are shown in: its code, as its catalogues are named ("en", "de"), and how
// it writes a number, which is otherwise the same number, digit for digit, in every language.
struct Language {
    std::string_view code;
    char decimalMark = '.';

    bool operator==(const Language&) const = default;
};

inline constexpr Language english{"en", '.'};

// Every language the texts can be written in, English first; a language joins with its line here
// and its catalogues.
std::span<const Language> knownLanguages();
// The language of that code whose texts the core carries, or nullptr: a language named here but
// not yet translated is not offered.
const Language* findLanguage(std::string_view code);
// The languages findLanguage takes, in knownLanguages' order.
std::vector<Language> shippedLanguages();
