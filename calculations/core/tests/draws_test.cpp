#include "draws.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace
{

struct PinnedCase {
    std::uint32_t caseNumber;
    std::array<float, 6> draws;
};

// A teacher reprints a student's case from its number, possibly on another machine: these draws
// must never change.
const PinnedCase pinnedCases[] = {
    {0,
     {0x1.18fe14p-1f, 0x1.2f8954p-1f, 0x1.6e2d4cp-1f, 0x1.b04398p-1f, 0x1.349d66p-1f,
      0x1.b744a4p-1f}},
    {1,
     {0x1.ab07dp-2f, 0x1.fe8fp-1f, 0x1.70ce5ep-1f, 0x1.dd7828p-1f, 0x1.df8p-14f, 0x1.066618p-3f}},
    {48213,
     {0x1.a18302p-1f, 0x1.e337c6p-1f, 0x1.987222p-1f, 0x1.1172cp-5f, 0x1.6573fep-1f,
      0x1.5f0ee6p-1f}},
    {999999,
     {0x1.3c6508p-2f, 0x1.790996p-1f, 0x1.2baca8p-2f, 0x1.bef5fap-1f, 0x1.708aeep-1f,
      0x1.1da0f8p-2f}},
};

TEST(CaseNumberSource, GivesTheSameDrawsForACaseNumberEverywhere)
{
    for (const PinnedCase& pinned : pinnedCases) {
        CaseNumberSource source(pinned.caseNumber);
        source.seed();
        for (std::size_t i = 0; i < pinned.draws.size(); ++i)
            EXPECT_EQ(source.draw(), pinned.draws[i])
                << "case " << pinned.caseNumber << ", draw " << i + 1;
        EXPECT_EQ(source.name(), "case " + std::to_string(pinned.caseNumber));
    }
}

TEST(CaseNumberSource, SeedingAgainRestartsTheCase)
{
    CaseNumberSource source(48213);
    source.seed();
    const float first = source.draw();
    source.draw();
    source.seed();
    EXPECT_EQ(source.draw(), first);
}

TEST(CaseNumberSource, DrawsStayBelowOne)
{
    CaseNumberSource source(7);
    source.seed();
    for (int i = 0; i < 100000; ++i) {
        const float d = source.draw();
        ASSERT_GE(d, 0.0f);
        ASSERT_LT(d, 1.0f);
    }
}

TEST(CaseNumberSource, ClockCaseIsNamedByTheNumberItSeededWith)
{
    CaseNumberSource fresh;
    fresh.seed();
    EXPECT_LE(fresh.caseNumber(), largestCaseNumber);
    CaseNumberSource same(fresh.caseNumber());
    same.seed();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fresh.draw(), same.draw());
    EXPECT_EQ(fresh.name(), same.name());
}

TEST(CaseNumberSource, RejectsNumbersAboveTheRange)
{
    EXPECT_NO_THROW(CaseNumberSource{999999});
    EXPECT_THROW(CaseNumberSource{1000000}, std::out_of_range);
}

TEST(FixedDraws, GivesItsDrawsInOrderAndNoMore)
{
    FixedDraws source({0.25f, 0.5f}, "draws 0.25,0.5");
    source.seed();
    EXPECT_EQ(source.draw(), 0.25f);
    EXPECT_EQ(source.draw(), 0.5f);
    EXPECT_THROW(source.draw(), std::out_of_range);
    EXPECT_EQ(source.name(), "draws 0.25,0.5");
}

} // namespace
