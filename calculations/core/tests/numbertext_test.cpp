#include "printlist.h"
#include "scopedlocale.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

struct NumberTextCase {
    const char* name;
    double value;
    Precision precision;
    const char* shown;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const NumberTextCase& row, std::ostream* os)
{
    *os << row.name;
}

class NumberText : public testing::TestWithParam<NumberTextCase>
{
};

TEST_P(NumberText, ShowsValueBetweenItsBlanksInEveryLocale)
{
    const NumberTextCase& c = GetParam();
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        EXPECT_EQ(numberText(c.value, c.precision), c.shown) << "under " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberText,
    testing::Values(
        NumberTextCase{"whole", 35, Precision::Double, " 35 "},
        NumberTextCase{"zero", 0, Precision::Single, " 0 "},
        NumberTextCase{"negativeZeroHasNoSign", -0.0, Precision::Double, " 0 "},
        NumberTextCase{"negative", -2.5, Precision::Double, "-2.5 "},
        NumberTextCase{"noPointForWholeSingle", 80.0f, Precision::Single, " 80 "},
        NumberTextCase{"leadingZeroBelowOne", 0.4, Precision::Double, " 0.4 "},
        NumberTextCase{"leadingZerosOfSmallFraction", 0.02, Precision::Double, " 0.02 "},
        NumberTextCase{"doubleTailOfNinesHidden", 7 * 9.1, Precision::Double, " 63.7 "},
        NumberTextCase{"singleJustBelowDecimal", 1.3f, Precision::Single, " 1.3 "},
        NumberTextCase{"singleTailHidden", 2.9000000953674316, Precision::Single, " 2.9 "},
        NumberTextCase{"singleSquare", 1.55f * 1.55f, Precision::Single, " 2.4025 "},
        NumberTextCase{"singleRoundsAtSevenDigits", 1234567.5, Precision::Single, " 1234568 "},
        NumberTextCase{"doubleKeepsFifteenDigits", 0.123456789012345, Precision::Double,
                       " 0.123456789012345 "},
        NumberTextCase{"doubleRoundsAtFifteenDigits", 1.0000000000000002, Precision::Double, " 1 "},
        NumberTextCase{"singleOfDoubleFractionShowsSevenDigits", 0.1, Precision::Single, " 0.1 "},
        NumberTextCase{"doubleOfSingleFractionShowsItsError", static_cast<double>(0.1f),
                       Precision::Double, " 0.100000001490116 "},
        NumberTextCase{"roundingCarriesIntoNewDigit", 9.9999999, Precision::Single, " 10 "},
        NumberTextCase{"trailingIntegerZerosKept", 8760, Precision::Single, " 8760 "},
        NumberTextCase{"twoDecimalDouble", 600.4999999999999, Precision::Double, " 600.5 "}),
    [](const testing::TestParamInfo<NumberTextCase>& info) { return info.param.name; });

constexpr Language commaLanguage{"de", ','};

class NumberTextWithComma : public testing::TestWithParam<NumberTextCase>
{
};

// The same digits, the fraction after a comma; a whole number and the digits before the mark are
// as in English, with no mark between thousands.
TEST_P(NumberTextWithComma, WritesTheSameDigitsAfterTheLanguagesMark)
{
    const NumberTextCase& c = GetParam();
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        EXPECT_EQ(numberText(c.value, c.precision, commaLanguage), c.shown) << "under " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberTextWithComma,
    testing::Values(
        NumberTextCase{"whole", 35, Precision::Double, " 35 "},
        NumberTextCase{"thousandsHaveNoMark", 8760, Precision::Single, " 8760 "},
        NumberTextCase{"negative", -2.5, Precision::Double, "-2,5 "},
        NumberTextCase{"leadingZeroBelowOne", 0.4, Precision::Double, " 0,4 "},
        NumberTextCase{"leadingZerosOfSmallFraction", 0.02, Precision::Double, " 0,02 "},
        NumberTextCase{"singleSquare", 1.55f * 1.55f, Precision::Single, " 2,4025 "},
        NumberTextCase{"trailingFractionZerosDropped", 30.450, Precision::Double, " 30,45 "},
        NumberTextCase{"roundingCarriesIntoNewDigit", 9.9999999, Precision::Single, " 10 "},
        NumberTextCase{"doubleOfSingleFractionShowsItsError", static_cast<double>(0.1f),
                       Precision::Double, " 0,100000001490116 "},
        NumberTextCase{"twoDecimalDouble", 600.4999999999999, Precision::Double, " 600,5 "}),
    [](const testing::TestParamInfo<NumberTextCase>& info) { return info.param.name; });

TEST(PlainText, ANumberItemTakesTheMarkOfItsLine)
{
    PrintItem item = number(2.5);
    EXPECT_EQ(plainText({text("x"), item}), "x 2.5 ");
    item.decimalMark = ',';
    EXPECT_EQ(plainText({text("x"), item}), "x 2,5 ");
}

TEST(PlainText, ColumnStopsPadToTheirColumnAndItemsRunOn)
{
    EXPECT_EQ(plainText({}), "");
    EXPECT_EQ(plainText({columnStop(5), text("x")}), "    x");
    EXPECT_EQ(plainText({text("1)"), columnStop(5), text("What")}), "1)  What");
    EXPECT_EQ(plainText({columnStop(10), text("y")}), "         y");
    EXPECT_EQ(plainText({text(" XL is a"), number(45.0f), text("year old ")}),
              " XL is a 45 year old ");
    EXPECT_EQ(plainText({number(80.0f), text(" kg and is")}), " 80  kg and is");
    // A stop already passed leaves the line as it is.
    EXPECT_EQ(plainText({text("abcdef"), columnStop(3), text("g")}), "abcdefg");
}

TEST(PrintItem, NumberKeepsTheClassOfItsValue)
{
    EXPECT_EQ(number(1.3f).precision, Precision::Single);
    EXPECT_EQ(number(1.3f).value, static_cast<double>(1.3f));
    EXPECT_EQ(number(1.3).precision, Precision::Double);
}

} // namespace
