#include "casenumber.h"

#include <gtest/gtest.h>

#include <ostream>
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

} // namespace
