#include "floatchars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// The system's own conversions, which the WebAssembly build has in place of its C library's:
// first a table of the hard cases, each worked out apart (by Python's decimal and fractions
// modules), then many values held to the standard library's own.
std::string exactScientific(double x, int precision)
{
    char buffer[400];
    const auto [end, error] =
        floatchars::writeScientific(buffer, buffer + sizeof buffer, x, precision);
    return error == std::errc() ? std::string(buffer, end) : "too large";
}

TEST(WriteScientific, WritesTheHardCasesAsPrintfDoes)
{
    struct Row {
        double value;
        int precision;
        const char* shown;
    };
    // Ties to the even digit (0.125, 2.5, 9.5), values just off a tie (2.675, 0.95, 1e23),
    // a carry into a new digit (999999.5), the smallest subnormal and the largest double, a
    // negative zero, and more digits than the double's own.
    for (const Row& row : {
             Row{0.05, 0, "5e-02"},
             Row{0.05, 1, "5.0e-02"},
             Row{0.05, 14, "5.00000000000000e-02"},
             Row{0.05, 16, "5.0000000000000003e-02"},
             Row{0.05, 20, "5.00000000000000027756e-02"},
             Row{2.675, 2, "2.67e+00"},
             Row{2.675, 14, "2.67500000000000e+00"},
             Row{1e-7, 6, "1.000000e-07"},
             Row{1e-7, 14, "1.00000000000000e-07"},
             Row{0.125, 1, "1.2e-01"},
             Row{0.375, 1, "3.8e-01"},
             Row{2.5, 0, "2e+00"},
             Row{3.5, 0, "4e+00"},
             Row{9.5, 0, "1e+01"},
             Row{0.95, 0, "9e-01"},
             Row{1e23, 14, "1.00000000000000e+23"},
             Row{1e23, 16, "9.9999999999999992e+22"},
             Row{1e23, 22, "9.9999999999999991611392e+22"},
             Row{5e-324, 6, "4.940656e-324"},
             Row{5e-324, 16, "4.9406564584124654e-324"},
             Row{1.7976931348623157e308, 16, "1.7976931348623157e+308"},
             Row{1.7976931348623157e308, 6, "1.797693e+308"},
             Row{2.2250738585072014e-308, 14, "2.22507385850720e-308"},
             Row{-0.0, 6, "-0.000000e+00"},
             Row{-0.0, 0, "-0e+00"},
             Row{1e100, 16, "1.0000000000000000e+100"},
             Row{0.1, 30, "1.000000000000000055511151231258e-01"},
             Row{123456789012345678.0, 16, "1.2345678901234568e+17"},
             Row{999999.5, 5, "1.00000e+06"},
             Row{-999999.5, 6, "-9.999995e+05"},
             Row{1e-11, 3, "1.000e-11"},
             Row{0.30000001192092896, 6, "3.000000e-01"},
             Row{0.30000001192092896, 14, "3.00000011920929e-01"},
             Row{4.35e-13, 14, "4.35000000000000e-13"},
             Row{7.5e26, 0, "7e+26"},
         }) {
        EXPECT_EQ(exactScientific(row.value, row.precision), row.shown)
            << row.value << " at " << row.precision;
    }
    EXPECT_EQ(exactScientific(HUGE_VAL, 6), "inf");
    EXPECT_EQ(exactScientific(-HUGE_VAL, 6), "-inf");
    EXPECT_EQ(exactScientific(std::nan(""), 6), "nan");
    // Too little room: nothing more is promised than the error.
    char small[12];
    EXPECT_EQ(floatchars::writeScientific(small, small + sizeof small, -1.5, 6).ec,
              std::errc::value_too_large);
    EXPECT_EQ(floatchars::writeScientific(small, small + sizeof small, 1.5, 6).ec, std::errc());
    EXPECT_EQ(floatchars::writeScientific(small, small + sizeof small, 1.5e100, 6).ec,
              std::errc::value_too_large);
}

TEST(WriteScientific, AgreesWithToCharsOverEveryMagnitude)
{
    std::mt19937_64 random(31);
    for (int i = 0; i < 60000; ++i) {
        // Any bits at all, subnormals and the largest numbers included, and a single widened.
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        const int precision = static_cast<int>(random() % 21);
        for (const double x : {any, static_cast<double>(static_cast<float>(any))}) {
            if (!std::isfinite(x))
                continue;
            ASSERT_EQ(exactScientific(x, precision), standardScientific(x, precision))
                << hexOf(x) << " at " << precision;
        }
    }
}

// What readDecimal reads text as, as the bits of T, or "range" and the value left as it was.
template <typename T> std::string exactRead(const std::string& text)
{
    T value = T(7);
    const char* const last = text.data() + text.size();
    const auto [end, error] = floatchars::readDecimal(text.data(), last, value);
    if (error == std::errc::result_out_of_range)
        return value == T(7) ? "range" : "range, but changed";
    if (error != std::errc() || end != last)
        return "not whole";
    return hexOf(value);
}

TEST(ReadDecimal, ReadsTheHardCasesAsFromCharsDoes)
{
    constexpr double range = -1;
    struct Read {
        const char* text;
        double asDouble;
        float asFloat;
    };
    // Halfway cases and those a digit off them, in doubles and in singles (where rounding the
    // double again would go wrong), the edges of either range, and subnormals.
    for (const Read& row : {
             Read{"0.05", 0x1.999999999999ap-5, 0x1.99999a0000000p-5f},
             Read{"2.675", 0x1.5666666666666p+1, 0x1.5666660000000p+1f},
             Read{"1e-7", 0x1.ad7f29abcaf48p-24, 0x1.ad7f2a0000000p-24f},
             Read{"1e23", 0x1.52d02c7e14af6p+76, 0x1.52d02c0000000p+76f},
             Read{"8.98846567431158e307", 0x1.0000000000000p+1023, range},
             Read{"1.7976931348623157e308", 0x1.fffffffffffffp+1023, range},
             Read{"1.7976931348623158e308", 0x1.fffffffffffffp+1023, range},
             Read{"4.9406564584124654e-324", 0x0.0000000000001p-1022, range},
             Read{"2.4703282292062328e-324", 0x0.0000000000001p-1022, range},
             Read{"9007199254740993", 0x1.0000000000000p+53, 0x1.0000000000000p+53f},
             Read{"9007199254740995", 0x1.0000000000002p+53, 0x1.0000000000000p+53f},
             Read{"0.1", 0x1.999999999999ap-4, 0x1.99999a0000000p-4f},
             Read{"-0.0", -0x0.0p+0, -0x0.0p+0f},
             Read{"2.2250738585072011e-308", 0x0.fffffffffffffp-1022, range},
             Read{"123456789e-20", 0x1.5b7ffde890274p-40, 0x1.5b7ffe0000000p-40f},
             Read{"1.00000005960464477539062499", 0x1.0000010000000p+0, 0x1.0000000000000p+0f},
             Read{"1.000000059604644775390625", 0x1.0000010000000p+0, 0x1.0000000000000p+0f},
             Read{"1.00000005960464477539062500001", 0x1.0000010000000p+0, 0x1.0000020000000p+0f},
             Read{"16777217", 0x1.0000010000000p+24, 0x1.0000000000000p+24f},
             Read{"16777219", 0x1.0000030000000p+24, 0x1.0000040000000p+24f},
             Read{"3.4028235e38", 0x1.fffffe54daff8p+127, 0x1.fffffe0000000p+127f},
             Read{"3.40282356e38", 0x1.fffffeec5116ep+127, 0x1.fffffe0000000p+127f},
             Read{"1e-45", 0x1.6d601ad376ab9p-150, 0x1.0000000000000p-149f},
             Read{"7.1e-46", 0x1.036aa2680f22cp-150, 0x1.0000000000000p-149f},
             Read{"0.000001", 0x1.0c6f7a0b5ed8dp-20, 0x1.0c6f7a0000000p-20f},
             Read{"1E5", 0x1.86a0000000000p+16, 0x1.86a0000000000p+16f},
             Read{"5.", 0x1.4000000000000p+2, 0x1.4000000000000p+2f},
             Read{".5", 0x1.0000000000000p-1, 0x1.0000000000000p-1f},
         }) {
        EXPECT_EQ(exactRead<double>(row.text),
                  row.asDouble == range ? "range" : hexOf(row.asDouble))
            << row.text;
        EXPECT_EQ(exactRead<float>(row.text), row.asFloat == range ? "range" : hexOf(row.asFloat))
            << row.text;
    }
    // Half the smallest subnormal exactly, 752 digits, is a tie that goes to the even 0; a 1 at
    // the 900th digit takes it to the smallest subnormal, past the digits that are kept.
    const std::string half =
        "2."
        "470328229206232720882843964341106861825299013071623822127928412503377536351043759326499181"
        "808179961898982823477228588654633283551779698981993873980053909390631503565951557022639229"
        "085839244910518443593180284993653615250031937045767824921936562366986365848075700158576926"
        "990370631192827955855133292783433840935197801553124659726357957462276646527282722005637400"
        "648549997709659947045402082816622623785739345073633900796776193057750674017632467360096895"
        "134053553745851666113422376667860416215968046191446729184030053005753084904876539171138659"
        "164623952491262365388187963623937328042389101867234849766823508986338858792562830275599565"
        "752445550725518931369083625477918694866799496832404970582102851318545139621383772282614543"
        "7693412532098591327667236328125";
    EXPECT_EQ(exactRead<double>(half + "e-324"), "range");
    EXPECT_EQ(exactRead<double>(half + std::string(150, '0') + "1e-324"), hexOf(5e-324));
    EXPECT_EQ(exactRead<double>("0." + std::string(900, '0') + "1e+901"), hexOf(1.0));
    EXPECT_EQ(exactRead<double>("1" + std::string(400, '0') + "e-400"), hexOf(1.0));
    for (const char* text : {"1e400", "-1e400", "1e-400", "1e99999999999", "1e-99999999999"})
        EXPECT_EQ(exactRead<double>(text), "range") << text;
}

TEST(ReadDecimal, StopsWhereFromCharsStops)
{
    struct Stop {
        const char* text;
        long used; // -1: nothing read
    };
    // By hand: what general from_chars takes of each.
    for (const Stop& row :
         {Stop{"1e", 1},    Stop{"1e+", 1},     Stop{"1e-5x", 4},     Stop{"5.x", 2},
          Stop{".5.5", 2},  Stop{"0x10", 1},    Stop{"12,5", 2},      Stop{"nan(12_a)", 9},
          Stop{"nan(", 3},  Stop{"nan(1-)", 3}, Stop{"-Infinity", 9}, Stop{"infinit", 3},
          Stop{"INFx", 3},  Stop{"-0e0", 4},    Stop{"", -1},         Stop{"-", -1},
          Stop{".", -1},    Stop{"+1", -1},     Stop{" 1", -1},       Stop{"e5", -1},
          Stop{"-.e1", -1}, Stop{"--1", -1},    Stop{"in", -1}}) {
        const std::string text = row.text;
        double exact = 0;
        double standard = 0;
        const auto mine = floatchars::readDecimal(text.data(), text.data() + text.size(), exact);
        const auto theirs = std::from_chars(text.data(), text.data() + text.size(), standard,
                                            std::chars_format::general);
        EXPECT_EQ(mine.ptr - text.data(), row.used < 0 ? 0 : row.used) << text;
        EXPECT_EQ(mine.ec == std::errc(), row.used >= 0) << text;
        EXPECT_EQ(mine.ptr, theirs.ptr) << text;
        EXPECT_EQ(mine.ec, theirs.ec) << text;
        if (mine.ec == std::errc()) {
            EXPECT_EQ(hexOf(exact), hexOf(standard)) << text;
        }
    }
}

// Text as readDecimal or readHexadecimal and as from_chars read it: the same bits, the same
// stop and the same error.
template <typename T> void expectReadAsFromChars(const std::string& text, bool hex)
{
    const char* const last = text.data() + text.size();
    T exact = T(7);
    T standard = T(7);
    const auto mine = hex ? floatchars::readHexadecimal(text.data(), last, exact)
                          : floatchars::readDecimal(text.data(), last, exact);
    const auto theirs = std::from_chars(text.data(), last, standard,
                                        hex ? std::chars_format::hex : std::chars_format::general);
    ASSERT_EQ(mine.ptr, theirs.ptr) << text;
    ASSERT_EQ(mine.ec, theirs.ec) << text;
    ASSERT_EQ(hexOf(exact), hexOf(standard)) << text;
}

TEST(ReadDecimal, AgreesWithFromCharsOverManyNumbers)
{
    std::mt19937_64 random(37);
    for (int i = 0; i < 40000; ++i) {
        // A double of any bits printed to 16 up to 40 digits, which lands beside it, often on
        // the halfway point to its neighbour; the same for a single; and digits at random with
        // an exponent of any size.
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        const int precision = 15 + static_cast<int>(random() % 26);
        std::string near = standardScientific(std::fabs(any), precision);
        const float single = static_cast<float>(std::fabs(any));
        std::string nearSingle = standardScientific(single, 7 + static_cast<int>(random() % 30));
        std::string digits = random() % 2 ? "-" : "";
        const int length = 1 + static_cast<int>(random() % 30);
        for (int d = 0; d < length; ++d)
            digits += static_cast<char>('0' + random() % 10);
        if (random() % 2)
            digits.insert(digits.size() - random() % (length + 1), ".");
        if (random() % 2)
            digits += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
        for (const std::string& text : {near, nearSingle, digits}) {
            expectReadAsFromChars<double>(text, false);
            expectReadAsFromChars<float>(text, false);
        }
    }
}

TEST(ReadHexadecimal, AgreesWithFromChars)
{
    std::mt19937_64 random(41);
    const char* const hexDigits = "0123456789abcdefABCDEF";
    for (const char* text : {"1p3",
                             "1.8",
                             "-0",
                             "0.0p-5",
                             "ffffffffffffffffffffp0",
                             "1p-1074",
                             "1p-1075",
                             "1.000001p-1075",
                             "1p1023",
                             "1p1024",
                             "1.fffffffffffff8p1023",
                             "1.ffffffp127",
                             "1.fffffe8p127",
                             "1p-149",
                             "1p-150",
                             "1.8p-150",
                             "x",
                             "1p",
                             "1p+",
                             "g",
                             ".p1",
                             "1.2p3.4",
                             "inf",
                             "nan"}) {
        expectReadAsFromChars<double>(text, true);
        expectReadAsFromChars<float>(text, true);
    }
    for (int i = 0; i < 40000; ++i) {
        std::string text;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int d = 0; d < length; ++d)
            text += hexDigits[random() % 22];
        if (random() % 2)
            text.insert(text.size() - random() % (length + 1), ".");
        if (random() % 3)
            text += "p" + std::to_string(static_cast<int>(random() % 2400) - 1200);
        expectReadAsFromChars<double>(text, true);
        expectReadAsFromChars<float>(text, true);
    }
}

} // namespace
