#include "printhead.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

using testkit::PrintTo;

// Letters 6 pixels wide under columns 8 wide, so that a column is never a count of characters.
const PrintMetrics metrics{8, 15,
                           [](const std::string& s) { return 6 * static_cast<int>(s.size()); }};

// Runs as one text, so that a failed comparison shows every run's place and text at once.
std::string describe(const std::vector<TextRun>& runs)
{
    std::string out;
    for (const TextRun& run : runs)
        out +=
            "(" + std::to_string(run.x) + "," + std::to_string(run.y) + ") \"" + run.text + "\"\n";
    return out;
}

struct PlacementRow {
    const char* name;
    PrintLines lines;
    std::vector<TextRun> runs;
    int top;
};

class PrintHeadPlacement : public testing::TestWithParam<PlacementRow>
{
};

TEST_P(PrintHeadPlacement, PutsEachRunWhereTheWindowDrawsIt)
{
    const PlacementRow& row = GetParam();
    PrintHead head;
    for (const PrintList& line : row.lines)
        head.printLine(line, metrics);
    EXPECT_EQ(describe(head.runs()), describe(row.runs));
    EXPECT_EQ(head.top(), row.top);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrintHeadPlacement,
    testing::Values(
        PlacementRow{"emptyListIsABlankLine", {{}, {text("after")}}, {{0, 15, "after"}}, 30},
        PlacementRow{"emptyFragmentDrawsNothing", {{text(""), columnStop(5), text("")}}, {}, 15},
        PlacementRow{"stopAtColumnFiveFromTheLeftEdge",
                     {{columnStop(5), text("Body mass")}},
                     {{32, 0, "Body mass"}},
                     15},
        PlacementRow{
            "questionTextLinesUpWithColumnFiveLines",
            {{columnStop(5), text("statement")}, {text("2)"), columnStop(5), text("What")}},
            {{32, 0, "statement"}, {0, 15, "2)"}, {32, 15, "What"}},
            30},
        PlacementRow{"columnTenUnderColumnFiveIsFiveColumnsIn",
                     {{columnStop(5), text("a")}, {columnStop(10), text("b")}},
                     {{32, 0, "a"}, {72, 15, "b"}},
                     30},
        PlacementRow{"numbersBringTheirBlanksAndJoinTheFragmentsAroundThem",
                     {{columnStop(5), text("XL is a"), number(35.0f), text("year old ")}},
                     {{32, 0, "XL is a 35 year old "}},
                     15},
        PlacementRow{"blankLedFragmentAfterANumberShowsTwoBlanks",
                     {{number(80.0), text(" kg and is")}},
                     {{0, 0, " 80  kg and is"}},
                     15},
        PlacementRow{"negativeNumberHasItsMinusAndNoBlankBefore",
                     {{text("gain"), number(-2.5), text("kg")}},
                     {{0, 0, "gain-2.5 kg"}},
                     15},
        PlacementRow{"zeroPrintsBetweenBlanks", {{text("="), number(0.0)}}, {{0, 0, "= 0 "}}, 15},
        PlacementRow{"stopBehindThePrintPositionLetsTheLineRunOn",
                     {{text("abcdef"), columnStop(5), text("g")}},
                     {{0, 0, "abcdefg"}},
                     15},
        PlacementRow{"stopAheadOfARunStartsANewRunAtItsColumn",
                     {{text("abcde"), columnStop(5), text("f")}},
                     {{0, 0, "abcde"}, {32, 0, "f"}},
                     15},
        PlacementRow{"laterStopIsMeasuredFromTheLeftEdgeNotFromTheText",
                     {{columnStop(5), text("ab"), columnStop(10), text("c")}},
                     {{32, 0, "ab"}, {72, 0, "c"}},
                     15}),
    testkit::rowName);

TEST(PrintHead, ClearGoesBackToTopLeft)
{
    PrintHead head;
    head.printLine({text("a long first answer")}, metrics);
    head.printLine({columnStop(10), text("and its second line")}, metrics);
    head.clear();
    head.printLine({columnStop(5), text("short")}, metrics);
    EXPECT_EQ(describe(head.runs()), describe({{32, 0, "short"}}));
    EXPECT_EQ(head.top(), 15);
}

} // namespace
