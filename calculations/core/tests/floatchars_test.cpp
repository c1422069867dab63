#include "floatchars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

// The quick conversions that the WebAssembly build takes first, held here to the standard
// library's own: the same bits read, the same characters written, wherever they answer at all.
namespace
{

// What readShortDecimal reads text as, beside what from_chars reads it as; "no" where the one
// declines and "not whole" where the other stops before the end.
struct Reading {
    std::string quick;
    std::string standard;
};

std::string hexOf(double x)
{
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::hex).ptr};
}

Reading readBoth(const std::string& text)
{
    const char* const last = text.data() + text.size();
    double quick = 0;
    double standard = 0;
    const bool read = floatchars::readShortDecimal(text.data(), last, quick);
    const auto [end, error] =
        std::from_chars(text.data(), last, standard, std::chars_format::general);
    return {read ? hexOf(quick) : "no",
            error == std::errc() && end == last ? hexOf(standard) : "not whole"};
}

TEST(ReadShortDecimal, ReadsPlainDecimalsAsFromCharsAndDeclinesTheRest)
{
    // Read: the same bits as from_chars, a negative zero and a tie of the last bit included.
    for (const char* text : {"0", "-0", "-0.0", "0.1", "2.4827", "-30.45", "12.", ".5", "-.5",
                             "007.50", "9007199254740992", "0.9007199254740991",
                             "0.0000000000000000000001", "0.3000000000000004"}) {
        const Reading r = readBoth(text);
        EXPECT_NE(r.quick, "no") << text;
        EXPECT_EQ(r.quick, r.standard) << text;
    }
    EXPECT_EQ(readBoth("-0").quick, "-0p+0");
    // Declined: not a plain decimal, or more than the quotient holds exactly.
    for (const char* text : {"", "-", ".", "-.", "+1", " 1", "1 ", "1e5", "1.2.3", "0x10", "inf",
                             "nan", "1,5", "9007199254740993", "0.30000000000000004",
                             "0.00000000000000000000001", "1.0000000000000002220446049250313"})
        EXPECT_EQ(readBoth(text).quick, "no") << text;
}

TEST(ReadShortDecimal, AgreesWithFromCharsOverManyDecimals)
{
    std::mt19937_64 random(29);
    int read = 0;
    for (int i = 0; i < 200000; ++i) {
        // Up to 17 digits, with the point anywhere in them or none, some with leading noughts.
        const int length = 1 + static_cast<int>(random() % 17);
        std::string text = random() % 4 == 0 ? "-" : "";
        for (int d = 0; d < length; ++d)
            text += static_cast<char>('0' + random() % 10);
        if (random() % 5 != 0)
            text.insert(text.size() - random() % (length + 1), ".");
        const Reading r = readBoth(text);
        if (r.quick == "no")
            continue;
        ++read;
        ASSERT_EQ(r.quick, r.standard) << text;
    }
    // Every one of up to 15 digits is read, so most are.
    EXPECT_GT(read, 150000);
}

std::string standardScientific(double x, int precision)
{
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                                  precision)
                        .ptr};
}

std::string quickScientific(double x, int precision)
{
    char buffer[64];
    char* end = nullptr;
    if (!floatchars::writeShortScientific(buffer, buffer + sizeof buffer, x, precision, end))
        return "no";
    return {buffer, end};
}

TEST(WriteShortScientific, WritesAsToCharsAndDeclinesTheRest)
{
    struct Row {
        double value;
        int precision;
        const char* shown;
    };
    // Worked by hand: a tie goes to the even digit, a carry makes a new digit, and the exponent
    // has two digits at least.
    for (const Row& row : {
             Row{0, 6, "0.000000e+00"},
             Row{-0.0, 2, "-0.00e+00"},
             Row{1234567.5, 6, "1.234568e+06"},
             Row{1234568.5, 6, "1.234568e+06"},
             Row{2.5, 0, "2e+00"},
             Row{0.125, 1, "1.2e-01"},
             Row{0.375, 1, "3.8e-01"},
             Row{9.9999999, 6, "1.000000e+01"},
             Row{-2.4827, 14, "-2.48270000000000e+00"},
             Row{1e-11, 3, "1.000e-11"},
             Row{123456789012345678.0, 16, "1.2345678901234568e+17"},
             Row{5e-300, 6, "no"},
             Row{1e300, 6, "no"},
             Row{1.5, 17, "no"},
             Row{std::nan(""), 6, "no"},
             Row{HUGE_VAL, 6, "no"},
             Row{4.9e-324, 6, "no"},
         }) {
        EXPECT_EQ(quickScientific(row.value, row.precision), row.shown)
            << row.value << " at " << row.precision;
        if (std::string(row.shown) != "no") {
            EXPECT_EQ(standardScientific(row.value, row.precision), row.shown);
        }
    }
    char small[8];
    char* end = nullptr;
    EXPECT_FALSE(floatchars::writeShortScientific(small, small + sizeof small, 1.5, 6, end));
}

TEST(WriteShortScientific, AgreesWithToCharsOverManyValues)
{
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> decades(-11, 27);
    for (int i = 0; i < 100000; ++i) {
        // Any double of the range, a single widened as the sheets' numbers are, and one on a
        // tie at its digits.
        const double any = std::pow(10.0, decades(random)) * (random() % 2 ? 1 : -1);
        const int precision = static_cast<int>(random() % 17);
        for (const double x : {any, static_cast<double>(static_cast<float>(any)),
                               std::round(any * 8) / 8, std::round(std::fabs(any)) + 0.5}) {
            if (!std::isfinite(x) || (x != 0 && (std::fabs(x) < 1e-11 || std::fabs(x) >= 1e27)))
                continue;
            for (const int p : {precision, 6, 14})
                ASSERT_EQ(quickScientific(x, p), standardScientific(x, p))
                    << hexOf(x) << " at " << p;
        }
    }
}

} // namespace
