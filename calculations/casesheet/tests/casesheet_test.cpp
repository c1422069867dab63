#include "caselink.h"
#include "casesheet.h"
#include "classlist.h"
#include "exercises.h"
#include "filetargets.h"
#include "scopedlocale.h"
#include "sheettext.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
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
    std::map<std::string, std::string> files; // written, by name
};

// Stands in for the PDF writer, which needs Qt: keeps what it is asked to make.
struct PdfRecord {
    int calls = 0;
    std::string title;
    SheetKind kind = SheetKind::AnswerKey;
    std::vector<std::string> captions;
    std::string sheets; // the text sheets of the cases handed over
    std::vector<ClassMember> index;
};

const std::string madePdf = "%PDF-1.4 made\n%%EOF\n";

CaseSheetPdfMaker recordingMaker(PdfRecord& record, const std::string& program,
                                 const std::string& failure = "")
{
    return [&record, program, failure](const SheetSet& document, std::string& pdf,
                                       std::string& error) {
        ++record.calls;
        record.title = document.title;
        record.kind = document.kind;
        record.index = document.index;
        EXPECT_EQ(document.program, program);
        record.sheets += sheetSetText(document);
        for (const Sheet& sheet : document.sheets)
            record.captions.push_back(sheet.caption);
        pdf = madePdf;
        error = failure;
        return failure.empty();
    };
}

// Where the command's bytes would go, each writer failing with its own reason when it has one.
struct Failures {
    std::string standardOutput;
    std::string file;
};

// A class list for --class, whatever file it names, or standard input.
CaseSheetInput givenList(const std::string& list)
{
    return {[list](std::string& text, std::string&) {
                text = list;
                return true;
            },
            [list](const std::string&, std::string& text, std::string&) {
                text = list;
                return true;
            }};
}

Outcome run(const std::vector<std::string>& args, const CaseSheetPdfMaker& makePdf = {},
            const Failures& failures = {}, const CaseSheetInput& input = givenList(""))
{
    Outcome outcome{};
    const CaseSheetOutput output{
        [&](std::string_view bytes, std::string& error) {
            error = failures.standardOutput;
            outcome.out += failures.standardOutput.empty() ? bytes : bytes.substr(0, 1);
            return failures.standardOutput.empty();
        },
        [&](const std::string& path, std::string_view bytes, std::string& error) {
            error = failures.file;
            if (failures.file.empty())
                outcome.files[path] = bytes;
            return failures.file.empty();
        }};
    std::ostringstream err;
    outcome.status = runCaseSheet(args, output, err, makePdf, input);
    outcome.err = err.str();
    return outcome;
}

// An argument that would misbehave if echoed as it is: a window title set, the screen cleared.
const std::string escapes = "\x1b]0;owned\x07\x1b[2J";
const std::string hundredKilobytes(100000, 'x');

int drawCount(const std::string& program)
{
    return drawCountOf(*findExercise(program));
}

// A --draws value of the program: as many draws as its case takes, draw i (from 0) as given.
std::string drawList(const std::string& program, const std::function<std::string(int)>& draw)
{
    std::string draws;
    for (int i = 0; i < drawCount(program); ++i)
        draws += (i == 0 ? "" : ",") + draw(i);
    return draws;
}

std::string sameDraws(const std::string& program, const std::string& draw)
{
    return drawList(program, [&](int) { return draw; });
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

struct AcceptedRow {
    const char* name;
    const char* program;
    const char* file; // under tests/accepted
};

class AcceptedKey : public testing::TestWithParam<AcceptedRow>
{
};

// The teacher's key with the answers marked right under each worked answer, in every locale;
// the key is otherwise the one without them.
TEST_P(AcceptedKey, PrintsTheRangeMarkedRightUnderEachAnswer)
{
    const AcceptedRow& row = GetParam();
    std::ifstream file(std::string(CASESHEET_TESTS_DIR) + "/accepted/" + row.file,
                       std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(expected.empty()) << "missing " << row.file;
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const Outcome r = run({row.program, "--case", "48213", "--accepted"});
        EXPECT_EQ(r.status, 0) << "under " << name;
        EXPECT_EQ(r.err, "") << "under " << name;
        EXPECT_EQ(r.out, expected) << "under " << name;
    }
    std::string withoutRanges;
    std::istringstream lines(expected);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    Accepted", 0) != 0)
            withoutRanges += line + "\n";
    EXPECT_EQ(withoutRanges, run({row.program, "--case", "48213"}).out);
}

INSTANTIATE_TEST_SUITE_P(Table, AcceptedKey,
                         testing::Values(AcceptedRow{"slimming", "slimming", "slimming-48213.txt"},
                                         AcceptedRow{"cachexia", "cachexia", "cachexia-48213.txt"}),
                         testkit::rowName);

// A German key is the English one's case, line for line and number for number, in German words
// and with the decimal comma, in every locale; English stays the default.
TEST(CaseSheet, GermanKeyWritesTheSameNumbersWithADecimalComma)
{
    std::ifstream file(std::string(CASESHEET_TESTS_DIR) + "/accepted/slimming-48213-de.txt",
                       std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(expected.empty()) << "missing slimming-48213-de.txt";
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        const Outcome r = run({"slimming", "--case", "48213", "--language", "de"});
        EXPECT_EQ(r.status, 0) << "under " << name;
        EXPECT_EQ(r.err, "") << "under " << name;
        EXPECT_EQ(r.out, expected) << "under " << name;
    }
    EXPECT_EQ(run({"slimming", "--case", "48213", "--language", "en"}).out,
              run({"slimming", "--case", "48213"}).out);
}

TEST(CaseSheet, DecimalAndHexadecimalDrawsNameTheSameCaseInEveryLocale)
{
    const std::pair<const char*, const char*> spellings[] = {
        {"0.5", "0x1p-1"},    {"0.25", "0x1p-2"},    {"0.125", "0x1p-3"},
        {"0.75", "0x1.8p-1"}, {"0.375", "0x1.8p-2"}, {"0.875", "0x1.cp-1"}};
    const auto draws = [&](bool hex) {
        return drawList("slimming", [&](int i) {
            const auto& [decimal, hexadecimal] = spellings[i % std::size(spellings)];
            return std::string(hex ? hexadecimal : decimal);
        });
    };
    for (const char* name : numberLocales) {
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.ok()) << locale.missing();
        SCOPED_TRACE(name);
        const Outcome decimal = run({"slimming", "--draws", draws(false)});
        const Outcome hex = run({"slimming", "--draws", draws(true)});
        ASSERT_EQ(decimal.status, 0) << decimal.err;
        ASSERT_EQ(hex.status, 0) << hex.err;
        const auto body = [](const std::string& sheet) { return sheet.substr(sheet.find('\n')); };
        EXPECT_EQ(body(decimal.out), body(hex.out));
        EXPECT_EQ(decimal.out.substr(0, decimal.out.find('\n')),
                  "# slimming draws " + draws(false));
    }
}

// Spellings that casesheet has always read, each beside the plain decimal it means.
TEST(CaseSheet, EverySpellingOfADrawReadsAsItsPlainDecimal)
{
    const auto body = [](const std::string& draw) {
        const Outcome r =
            run({"cachexia", "--draws", drawList("cachexia", [&](int i) {
                     return i + 1 == drawCount("cachexia") ? draw : std::string("0.5");
                 })});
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

// Columns as a terminal counts them: one for every character, however many bytes it takes.
std::size_t columns(const std::string& line)
{
    return static_cast<std::size_t>(std::count_if(
        line.begin(), line.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

TEST(CaseSheet, HelpFitsEightyColumns)
{
    for (const bool pdf : {false, true}) {
        PdfRecord record;
        const Outcome r = run({"--help"}, pdf ? recordingMaker(record, "slimming") : nullptr);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("usage: casesheet PROGRAM [--case N | --case A-B | --draws ", 0), 0u)
            << r.out;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(columns(line), 80u) << line;
    }
}

// However many draws each exercise takes, the help gives that number, as the usage line's last
// draw or beside the exercise's name.
TEST(CaseSheet, HelpGivesTheDrawsOfEveryExercise)
{
    // Read as one line: a name may be wrapped onto the line after its count.
    std::string help;
    std::istringstream lines(run({"--help"}).out);
    for (std::string line; std::getline(lines, line);)
        help += " " + line.substr(std::min(line.find_first_not_of(' '), line.size()));
    for (const Exercise& exercise : exercises()) {
        const std::string last = ",D" + std::to_string(drawCountOf(exercise)) + "]";
        EXPECT_TRUE(help.find(last) != std::string::npos ||
                    help.find(" for " + std::string(exercise.name)) != std::string::npos)
            << exercise.name << ":\n"
            << help;
    }
}

TEST(CaseSheet, HelpSaysWhetherThisBuildWritesPdf)
{
    PdfRecord record;
    const std::string without = "built without PDF support";
    EXPECT_NE(run({"--help"}).out.find(without), std::string::npos);
    EXPECT_EQ(run({"--help"}, recordingMaker(record, "slimming")).out.find(without),
              std::string::npos);
}

TEST(CaseSheet, HelpNamesEveryExercise)
{
    const Outcome r = run({"--help"});
    for (const std::string& program : exerciseNames())
        EXPECT_NE(r.out.find(program), std::string::npos) << program;
}

struct RangeRow {
    std::string name;
    std::string program;
    std::uint32_t first;
    std::uint32_t last;
    bool questions = false;
};

class CaseRangeSheets : public testing::TestWithParam<RangeRow>
{
};

// A class set is nothing but the single sheets one after another, each under its own # line.
TEST_P(CaseRangeSheets, AreTheSingleSheetsConcatenated)
{
    const RangeRow& row = GetParam();
    const auto args = [&](const std::string& cases) {
        std::vector<std::string> args{row.program, "--case", cases};
        if (row.questions)
            args.push_back("--questions");
        return args;
    };
    std::string singles;
    for (std::uint32_t n = row.first; n <= row.last; ++n) {
        const Outcome single = run(args(std::to_string(n)));
        ASSERT_EQ(single.status, 0) << single.err;
        singles += single.out;
    }
    const Outcome range = run(args(std::to_string(row.first) + "-" + std::to_string(row.last)));
    EXPECT_EQ(range.status, 0);
    EXPECT_EQ(range.err, "");
    EXPECT_EQ(range.out, singles);
}

INSTANTIATE_TEST_SUITE_P(Table, CaseRangeSheets,
                         testing::Values(RangeRow{"classSet", "slimming", 100, 129},
                                         RangeRow{"oneCase", "cachexia", 48213, 48213},
                                         RangeRow{"topOfTheRange", "cachexia", 999997, 999999},
                                         RangeRow{"thousandCases", "slimming", 0, 999},
                                         RangeRow{"classSetOfHandouts", "cachexia", 100, 129,
                                                  true}),
                         testkit::rowName);

TEST(CaseSheet, RangeLeadingZerosNameTheSameCases)
{
    EXPECT_EQ(run({"slimming", "--case", "007-009"}).out, run({"slimming", "--case", "7-9"}).out);
}

std::vector<std::string> plainLines(const PrintLines& lines)
{
    std::vector<std::string> out;
    for (const PrintList& line : lines)
        out.push_back(plainText(line));
    return out;
}

// A handout holds what the question pane holds once the student has seen every step, in that
// order, and not one line of any answer.
TEST(QuestionSheet, HoldsEveryQuestionLineAndNoAnswerLine)
{
    for (const Exercise& exercise : exercises()) {
        const std::string program(exercise.name);
        for (const char* number : {"0", "48213", "999999"}) {
            SCOPED_TRACE(program + " case " + number);
            const Outcome r = run({program, "--questions", "--case", number});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");

            auto script = exercise.makeScript(
                std::make_unique<CaseNumberSource>(static_cast<std::uint32_t>(std::stoul(number))));
            script->drawCase();
            std::string pane;
            for (const std::string& line : plainLines(script->openingLines()))
                pane += line + "\n";
            for (int k = 1; k < script->stepCount(); ++k)
                for (const std::string& line : plainLines(script->nextQuestionLines(k)))
                    pane += line + "\n";
            EXPECT_EQ(r.out, "# " + program + " case " + number + "\n" + pane);

            for (int k = 1; k <= script->stepCount(); ++k)
                for (const std::string& line : plainLines(script->answerLines(k))) {
                    if (line.find_first_not_of(' ') != std::string::npos) {
                        EXPECT_EQ(r.out.find(line), std::string::npos)
                            << "answer " << k << " shows: " << line;
                    }
                }
        }
    }
}

// A teacher prints the handouts and the key in the same case order, each case under the same
// # line.
TEST(QuestionSheet, ComesInTheKeysCaseOrder)
{
    const auto headers = [](const std::string& text) {
        std::vector<std::string> found;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("# ", 0) == 0)
                found.push_back(line);
        return found;
    };
    const Outcome key = run({"slimming", "--case", "100-129"});
    const Outcome handouts = run({"slimming", "--case", "100-129", "--questions"});
    EXPECT_EQ(headers(handouts.out), headers(key.out));
    EXPECT_EQ(headers(key.out).size(), 30u);
}

struct PdfRow {
    std::string name;
    std::vector<std::string> args;
    std::vector<std::string> captions;
    std::string title;
};

class PdfSheets : public testing::TestWithParam<PdfRow>
{
};

// The maker gets the cases the text sheet would print, under the window's captions and a title
// that names them all; the file gets what it made, and standard output stays empty.
TEST_P(PdfSheets, HandTheTextSheetsCasesToTheMakerAndItsPdfToTheFile)
{
    const PdfRow& row = GetParam();
    std::vector<std::string> args = row.args;
    const Outcome text = run(args);
    ASSERT_EQ(text.status, 0) << text.err;
    args.insert(args.end(), {"--pdf", "class set.pdf"});
    PdfRecord record;
    const Outcome pdf = run(args, recordingMaker(record, args[0]));
    EXPECT_EQ(pdf.status, 0);
    EXPECT_EQ(pdf.out, "");
    EXPECT_EQ(pdf.err, "");
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.captions, row.captions);
    EXPECT_EQ(record.title, row.title);
    const auto given = [&](const char* option) {
        return std::find(args.begin(), args.end(), option) != args.end();
    };
    EXPECT_EQ(record.kind, given("--questions")  ? SheetKind::Handout
                           : given("--accepted") ? SheetKind::AcceptedKey
                                                 : SheetKind::AnswerKey);
    EXPECT_EQ(record.sheets, text.out);
    EXPECT_EQ(pdf.files, (std::map<std::string, std::string>{{"class set.pdf", madePdf}}));
}

const std::string allDraws = sameDraws("slimming", "0x1.fffffep-1");

INSTANTIATE_TEST_SUITE_P(
    Table, PdfSheets,
    testing::Values(PdfRow{"oneCase",
                           {"slimming", "--case", "48213"},
                           {"Slimming calculation: case 48213"},
                           "Slimming calculation: case 48213"},
                    PdfRow{"range",
                           {"cachexia", "--case", "100-102"},
                           {"Cancer cachexia calculation: case 100",
                            "Cancer cachexia calculation: case 101",
                            "Cancer cachexia calculation: case 102"},
                           "Cancer cachexia calculation: cases 100\u2013102"},
                    PdfRow{"rangeOfOne",
                           {"cachexia", "--case", "7-7"},
                           {"Cancer cachexia calculation: case 7"},
                           "Cancer cachexia calculation: case 7"},
                    PdfRow{"acceptedKey",
                           {"cachexia", "--accepted", "--case", "48213"},
                           {"Cancer cachexia calculation: case 48213"},
                           "Cancer cachexia calculation: case 48213"},
                    PdfRow{"handouts",
                           {"slimming", "--questions", "--case", "100-101"},
                           {"Slimming calculation: case 100", "Slimming calculation: case 101"},
                           "Slimming calculation: cases 100\u2013101 (questions)"},
                    // The title holds every draw, however little of them the page has room for.
                    PdfRow{"draws",
                           {"slimming", "--draws", allDraws},
                           {"Slimming calculation: draws " + allDraws},
                           "Slimming calculation: draws " + allDraws}),
    testkit::rowName);

TEST(CaseSheet, PdfOptionMayComeFirst)
{
    PdfRecord record;
    const Outcome r =
        run({"cachexia", "--pdf", "out.pdf", "--case", "5-6"}, recordingMaker(record, "cachexia"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(record.captions, (std::vector<std::string>{"Cancer cachexia calculation: case 5",
                                                         "Cancer cachexia calculation: case 6"}));
}

TEST(CaseSheet, FreshCaseAsPdfIsCaptionedWithItsNumber)
{
    PdfRecord record;
    const Outcome r = run({"slimming", "--pdf", "out.pdf"}, recordingMaker(record, "slimming"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(record.captions.size(), 1u);
    const std::string prefix = "Slimming calculation: case ";
    ASSERT_EQ(record.captions[0].rfind(prefix, 0), 0u) << record.captions[0];
    EXPECT_EQ(run({"slimming", "--case", record.captions[0].substr(prefix.size())}).out,
              record.sheets);
}

TEST(CaseSheet, PdfDashGoesToStandardOutput)
{
    PdfRecord record;
    const Outcome r =
        run({"slimming", "--case", "1-2", "--pdf", "-"}, recordingMaker(record, "slimming"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, madePdf);
    EXPECT_TRUE(r.files.empty());
    // A file of that name is still reached by a path.
    EXPECT_EQ(run({"slimming", "--case", "1", "--pdf", "./-"}, recordingMaker(record, "slimming"))
                  .files.count("./-"),
              1u);
}

struct WriteFailureRow {
    const char* name;
    std::vector<std::string> args;
    bool maker; // with a PDF maker
    Failures failures;
    const char* message;
};

class WriteFailures : public testing::TestWithParam<WriteFailureRow>
{
};

// Whatever could not be written, the one line names it and the reason, and the status is 1.
TEST_P(WriteFailures, SayWhatAndWhyOnOneLineWithStatusOne)
{
    const WriteFailureRow& row = GetParam();
    PdfRecord record;
    const Outcome r =
        run(row.args, row.maker ? recordingMaker(record, "slimming") : nullptr, row.failures);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(r.err, row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteFailures,
    testing::Values(
        WriteFailureRow{"pdfFile",
                        {"slimming", "--case", "1-2", "--pdf", "sheets/class.pdf"},
                        true,
                        {"", "Permission denied"},
                        "casesheet: could not write 'sheets/class.pdf': Permission denied\n"},
        WriteFailureRow{"pdfToStandardOutput",
                        {"slimming", "--case", "1", "--pdf", "-"},
                        true,
                        {"Broken pipe", ""},
                        "casesheet: could not write the PDF to standard output: Broken pipe\n"},
        WriteFailureRow{"textSheet",
                        {"slimming", "--case", "1"},
                        false,
                        {"File too large", ""},
                        "casesheet: could not write the slimming case sheet: File too large\n"},
        WriteFailureRow{"textClassSet",
                        {"cachexia", "--case", "1-30"},
                        false,
                        {"No space left on device", ""},
                        "casesheet: could not write the cachexia case sheets: No space left on "
                        "device\n"},
        WriteFailureRow{"handouts",
                        {"slimming", "--case", "1-2", "--questions"},
                        false,
                        {"Bad file descriptor", ""},
                        "casesheet: could not write the slimming question sheets: Bad file "
                        "descriptor\n"},
        WriteFailureRow{"help",
                        {"--help"},
                        false,
                        {"No space left on device", ""},
                        "casesheet: could not write the help: No space left on device\n"}),
    testkit::rowName);

TEST(CaseSheet, FailedPdfMakerNamesTheFileAndTheReason)
{
    PdfRecord record;
    const Outcome r = run({"slimming", "--case", "1", "--pdf", "out.pdf"},
                          recordingMaker(record, "slimming", "the PDF writer could not start"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.files.empty());
    EXPECT_EQ(r.err, "casesheet: could not write 'out.pdf': the PDF writer could not start\n");
}

TEST(CaseSheet, PdfIsRefusedWithoutAWriter)
{
    const Outcome r = run({"slimming", "--case", "1", "--pdf", "out.pdf"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "casesheet: this casesheet was built without PDF support; --pdf cannot be used\n");
}

struct BadInput {
    const char* name;
    std::vector<std::string> args;
    const char* saying; // part of the one-line complaint
};

// In a row's arguments "{draws}" stands for a --draws value that the row's program takes, every
// draw 0, and "{draws:X}" for the same with X as its first draw.
std::string expanded(const std::string& argument, const std::string& program)
{
    const std::string some = "{draws:";
    if (argument == "{draws}")
        return sameDraws(program, "0");
    if (argument.rfind(some, 0) == 0) {
        const std::string first = argument.substr(some.size(), argument.size() - some.size() - 1);
        return drawList(program, [&](int i) { return i == 0 ? first : std::string("0"); });
    }
    return argument;
}

class BadArguments : public testing::TestWithParam<BadInput>
{
};

TEST_P(BadArguments, AreRefusedOnOneLineWithStatusTwo)
{
    std::vector<std::string> args = GetParam().args;
    const std::string program = !args.empty() && findExercise(args[0]) ? args[0] : "slimming";
    for (std::string& argument : args)
        argument = expanded(argument, program);
    PdfRecord record;
    const Outcome r = run(args, recordingMaker(record, "slimming"));
    EXPECT_EQ(record.calls, 0);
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
        BadInput{"caseBeforeProgram",
                 {"--case", "5", "slimming"},
                 "--case comes after PROGRAM; PROGRAM (slimming"},
        BadInput{"pdfBeforeProgram", {"--pdf", "a.pdf", "slimming"}, "PROGRAM (slimming"},
        BadInput{"questionsBeforeProgram", {"--questions", "slimming"}, ") comes first"},
        BadInput{
            "acceptedBeforeProgram", {"--accepted", "slimming"}, "--accepted comes after PROGRAM"},
        BadInput{"unknownOptionBeforeProgram",
                 {"-x", "slimming"},
                 "unknown option '-x'; PROGRAM (slimming"},
        BadInput{"unknownOption", {"slimming", "--seed", "1"}, "unexpected argument '--seed'"},
        BadInput{"extraValue", {"slimming", "--case", "1", "2"}, "unexpected argument '2'"},
        BadInput{
            "valueForQuestions", {"slimming", "--questions", "yes"}, "unexpected argument 'yes'"},
        BadInput{
            "missingCaseValue",
            {"slimming", "--case"},
            "--case needs a case number N or a range A-B, each a whole number from 0 to 999999"},
        BadInput{"missingDrawsValue", {"cachexia", "--draws"}, "--draws needs "},
        BadInput{"missingPdfValue",
                 {"slimming", "--case", "1", "--pdf"},
                 "--pdf needs the name of the FILE to write the sheets to, or - for standard "
                 "output"},
        BadInput{"emptyPdfValue", {"slimming", "--pdf", ""}, "--pdf needs the name of the FILE"},
        // The next option is no value: the one before it was left without one.
        BadInput{"caseValueIsAnOption",
                 {"slimming", "--case", "--pdf", "out.pdf"},
                 "--case needs a case number"},
        BadInput{"pdfValueIsAnOption",
                 {"slimming", "--pdf", "--case", "1"},
                 "--pdf needs the name of the FILE"},
        BadInput{"pdfValueIsQuestions",
                 {"slimming", "--pdf", "--questions"},
                 "--pdf needs the name of the FILE"},
        BadInput{"caseAndDraws",
                 {"slimming", "--case", "1", "--draws", "{draws}"},
                 "--case and --draws cannot be used together; give one"},
        BadInput{"drawsAndCase",
                 {"slimming", "--draws", "{draws}", "--case", "1-2"},
                 "--case and --draws cannot be used together; give one"},
        BadInput{"caseTwice", {"slimming", "--case", "1", "--case", "2"}, "--case given twice"},
        BadInput{"drawsTwice",
                 {"slimming", "--draws", "{draws}", "--draws", "{draws}"},
                 "--draws given twice"},
        BadInput{"pdfTwice",
                 {"slimming", "--pdf", "a.pdf", "--case", "1", "--pdf", "b.pdf"},
                 "--pdf given twice"},
        BadInput{"questionsTwice",
                 {"slimming", "--questions", "--case", "1", "--questions"},
                 "--questions given twice"},
        BadInput{
            "acceptedTwice", {"cachexia", "--accepted", "--accepted"}, "--accepted given twice"},
        // The ranges go under the answers, and a handout has none.
        BadInput{"acceptedOnAHandout",
                 {"slimming", "--questions", "--accepted"},
                 "--accepted goes under the worked answers, which --questions leaves out"},
        BadInput{"handoutOfAKeyWithRanges",
                 {"slimming", "--accepted", "--case", "1", "--questions"},
                 "--accepted goes under the worked answers, which --questions leaves out"},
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
        BadInput{"drawNotANumber",
                 {"slimming", "--draws", "{draws:half}"},
                 "draw 1 'half' is not a number"},
        BadInput{"drawWithTrailingText",
                 {"slimming", "--draws", "{draws:0.5kg}"},
                 "draw 1 '0.5kg' is not a number"},
        BadInput{"drawWithLeadingBlank",
                 {"slimming", "--draws", "{draws: 0.5}"},
                 "draw 1 ' 0.5' is not a number"},
        BadInput{"drawNaN", {"slimming", "--draws", "{draws:nan}"}, "is not a number"},
        BadInput{"drawOne", {"slimming", "--draws", "{draws:1}"}, "draw 1 '1' is out of range"},
        // Nearest single to this is 1, so it is no draw either.
        BadInput{
            "drawRoundsUpToOne", {"slimming", "--draws", "{draws:0.99999999}"}, "out of range"},
        BadInput{"drawNegative", {"cachexia", "--draws", "{draws:-0.5}"}, "out of range"},
        BadInput{"drawInfinite", {"cachexia", "--draws", "{draws:inf}"}, "out of range"},
        BadInput{"drawHuge", {"cachexia", "--draws", "{draws:1e50}"}, "out of range"},
        BadInput{"drawTwoSigns", {"slimming", "--draws", "{draws:+-0.5}"}, "is not a number"},
        BadInput{"hexPrefixAlone", {"slimming", "--draws", "{draws:0x}"}, "is not a number"},
        BadInput{"hexSignAfterPrefix", {"slimming", "--draws", "{draws:0x-1}"}, "is not a number"},
        BadInput{"hexInfinity", {"slimming", "--draws", "{draws:0xinf}"}, "is not a number"},
        BadInput{"classAndCase",
                 {"slimming", "--class", "3b.txt", "--case", "1"},
                 "--class and --case cannot be used together; give one"},
        BadInput{"drawsAndClass",
                 {"slimming", "--draws", "{draws}", "--class", "3b.txt"},
                 "--class and --draws cannot be used together; give one"},
        BadInput{"classTwice",
                 {"slimming", "--class", "a.txt", "--class", "b.txt"},
                 "--class given twice"},
        BadInput{"unknownLanguage",
                 {"slimming", "--language", "xx"},
                 "unknown language 'xx'; expected en or de"},
        BadInput{"languageAsARegion", {"slimming", "--language", "de_DE"}, "unknown language"},
        BadInput{"missingLanguageValue",
                 {"slimming", "--language"},
                 "--language needs the CODE of the sheets' language: en or de"},
        BadInput{"languageTwice",
                 {"slimming", "--language", "de", "--language", "en"},
                 "--language given twice"},
        BadInput{"languageBesideMarking",
                 {"slimming", "--mark", "answers.csv", "--language", "de"},
                 "prints no sheet; leave out --language"},
        BadInput{"missingClassValue",
                 {"slimming", "--class"},
                 "--class needs the FILE of the class list, one name a line, or - for standard "
                 "input"},
        BadInput{"emptyClassValue", {"slimming", "--class", ""}, "--class needs the FILE"},
        BadInput{"classKeyWithoutClass",
                 {"slimming", "--case", "1", "--class-key", "3B"},
                 "--class-key goes with --class FILE"},
        BadInput{"missingClassKeyValue",
                 {"slimming", "--class", "3b.txt", "--class-key"},
                 "--class-key needs the WORD"},
        BadInput{"classKeyWithAControl",
                 {"slimming", "--class", "3b.txt", "--class-key", "3B\x1b"},
                 "the class key holds a control or format character: '3B\\x1B'"},
        BadInput{"linkNotWeb",
                 {"slimming", "--case", "1", "--link", "ftp://example.org/energy"},
                 "the link is not an http:// or https:// address: 'ftp://example.org/energy'"},
        BadInput{"linkToAFolderOnDisk",
                 {"slimming", "--link", "/home/teacher/energy"},
                 "the link is not an http:// or https:// address"},
        BadInput{"linkWithoutHost",
                 {"slimming", "--link", "https:///energy"},
                 "the link names no host after its http:// or https://"},
        BadInput{"linkWithABlank",
                 {"slimming", "--link", "https://example.org/my energy"},
                 "the link holds a blank: 'https://example.org/my energy'"},
        BadInput{"linkWithAControl",
                 {"slimming", "--link", "https://example.org/\x1b[2J"},
                 "the link holds a control or format character: 'https://example.org/\\x1B[2J'"},
        BadInput{"linkWithAQuery",
                 {"slimming", "--link", "https://example.org/?course=7"},
                 "the link holds a ? or #"},
        BadInput{"missingLinkValue",
                 {"slimming", "--case", "1", "--link"},
                 "--link needs the http:// or https:// URL of the folder that holds the pages"},
        BadInput{"emptyLinkValue", {"slimming", "--link", ""}, "--link needs the http://"},
        BadInput{"linkTwice",
                 {"slimming", "--link", "http://a.org", "--link", "http://b.org"},
                 "--link given twice"},
        BadInput{"linkForDraws",
                 {"slimming", "--draws", "{draws}", "--link", "https://example.org"},
                 "--link gives each case's page by its case number, which a case given by "
                 "--draws has not; give --case or --class"},
        BadInput{"answersWithoutLink",
                 {"slimming", "--case", "1", "--answers", "after-check"},
                 "--answers goes with --link URL"},
        BadInput{"answersUnknown",
                 {"slimming", "--case", "1", "--link", "https://x.org", "--answers", "never"},
                 "--answers: worked answers are shown \"any-time\" or \"after-check\" (after "
                 "the student's own check), not \"never\""},
        BadInput{"missingAnswersValue",
                 {"slimming", "--case", "1", "--link", "https://x.org", "--answers"},
                 "--answers needs WHEN"},
        BadInput{"answersTwice",
                 {"slimming", "--case", "1", "--link", "https://x.org", "--answers", "any-time",
                  "--answers", "after-check"},
                 "--answers given twice"}),
    testkit::rowName);

// Every exercise is held to its own number of draws, whatever it is.
// The # lines of a text, in order.
std::vector<std::string> headerLines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# ", 0) == 0)
            found.push_back(line);
    return found;
}

std::string manyNames(std::size_t count)
{
    std::string text;
    for (std::size_t i = 1; i <= count; ++i)
        text += "Student " + std::to_string(i) + "\n";
    return text;
}

std::vector<std::string> manyNameList(std::size_t count)
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= count; ++i)
        names.push_back("Student " + std::to_string(i));
    return names;
}

const std::string greek = "\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC"; // Athina
const std::string chinese = "\xE7\x8E\x8B\xE8\x8A\xB3";               // Wang Fang
const std::string arabic = "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89";        // Layla

struct ClassListRow {
    const char* name;
    std::string list;
    std::vector<std::string> students; // in order, when the list is taken
    std::string refusal;               // what the one line says after naming the list
    std::string notice = "";           // what standard error says of a list that is taken
};

class ClassLists : public testing::TestWithParam<ClassListRow>
{
};

// A handout for each student in the list's order, each headed by the student's name and the case
// the documented rule gives the name; or one line naming the list and what is wrong, status 2.
TEST_P(ClassLists, GiveEachStudentASheetOrAreRefusedNamingTheLine)
{
    const ClassListRow& row = GetParam();
    const Outcome r =
        run({"slimming", "--class", "3b.txt", "--questions"}, {}, {}, givenList(row.list));
    if (!row.refusal.empty()) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "casesheet: the class list '3b.txt': " + row.refusal +
                             " (try casesheet --help)\n");
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              row.notice.empty() ? "" : "casesheet: the class list '3b.txt': " + row.notice + "\n");
    std::vector<std::string> expected;
    for (const std::string& student : row.students)
        expected.push_back("# slimming case " +
                           std::to_string(classCaseNumber("slimming", "", student)) + ": " +
                           student);
    EXPECT_EQ(headerLines(r.out), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassLists,
    testing::Values(
        ClassListRow{"blankAndCommentLines",
                     "# class 3B\n\n   \nAna Lima\n  # absent today\nBo\n",
                     {"Ana Lima", "Bo"},
                     ""},
        ClassListRow{
            "trimmedBlanksAndWindowsLineEnds", "  Ana Lima \t\r\n\tBo", {"Ana Lima", "Bo"}, ""},
        ClassListRow{"greekChineseAndArabicNames",
                     greek + "\n" + chinese + "\n" + arabic + "\n",
                     {greek, chinese, arabic},
                     ""},
        ClassListRow{"thousandStudents", manyNames(1000), manyNameList(1000), ""},
        ClassListRow{"aRepeatedName",
                     "Ana\nBo\n\n  Ana \n",
                     {},
                     "line 4 repeats the name on line 1, 'Ana'; give each student one line"},
        ClassListRow{"windows1252", "Ana\nJos\xE9\n", {"Ana", "Jos\xC3\xA9"}, ""},
        ClassListRow{"savedFromASpreadsheetWithAHeading",
                     "Name;Email\r\nAna Lima;ana@x.org\r\nBo;bo@x.org\r\n",
                     {"Ana Lima", "Bo"},
                     "",
                     "its lines hold columns separated by semicolons; the first column is taken "
                     "as each student's name"},
        ClassListRow{"bytesThatBreakUtf8AfterItsMark",
                     "\xEF\xBB\xBF"
                     "Ana\nJos\xE9\n",
                     {},
                     "line 2 is not UTF-8 text: 'Jos\xEF\xBF\xBD'; save the list as UTF-8"},
        ClassListRow{"aControlCharacter",
                     "Ana\nBo\x1b[2J\n",
                     {},
                     "line 2 holds a control or format character: 'Bo\\x1B[2J'"},
        ClassListRow{"thousandAndOneStudents",
                     manyNames(1001),
                     {},
                     "line 1001 names student 1001; a class list holds at most 1000"},
        ClassListRow{"noStudent",
                     "# 3B, names to come\n\n",
                     {},
                     "the class list names no student; write one name a line"},
        ClassListRow{"largerThanAnyList",
                     "# " + std::string(largestClassList, 'x') + "\nAna\n",
                     {},
                     "it is larger than 1 MiB; a class list is one name a line"}),
    testkit::rowName);

// A teacher finds a student's case again from the same list and key: the key and the handouts
// agree, each sheet is the numbered case's own, and another class key gives other cases.
TEST(ClassSet, SameListAndKeyGiveTheSameCasesEveryTime)
{
    const std::string list = "Ana Lima\n" + chinese + "\nBo\n";
    const auto sheets = [&](std::vector<std::string> args) {
        const Outcome r = run(args, {}, {}, givenList(list));
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    const std::vector<std::string> key = {"cachexia", "--class", "-", "--class-key", "3B 2027"};
    std::vector<std::string> handout = key;
    handout.push_back("--questions");
    const std::string first = sheets(handout);
    EXPECT_EQ(sheets(handout), first);
    std::vector<std::string> keyHeaders = headerLines(sheets(key));
    ASSERT_FALSE(keyHeaders.empty());
    EXPECT_EQ(keyHeaders.front(), "# cachexia class list");
    keyHeaders.erase(keyHeaders.begin());
    EXPECT_EQ(keyHeaders, headerLines(first));

    // Each sheet is its case's, the name aside.
    const std::uint32_t bo = classCaseNumber("cachexia", "3B 2027", "Bo");
    const std::string single = run({"cachexia", "--case", std::to_string(bo), "--questions"}).out;
    const std::string named = "# cachexia case " + std::to_string(bo) + ": Bo\n";
    ASSERT_NE(first.find(named), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.find(named) + named.size()), single.substr(single.find('\n') + 1));

    std::vector<std::string> otherKey = handout;
    otherKey[4] = "3C 2027";
    EXPECT_NE(headerLines(sheets(otherKey)), headerLines(first));
}

// The key begins with the index, in the list's order, the cases in one column however wide the
// names' characters are; the handouts have none.
TEST(ClassSet, KeyBeginsWithTheIndexInTheListsOrder)
{
    const std::string list = "Ana Lima\n" + chinese + "\nBo\n";
    const auto number = [](const std::string& name) {
        return std::to_string(classCaseNumber("slimming", "", name));
    };
    for (const char* kind : {"", "--accepted"}) {
        std::vector<std::string> args{"slimming", "--class", "3b.txt"};
        if (*kind)
            args.push_back(kind);
        const Outcome key = run(args, {}, {}, givenList(list));
        ASSERT_EQ(key.status, 0) << key.err;
        const std::string index = "# slimming class list\n"
                                  "    Ana Lima  case " +
                                  number("Ana Lima") + "\n    " + chinese + "      case " +
                                  number(chinese) + "\n    Bo        case " + number("Bo") +
                                  "\n# slimming case " + number("Ana Lima") + ": Ana Lima\n";
        EXPECT_EQ(key.out.substr(0, index.size()), index);
    }
    const Outcome handouts =
        run({"slimming", "--class", "3b.txt", "--questions"}, {}, {}, givenList(list));
    EXPECT_EQ(handouts.out.find("class list"), std::string::npos);
}

// Names whose first cases meet, found by a search with the hash worked out apart from this code:
// each later one takes the next case up that is free, after 999999 comes 0, on the index, on
// its sheet's # line and in its address, and its sheet is that case's.
TEST(ClassSet, NamesOfOneFirstCaseTakeTheNextFreeOnEverySheet)
{
    const std::string list = "Student 2378\nStudent 11600\nStudent 809367\nStudent 1316345\n";
    const std::vector<std::pair<std::string, std::string>> cases{{"Student 2378", "792064"},
                                                                 {"Student 11600", "792065"},
                                                                 {"Student 809367", "999999"},
                                                                 {"Student 1316345", "0"}};
    const std::string link = "https://example.org/energy";
    for (const char* kind : {"", "--questions"}) {
        std::vector<std::string> args{"slimming", "--class", "c.txt", "--link", link};
        if (*kind)
            args.push_back(kind);
        std::string expected = *kind ? "" : "# slimming class list\n";
        for (const auto& [name, number] : cases)
            if (!*kind)
                expected +=
                    "    " + name + std::string(17 - name.size(), ' ') + "case " + number + "\n";
        for (const auto& [name, number] : cases) {
            std::vector<std::string> single{"slimming", "--case", number};
            if (*kind)
                single.push_back(kind);
            const std::string sheet = run(single).out;
            expected += "# slimming case " + number + ": " + name + "\nOnline: " + link +
                        "/slimming.html?case=" + number + "\n" + sheet.substr(sheet.find('\n') + 1);
        }
        const Outcome outcome = run(args, {}, {}, givenList(list));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, expected) << kind;
    }
}

struct LinkRow {
    const char* name;
    std::vector<std::string> args;
    std::string link;
    // --answers, where given, and what it adds to each address.
    std::string answers = {};
    std::string query = {};
};

class OnlineLines : public testing::TestWithParam<LinkRow>
{
};

// Right under each sheet's # line, the address of its case; without them, the sheets are as
// they are without --link.
TEST_P(OnlineLines, GiveEachSheetItsCasesPage)
{
    const LinkRow& row = GetParam();
    const std::string list = "Ana Lima\n" + arabic + "\n";
    std::vector<std::string> args = row.args;
    const Outcome plain = run(args, {}, {}, givenList(list));
    args.insert(args.end(), {"--link", row.link});
    if (!row.answers.empty())
        args.insert(args.end(), {"--answers", row.answers});
    const Outcome linked = run(args, {}, {}, givenList(list));
    ASSERT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(linked.err, "");

    std::istringstream lines(linked.out);
    std::string withoutLinks;
    std::string previous;
    int sheets = 0;
    for (std::string line; std::getline(lines, line); previous = line) {
        if (previous.rfind("# slimming case ", 0) == 0) {
            ++sheets;
            const std::string number = previous.substr(16, previous.find(':') == std::string::npos
                                                               ? std::string::npos
                                                               : previous.find(':') - 16);
            EXPECT_EQ(line, "Online: https://example.org/energy/slimming.html?case=" + number +
                                row.query);
            continue;
        }
        EXPECT_EQ(line.rfind("Online:", 0), std::string::npos) << line;
        withoutLinks += line + "\n";
    }
    EXPECT_GT(sheets, 0);
    EXPECT_EQ(withoutLinks, plain.out);
}

INSTANTIATE_TEST_SUITE_P(Table, OnlineLines,
                         testing::Values(LinkRow{"classHandouts",
                                                 {"slimming", "--class", "3b.txt", "--questions"},
                                                 "https://example.org/energy"},
                                         LinkRow{"classHandoutsAnswersAfterCheck",
                                                 {"slimming", "--class", "3b.txt", "--questions"},
                                                 "https://example.org/energy",
                                                 "after-check",
                                                 "&answers=after-check"},
                                         LinkRow{"classKeyAnswersAnyTime",
                                                 {"slimming", "--class", "3b.txt"},
                                                 "https://example.org/energy",
                                                 "any-time"},
                                         LinkRow{"classKey",
                                                 {"slimming", "--class", "3b.txt"},
                                                 "https://example.org/energy/"},
                                         LinkRow{"rangeOfHandouts",
                                                 {"slimming", "--case", "100-102", "--questions"},
                                                 "https://example.org/energy//"},
                                         LinkRow{"oneCaseKeyWithRanges",
                                                 {"slimming", "--case", "7", "--accepted"},
                                                 "https://example.org/energy"}),
                         testkit::rowName);

// A class set as PDF: the maker gets the students and addresses with the cases, and the key the
// index; the text and the PDF hold the same.
TEST(ClassSet, PdfMakerGetsTheStudentsTheirPagesAndTheKeysIndex)
{
    const std::string list = "Ana Lima\n" + greek + "\n";
    for (const bool questions : {false, true}) {
        std::vector<std::string> args{"slimming", "--class", "3b.txt", "--link",
                                      "https://example.org/e"};
        if (questions)
            args.push_back("--questions");
        const Outcome text = run(args, {}, {}, givenList(list));
        args.insert(args.end(), {"--pdf", "class.pdf"});
        PdfRecord record;
        const Outcome pdf = run(args, recordingMaker(record, "slimming"), {}, givenList(list));
        ASSERT_EQ(pdf.status, 0) << pdf.err;
        EXPECT_EQ(record.sheets, text.out);
        EXPECT_EQ(record.index.size(), questions ? 0u : 2u);
        EXPECT_EQ(record.title, std::string("Slimming calculation: class list of 2 students") +
                                    (questions ? " (questions)" : ""));
        EXPECT_EQ(record.captions,
                  (std::vector<std::string>{
                      "Slimming calculation: case " +
                          std::to_string(classCaseNumber("slimming", "", "Ana Lima")),
                      "Slimming calculation: case " +
                          std::to_string(classCaseNumber("slimming", "", greek))}));
    }
}

// The real readers: a file by its name, standard input for -, and files that cannot be a list.
struct ListFileRow {
    const char* name;
    std::string file; // "{folder}" stands for a fresh folder
    std::string input;
    std::string message; // empty: taken
};

class ClassListFiles : public testing::TestWithParam<ListFileRow>
{
};

TEST_P(ClassListFiles, AreReadOrRefusedWithTheReason)
{
    const ListFileRow& row = GetParam();
    const filetargets::Folder folder;
    std::string file = row.file;
    if (file.rfind("{folder}", 0) == 0)
        file = folder.path() + file.substr(8);
    if (file.size() > 4 && file.substr(file.size() - 4) == ".txt" && row.message.empty())
        std::ofstream(file, std::ios::binary) << "# 3B\nAna Lima\nBo\n";
    filetargets::ProcessOptions options;
    options.input = row.input;
    const filetargets::ProcessRun r =
        filetargets::runProcess({CASESHEET, "slimming", "--class", file, "--questions"}, options);
    if (!row.message.empty()) {
        EXPECT_EQ(r.status, 2);
        std::string message = row.message;
        if (const std::size_t at = message.find("{file}"); at != std::string::npos)
            message.replace(at, 6, file);
        EXPECT_EQ(r.err, message);
        return;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClassListFiles,
    testing::Values(
        ListFileRow{"file", "{folder}/3b.txt", "", ""},
        ListFileRow{"standardInput", "-", "Ana Lima\nBo\n", ""},
        ListFileRow{"missingFile", "{folder}/none.txt", "",
                    "casesheet: could not read the class list '{file}': No such file or "
                    "directory\n"},
        ListFileRow{"folder", "{folder}", "",
                    "casesheet: could not read the class list '{file}': Is a directory\n"},
        ListFileRow{"endlessDevice", "/dev/zero", "",
                    "casesheet: the class list '/dev/zero': it is larger than 1 MiB; a class "
                    "list is one name a line (try casesheet --help)\n"},
        ListFileRow{"emptyStandardInput", "-", "",
                    "casesheet: the class list on standard input: the class list names no "
                    "student; write one name a line (try casesheet --help)\n"}),
    testkit::rowName);

TEST(CaseSheet, DrawsAreCountedAgainstTheExercise)
{
    for (const Exercise& exercise : exercises()) {
        const std::string program(exercise.name);
        const int n = drawCountOf(exercise);
        SCOPED_TRACE(program);
        const auto refusal = [&](const std::vector<std::string>& args) {
            const Outcome r = run(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.out, "");
            return r.err;
        };
        const std::string zeros = sameDraws(program, "0");
        EXPECT_NE(refusal({program, "--draws", zeros + ",0"})
                      .find("--draws takes " + std::to_string(n) +
                            " draws separated by commas, got " + std::to_string(n + 1)),
                  std::string::npos);
        if (n > 1) {
            EXPECT_NE(refusal({program, "--draws", zeros.substr(2)})
                          .find(", got " + std::to_string(n - 1)),
                      std::string::npos);
        }
        EXPECT_NE(refusal({program, "--draws", zeros.substr(0, zeros.size() - 1)})
                      .find("draw " + std::to_string(n) + " '' is not a number"),
                  std::string::npos);
        EXPECT_NE(
            refusal({program, "--draws"}).find("--draws needs " + std::to_string(n) + " draws"),
            std::string::npos);
        EXPECT_EQ(run({program, "--draws", zeros}).status, 0);
    }
}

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
        PdfRecord record;
        const Outcome r = run(row.args(given), recordingMaker(record, "slimming"),
                              {"", "No space left on device"});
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
                    return std::vector<std::string>{
                        "cachexia", "--draws",
                        drawList("cachexia", [&](int i) { return i == 0 ? a : std::string("0"); })};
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

// The real casesheet, where only a process of its own shows what a user meets: output that
// cannot be written is one line and status 1, not silence or a signal.
struct ProcessRow {
    const char* name;
    std::vector<std::string> args;
    filetargets::ProcessOptions options;
    const char* message;
};

class CaseSheetProcess : public testing::TestWithParam<ProcessRow>
{
};

TEST_P(CaseSheetProcess, SaysWhyItsOutputCouldNotBeWritten)
{
    const ProcessRow& row = GetParam();
    if (!row.options.outputFile.empty() && row.options.outputFile.rfind("/dev/", 0) == 0 &&
        access(row.options.outputFile.c_str(), W_OK) != 0)
        GTEST_SKIP() << row.options.outputFile << " is not on this machine";
    const filetargets::Folder folder;
    filetargets::ProcessOptions options = row.options;
    if (options.outputFile == "sheets.txt")
        options.outputFile = folder.path() + "/sheets.txt";
    std::vector<std::string> argv{CASESHEET};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const filetargets::ProcessRun run = filetargets::runProcess(argv, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, row.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaseSheetProcess,
    testing::Values(
        // Under "ulimit -f 8".
        ProcessRow{"textPastAFileSizeLimit",
                   {"slimming", "--case", "0-99"},
                   {filetargets::User::Root, 8192, "", "sheets.txt", false},
                   "casesheet: could not write the slimming case sheets: File too large\n"},
        ProcessRow{"helpToAFullOutput",
                   {"--help"},
                   {filetargets::User::Root, 0, "", "/dev/full", false},
                   "casesheet: could not write the help: No space left on device\n"},
        ProcessRow{"helpToAClosedOutput",
                   {"--help"},
                   {filetargets::User::Root, 0, "", "", true},
                   "casesheet: could not write the help: Bad file descriptor\n"},
        ProcessRow{"textToAClosedOutput",
                   {"cachexia", "--case", "5"},
                   {filetargets::User::Root, 0, "", "", true},
                   "casesheet: could not write the cachexia case sheet: Bad file descriptor\n"}),
    testkit::rowName);

} // namespace
