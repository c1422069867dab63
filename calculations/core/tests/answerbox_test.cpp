#include "answerbox.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testkit::PrintTo;

struct BoxNameRow {
    const char* name;
    int question;
    int box;
    int boxCount;
    std::string boxName;
    std::string platformId;
};

class AnswerBoxName : public testing::TestWithParam<BoxNameRow>
{
};

// The marked answers' column, the window's and the page's controls and the platform's
// interaction all take one name.
TEST_P(AnswerBoxName, IsTheColumnsHeading)
{
    const BoxNameRow& row = GetParam();
    EXPECT_EQ(answerBoxName(row.question, row.box, row.boxCount), row.boxName);
    EXPECT_EQ(platformBoxId(row.question, row.box, row.boxCount), row.platformId);
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerBoxName,
                         testing::Values(BoxNameRow{"oneBox", 2, 1, 1, "2", "q2"},
                                         BoxNameRow{"firstOfTwo", 2, 1, 2, "2a", "q2a"},
                                         BoxNameRow{"secondOfTwo", 2, 2, 2, "2b", "q2b"},
                                         BoxNameRow{"twoDigitQuestion", 12, 3, 3, "12c", "q12c"}),
                         testkit::rowName);

TEST(AnswerBoxName, QuestionOnAPlatformIsItsNumber)
{
    EXPECT_EQ(platformQuestionId(2), "q2");
    EXPECT_EQ(platformQuestionId(12), "q12");
}

struct EmptyRow {
    const char* name;
    std::string typed;
    bool empty;
};

class EmptyBox : public testing::TestWithParam<EmptyRow>
{
};

TEST_P(EmptyBox, HoldsBlanksAlone)
{
    EXPECT_EQ(isEmptyBox(GetParam().typed), GetParam().empty);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmptyBox,
    testing::Values(
        EmptyRow{"nothing", "", true}, EmptyRow{"keyboardBlanks", " \t\r\n\v\f", true},
        EmptyRow{"noBreakSpace", "\u00a0", true}, EmptyRow{"figureSpace", "\u2007", true},
        EmptyRow{"thinSpace", "\u2009", true}, EmptyRow{"narrowNoBreakSpace", "\u202f", true},
        EmptyRow{"allMixed", " \u00a0\t\u202f\u2007 ", true}, EmptyRow{"digit", " 1 ", false},
        EmptyRow{"digitAfterNoBreakSpace", "\u00a01", false},
        // Nothing a keyboard or a phone calls a blank, nor a character that merely
        // shares a blank's first bytes.
        EmptyRow{"zeroWidthSpace", "\u200b", false}, EmptyRow{"ideographicSpace", "\u3000", false},
        EmptyRow{"enSpace", "\u2002", false}, EmptyRow{"copyrightSign", "\u00a9", false},
        EmptyRow{"cutNoBreakSpace", "\xC2", false}),
    testkit::rowName);

} // namespace
