#include "casesheet.h"
#include "exercises.h"
#include "scopedlocale.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

using testkit::PrintTo;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCaseSheet(args, out, err);
    return {status, out.str(), err.str()};
}

// draw, repeated for every draw the exercise's case takes, parted by commas.
std::string sameDraws(const std::string& program, const std::string& draw)
{
    const int count = drawCountOf(*findExercise(program));
    std::string draws = draw;
    for (int i = 1; i < count; ++i)
        draws += "," + draw;
    return draws;
}

struct GoldenCase {
    std::string name;
    std::string program;
    const char* draw; // as typed, every draw the same
    const char* file;
};

// Every registered exercise, with each of its worked transcripts.
std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    for (const std::string& program : exerciseNames()) {
        cases.push_back({program + "Zero", program, "0", "alldrawszero.txt"});
        cases.push_back({program + "Highest", program, "0x1.fffffep-1", "alldrawshighest.txt"});
    }
    return cases;
}

class GoldenSheet : public testing::TestWithParam<GoldenCase>
{
};

// The exercises keep the worked transcripts of their all-draws cases; a sheet is one of them
// under its header line, in every locale.
TEST_P(GoldenSheet, PrintsTheWholeCaseByteForByteInEveryLocale)
{
    const GoldenCase& c = GetParam();
    const std::string draws = sameDraws(c.program, c.draw);
    const std::string golden = testkit::goldenTranscript(c.program, c.file);
    ASSERT_FALSE(golden.empty()) << "missing transcript " << c.file;
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const Outcome r = run({c.program, "--draws", draws});
        EXPECT_EQ(r.status, 0) << "under " << name;
        EXPECT_EQ(r.err, "") << "under " << name;
        EXPECT_EQ(r.out, "# " + c.program + " draws " + draws + "\n" + golden) << "under " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(AllDraws, GoldenSheet, testing::ValuesIn(goldenCases()), testkit::rowName);

TEST(CaseSheet, DecimalAndHexadecimalDrawsNameTheSameCaseInEveryLocale)
{
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        SCOPED_TRACE(name);
        const Outcome decimal = run({"slimming", "--draws", "0.5,0.25,0.125,0.75,0.375,0.875"});
        const Outcome hex =
            run({"slimming", "--draws", "0x1p-1,0x1p-2,0x1p-3,0x1.8p-1,0x1.8p-2,0x1.cp-1"});
        ASSERT_EQ(decimal.status, 0) << decimal.err;
        ASSERT_EQ(hex.status, 0) << hex.err;
        const auto body = [](const std::string& sheet) { return sheet.substr(sheet.find('\n')); };
        EXPECT_EQ(body(decimal.out), body(hex.out));
        EXPECT_EQ(decimal.out.substr(0, decimal.out.find('\n')),
                  "# slimming draws 0.5,0.25,0.125,0.75,0.375,0.875");
    }
}

// Spellings that casesheet has always read, each beside the plain decimal it means.
TEST(CaseSheet, EverySpellingOfADrawReadsAsItsPlainDecimal)
{
    const auto body = [](const std::string& draw) {
        const Outcome r = run({"cachexia", "--draws", "0.5,0.5,0.5," + draw + ",0.5,0.5"});
        return r.status == 0 ? r.out.substr(r.out.find('\n')) : r.err;
    };
    const std::pair<const char*, const char*> spellings[] = {
        {"+0.75", "0.75"}, {"0X1.8P-1", "0.75"}, {"+0x.c", "0.75"},
        {"75e-2", "0.75"}, {".75", "0.75"},      {"-0", "0"},
        {"-0x0p0", "0"},   {"1e-50", "0"},       {"0x1p-200", "0"},
    };
    for (const auto& [spelling, plain] : spellings)
        EXPECT_EQ(body(spelling), body(plain)) << spelling;
    EXPECT_NE(body("0.75"), body("0"));
}

TEST(CaseSheet, CaseNumberGivesItsOwnDrawsEveryTime)
{
    for (const std::string& program : exerciseNames()) {
        const Outcome first = run({program, "--case", "48213"});
        ASSERT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.out.substr(0, first.out.find('\n')), "# " + program + " case 48213");
        EXPECT_EQ(run({program, "--case", "48213"}).out, first.out);
        EXPECT_NE(run({program, "--case", "48214"}).out, first.out);
    }
}

TEST(CaseSheet, FreshCaseCanBePrintedAgainFromItsNumber)
{
    const Outcome fresh = run({"cachexia"});
    ASSERT_EQ(fresh.status, 0);
    const std::string header = fresh.out.substr(0, fresh.out.find('\n'));
    ASSERT_EQ(header.rfind("# cachexia case ", 0), 0u) << header;
    const std::string number = header.substr(std::string("# cachexia case ").size());
    EXPECT_EQ(run({"cachexia", "--case", number}).out, fresh.out);
}

TEST(CaseSheet, HelpPrintsUsage)
{
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: casesheet PROGRAM [--case N | --draws D1,D2,D3,D4,D5,D6]\n", 0),
              0u);
    EXPECT_EQ(r.err, "");
}

TEST(CaseSheet, HelpNamesEveryExercise)
{
    const Outcome r = run({"--help"});
    for (const std::string& program : exerciseNames())
        EXPECT_NE(r.out.find(program), std::string::npos) << program;
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    const char* saying; // part of the one-line complaint
};

class BadArguments : public testing::TestWithParam<BadInput>
{
};

TEST_P(BadArguments, AreRefusedOnOneLineWithStatusTwo)
{
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("casesheet: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().saying), std::string::npos) << r.err;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    testing::Values(
        BadInput{"noProgram", {}, "no PROGRAM given; expected slimming or cachexia"},
        BadInput{"unknownProgram", {"obesity"}, "unknown program 'obesity'"},
        BadInput{"optionBeforeProgram", {"--case", "1"}, "unknown option '--case'"},
        BadInput{"unknownOption", {"slimming", "--seed", "1"}, "unexpected argument '--seed'"},
        BadInput{"extraValue", {"slimming", "--case", "1", "2"}, "unexpected argument '2'"},
        BadInput{"missingCaseValue", {"slimming", "--case"}, "--case needs a case number"},
        BadInput{"missingDrawsValue", {"cachexia", "--draws"}, "--draws needs six draws"},
        BadInput{"caseAndDraws",
                 {"slimming", "--case", "1", "--draws", "0,0,0,0,0,0"},
                 "not both or twice"},
        BadInput{"caseTwice", {"slimming", "--case", "1", "--case", "2"}, "not both or twice"},
        BadInput{"caseTooLarge", {"slimming", "--case", "1000000"}, "out of range"},
        BadInput{"caseNegative", {"slimming", "--case", "-1"}, "is not a whole number"},
        BadInput{"caseNotWhole", {"slimming", "--case", "12.5"}, "is not a whole number"},
        BadInput{"caseEmpty", {"slimming", "--case", ""}, "is not a whole number"},
        BadInput{"tooFewDraws", {"slimming", "--draws", "0,0,0,0,0"}, "got 5"},
        BadInput{"tooManyDraws", {"slimming", "--draws", "0,0,0,0,0,0,0"}, "got 7"},
        BadInput{"trailingComma", {"slimming", "--draws", "0,0,0,0,0,"}, "draw 6 '' is not"},
        BadInput{"drawNotANumber",
                 {"slimming", "--draws", "0,0,half,0,0,0"},
                 "draw 3 'half' is not a number"},
        BadInput{"drawWithTrailingText",
                 {"slimming", "--draws", "0,0,0,0.5kg,0,0"},
                 "draw 4 '0.5kg' is not a number"},
        BadInput{"drawWithLeadingBlank",
                 {"slimming", "--draws", "0, 0.5,0,0,0,0"},
                 "draw 2 ' 0.5' is not a number"},
        BadInput{"drawNaN", {"slimming", "--draws", "nan,0,0,0,0,0"}, "is not a number"},
        BadInput{"drawOne", {"slimming", "--draws", "0,0,0,0,0,1"}, "draw 6 '1' is out of range"},
        // Nearest single to this is 1, so it is no draw either.
        BadInput{
            "drawRoundsUpToOne", {"slimming", "--draws", "0,0,0,0,0,0.99999999"}, "out of range"},
        BadInput{"drawNegative", {"cachexia", "--draws", "0,-0.5,0,0,0,0"}, "out of range"},
        BadInput{"drawInfinite", {"cachexia", "--draws", "0,0,0,0,0,inf"}, "out of range"},
        BadInput{"drawHuge", {"cachexia", "--draws", "0,0,0,0,0,1e50"}, "out of range"},
        BadInput{"drawTwoSigns", {"slimming", "--draws", "+-0.5,0,0,0,0,0"}, "is not a number"},
        BadInput{"hexPrefixAlone", {"slimming", "--draws", "0x,0,0,0,0,0"}, "is not a number"},
        BadInput{
            "hexSignAfterPrefix", {"slimming", "--draws", "0x-1,0,0,0,0,0"}, "is not a number"},
        BadInput{"hexInfinity", {"slimming", "--draws", "0xinf,0,0,0,0,0"}, "is not a number"}),
    testkit::rowName);

} // namespace
