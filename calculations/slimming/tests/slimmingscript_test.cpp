/*
 * Checks the slimming script's text against fixed draws, so that the numbers of each case are
 * known beforehand. scriptFor turns a list of draws into a script with its case drawn, and linesOf
 * picks one of that script's lists of lines. The table tests pass chosen lines through numbersOf
 * and compare both the printed numbers and their classes, while the transcript tests compare the
 * whole text with a stored file. The remaining tests cover the blank lines and numbering of the
 * questions and the step numbers that the script must refuse. Each test builds its own script, so
 * they share nothing but constants.
 */
#include "slimmingscript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// The largest float below 1: just under 1 the floats lie 2^-24 apart, so the subtraction is exact
// and does not round back to 1.
constexpr float highest = 1 - 0x1p-24f;
// With allHighest this gives the two corner cases: the opening line reads 25, 67, 150 here and 64,
// 114, 169 there.
const std::vector<float> allZero{0, 0, 0, 0, 0, 0};
const std::vector<float> allHighest{highest, highest, highest, highest, highest, highest};

// The script owns its source of draws, and the case is drawn before the script is handed out, so a
// caller can ask for lines at once. The place of a draw in the list matters: 0.275 in third place,
// with zeros elsewhere, moves the height in answer 1 from 1.5 to 1.55 and the number before it
// from 67 to 72.
std::unique_ptr<SlimmingScript> scriptFor(const std::vector<float>& draws)
{
    auto script = std::make_unique<SlimmingScript>(std::make_unique<FixedDraws>(draws));
    script->drawCase();
    return script;
}

// Lets a table row choose one of the script's three line methods as plain data.
enum class List { Opening, Answer, NextQuestion };

// k goes to the script unchecked, which StepOutOfRange relies on. The opening lines belong to no
// step, so k is ignored for them and their rows pass 0.
PrintLines linesOf(const SlimmingScript& script, List list, int k)
{
    switch (list) {
    case List::Opening:
        return script.openingLines();
    case List::Answer:
        return script.answerLines(k);
    case List::NextQuestion:
        return script.nextQuestionLines(k);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new enumerator is left out.
    return {};
}

// The numbers of the chosen lines as a pane shows them, without their blanks, and their classes
// (S single, D double); lines parted by "; " and ";".
struct Numbers {
    std::string shown;
    std::string classes;
};

Numbers numbersOf(const PrintLines& lines, const std::vector<int>& chosen)
{
    Numbers out;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0) {
            out.shown += "; ";
            out.classes += ";";
        }
        bool first = true;
        // at() turns a line number past the end into an exception. A 0 does the same, since -1
        // becomes a huge unsigned index.
        for (const PrintItem& item : lines.at(static_cast<std::size_t>(chosen[i] - 1))) {
            if (item.kind != PrintItem::Kind::Number)
                continue;
            const std::string text = numberText(item.value, item.precision);
            // Exactly one character is cut from each end, whatever it is, so this depends on
            // numberText putting one before and one after the digits.
            out.shown += (first ? "" : ", ") + text.substr(1, text.size() - 2);
            out.classes += item.precision == Precision::Single ? 'S' : 'D';
            first = false;
        }
    }
    return out;
}

// name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits or underscores.
struct NumbersRow {
    const char* name;
    std::vector<float> draws;
    List list;
    int k;
    std::vector<int> lines; // counted from 1 within the list
    const char* shown;
    const char* classes;
};

// Both tables below instantiate this one fixture, so their prefixes, WorkedCases and
// WorkedWhileBuilt, must differ.
class LineNumbers : public testing::TestWithParam<NumbersRow>
{
};

// The classes need a check of their own because the text can hide them: question4Zero and
// question7Zero both show "4", the first a double and the second a single.
TEST_P(LineNumbers, ShowCaseValuesInTheirClass)
{
    const NumbersRow& r = GetParam();
    const auto script = scriptFor(r.draws);
    const Numbers numbers = numbersOf(linesOf(*script, r.list, r.k), r.lines);
    EXPECT_EQ(numbers.shown, r.shown);
    EXPECT_EQ(numbers.classes, r.classes);
}

// The next question lines of step k hold question k + 1, so question4 rows pass 3, and their line
// numbers count the blank line that opens the list. Expected numbers follow the script's own way
// of shortening: 67 / 2.25 is 29.77 and shows as 29.7, cut, while 6 / 5.51 is 1.089 and shows as
// 1.1, rounded. Later steps work on with shortened values: 1.33 * 7 gives the 9.31 of answer 7,
// and answer 8 starts from the same 1.33.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, LineNumbers,
    testing::Values(
        NumbersRow{"openingZero", allZero, List::Opening, 0, {1}, "25, 67, 150", "SSS"},
        NumbersRow{"openingHighest", allHighest, List::Opening, 0, {1}, "64, 114, 169", "SSS"},
        NumbersRow{
            "answer1Zero", allZero, List::Answer, 1, {1}, "67, 1.5, 1.5, 67, 2.25, 29.7", "SSSSSS"},
        NumbersRow{"answer1Highest",
                   allHighest,
                   List::Answer,
                   1,
                   {1},
                   "114, 1.69, 1.69, 114, 2.8561, 39.9",
                   "SSSSSS"},
        NumbersRow{"teeContextZero", allZero, List::NextQuestion, 2, {2}, "6", "D"},
        NumbersRow{"teeContextHighest", allHighest, List::NextQuestion, 2, {2}, "14.8", "D"},
        NumbersRow{"answer3Zero", allZero, List::Answer, 3, {1, 2}, "6, 42; 42, 1.3", "DD;DD"},
        NumbersRow{"answer3Highest",
                   allHighest,
                   List::Answer,
                   3,
                   {1, 2},
                   "14.8, 103.6; 103.6, 3.4",
                   "DD;DD"},
        NumbersRow{"question4Zero", allZero, List::NextQuestion, 3, {3}, "4", "D"},
        NumbersRow{"question4Highest", allHighest, List::NextQuestion, 3, {3}, "11", "D"},
        NumbersRow{
            "answer4Zero", allZero, List::Answer, 4, {1, 2}, "6, 4, 2, 14; 14, 0.4", "DDDD;DD"},
        NumbersRow{"answer4Highest",
                   allHighest,
                   List::Answer,
                   4,
                   {1, 2},
                   "14.8, 11, 3.8, 26.6; 26.6, 0.8",
                   "DDDD;DD"},
        NumbersRow{"question5Zero", allZero, List::NextQuestion, 4, {5}, "11.47", "D"},
        NumbersRow{"question5Highest", allHighest, List::NextQuestion, 4, {5}, "16.27", "D"},
        NumbersRow{"answer5Zero", allZero, List::Answer, 5, {1}, "11.47, 5.51", "DD"},
        NumbersRow{"answer5Highest", allHighest, List::Answer, 5, {1}, "16.27, 7.81", "DD"},
        NumbersRow{"answer6Zero", allZero, List::Answer, 6, {1}, "6, 5.51, 1.1", "DDS"},
        NumbersRow{"answer6Highest", allHighest, List::Answer, 6, {1}, "14.8, 7.81, 1.9", "DDS"},
        NumbersRow{"question7Zero", allZero, List::NextQuestion, 6, {4}, "4", "S"},
        NumbersRow{"question7Highest", allHighest, List::NextQuestion, 6, {4}, "4.9", "S"},
        NumbersRow{"answer7Zero",
                   allZero,
                   List::Answer,
                   7,
                   {1, 4},
                   "4, 1.1, 2.9, 5.51, 1.33, 9.31; 9.31, 0.3",
                   "SSSDDD;DD"},
        NumbersRow{"answer7Highest",
                   allHighest,
                   List::Answer,
                   7,
                   {1, 4},
                   "4.9, 1.9, 3, 7.81, 1.95, 13.65; 13.65, 0.44",
                   "SSSDDD;DD"},
        NumbersRow{"answer8Zero",
                   allZero,
                   List::Answer,
                   8,
                   {1, 2, 4},
                   "1.33; 1.33, 0.64, 4.48; 4.48, 0.14",
                   "D;DDD;DD"},
        NumbersRow{"answer8Highest",
                   allHighest,
                   List::Answer,
                   8,
                   {1, 2, 4},
                   "1.95; 1.95, 1.26, 8.82; 8.82, 0.28",
                   "D;DDD;DD"}),
    [](const testing::TestParamInfo<NumbersRow>& info) { return info.param.name; });

// Values worked out while the answer is built, where a class or an order of operations would
// show: the height's single square, the double products by 7, and the floor of the lager loss.
INSTANTIATE_TEST_SUITE_P(
    WorkedWhileBuilt, LineNumbers,
    testing::Values(NumbersRow{"heightSquaredAsSingle",
                               {0, 0, 0.275f, 0, 0, 0},
                               List::Answer,
                               1,
                               {1},
                               "72, 1.55, 1.55, 72, 2.4025, 29.9",
                               "SSSSSS"},
                    // tee 9.7, intake 7: the doubles 67.9, 2.7 and 18.9 show no tail of nines.
                    NumbersRow{"weeklyDeficitsShowTheirDecimals",
                               {0, 0, 0, 0.2f, 0.7f, 0},
                               List::Answer,
                               3,
                               {1},
                               "9.7, 67.9",
                               "DD"},
                    NumbersRow{"dailyDeficitShowsItsDecimals",
                               {0, 0, 0, 0.2f, 0.7f, 0},
                               List::Answer,
                               4,
                               {1},
                               "9.7, 7, 2.7, 18.9",
                               "DDDD"},
                    // p is the double next above 20: a single evaluation would give 0.19.
                    NumbersRow{"lagerLossFloorJustAboveTwenty",
                               {0, 0, 0, 0, 0, 0.55f},
                               List::Answer,
                               8,
                               {1, 2, 4},
                               "1.56; 1.56, 0.87, 6.09; 6.09, 0.2",
                               "D;DDD;DD"},
                    NumbersRow{"lagerLossFloorJustAboveForty",
                               {0, 0, 0.825f, 0.96f, 0, highest},
                               List::Answer,
                               8,
                               {1, 2, 4},
                               "2.43; 2.43, 1.74, 12.18; 12.18, 0.4",
                               "D;DDD;DD"},
                    NumbersRow{"lagerLossOfSmallestJoggingExtra",
                               {0, highest, 0, 0, highest, 0},
                               List::Answer,
                               8,
                               {1, 2, 4},
                               "0.82; 0.82, 0.13, 0.91; 0.91, 0.02",
                               "D;DDD;DD"},
                    NumbersRow{"lagerLossOfLargestJoggingExtra",
                               {highest, 0, highest, highest, 0, highest},
                               List::Answer,
                               8,
                               {1, 2, 4},
                               "2.73; 2.73, 2.04, 14.28; 14.28, 0.46",
                               "D;DDD;DD"}),
    [](const testing::TestParamInfo<NumbersRow>& info) { return info.param.name; });

// SLIMMING_TRANSCRIPTS must expand to the directory as a string. A file that cannot be opened
// raises no exception: nothing is copied and the result is empty, which the caller has to test
// for.
std::string expectedTranscript(const std::string& file)
{
    std::ifstream in(std::string(SLIMMING_TRANSCRIPTS) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// file is a name inside the transcripts directory, not a path of its own.
struct TranscriptRow {
    const char* name;
    std::vector<float> draws;
    const char* file;
};

class Transcript : public testing::TestWithParam<TranscriptRow>
{
};

TEST_P(Transcript, MatchesTheWorkedCase)
{
    const TranscriptRow& r = GetParam();
    const std::string expected = expectedTranscript(r.file);
    // Stops here, so that an unreadable file is reported by name and not as a difference over the
    // whole transcript. An empty file counts as unreadable too.
    ASSERT_FALSE(expected.empty()) << "cannot read " << r.file;
    // The temporary script lives until the whole comparison is done, so dereferencing it here is
    // valid.
    EXPECT_EQ(transcript(*scriptFor(r.draws)), expected);
}

// These files hold the full wording of both corner cases, so any change to the script's text has
// to be made in them as well.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, Transcript,
    testing::Values(TranscriptRow{"allDrawsZero", allZero, "alldrawszero.txt"},
                    TranscriptRow{"allDrawsHighest", allHighest, "alldrawshighest.txt"}),
    [](const testing::TestParamInfo<TranscriptRow>& info) { return info.param.name; });

// Joins the lists in the order the questions come: the opening lines, then the next question lines
// of each step but the last, which has no question after it.
TEST(QuestionPane, HoldsEveryQuestionInOrderEachUnderABlankLine)
{
    const auto script = scriptFor(allZero);
    PrintLines pane = script->openingLines();
    for (int k = 1; k < script->stepCount(); ++k) {
        const PrintLines next = script->nextQuestionLines(k);
        // Must stop the test, since front() on an empty list is undefined.
        ASSERT_FALSE(next.empty());
        EXPECT_TRUE(next.front().empty()) << "next question lines " << k << " open with a blank";
        pane.insert(pane.end(), next.begin(), next.end());
    }
    // Catches a line gained or lost in places that the checks on blanks and numbers do not look
    // at.
    EXPECT_EQ(pane.size(), 32u);

    std::string questionNumbers;
    for (std::size_t i = 0; i < pane.size(); ++i) {
        const std::string line = plainText(pane[i]);
        // A question's first line is known by a bracket as its second character, as in "3)", so
        // this finds one-digit numbers only. The length test comes first to keep line[1] within
        // the text.
        if (line.size() < 2 || line[1] != ')')
            continue;
        questionNumbers += line.substr(0, 2);
        // Guards the look at pane[i - 1], whose index would wrap round at 0.
        ASSERT_GT(i, 0u);
        EXPECT_TRUE(pane[i - 1].empty()) << "no blank line above " << line;
    }
    EXPECT_EQ(questionNumbers, "1)2)3)4)5)6)7)8)");
}

struct RangeRow {
    const char* name;
    List list;
    int k;
};

class StepOutOfRange : public testing::TestWithParam<RangeRow>
{
};

// The script is made outside EXPECT_THROW, so an exception while drawing the case cannot pass for
// the expected one.
TEST_P(StepOutOfRange, Throws)
{
    const RangeRow& r = GetParam();
    const auto script = scriptFor(allZero);
    EXPECT_THROW(linesOf(*script, r.list, r.k), std::out_of_range);
}

// The rows sit just outside the valid steps: 1 to 8 for answers, but 1 to 7 for next questions.
INSTANTIATE_TEST_SUITE_P(
    Table, StepOutOfRange,
    testing::Values(RangeRow{"answerZero", List::Answer, 0},
                    RangeRow{"answerNegative", List::Answer, -1},
                    RangeRow{"answerAfterLast", List::Answer, 9},
                    RangeRow{"nextQuestionZero", List::NextQuestion, 0},
                    RangeRow{"nextQuestionAfterLastStep", List::NextQuestion, 8}),
    [](const testing::TestParamInfo<RangeRow>& info) { return info.param.name; });

} // namespace
