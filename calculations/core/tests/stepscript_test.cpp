#include "stepscript.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <stdexcept>

namespace
{

using testkit::PrintTo;

struct TinyCase {
    float weight = 0;
    float height = 0;
};

TinyCase drawTinyCase(DrawSource& source)
{
    const float weight = source.draw();
    return {weight, source.draw()};
}

PrintLines statement(const TinyCase& c, const Language&)
{
    return {{text("weighs"), number(c.weight)}};
}

PrintLines ask(const TinyCase& c, const Language&)
{
    return {{}, {text("height?"), number(c.height)}};
}

PrintLines answer(const TinyCase& c, const Language&)
{
    return {{number(c.height), number(c.weight)}};
}

std::vector<ExpectedResult> expected(const TinyCase& c)
{
    return {{.exact = c.height, .shown = shownText(c.height), .units = {Unit::Kg}}};
}

constexpr std::array<Step<TinyCase>, 2> wellFormed{
    {{ask, answer, expected}, {ask, answer, expected}}};
constexpr std::array<Step<TinyCase>, 2> noQuestion{
    {{ask, answer, expected}, {nullptr, answer, expected}}};
constexpr std::array<Step<TinyCase>, 1> noAnswer{{{ask, nullptr, expected}}};
constexpr std::array<Step<TinyCase>, 1> noExpected{{{ask, answer, nullptr}}};

struct TableRow {
    const char* name;
    std::span<const Step<TinyCase>> steps;
};

class MalformedTable : public testing::TestWithParam<TableRow>
{
};

// A mistake in an exercise's table shows when its script is made, not when a student reaches the
// step.
TEST_P(MalformedTable, IsRefusedWhenTheScriptIsMade)
{
    const StepTable<TinyCase> tiny{drawTinyCase, statement, GetParam().steps};
    EXPECT_THROW(StepScript<TinyCase>(tiny, std::make_unique<FixedDraws>(std::vector<float>{0})),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedTable,
                         testing::Values(TableRow{"noSteps", {}},
                                         TableRow{"noQuestion", noQuestion},
                                         TableRow{"noAnswer", noAnswer},
                                         TableRow{"noExpected", noExpected}),
                         testkit::rowName);

constexpr StepTable<TinyCase> tiny{drawTinyCase, statement, wellFormed};

// The opening is the statement and the first step's question; each later question follows the
// answer before it.
TEST(StepScript, BuildsEachListFromTheDrawnCase)
{
    const auto script = scriptMaker(tiny)(std::make_unique<FixedDraws>(std::vector<float>{1, 2}));
    script->drawCase();
    EXPECT_EQ(script->stepCount(), 2);
    EXPECT_EQ(testkit::numbersOf(script->openingLines()), "1f; 2f");
    EXPECT_EQ(script->openingLines().size(), 3u);
    EXPECT_EQ(testkit::numbersOf(script->answerLines(2)), "2f, 1f");
    EXPECT_EQ(testkit::numbersOf(script->nextQuestionLines(1)), "2f");
    EXPECT_EQ(script->expectedResults(2).at(0).shown, "2");
    for (const int k : {0, 3}) {
        EXPECT_THROW(script->answerLines(k), std::out_of_range) << k;
        EXPECT_THROW(script->expectedResults(k), std::out_of_range) << k;
    }
    for (const int k : {0, 2})
        EXPECT_THROW(script->nextQuestionLines(k), std::out_of_range) << k;
}

// The count comes from the drawing itself, so it cannot fall out of step with it.
TEST(StepScript, DrawCountIsWhatDrawingACaseTakes)
{
    EXPECT_EQ(drawCountOf(scriptMaker(tiny)), 2);
}

} // namespace
