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
        {"nothing yet", 0, {0, false, {{}, {}}}, "2|slimming|0|0"},
        {"ended, question 2 alone",
         999999,
         {3, true, {{}, {KeptBox{kept("7", R), kept("7", R)}}}},
         "2|slimming|999999|3e|2:R7"},
        {"first and latest, two boxes, one never read",
         12,
         {2, false, {{}, {KeptBox{kept("1", N), kept("2 MJ", B)}, KeptBox{}}}},
         "2|slimming|12|2|2:N1;B2 MJ,"},
        {"unreadable latest after a first",
         12,
         {0, false, {{KeptBox{kept("5", R), kept("?", C)}}}},
         "2|slimming|12|0|1:R5;C?"},
        // , %2C  ; %3B  | %7C  % %25  ~ %7E  tab %09: where that is no longer than base64
        {"a separator escaped, as long as base64 would be",
         12,
         {0, false, {{KeptBox{kept("2,4", R), kept("2,4", R)}}}},
         "2|slimming|12|0|1:R2%2C4"},
        {"a tilde escaped",
         12,
         {0, false, {{KeptBox{std::nullopt, kept("~2.4", C)}}}},
         "2|slimming|12|0|1:C%7E2.4"},
        // 25 characters escaped, 16 as base64; and an euro sign, 9 escaped.
        {"separators, UTF-8 and controls as base64",
         12,
         {0, false, {{KeptBox{std::nullopt, kept("a,b;c|d%\xc3\xa9\t", C)}}}},
         "2|slimming|12|0|1:C~YSxiO2N8ZCXDqQk"},
        {"three bytes a letter as base64",
         12,
         {0, false, {{KeptBox{kept("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xacx", N), kept("1", R)}}}},
         "2|slimming|12|0|1:N~4oKs4oKs4oKseA;R1"},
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
        for (std::size_t k = 0; k < row.progress.boxes.size(); ++k) {
            if (!row.progress.boxes[k].empty() && row.progress.boxes[k][0].latest) {
                EXPECT_EQ(read->progress.boxes.at(k).at(0).latest, row.progress.boxes[k][0].latest)
                    << row.name;
            }
        }
    }
}

// What platforms hold from before answers were kept whole: escaped byte for byte, and a tilde
// as it was typed.
TEST(Progress, readsWhatTheReleaseBeforeWrote)
{
    const std::optional<SavedProgress> read =
        readProgress("1|slimming|12|3|1:Ca%2Cb%3Bc%7Cd%25%C3%A9%09|2:N~1;R2.4", "slimming");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->progress.presses, 3);
    ASSERT_EQ(read->progress.boxes.size(), 2u);
    EXPECT_EQ(read->progress.boxes[0][0].latest, kept("a,b;c|d%\xc3\xa9\t", C));
    EXPECT_EQ(read->progress.boxes[1][0], (KeptBox{kept("~1", N), kept("2.4", R)}));
    EXPECT_EQ(progressText("slimming", 12, read->progress),
              "2|slimming|12|3|1:C~YSxiO2N8ZCXDqQk|2:N%7E1;R2.4")
        << "written again as this release writes it";
    EXPECT_TRUE(readProgress("1|slimming|12|0|1:R~MQ", "slimming"))
        << "a tilde in version 1 is the answer's own";
}

TEST(Progress, refusesWhatItDidNotWrite)
{
    // A progress as this release writes it but for its length, which no platform keeps whole.
    const std::string tooLong = "2|slimming|12|0|1:R" + std::string(progressLengthLimit - 18, 'x');
    ASSERT_EQ(tooLong.size(), progressLengthLimit + 1);
    const std::string longest = tooLong.substr(0, progressLengthLimit);
    EXPECT_TRUE(readProgress(longest, "slimming")) << "its neighbour, one shorter";
    for (const std::string& text : {
             std::string(),
             std::string("{\"exercise\":\"slimming\",\"case\":48213}"), // an earlier release's
             std::string("2|cachexia|12|0"),                            // another exercise's
             std::string("3|slimming|12|0"),                            // a later release's
             std::string("02|slimming|12|0"),
             std::string("2|slimming|1000000|0"), // no such case
             std::string("2|slimming|-1|0"),
             std::string("2|slimming|012|0"),
             std::string("2|slimming|12|"),
             std::string("2|slimming|12|-1"),
             std::string("2|slimming|12|3x"),
             std::string("2|slimming|12|0|1:X5"),       // no such verdict
             std::string("2|slimming|12|0|1:R5;R6;R7"), // one first, one latest
             std::string("2|slimming|12|0|1:C5;R6"),    // an unreadable first
             std::string("2|slimming|12|0|1:R5;R5"),    // the same check twice
             std::string("2|slimming|12|0|1:Ra%2c"),    // escaped as it is never written
             std::string("2|slimming|12|0|1:Ra%2"),
             std::string("2|slimming|12|0|1:Ra~b"),   // a tilde never stands unescaped
             std::string("2|slimming|12|0|1:R~Miw0"), // base64 where escaping is as short
             std::string("2|slimming|12|0|1:R~YSxiO2N8ZCXDqQk="), // padded
             std::string("2|slimming|12|0|1:R~YSxiO2N8ZCXDq"),    // a digit short of a byte
             std::string("2|slimming|12|0|1:R~YSxiO2N8ZCXD.Qk"),  // no base64 digit
             std::string("2|slimming|12|0|1:Ra,b"),               // a second box without a verdict
             std::string("2|slimming|12|0|2:R5|1:R5"),            // questions out of order
             std::string("2|slimming|12|0|1:"),                   // a question with no check
             std::string("2|slimming|12|0|0:R5"),
             tooLong,
             // As a tampered tab or a platform that keeps anything may hold it.
             "2|slimming|12|0|1:R" + std::string(6 << 20, '1'),
         }) {
        EXPECT_FALSE(readProgress(text, "slimming")) << text.substr(0, 60);
    }
}

TEST(Progress, keepsEachBoxsFirstReadableCheckAndItsLatestWhole)
{
    KeptBox box;
    keepCheck(box, "abc", C);
    EXPECT_EQ(box, (KeptBox{std::nullopt, kept("abc", C)}));
    keepCheck(box, "3", N);
    keepCheck(box, "2.4", R);
    EXPECT_EQ(box, (KeptBox{kept("3", N), kept("2.4", R)}));
    const std::string long_ = std::string(39, '1') + "\xc3\xa9" + "xyz";
    keepCheck(box, long_, C);
    EXPECT_EQ(box.latest->answer, long_);
    EXPECT_EQ(box.first, kept("3", N));
}

} // namespace
