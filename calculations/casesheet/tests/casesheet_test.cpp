#include "casesheet.h"
#include "exercises.h"
#include "scopedlocale.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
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

Outcome run(const std::vector<std::string>& args, const CaseSheetPdfWriter& writePdf = {})
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCaseSheet(args, out, err, writePdf);
    return {status, out.str(), err.str()};
}

// Stands in for the PDF writer, which needs Qt: keeps what it is asked to write.
struct PdfRequest {
    int calls = 0;
    std::string path;
    std::vector<std::string> captions;
    std::string sheets; // the text sheets of the cases handed over
};

CaseSheetPdfWriter recordingWriter(PdfRequest& request, const std::string& program,
                                   const std::string& failure = "")
{
    return [&request, program, failure](const std::vector<CaptionedCase>& cases,
                                        const std::string& path, std::string& error) {
        ++request.calls;
        request.path = path;
        for (const CaptionedCase& c : cases) {
            request.captions.push_back(c.caption);
            request.sheets += caseSheet(program, *c.script);
        }
        error = failure;
        return failure.empty();
    };
}

// An argument that would misbehave if echoed as it is: a window title set, the screen cleared.
const std::string escapes = "\x1b]0;owned\x07\x1b[2J";
const std::string hundredKilobytes(100000, 'x');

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
    EXPECT_EQ(r.out.rfind("usage: casesheet PROGRAM [--case N | --case A-B | --draws "
                          "D1,D2,D3,D4,D5,D6] [--pdf FILE]\n",
                          0),
              0u);
    EXPECT_EQ(r.err, "");
}

TEST(CaseSheet, HelpSaysWhetherThisBuildWritesPdf)
{
    PdfRequest request;
    const std::string without = "built without PDF support";
    EXPECT_NE(run({"--help"}).out.find(without), std::string::npos);
    EXPECT_EQ(run({"--help"}, recordingWriter(request, "slimming")).out.find(without),
              std::string::npos);
}

struct RangeRow {
    std::string name;
    std::string program;
    std::uint32_t first;
    std::uint32_t last;
};

class CaseRangeSheets : public testing::TestWithParam<RangeRow>
{
};

// A class set is nothing but the single sheets one after another, each under its own # line.
TEST_P(CaseRangeSheets, AreTheSingleSheetsConcatenated)
{
    const RangeRow& row = GetParam();
    std::string singles;
    for (std::uint32_t n = row.first; n <= row.last; ++n) {
        const Outcome single = run({row.program, "--case", std::to_string(n)});
        ASSERT_EQ(single.status, 0) << single.err;
        singles += single.out;
    }
    const Outcome range =
        run({row.program, "--case", std::to_string(row.first) + "-" + std::to_string(row.last)});
    EXPECT_EQ(range.status, 0);
    EXPECT_EQ(range.err, "");
    EXPECT_EQ(range.out, singles);
}

INSTANTIATE_TEST_SUITE_P(Table, CaseRangeSheets,
                         testing::Values(RangeRow{"classSet", "slimming", 100, 129},
                                         RangeRow{"oneCase", "cachexia", 48213, 48213},
                                         RangeRow{"topOfTheRange", "cachexia", 999997, 999999},
                                         RangeRow{"thousandCases", "slimming", 0, 999}),
                         testkit::rowName);

TEST(CaseSheet, RangeLeadingZerosNameTheSameCases)
{
    EXPECT_EQ(run({"slimming", "--case", "007-009"}).out, run({"slimming", "--case", "7-9"}).out);
}

struct PdfRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> captions;
};

class PdfSheets : public testing::TestWithParam<PdfRow>
{
};

// The writer gets the cases the text sheet would print, under the window's captions, and
// standard output stays empty.
TEST_P(PdfSheets, HandTheTextSheetsCasesToTheWriterUnderTheWindowsCaptions)
{
    const PdfRow& row = GetParam();
    std::vector<std::string> args = row.args;
    const Outcome text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    args.insert(args.end(), {"--pdf", "class set.pdf"});
    PdfRequest request;
    const Outcome pdf = run(args, recordingWriter(request, args[0]));
    EXPECT_EQ(pdf.status, 0);
    EXPECT_EQ(pdf.out, "");
    EXPECT_EQ(pdf.err, "");
    EXPECT_EQ(request.calls, 1);
    EXPECT_EQ(request.path, "class set.pdf");
    EXPECT_EQ(request.captions, row.captions);
    EXPECT_EQ(request.sheets, text.out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PdfSheets,
    testing::Values(
        PdfRow{"oneCase", {"slimming", "--case", "48213"}, {"Slimming calculation: case 48213"}},
        PdfRow{"range",
               {"cachexia", "--case", "100-102"},
               {"Cancer cachexia calculation: case 100", "Cancer cachexia calculation: case 101",
                "Cancer cachexia calculation: case 102"}},
        PdfRow{"draws",
               {"slimming", "--draws", "0,0.5,0x1p-1,0,0,0.25"},
               {"Slimming calculation: draws 0,0.5,0x1p-1,0,0,0.25"}}),
    testkit::rowName);

TEST(CaseSheet, PdfOptionMayComeFirst)
{
    PdfRequest request;
    const Outcome r = run({"cachexia", "--pdf", "out.pdf", "--case", "5-6"},
                          recordingWriter(request, "cachexia"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(request.captions, (std::vector<std::string>{"Cancer cachexia calculation: case 5",
                                                          "Cancer cachexia calculation: case 6"}));
}

TEST(CaseSheet, FreshCaseAsPdfIsCaptionedWithItsNumber)
{
    PdfRequest request;
    const Outcome r = run({"slimming", "--pdf", "out.pdf"}, recordingWriter(request, "slimming"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(request.captions.size(), 1u);
    const std::string prefix = "Slimming calculation: case ";
    ASSERT_EQ(request.captions[0].rfind(prefix, 0), 0u) << request.captions[0];
    EXPECT_EQ(run({"slimming", "--case", request.captions[0].substr(prefix.size())}).out,
              request.sheets);
}

TEST(CaseSheet, FailedPdfWriteNamesTheFileAndTheReason)
{
    PdfRequest request;
    const Outcome r = run({"slimming", "--case", "1-2", "--pdf", "sheets/class.pdf"},
                          recordingWriter(request, "slimming", "Permission denied"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "casesheet: could not write 'sheets/class.pdf': Permission denied\n");
}

TEST(CaseSheet, PdfIsRefusedWithoutAWriter)
{
    const Outcome r = run({"slimming", "--case", "1", "--pdf", "out.pdf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "casesheet: this casesheet was built without PDF support; --pdf cannot be used\n");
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
    PdfRequest request;
    const Outcome r = run(GetParam().args, recordingWriter(request, "slimming"));
    EXPECT_EQ(request.calls, 0);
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
        BadInput{"noProgram", {}, "no PROGRAM given; expected "},
        BadInput{"unknownProgram", {"obesity"}, "unknown program 'obesity'"},
        BadInput{"optionBeforeProgram", {"--case", "1"}, "unknown option '--case'"},
        BadInput{"unknownOption", {"slimming", "--seed", "1"}, "unexpected argument '--seed'"},
        BadInput{"extraValue", {"slimming", "--case", "1", "2"}, "unexpected argument '2'"},
        BadInput{"missingCaseValue",
                 {"slimming", "--case"},
                 "--case needs a case number N or a range A-B, whole numbers from 0 to 999999"},
        BadInput{"missingDrawsValue", {"cachexia", "--draws"}, "--draws needs six draws"},
        BadInput{"missingPdfValue",
                 {"slimming", "--case", "1", "--pdf"},
                 "--pdf needs the name of the FILE to write the sheets to"},
        BadInput{"emptyPdfValue", {"slimming", "--pdf", ""}, "--pdf needs the name of the FILE"},
        // The next option is no value: the one before it was left without one.
        BadInput{"caseValueIsAnOption",
                 {"slimming", "--case", "--pdf", "out.pdf"},
                 "--case needs a case number"},
        BadInput{"pdfValueIsAnOption",
                 {"slimming", "--pdf", "--case", "1"},
                 "--pdf needs the name of the FILE"},
        BadInput{"caseAndDraws",
                 {"slimming", "--case", "1", "--draws", "0,0,0,0,0,0"},
                 "--case and --draws cannot be used together; give one"},
        BadInput{"drawsAndCase",
                 {"slimming", "--draws", "0,0,0,0,0,0", "--case", "1-2"},
                 "--case and --draws cannot be used together; give one"},
        BadInput{"caseTwice", {"slimming", "--case", "1", "--case", "2"}, "--case given twice"},
        BadInput{"drawsTwice",
                 {"slimming", "--draws", "0,0,0,0,0,0", "--draws", "0,0,0,0,0,0"},
                 "--draws given twice"},
        BadInput{"pdfTwice",
                 {"slimming", "--pdf", "a.pdf", "--case", "1", "--pdf", "b.pdf"},
                 "--pdf given twice"},
        BadInput{"caseTooLarge", {"slimming", "--case", "1000000"}, "out of range"},
        BadInput{"caseNegative", {"slimming", "--case", "-1"}, "is not a whole number"},
        BadInput{"caseNotWhole", {"slimming", "--case", "12.5"}, "is not a whole number"},
        BadInput{"caseEmpty", {"slimming", "--case", ""}, "is not a whole number"},
        BadInput{"rangeBackwards",
                 {"slimming", "--case", "129-100"},
                 "case range 129-100 runs backwards; expected A-B with A <= B"},
        BadInput{"rangeTooMany",
                 {"cachexia", "--case", "0-1000"},
                 "case range 0-1000 holds 1001 cases; at most 1000"},
        BadInput{"rangeEndOutOfRange",
                 {"slimming", "--case", "999999-1000000"},
                 "case number 1000000 is out of range; expected a whole number from 0 to 999999"},
        BadInput{"rangeWithoutEnd",
                 {"slimming", "--case", "100-"},
                 "case number '100-' is not a whole number or a range A-B"},
        BadInput{"rangeOfThree",
                 {"slimming", "--case", "1-2-3"},
                 "case number '1-2-3' is not a whole number or a range A-B"},
        BadInput{"rangeWithBlanks",
                 {"slimming", "--case", "1 - 2"},
                 "case number '1 - 2' is not a whole number or a range A-B"},
        BadInput{"pdfBeforeProgram", {"--pdf", "a.pdf", "slimming"}, "unknown option '--pdf'"},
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

// Where an argument is echoed in a message, with the status of that message.
struct EchoRow {
    std::string name;
    std::vector<std::string> (*args)(const std::string& given);
    int status;
};

class EchoedArguments : public testing::TestWithParam<EchoRow>
{
};

// Echoed as they are, bytes of an argument could drive the terminal, and a huge one would
// bury the message.
TEST_P(EchoedArguments, ComeBackEscapedAndShortened)
{
    const EchoRow& row = GetParam();
    for (const std::string& given : {escapes, hundredKilobytes}) {
        PdfRequest request;
        const Outcome r = run(row.args(given), recordingWriter(request, "slimming", "No space"));
        SCOPED_TRACE(given.size());
        EXPECT_EQ(r.status, row.status) << r.err;
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](unsigned char c) {
            return c < 0x20 || c == 0x7F;
        })) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;
        if (given == escapes)
            EXPECT_NE(r.err.find("\\x1B]0;owned\\x07\\x1B[2J"), std::string::npos) << r.err;
        else
            EXPECT_NE(r.err.find("xxx\u2026"), std::string::npos) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EchoedArguments,
    testing::Values(
        EchoRow{"program", [](const std::string& a) { return std::vector<std::string>{a}; }, 2},
        EchoRow{"optionBeforeProgram",
                [](const std::string& a) { return std::vector<std::string>{"-" + a}; }, 2},
        EchoRow{"strayArgument",
                [](const std::string& a) {
                    return std::vector<std::string>{"slimming", a};
                },
                2},
        EchoRow{"caseNumber",
                [](const std::string& a) {
                    return std::vector<std::string>{"slimming", "--case", a};
                },
                2},
        EchoRow{"caseRange",
                [](const std::string& a) {
                    return std::vector<std::string>{"slimming", "--case", "1-" + a};
                },
                2},
        EchoRow{"draw",
                [](const std::string& a) {
                    return std::vector<std::string>{"cachexia", "--draws", "0,0,0," + a + ",0,0"};
                },
                2},
        EchoRow{"pdfFile",
                [](const std::string& a) {
                    return std::vector<std::string>{"slimming", "--case", "1", "--pdf", a};
                },
                1}),
    testkit::rowName);

TEST(EchoedArguments, ALongRunOfDigitsIsShortenedToo)
{
    const Outcome r = run({"slimming", "--case", std::string(100000, '9')});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("out of range"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 200u) << r.err;
}

} // namespace
