#include "casesheet.h"
#include "scopedlocale.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <sstream>

namespace
{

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

// The exercises keep the worked transcripts of their all-draws cases; a sheet is one of them
// under its header line.
std::string golden(const std::string& name)
{
    std::ifstream file(std::string(TRANSCRIPTS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << "missing transcript " << name;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::string highest = "0x1.fffffep-1";
const std::string allHighest =
    highest + "," + highest + "," + highest + "," + highest + "," + highest + "," + highest;

struct GoldenCase {
    const char* name;
    std::vector<std::string> args;
    const char* file;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const GoldenCase& row, std::ostream* os)
{
    *os << row.name;
}

class GoldenSheet : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(GoldenSheet, PrintsTheWholeCaseByteForByteInEveryLocale)
{
    const std::string header = "# " + GetParam().args[0] + " draws " + GetParam().args[2] + "\n";
    const std::string expected = header + golden(GetParam().file);
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const Outcome r = run(GetParam().args);
        EXPECT_EQ(r.status, 0) << "under " << name;
        EXPECT_EQ(r.err, "") << "under " << name;
        EXPECT_EQ(r.out, expected) << "under " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllDraws, GoldenSheet,
    testing::Values(GoldenCase{"slimmingZero",
                               {"slimming", "--draws", "0,0,0,0,0,0"},
                               "slimming/tests/transcripts/alldrawszero.txt"},
                    GoldenCase{"slimmingHighest",
                               {"slimming", "--draws", allHighest},
                               "slimming/tests/transcripts/alldrawshighest.txt"},
                    GoldenCase{"cachexiaZero",
                               {"cachexia", "--draws", "0,0,0,0,0,0"},
                               "cachexia/tests/transcripts/alldrawszero.txt"},
                    GoldenCase{"cachexiaHighest",
                               {"cachexia", "--draws", allHighest},
                               "cachexia/tests/transcripts/alldrawshighest.txt"}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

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
    for (const std::string program : {"slimming", "cachexia"}) {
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

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    const char* saying; // part of the one-line complaint
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const BadInput& row, std::ostream* os)
{
    *os << row.name;
}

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
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

} // namespace
