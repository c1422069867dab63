#pragma once

#include <clocale>
#include <string>

// The C library's locale is where printf, strtod and their kind find the decimal point. A
// program with a window runs under the user's locale, so numbers are tried under decimal-comma
// locales as well as under "C", the one every program starts in.
inline constexpr const char* numberLocales[] = {"C", "de_DE.UTF-8", "fr_FR.UTF-8"};

// Sets the whole C locale for one scope, and puts back the one it found.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name)
        : name_(name), saved_(std::setlocale(LC_ALL, nullptr)),
          ok_(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // A test that cannot set its locale proves nothing, so it must fail rather than skip.
    bool ok() const { return ok_; }
    std::string missing() const
    {
        return "the locale " + name_ + " is not available here; tools/setup --tests generates it";
    }

private:
    std::string name_;
    std::string saved_;
    bool ok_;
};
