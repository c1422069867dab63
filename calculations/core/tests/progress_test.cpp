#include "progress.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

KeptCheck kept(const char* answer, Verdict::Kind verdict)
{
    return {answer, verdict};
}

constexpr auto R = Verdict::Kind::Right;
constexpr auto B = Verdict::Kind::RightBut;
constexpr auto N = Verdict::Kind::NotRight;
constexpr auto C = Verdict::Kind::CannotRead;

TEST(Progress, isWrittenAsOneLineOfPrintableAsciiAndReadBack)
{
    const struct {
        const char* name;
        std::uint32_t caseNumber;
        StepProgress progress;
        std::string text;
    } rows[] = {
        {"nothing yet", 0, {0, false, {{}, {}}}, "1|slimming|0|0"},
        {"ended, question 2 alone",
         999999,
         {3, true, {{}, {KeptBox{kept("7", R), kept("7", R)}}}},
         "1|slimming|999999|3e|2:R7"},
        {"first and latest, two boxes, one never read",
         12,
         {2, false, {{}, {KeptBox{kept("1", N), kept("2 MJ", B)}, KeptBox{}}}},
         "1|slimming|12|2|2:N1;B2 MJ,"},
        {"unreadable latest after a first",
         12,
         {0, false, {{KeptBox{kept("5", R), kept("?", C)}}}},
         "1|slimming|12|0|1:R5;C?"},
        // , %2C  ; %3B  | %7C  % %25  é %C3%A9  tab %09
        {"separators, UTF-8 and controls escaped",
         12,
         {0, false, {{KeptBox{std::nullopt, kept("a,b;c|d%\xc3\xa9\t", C)}}}},
         "1|slimming|12|0|1:Ca%2Cb%3Bc%7Cd%25%C3%A9%09"},
    };
    for (const auto& row : rows) {
        const std::uint32_t caseNumber = row.caseNumber;
        EXPECT_EQ(progressText("slimming", caseNumber, row.progress), row.text) << row.name;
        const std::optional<SavedProgress> read = readProgress(row.text, "slimming");
        ASSERT_TRUE(read) << row.name;
        EXPECT_EQ(read->caseNumber, caseNumber) << row.name;
        EXPECT_EQ(read->progress.presses, row.progress.presses) << row.name;
        EXPECT_EQ(read->progress.ended, row.progress.ended) << row.name;
        EXPECT_EQ(progressText("slimming", read->caseNumber, read->progress), row.text) << row.name;
    }
}

TEST(Progress, refusesWhatItDidNotWrite)
{
    for (const char* text : {
             "",
             "{\"exercise\":\"slimming\",\"case\":48213}", // an earlier release's
             "1|cachexia|12|0",                            // another exercise's
             "2|slimming|12|0",                            // a later release's
             "1|slimming|1000000|0",                       // no such case
             "1|slimming|-1|0",
             "1|slimming|012|0",
             "1|slimming|12|",
             "1|slimming|12|-1",
             "1|slimming|12|3x",
             "1|slimming|12|0|1:X5",       // no such verdict
             "1|slimming|12|0|1:R5;R6;R7", // one first, one latest
             "1|slimming|12|0|1:C5;R6",    // an unreadable first
             "1|slimming|12|0|1:R5;R5",    // the same check twice
             "1|slimming|12|0|1:Ra%2c",    // escaped as it is never written
             "1|slimming|12|0|1:Ra%2",
             "1|slimming|12|0|1:Ra,b",    // a second box without a verdict
             "1|slimming|12|0|2:R5|1:R5", // questions out of order
             "1|slimming|12|0|1:",        // a question with no check
             "1|slimming|12|0|0:R5",
         }) {
        EXPECT_FALSE(readProgress(text, "slimming")) << text;
    }
}

TEST(Progress, keepsEachBoxsFirstReadableCheckAndItsLatestCutShort)
{
    KeptBox box;
    keepCheck(box, "abc", C);
    EXPECT_EQ(box, (KeptBox{std::nullopt, kept("abc", C)}));
    keepCheck(box, "3", N);
    keepCheck(box, "2.4", R);
    EXPECT_EQ(box, (KeptBox{kept("3", N), kept("2.4", R)}));
    // 39 bytes, then an "é" whose second byte would be the 41st: cut before it.
    const std::string long_ = std::string(39, '1') + "\xc3\xa9" + "xyz";
    keepCheck(box, long_, C);
    EXPECT_EQ(box.latest->answer, std::string(39, '1'));
    keepCheck(box, std::string(45, '2'), N);
    EXPECT_EQ(box.latest->answer, std::string(40, '2'));
    EXPECT_EQ(box.first, kept("3", N));
}

} // namespace
