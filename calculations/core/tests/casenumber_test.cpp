#include "casenumber.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace
{

using Fault = CaseNumberReading::Fault;

struct CaseNumberRow {
    const char* name;
    std::string text;
    Fault fault;
    std::uint32_t number;
};

void PrintTo(const CaseNumberRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReadCaseNumber : public testing::TestWithParam<CaseNumberRow>
{
};

TEST_P(ReadCaseNumber, TakesWholeNumbersUpToTheLargestCase)
{
    const CaseNumberRow& row = GetParam();
    const CaseNumberReading reading = readCaseNumber(row.text);
    EXPECT_EQ(reading.fault, row.fault);
    if (row.fault == Fault::none) {
        EXPECT_EQ(reading.number, row.number);
        EXPECT_EQ(caseNumberFrom(row.text), row.number);
    } else {
        EXPECT_EQ(caseNumberFrom(row.text), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReadCaseNumber,
    testing::Values(CaseNumberRow{"zero", "0", Fault::none, 0},
                    CaseNumberRow{"largest", "999999", Fault::none, 999999},
                    CaseNumberRow{"leadingZeros", "000048213", Fault::none, 48213},
                    CaseNumberRow{"oneAboveTheLargest", "1000000", Fault::outOfRange, 0},
                    CaseNumberRow{"aboveTheWord", "4294967296", Fault::outOfRange, 0},
                    CaseNumberRow{"empty", "", Fault::notWhole, 0},
                    CaseNumberRow{"minus", "-1", Fault::notWhole, 0},
                    CaseNumberRow{"plus", "+1", Fault::notWhole, 0},
                    CaseNumberRow{"blank", " 1", Fault::notWhole, 0},
                    CaseNumberRow{"decimal", "12.0", Fault::notWhole, 0},
                    CaseNumberRow{"trailingText", "12abc", Fault::notWhole, 0},
                    CaseNumberRow{"hexadecimal", "0x10", Fault::notWhole, 0}),
    [](const testing::TestParamInfo<CaseNumberRow>& info) { return info.param.name; });

struct GoodRange {
    const char* name;
    std::string text;
    CaseRange range;
};

void PrintTo(const GoodRange& row, std::ostream* os)
{
    *os << row.name;
}

class GoodCaseRange : public testing::TestWithParam<GoodRange>
{
};

TEST_P(GoodCaseRange, GivesItsCases)
{
    const CaseRange range = parseCaseRange(GetParam().text);
    EXPECT_EQ(range, GetParam().range);
    EXPECT_EQ(range.count(), GetParam().range.last - GetParam().range.first + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodCaseRange,
    testing::Values(
        GoodRange{"singleCase", "48213", {48213, 48213}}, GoodRange{"zero", "0", {0, 0}},
        GoodRange{"largest", "999999", {999999, 999999}},
        GoodRange{"leadingZeros", "0000007", {7, 7}}, GoodRange{"classSet", "100-129", {100, 129}},
        GoodRange{"oneCaseRange", "5-5", {5, 5}}, GoodRange{"thousandFromZero", "0-999", {0, 999}},
        GoodRange{"thousandAtTheTop", "999000-999999", {999000, 999999}}),
    [](const testing::TestParamInfo<GoodRange>& info) { return info.param.name; });

struct BadRange {
    const char* name;
    std::string text;
    std::string message;
};

void PrintTo(const BadRange& row, std::ostream* os)
{
    *os << row.name;
}

class BadCaseRange : public testing::TestWithParam<BadRange>
{
};

TEST_P(BadCaseRange, SaysWhatIsWrongAndWhatIsExpected)
{
    try {
        parseCaseRange(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

const std::string notANumber =
    " is not a whole number or a range A-B; a case number is a whole number from 0 to 999999";
const std::string outOfRange = " is out of range; expected a whole number from 0 to 999999";

INSTANTIATE_TEST_SUITE_P(
    Table, BadCaseRange,
    testing::Values(
        BadRange{"empty", "", "case number ''" + notANumber},
        BadRange{"decimal", "12.5", "case number '12.5'" + notANumber},
        BadRange{"negative", "-1", "case number '-1'" + notANumber},
        BadRange{"plusSign", "+1", "case number '+1'" + notANumber},
        BadRange{"leadingBlank", " 1", "case number ' 1'" + notANumber},
        BadRange{"trailingText", "12abc", "case number '12abc'" + notANumber},
        BadRange{"missingEnd", "5-", "case number '5-'" + notANumber},
        BadRange{"twoDashes", "1-2-3", "case number '1-2-3'" + notANumber},
        BadRange{"doubleDash", "1--3", "case number '1--3'" + notANumber},
        BadRange{"blanksAroundDash", "1 - 3", "case number '1 - 3'" + notANumber},
        BadRange{"escapeInValue", "1\x1B[2J", R"(case number '1\x1B[2J')" + notANumber},
        BadRange{"tooLarge", "1000000", "case number 1000000" + outOfRange},
        BadRange{"beyondTheIntegerType", "99999999999999999999",
                 "case number 99999999999999999999" + outOfRange},
        BadRange{"endTooLarge", "999999-1000000", "case number 1000000" + outOfRange},
        BadRange{"hugeNumberShortened", std::string(100000, '9'),
                 "case number " + std::string(59, '9') + "…" + outOfRange},
        BadRange{"backwards", "5-3", "case range 5-3 runs backwards; expected A-B with A <= B"},
        BadRange{"thousandAndOne", "0-1000", "case range 0-1000 holds 1001 cases; at most 1000"},
        BadRange{"wholeRange", "0-999999",
                 "case range 0-999999 holds 1000000 cases; at most 1000"}),
    [](const testing::TestParamInfo<BadRange>& info) { return info.param.name; });

} // namespace
