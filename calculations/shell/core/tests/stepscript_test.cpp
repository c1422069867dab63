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
};

TinyCase drawTinyCase(DrawSource& source)
{
    return {source.draw()};
}

PrintLines lines(const TinyCase& c)
{
    return {{number(c.weight)}};
}

constexpr std::array<Step<TinyCase>, 2> wellFormed{{{lines, lines}, {lines, nullptr}}};
constexpr std::array<Step<TinyCase>, 2> lastHasNextQuestion{{{lines, lines}, {lines, lines}}};
constexpr std::array<Step<TinyCase>, 2> middleLacksNextQuestion{
    {{lines, nullptr}, {lines, nullptr}}};
constexpr std::array<Step<TinyCase>, 1> noAnswer{{{nullptr, nullptr}}};

struct DescriptionRow {
    const char* name;
    int drawCount;
    std::span<const Step<TinyCase>> steps;
};

class MalformedDescription : public testing::TestWithParam<DescriptionRow>
{
};

// A mistake in an exercise's table shows when its script is made, not when a student reaches the
// step.
TEST_P(MalformedDescription, IsRefusedWhenTheScriptIsMade)
{
    const DescriptionRow& r = GetParam();
    const ExerciseDescription<TinyCase> tiny{r.drawCount, drawTinyCase, lines, r.steps};
    EXPECT_THROW(StepScript<TinyCase>(tiny, std::make_unique<FixedDraws>(std::vector<float>{0})),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedDescription,
    testing::Values(DescriptionRow{"noDraws", 0, wellFormed}, DescriptionRow{"noSteps", 1, {}},
                    DescriptionRow{"lastHasNextQuestion", 1, lastHasNextQuestion},
                    DescriptionRow{"middleLacksNextQuestion", 1, middleLacksNextQuestion},
                    DescriptionRow{"noAnswer", 1, noAnswer}),
    testkit::rowName);

TEST(StepScript, BuildsEachListFromTheDrawnCase)
{
    const ExerciseDescription<TinyCase> tiny{1, drawTinyCase, lines, wellFormed};
    StepScript<TinyCase> script(tiny, std::make_unique<FixedDraws>(std::vector<float>{0.5f}));
    script.drawCase();
    EXPECT_EQ(script.drawnCase().weight, 0.5f);
    EXPECT_EQ(script.stepCount(), 2);
    EXPECT_EQ(script.drawCount(), 1);
    EXPECT_EQ(testkit::numbersOf(script.answerLines(2)), "0.5f");
    EXPECT_EQ(testkit::numbersOf(script.nextQuestionLines(1)), "0.5f");
    EXPECT_THROW(script.nextQuestionLines(2), std::out_of_range);
}

} // namespace
