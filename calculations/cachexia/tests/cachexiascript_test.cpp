/*
 * Checks CachexiaScript from drawn case to printed lines. The drawnScript helpers build a script
 * and draw its case, after which the tests read its lines in three ways: as a whole transcript
 * compared with a stored file, as a list of numbers with their precision, and as the question pane
 * built up step by step. Fixed draws pin exact values, while a few case numbers check rules of
 * layout that hold whatever the values are. A last group checks that step numbers out of range
 * throw.
 */
#include "cachexiascript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Rows show their name, not their bytes, in test listings.
template <typename Row>
requires requires(const Row& row)
{
    row.name;
}
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// The largest single below 1. A draw of this size brings out the top of a range without reaching
// it: the weight lost floors to 219 hundredths, not 220.
constexpr float highest = 1 - 0x1p-24f;
const std::vector<float> allZero{0, 0, 0, 0, 0, 0};
const std::vector<float> allHighest{highest, highest, highest, highest, highest, highest};
// A man of 67, 163 cm, weight 48, bmr 4.18, who has lost 1.37 kg; the addend draws give
// measuredbmr 4.66 and 4.64.
const std::vector<float> manAddend37{0, 0.36f, 0.66f, 0.88f, 0.375f, 0.31f};
const std::vector<float> manAddend15{0, 0.36f, 0.66f, 0.88f, 0.15f, 0.31f};

// drawCase has to come before any lines are read, since they print the fields of the case.
// Ownership of the source moves into the script.
std::unique_ptr<CachexiaScript> drawnScript(std::unique_ptr<DrawSource> source)
{
    auto script = std::make_unique<CachexiaScript>(std::move(source));
    script->drawCase();
    return script;
}

std::unique_ptr<CachexiaScript> drawnScript(const std::vector<float>& draws)
{
    return drawnScript(std::make_unique<FixedDraws>(draws));
}

// A file that can't be opened is reported by name but doesn't stop the test: the text comes back
// empty and the comparison then fails as well.
std::string readTranscript(const std::string& file)
{
    std::ifstream in(std::string(TRANSCRIPT_DIR) + "/" + file);
    EXPECT_TRUE(in) << "cannot read " << file;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TranscriptCase {
    const char* name;
    std::vector<float> draws;
    const char* file;
};

class CachexiaTranscript : public testing::TestWithParam<TranscriptCase>
{
};

TEST_P(CachexiaTranscript, PrintsEveryLineOfTheRun)
{
    const TranscriptCase& c = GetParam();
    // Compares the run as one string, so wording, spacing and line order all count.
    EXPECT_EQ(transcript(*drawnScript(c.draws)), readTranscript(c.file));
}

// The two rows take the lowest and the highest draws, which also give one man and one woman, so
// both sets of pronouns are printed.
INSTANTIATE_TEST_SUITE_P(
    Table, CachexiaTranscript,
    testing::Values(TranscriptCase{"allDrawsZeroMan", allZero, "alldrawszero.txt"},
                    TranscriptCase{"allDrawsHighestWoman", allHighest, "alldrawshighest.txt"}),
    [](const testing::TestParamInfo<TranscriptCase>& info) { return info.param.name; });

enum class Lines { Opening, Answer, NextQuestion };

// Gives the three kinds of lines one shape so that a table row can name them. k is ignored for the
// opening; for the others it goes to the script unchecked, which the out-of-range tests rely on.
PrintLines linesOf(const CachexiaScript& script, Lines which, int k)
{
    switch (which) {
    case Lines::Opening:
        return script.openingLines();
    case Lines::Answer:
        return script.answerLines(k);
    case Lines::NextQuestion:
        return script.nextQuestionLines(k);
    }
    // Reached only with a value outside the enumerators; it gives the function a result on that
    // path.
    return {};
}

// Every number of the lines in order, written like a C++ literal: "1.63f" a single, "48" a double.
std::vector<std::string> numbersOf(const PrintLines& lines)
{
    std::vector<std::string> numbers;
    for (const PrintList& line : lines) {
        for (const PrintItem& item : line) {
            // Digits inside fixed text, such as the 28 in " / 28 = ", are not Number items and so
            // are left out.
            if (item.kind != PrintItem::Kind::Number)
                continue;
            std::string shown = numberText(item.value, item.precision);
            // Drops the one character that numberText puts on either side of the digits. The text
            // must be at least two characters long for the length not to wrap around.
            shown = shown.substr(1, shown.size() - 2);
            // The suffix keeps the precision visible: without it a single 48 and a double 48 would
            // compare equal.
            numbers.push_back(item.precision == Precision::Single ? shown + "f" : shown);
        }
    }
    return numbers;
}

// k is unused for Opening rows, which give 0. For NextQuestion it is the answer that comes before
// the question.
struct NumbersCase {
    const char* name;
    std::vector<float> draws;
    Lines which;
    int k;
    std::vector<std::string> numbers;
};

class CachexiaNumbers : public testing::TestWithParam<NumbersCase>
{
};

TEST_P(CachexiaNumbers, ShowsCaseValuesInTheirClass)
{
    const NumbersCase& c = GetParam();
    EXPECT_EQ(numbersOf(linesOf(*drawnScript(c.draws), c.which, c.k)), c.numbers);
}

// The numbers of the BMI rows follow the working: 1.63 x 1.63 = 2.6569, and 48 / 2.6569 = 18.07,
// stored as 18 and printed without decimals.
INSTANTIATE_TEST_SUITE_P(
    Table, CachexiaNumbers,
    testing::Values(
        NumbersCase{"openingWeightLostOneHasNoDecimals",
                    allZero,
                    Lines::Opening,
                    0,
                    {"60f", "36", "150f", "1f"}},
        NumbersCase{
            "openingManOf67", manAddend37, Lines::Opening, 0, {"67f", "48", "163f", "1.37f"}},
        NumbersCase{"bmiAtHeight163ShowsEighteenWithoutDecimals",
                    manAddend37,
                    Lines::Answer,
                    1,
                    {"48", "1.63f", "1.63f", "48", "2.6569f", "18"}},
        NumbersCase{"bmiAtHeight150",
                    allZero,
                    Lines::Answer,
                    1,
                    {"36", "1.5f", "1.5f", "36", "2.25f", "16"}},
        NumbersCase{"bmiAtHeight169",
                    allHighest,
                    Lines::Answer,
                    1,
                    {"52", "1.69f", "1.69f", "52", "2.8561f", "18.2"}},
        NumbersCase{"muscleLostOver4Weeks",
                    manAddend37,
                    Lines::Answer,
                    2,
                    {"1.37f", "1.37f", "5480f", "5480f", "195f"}},
        NumbersCase{"question3GivesOxygen", manAddend15, Lines::NextQuestion, 2, {"9.6"}},
        // 9.6 x 20 x 24 is 4608 kJ, yet the stored rate is shown.
        NumbersCase{"rateFromOxygenIsStoredRate", manAddend15, Lines::Answer, 3, {"9.6", "4.64"}},
        NumbersCase{"question4GivesPredictedRate", manAddend15, Lines::NextQuestion, 3, {"4.18"}},
        NumbersCase{"deficitIsStoredFloor", manAddend15, Lines::Answer, 4, {"4.64", "4.18", "459"}},
        NumbersCase{"glucoseFromStoredDeficit", manAddend15, Lines::Answer, 5, {"459", "28"}},
        NumbersCase{"volumeForGlucose28", manAddend15, Lines::Answer, 6, {"28", "560"}},
        NumbersCase{"volumeForGlucose30", manAddend37, Lines::Answer, 6, {"30", "600"}}),
    [](const testing::TestParamInfo<NumbersCase>& info) { return info.param.name; });

// Cases the clock could name, beyond the two fixed transcripts.
class CachexiaPanes : public testing::TestWithParam<std::uint32_t>
{
};

TEST_P(CachexiaPanes, QuestionsOpenTheirOwnLinesUnderABlankLine)
{
    const auto script = drawnScript(std::make_unique<CaseNumberSource>(GetParam()));
    // Collects the pane as a reader would see it at the end: the opening, then the questions that
    // follow answers 1 to 5.
    std::vector<std::string> questionPane;
    for (const PrintList& line : script->openingLines())
        questionPane.push_back(plainText(line));
    // Stops one short of stepCount because the last answer has no next question and asking for one
    // throws.
    for (int k = 1; k < script->stepCount(); ++k) {
        const PrintLines lines = script->nextQuestionLines(k);
        EXPECT_TRUE(lines.front().empty()) << "next question " << k;
        for (const PrintList& line : lines)
            questionPane.push_back(plainText(line));
    }
    // The opening has 4 lines and the next questions 6, 5, 4, 3 and 2, which makes 24. A question
    // that ran on into another line would change the count.
    ASSERT_EQ(questionPane.size(), 24u);

    int question = 0;
    for (std::size_t i = 0; i < questionPane.size(); ++i) {
        // Picks out the numbered lines by a bracket in second place, so this works for one-digit
        // numbers only. The length test comes first so that short and empty lines are not indexed.
        if (questionPane[i].size() < 2 || questionPane[i][1] != ')')
            continue;
        ++question;
        // A digit and a bracket take two columns, so two spaces lead up to the text at column 5.
        EXPECT_EQ(questionPane[i].substr(0, 4), std::to_string(question) + ")  ");
        // Must stop the test when it fails: with i at 0 the next line would index before the
        // start.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(questionPane[i - 1], "") << "above question " << question;
    }
    // Shows that the loop did find the six questions; with none found, the checks inside it would
    // pass unseen.
    EXPECT_EQ(question, 6);
}

TEST_P(CachexiaPanes, OnlyTheFirstAnswerOpensWithABlankLine)
{
    const auto script = drawnScript(std::make_unique<CaseNumberSource>(GetParam()));
    for (int k = 1; k <= script->stepCount(); ++k)
        EXPECT_EQ(script->answerLines(k).front().empty(), k == 1) << "answer " << k;
}

// The same three case numbers, from 0 to 999999, serve both tests of this class.
INSTANTIATE_TEST_SUITE_P(CaseNumbers, CachexiaPanes, testing::Values(0u, 48213u, 999999u));

struct OutOfRangeCase {
    const char* name;
    Lines which;
    int k;
};

// Covers the default branches of answerLines and nextQuestionLines.
class CachexiaSteps : public testing::TestWithParam<OutOfRangeCase>
{
};

TEST_P(CachexiaSteps, RefuseAStepOutsideTheSix)
{
    const OutOfRangeCase& c = GetParam();
    const auto script = drawnScript(allZero);
    // Ties the bounds in the table to the script: if a step were added, 7 would no longer be the
    // first number past the end.
    EXPECT_EQ(script->stepCount(), 6);
    EXPECT_THROW(linesOf(*script, c.which, c.k), std::out_of_range);
}

// The rows lie just outside the valid ranges, 1 to 6 for answers and 1 to 5 for next questions.
// The 6 is refused only as a next question, since it is a valid answer.
INSTANTIATE_TEST_SUITE_P(
    Table, CachexiaSteps,
    testing::Values(OutOfRangeCase{"answerZero", Lines::Answer, 0},
                    OutOfRangeCase{"answerNegative", Lines::Answer, -1},
                    OutOfRangeCase{"answerSeven", Lines::Answer, 7},
                    OutOfRangeCase{"nextQuestionZero", Lines::NextQuestion, 0},
                    OutOfRangeCase{"nextQuestionAfterLastAnswer", Lines::NextQuestion, 6}),
    [](const testing::TestParamInfo<OutOfRangeCase>& info) { return info.param.name; });

} // namespace
