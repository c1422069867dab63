#include "casesheet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// A verdict with a comma in it, in quotes as CSV writes it.
const std::string notRight = "\"Not right: try again, or see the worked answer\"";

struct MarkRow {
    const char* name;
    std::vector<std::string> args;
    std::string answers; // standard input
    std::string out;
    std::string err;
    int status;
    std::string classList{}; // any file named
};

void PrintTo(const MarkRow& row, std::ostream* os)
{
    *os << row.name;
}

class Marking : public testing::TestWithParam<MarkRow>
{
};

// Answers worked from each case's key: slimming case 48213 has a BMI of 30.1, adipose tissue
// of 30.45 MJ/kg and a week's loss of 2.4 kg; cachexia case 48213 a BMI of 15.8, a deficit of
// 7134.4 to 7425.6 kJ in all and 254.8 to 265.2 kJ a day. By name, with no class key, Ana Lima
// has slimming case 241538 (a BMI of 29.14 to 30.32 is right) and José case 632039 (30.57 to
// 31.8), so each answer is right for the student's own case alone.
TEST_P(Marking, GivesTheWholeMarkedSheet)
{
    const MarkRow& row = GetParam();
    std::string out;
    const CaseSheetOutput output{[&](std::string_view bytes, std::string&) {
                                     out += bytes;
                                     return true;
                                 },
                                 {}};
    const CaseSheetInput input{[&](std::string& text, std::string&) {
                                   text = row.answers;
                                   return true;
                               },
                               [&](const std::string&, std::string& text, std::string&) {
                                   text = row.classList;
                                   return true;
                               }};
    std::ostringstream err;
    EXPECT_EQ(runCaseSheet(row.args, output, err, {}, input), row.status);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(err.str(), row.err);
}

const std::vector<std::string> slimming = {"slimming", "--mark", "-"};
const std::vector<std::string> cachexia = {"cachexia", "--mark", "-"};
const std::string onInput = "casesheet: the answers on standard input: ";

INSTANTIATE_TEST_SUITE_P(
    Sheets, Marking,
    testing::Values(
        MarkRow{"AnswersInQuestionOrder", slimming, "case,1,2,3\n48213,30.1,30.45,2.4\n",
                "case,1,1 verdict,2,2 verdict,3,3 verdict,right\n"
                "48213,30.1,Right,30.45,Right,2.4,Right,3\n",
                "", 0},
        MarkRow{"ColumnsInAnyOrderSomeLeftOut", slimming, "3,Case,1\n2.4,48213,33\n",
                "3,3 verdict,Case,1,1 verdict,right\n2.4,Right,48213,33," + notRight + ",1\n", "",
                0},
        MarkRow{"EmptyCellsAndShortRowsAreNotGiven", slimming, "case,1,2\n48213,,30.45\n48213\n\n",
                "case,1,1 verdict,2,2 verdict,right\n48213,,,30.45,Right,1\n48213,,,,,0\n", "", 0},
        MarkRow{"WindowsLineEndsAndByteOrderMarkKept", slimming,
                "\xEF\xBB\xBF"
                "case,1\r\n48213,30.1\r\n",
                "\xEF\xBB\xBF"
                "case,1,1 verdict,right\r\n48213,30.1,Right,1\r\n",
                "", 0},
        MarkRow{"QuotedFieldsWithCommasQuotesAndLineBreaks", slimming,
                "case,note,1\n\"48213\",\"said \"\"hi\"\",\r\nthen left\",\"30,1\"\n",
                "case,note,1,1 verdict,right\n"
                "48213,\"said \"\"hi\"\",\r\nthen left\",\"30,1\",Right,1\n",
                "", 0},
        MarkRow{"TwoResultsOfAQuestionEachMarked", cachexia,
                "case,2b,2a,1\n48213,260,7300,15.8\n48213,,7300,15.8\n48213,260,9000,\n",
                "case,2b,2b verdict,2a,2a verdict,1,1 verdict,right\n"
                "48213,260,Right,7300,Right,15.8,Right,2\n"
                "48213,,,7300,Right,15.8,Right,1\n"
                "48213,260,Right,9000," +
                    notRight + ",,,0\n",
                "", 0},
        MarkRow{"EarlierMarksAreMadeAgain", slimming,
                "case,1,1 verdict,right\n48213,30.1,Not right,0\n",
                "case,1,1 verdict,right\n48213,30.1,Right,1\n", "", 0},
        MarkRow{
            "BadRowsNamedAndTheRestMarked", slimming,
            "case,1\n1234567,30.1\n48213,3\"0\n48213,30.1,2\n,30.1\n\"48213,30.1\n",
            "case,1,1 verdict,right\n1234567,30.1,,\n,,,\n48213,30.1,,\n,30.1,,\n,,,\n",
            onInput + "line 2: '1234567' is not a case: give a whole number from 0 to 999999\n" +
                onInput + "line 3 is not CSV: a quote in a field that does not begin with one\n" +
                onInput + "line 4 has 3 fields where the first line names 2 columns\n" + onInput +
                "line 5 gives no case\n" + onInput +
                "line 6 is not CSV: a field in quotes is not closed\n",
            1},
        MarkRow{"NamesFoundAsATeacherReadsThem",
                {"slimming", "--mark", "-", "--class", "3b.txt"},
                "name,1\nana  LIMA,29.5\nJOSE\xCC\x81,31\nZed,30.1\nBo,\n",
                "name,1,1 verdict,right\nana  LIMA,29.5,Right,1\nJOSE\xCC\x81,31,Right,1\n"
                "Zed,30.1,,\nBo,,,0\n",
                onInput + "line 4: 'Zed' is no name on the class list\n",
                1,
                "Ana Lima\nJos\xC3\xA9\nBo\n"},
        MarkRow{"NameColumnWithoutAClassList", slimming, "name,1\nAna,30\n", "",
                onInput + "line 1 names students by name, which needs their class list\n", 2},
        MarkRow{"NoCaseColumn", slimming, "1,2\n30.1,30.45\n", "",
                onInput + "line 1 names no case or name column: the first line names the "
                          "columns, such as case, 1, 2, 3, 4, 5, 6, 7, 8\n",
                2},
        MarkRow{"ColumnTwice", slimming, "case,1,1\n48213,30.1,30\n", "",
                onInput + "line 1 names the column '1' twice; give it once\n", 2},
        MarkRow{"QuestionTheExerciseHasNot", slimming, "case,9\n48213,1\n",
                "case,9,right\n48213,1,0\n",
                onInput + "line 1 names the column '9', which is no answer of this exercise (1, 2, "
                          "3, 4, 5, 6, 7, 8): it is carried through unmarked\n",
                1},
        MarkRow{"ListAndAnswersBothOnStandardInput",
                {"slimming", "--mark", "-", "--class", "-"},
                "name,1\nBo,30\n",
                "",
                "casesheet: --class and --mark cannot both read standard input; give one a file "
                "(try casesheet --help)\n",
                2,
                "Bo\n"},
        MarkRow{"NotBesideASheet",
                {"slimming", "--mark", "-", "--case", "3"},
                "",
                "",
                "casesheet: --mark marks the answers of the cases that its rows name, and prints "
                "no sheet; leave out --case (try casesheet --help)\n",
                2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
