#include "classlist.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace std::string_literals;

struct Expected {
    std::string name;
    std::size_t line;
};

struct ListRow {
    const char* name;
    std::string text;
    std::vector<Expected> students;
    std::string note = "";
};

class ClassListReading : public testing::TestWithParam<ListRow>
{
};

TEST_P(ClassListReading, TakesEachStudentOnceInOrder)
{
    std::string note = "left from before";
    const std::vector<ClassMember> members = readClassList("slimming", "", GetParam().text, note);
    EXPECT_EQ(note, GetParam().note);
    ASSERT_EQ(members.size(), GetParam().students.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, GetParam().students[i].name);
        EXPECT_EQ(members[i].line, GetParam().students[i].line);
        EXPECT_EQ(members[i].caseNumber, classCaseNumber("slimming", "", members[i].name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ClassListReading,
    testing::Values(
        ListRow{"PlainLines", "Ana Lima\nBo\n", {{"Ana Lima", 1}, {"Bo", 2}}},
        ListRow{"NoFinalLineFeed", "Ana Lima\nBo", {{"Ana Lima", 1}, {"Bo", 2}}},
        ListRow{"BlankAndCommentLinesLeftOut",
                "# class 3B\n\n   \nAna Lima\n  # absent\nBo\n",
                {{"Ana Lima", 4}, {"Bo", 6}}},
        ListRow{"BlanksAndTabsTrimmed", "  Ana Lima \t\n\tBo\n", {{"Ana Lima", 1}, {"Bo", 2}}},
        ListRow{"WindowsLineEndsAndByteOrderMark",
                "\xEF\xBB\xBF"
                "Ana Lima\r\nBo\r\n",
                {{"Ana Lima", 1}, {"Bo", 2}}},
        ListRow{"NamesInAnyScript",
                "\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC\n" // Greek
                "\xE7\x8E\x8B\xE8\x8A\xB3\n"                 // Chinese
                "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89\n",        // Arabic
                {{"\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC", 1},
                 {"\xE7\x8E\x8B\xE8\x8A\xB3", 2},
                 {"\xD9\x84\xD9\x8A\xD9\x84\xD9\x89", 3}}},
        ListRow{
            "InnerBlanksMadeOne", "Ana  Lima\nBo \xC2\xA0 Li\n", {{"Ana Lima", 1}, {"Bo Li", 2}}},
        ListRow{"DecomposedNameComposed", "Jose\xCC\x81\n", {{"Jos\xC3\xA9", 1}}},
        ListRow{"HeadingLeftOut", "# 3B\n  Students \nAna\n", {{"Ana", 3}}},
        ListRow{"HeadingInCapitalsLeftOut", "NAME\nAna\nname\n", {{"Ana", 2}, {"name", 3}}},
        ListRow{"OnlyTheFirstLineIsAHeading", "Ana\nname\n", {{"Ana", 1}, {"name", 2}}},
        ListRow{"OlderExcelOnWindows",
                "Ana\nJos\xE9\nRen\xE9\xA0Lima\n",
                {{"Ana", 1}, {"Jos\xC3\xA9", 2}, {"Ren\xC3\xA9 Lima", 3}}},
        ListRow{"OldMacLineEnds", "Ana\rBo\r\rLi", {{"Ana", 1}, {"Bo", 2}, {"Li", 4}}},
        ListRow{"SavedFromASpreadsheet",
                "Name,Email\r\nAna Lima,ana@x.org\r\n,,\r\n\"Lima, Bo\" ,bo@x.org\r\n",
                {{"Ana Lima", 2}, {"Lima, Bo", 4}},
                "its lines hold columns separated by commas; the first column is taken as each "
                "student's name"},
        ListRow{"SavedWithSemicolons",
                "Ana;3B\nBo;3B\n",
                {{"Ana", 1}, {"Bo", 2}},
                "its lines hold columns separated by semicolons; the first column is taken as "
                "each student's name"},
        // Excel's "Unicode text": UTF-16 LE with its mark, tab-separated.
        ListRow{"Utf16UnicodeText",
                "\xFF\xFE"
                "N\0a\0m\0e\0\t\0C\0l\0a\0s\0s\0\r\0\n\0"
                "J\0o\0s\0\xE9\0\t\0x\0\r\0\n\0"s,
                {{"Jos\xC3\xA9", 2}},
                "its lines hold columns separated by tabs; the first column is taken as each "
                "student's name"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string manyNames(std::size_t count)
{
    std::string text;
    for (std::size_t i = 1; i <= count; ++i)
        text += "Student " + std::to_string(i) + "\n";
    return text;
}

struct RefusedRow {
    const char* name;
    std::string text;
    std::string message;
};

class ClassListRefusal : public testing::TestWithParam<RefusedRow>
{
};

TEST_P(ClassListRefusal, NamesTheLineAndTheFault)
{
    try {
        readClassList("slimming", "", GetParam().text);
        FAIL() << "the list was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ClassListRefusal,
    testing::Values(
        RefusedRow{"RepeatedName", "Ana\nBo\n\n  Ana \n",
                   "line 4 repeats the name on line 1, 'Ana'; give each student one line"},
        RefusedRow{"NameRepeatedWithOtherBlanks", "Ana Lima\nAna   Lima\n",
                   "line 2 repeats the name on line 1, 'Ana Lima'; give each student one line"},
        RefusedRow{"NameRepeatedDecomposed", "Jos\xC3\xA9\nJose\xCC\x81\n",
                   "line 2 repeats the name on line 1, 'Jos\xC3\xA9'; give each student one line"},
        RefusedRow{"NameRepeatedInOtherLetterCase", "Bo\nAna\nBO\n",
                   "line 3 repeats the name on line 1, 'Bo', in other letter case: 'BO'; give "
                   "each student one line"},
        RefusedRow{"AccentedNameInOtherLetterCase", "jos\xC3\xA9\nJOSE\xCC\x81\n",
                   "line 2 repeats the name on line 1, 'jos\xC3\xA9', in other letter case: "
                   "'JOS\xC3\x89'; give each student one line"},
        RefusedRow{
            "GreekFinalSigmaInOtherLetterCase",
            "\xCE\x9F\xCE\xB4\xCE\xBF\xCF\x82\n\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3\n",
            "line 2 repeats the name on line 1, '\xCE\x9F\xCE\xB4\xCE\xBF\xCF\x82', in other "
            "letter case: '\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3'; give each student one line"},
        RefusedRow{"BytesThatBreakUtf8AfterItsMark",
                   "\xEF\xBB\xBF"
                   "Ana\nJos\xE9\n",
                   "line 2 is not UTF-8 text: 'Jos\xEF\xBF\xBD'; save the list as UTF-8"},
        RefusedRow{"LoneSurrogateInUtf16", "\xFE\xFF\0A\xD8\0\0\n"s,
                   "line 1 is not UTF-16 BE text: 'A\xEF\xBF\xBD'; save the list as UTF-8"},
        RefusedRow{"QuoteNeverClosed", "Ana,x\n\"Bo,y\nLi,z\n",
                   "line 2 cannot be read: the quote that opens cell 1 is never closed"},
        RefusedRow{"ControlCharacter", "Ana\x07\n",
                   "line 1 holds a control or format character: 'Ana\\x07'"},
        // A tab on the first line would make the list tab-separated.
        RefusedRow{"TabInsideAName", "Bo\nAna\tLima\n",
                   "line 2 holds a control or format character: 'Ana\\x09Lima'"},
        RefusedRow{"BidirectionalOverride",
                   "Ana\xE2\x80\xAE"
                   "amiL\n",
                   "line 1 holds a control or format character: 'Ana\\u202EamiL'"},
        RefusedRow{"NameOfMoreThanAHundredCharacters", std::string(101, 'a') + "\n",
                   "line 1 holds a name of 101 characters; a name has at most 100"},
        RefusedRow{"ThousandAndOneStudents", "# class\n" + manyNames(1001),
                   "line 1002 names student 1001; a class list holds at most 1000"},
        RefusedRow{"NoStudent", "# nobody yet\n\n",
                   "the class list names no student; write one name a line"},
        RefusedRow{"LargerThanAMebibyte", "Ana\n#" + std::string(1 << 20, 'x') + "\n",
                   "it is larger than 1 MiB; a class list is one name a line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassList, AHundredCharactersAndAThousandStudentsAreTaken)
{
    std::string hundredGreek;
    for (int i = 0; i < 100; ++i)
        hundredGreek += "\xCE\xB1";
    EXPECT_EQ(readClassList("slimming", "", hundredGreek).size(), 1u);
    EXPECT_EQ(readClassList("slimming", "", manyNames(1000)).size(), 1000u);
}

// The rule is written down for teachers, so its values are pinned to ones worked out apart from
// this code.
TEST(ClassList, CaseNumbersFollowTheDocumentedHash)
{
    EXPECT_EQ(classCaseNumber("slimming", "", "Ana Lima"), 241538u);
    EXPECT_EQ(classCaseNumber("slimming", "", "Bo"), 768382u);
    EXPECT_EQ(classCaseNumber("cachexia", "2027", "\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC"),
              890365u);
}

// The same name typed on two computers: composed, decomposed (NFD) and with a doubled blank.
TEST(ClassList, ANameGivesOneCaseHoweverItWasTyped)
{
    EXPECT_EQ(readClassList("slimming", "", "Jos\xC3\xA9")[0].caseNumber, 632039u);
    EXPECT_EQ(readClassList("slimming", "", "Jose\xCC\x81")[0].caseNumber, 632039u);
    EXPECT_EQ(readClassList("slimming", "", "Ana  Lima")[0].caseNumber, 241538u);
}

// Two names of one first case, found by a search with the hash worked out apart from this code.
struct TakenRow {
    const char* name;
    const char* first;
    const char* second;
    std::uint32_t hashed; // both names' first case
    std::uint32_t next;   // the second name's
};

class TakenCase : public testing::TestWithParam<TakenRow>
{
};

TEST_P(TakenCase, GoesToTheNextFreeOne)
{
    const TakenRow& row = GetParam();
    ASSERT_EQ(classCaseNumber("slimming", "", row.first), row.hashed);
    ASSERT_EQ(classCaseNumber("slimming", "", row.second), row.hashed);
    const auto members =
        readClassList("slimming", "", std::string(row.first) + "\n" + row.second + "\n");
    EXPECT_EQ(members[0].caseNumber, row.hashed);
    EXPECT_EQ(members[1].caseNumber, row.next);
}

INSTANTIATE_TEST_SUITE_P(ClassList, TakenCase,
                         testing::Values(TakenRow{"NextUp", "Student 2378", "Student 11600", 792064,
                                                  792065},
                                         TakenRow{"AfterTheLastComesZero", "Student 809367",
                                                  "Student 1316345", 999999, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassList, NoTwoStudentsShareACaseAndTheSameListGivesTheSameCases)
{
    const auto first = readClassList("cachexia", "spring", manyNames(1000));
    std::vector<bool> seen(1000000);
    for (const ClassMember& member : first) {
        EXPECT_FALSE(seen[member.caseNumber]) << member.name;
        seen[member.caseNumber] = true;
    }
    const auto again = readClassList("cachexia", "spring", manyNames(1000));
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(again[i].caseNumber, first[i].caseNumber);
    EXPECT_NE(readClassList("cachexia", "autumn", "Student 1")[0].caseNumber, first[0].caseNumber);
}

TEST(ClassList, KeyProblems)
{
    EXPECT_EQ(classKeyProblem(""), "");
    EXPECT_EQ(classKeyProblem("3B 2027"), "");
    EXPECT_EQ(classKeyProblem("k\x01"), "the class key holds a control or format character");
    EXPECT_EQ(classKeyProblem("k\xFF"), "the class key is not UTF-8 text");
    EXPECT_EQ(classKeyProblem(std::string(101, 'k')), "the class key has more than 100 characters");
}

} // namespace
