#include "cachexiaexercise.h"
#include "casesheetpdf.h"
#include "quoting.h"
#include "slimmingexercise.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <linux/capability.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace
{

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A tool that is missing or crashes fails the test that needs it. Every tool runs with no display
// named and a platform that would need one: a sheet must be written offscreen whatever the
// environment says.
ToolRun run(const QString& program, const QStringList& arguments,
            const std::function<void()>& inChild = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit)
        << program.toStdString() << " did not run: " << process.errorString().toStdString();
    return {finished ? process.exitCode() : -1, process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

std::string collapsed(const std::string& line)
{
    std::string out;
    std::istringstream words(line);
    for (std::string word; words >> word;)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

PdfSheet drawnSheet(const Exercise& exercise, std::uint32_t number)
{
    const auto script = exercise.makeScript(std::make_unique<CaseNumberSource>(number));
    script->drawCase();
    return pdfSheet(exercise.layout.captionPrefix + script->caseName(), *script);
}

PdfSheet slimming(std::uint32_t number)
{
    return drawnSheet(slimmingExercise(), number);
}

PdfSheet cachexia(std::uint32_t number)
{
    return drawnSheet(cachexiaExercise(), number);
}

// What a reader of the sheet sees, in order, blank lines aside: the caption, then the lines of
// the text sheet, each answer under its heading.
struct SeenLine {
    std::string text;
    bool answer = false;
};

std::vector<SeenLine> seenLines(const PdfSheet& sheet)
{
    std::vector<SeenLine> seen{{sheet.caption, false}};
    const auto add = [&](const PrintLines& lines, bool answer) {
        for (const PrintList& line : lines)
            if (const std::string text = collapsed(plainText(line)); !text.empty())
                seen.push_back({text, answer});
    };
    add(sheet.opening, false);
    for (std::size_t i = 0; i < sheet.answers.size(); ++i) {
        seen.push_back({"Answer " + std::to_string(i + 1), false});
        add(sheet.answers[i], true);
        if (i < sheet.nextQuestions.size())
            add(sheet.nextQuestions[i], false);
    }
    return seen;
}

// What a page has besides the sheet's lines.
bool isPageFurniture(const std::string& line)
{
    static const QRegularExpression furniture(
        QStringLiteral("^(Page \\d+ of \\d+|.* calculation: case \\d+ \\(continued\\))$"));
    return furniture.match(QString::fromStdString(line)).hasMatch();
}

class PdfFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()) << "no temporary folder"; }

    QString write(const std::vector<PdfSheet>& sheets, const QString& name = "sheets.pdf")
    {
        const QString path = dir.filePath(name);
        std::string error;
        EXPECT_TRUE(writeCaseSheetPdf(sheets, path.toStdString(), error)) << error;
        return path;
    }

    static int pageCount(const QString& pdf)
    {
        static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                              QRegularExpression::MultilineOption);
        const ToolRun info = run("pdfinfo", {pdf});
        const auto match = pages.match(QString::fromStdString(info.out));
        EXPECT_TRUE(match.hasMatch()) << info.out;
        return match.captured(1).toInt();
    }

    static std::vector<std::string> pageText(const QString& pdf, int page)
    {
        const QString p = QString::number(page);
        std::vector<std::string> lines;
        for (const std::string& line :
             linesOf(run("pdftotext", {"-layout", "-f", p, "-l", p, pdf, "-"}).out))
            if (const std::string text = collapsed(line); !text.empty())
                lines.push_back(text);
        return lines;
    }

    QTemporaryDir dir;
};

// The extracted text holds every line of the sheets in order, and nothing else but page
// numbers and the captions of continued pages.
void expectLinesInOrder(const std::vector<std::string>& extracted,
                        const std::vector<SeenLine>& expected)
{
    std::size_t next = 0;
    for (const std::string& line : extracted) {
        if (next < expected.size() && line == expected[next].text)
            ++next;
        else
            EXPECT_TRUE(isPageFurniture(line)) << "unexpected line: " << line;
    }
    ASSERT_EQ(next, expected.size()) << "missing from the PDF: " << expected[next].text;
}

TEST_F(PdfFile, TextGivesEveryLineOfTheTextSheetInOrder)
{
    const std::vector<PdfSheet> sheets{slimming(48213), cachexia(48213), slimming(7)};
    const QString pdf = write(sheets);
    std::vector<SeenLine> expected;
    for (const PdfSheet& sheet : sheets)
        for (const SeenLine& line : seenLines(sheet))
            expected.push_back(line);
    std::vector<std::string> extracted;
    for (const std::string& line : linesOf(run("pdftotext", {"-layout", pdf, "-"}).out))
        if (const std::string text = collapsed(line); !text.empty())
            extracted.push_back(text);
    expectLinesInOrder(extracted, expected);
}

TEST_F(PdfFile, EachCaseStartsANewPageAndEveryPageIsNumbered)
{
    const std::vector<PdfSheet> sheets{slimming(100), cachexia(101), slimming(102)};
    const QString pdf = write(sheets);
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 3);
    std::vector<std::string> firstPageCaptions;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageText(pdf, page);
        ASSERT_GE(lines.size(), 2u) << "page " << page;
        if (lines.front().find("(continued)") == std::string::npos)
            firstPageCaptions.push_back(lines.front());
        EXPECT_EQ(lines.back(), "Page " + std::to_string(page) + " of " + std::to_string(pages));
    }
    EXPECT_EQ(firstPageCaptions, (std::vector<std::string>{"Slimming calculation: case 100",
                                                           "Cancer cachexia calculation: case 101",
                                                           "Slimming calculation: case 102"}));
}

PrintLines numberedLines(const std::string& name, int count)
{
    PrintLines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back({columnStop(5), text(name + " line " + std::to_string(i))});
    return lines;
}

TEST_F(PdfFile, ASheetLongerThanAPageRunsOnToTheNext)
{
    // An answer no page can hold, between question lines.
    const PdfSheet sheet{"Slimming calculation: case 1",
                         numberedLines("opening", 10),
                         {numberedLines("answer", 100), numberedLines("last answer", 3)},
                         {numberedLines("next", 5)}};
    const QString pdf = write({sheet});
    const int pages = pageCount(pdf);
    ASSERT_GE(pages, 3) << "118 lines at the window's line height need three landscape pages";
    std::vector<std::string> extracted;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageText(pdf, page);
        EXPECT_EQ(lines.front(), page == 1 ? sheet.caption : sheet.caption + " (continued)");
        extracted.insert(extracted.end(), lines.begin(), lines.end());
    }
    expectLinesInOrder(extracted, seenLines(sheet));
}

TEST_F(PdfFile, AnAnswerThatFitsOnAPageIsNeverSplit)
{
    // Openings of every length around a page's worth push answer 1 towards the foot of the
    // page; wherever it falls, its heading and its lines share a page.
    std::vector<PdfSheet> sheets;
    for (int opening = 30; opening <= 46; ++opening)
        sheets.push_back({"Slimming calculation: case " + std::to_string(opening),
                          numberedLines("opening", opening),
                          {numberedLines("answer", 6)},
                          {}});
    const QString pdf = write(sheets);
    const int pages = pageCount(pdf);
    int answers = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageText(pdf, page);
        const auto heading = std::find(lines.begin(), lines.end(), "Answer 1");
        const auto first = std::find(lines.begin(), lines.end(), "answer line 1");
        const auto last = std::find(lines.begin(), lines.end(), "answer line 6");
        EXPECT_EQ(heading == lines.end(), first == lines.end()) << "page " << page;
        EXPECT_EQ(heading == lines.end(), last == lines.end()) << "page " << page;
        answers += heading != lines.end();
    }
    EXPECT_EQ(answers, static_cast<int>(sheets.size()));
}

// One line of text as pdftotext places it: its words and its band, in pixels at 96 dpi.
struct PlacedRow {
    std::string text;
    double top = 0;
    double bottom = 0;
    std::vector<double> wordLefts;
};

std::vector<PlacedRow> placedRows(const QString& pdf, int page)
{
    const QString p = QString::number(page);
    const QString html =
        QString::fromStdString(run("pdftotext", {"-bbox", "-f", p, "-l", p, pdf, "-"}).out);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double pixelsPerPoint = 96.0 / 72.0;
    std::map<long, PlacedRow> rows; // by top, to a tenth of a point
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const long key = std::lround(m.captured(2).toDouble() * 10);
        QString w = m.captured(4);
        w.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        PlacedRow& row = rows[key];
        row.text += (row.text.empty() ? "" : " ") + w.toStdString();
        row.top = m.captured(2).toDouble() * pixelsPerPoint;
        row.bottom = m.captured(3).toDouble() * pixelsPerPoint;
        row.wordLefts.push_back(m.captured(1).toDouble() * pixelsPerPoint);
    }
    std::vector<PlacedRow> out;
    for (auto& [key, row] : rows)
        out.push_back(row);
    return out;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

TEST_F(PdfFile, OnlyAnswersAreRedAndEveryAnswerLineIs)
{
    const PdfSheet sheet = cachexia(48213);
    const QString pdf = write({sheet});
    const std::vector<PlacedRow> rows = placedRows(pdf, 1);
    ASSERT_FALSE(rows.empty());

    // Rows are matched, in order, to the lines the reader should see.
    const std::vector<SeenLine> seen = seenLines(sheet);
    std::vector<bool> answerRow(rows.size(), false);
    std::size_t next = 0;
    int answerRows = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (next < seen.size() && rows[i].text == seen[next].text) {
            answerRow[i] = seen[next++].answer;
            answerRows += answerRow[i];
        } else {
            EXPECT_TRUE(isPageFurniture(rows[i].text)) << "unexpected row: " << rows[i].text;
        }
    }
    ASSERT_GE(answerRows, 2) << "page 1 holds answer 1";

    const QString prefix = dir.filePath("page");
    run("pdftoppm", {"-r", "96", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, prefix});
    const QImage image(prefix + ".png");
    ASSERT_FALSE(image.isNull()) << "pdftoppm gave no image";

    // Anti-aliasing may colour a pixel or two beyond a row's band.
    const auto inBand = [](const PlacedRow& row, int y) {
        return y >= row.top - 2 && y <= row.bottom + 2;
    };
    std::vector<int> redInRow(rows.size(), 0);
    for (int y = 0; y < image.height(); ++y) {
        int red = 0;
        for (int x = 0; x < image.width(); ++x)
            red += isRed(image.pixel(x, y));
        if (red == 0)
            continue;
        bool inAnswer = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (inBand(rows[i], y)) {
                redInRow[i] += red;
                inAnswer = inAnswer || answerRow[i];
            }
        }
        EXPECT_TRUE(inAnswer) << red << " red pixels in pixel row " << y
                              << ", which is no answer line";
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (answerRow[i]) {
            EXPECT_GT(redInRow[i], 20) << "answer line not red: " << rows[i].text;
        }
    }
}

TEST_F(PdfFile, LinesAndColumnsFallWhereTheWindowPutsThem)
{
    const PdfSheet sheet = slimming(48213);
    const std::vector<PlacedRow> rows = placedRows(write({sheet}), 1);
    // The window's measures: its pane's font on a 96 dpi screen.
    const QFontMetrics window(sheetFont());
    const auto row = [&](const std::string& start) {
        for (const PlacedRow& r : rows)
            if (r.text.rfind(start, 0) == 0)
                return r;
        ADD_FAILURE() << "no row starting " << start;
        return PlacedRow{};
    };
    const PlacedRow question = row("1) What is her body mass index?");
    const PlacedRow statement = row("Ms XL is a");
    ASSERT_GE(question.wordLefts.size(), 2u);
    // "1)" at column 1, its text at column 5, as a statement line that begins at column 5.
    EXPECT_NEAR(question.wordLefts[1] - question.wordLefts[0], 4 * window.averageCharWidth(), 0.5);
    EXPECT_NEAR(statement.wordLefts[0], question.wordLefts[1], 0.5);
    // The statement, a blank line, then question 1: two line heights apart.
    EXPECT_NEAR(question.top - statement.top, 2 * window.lineSpacing(), 0.5);
    // Text of the window's size, not scaled to fit.
    EXPECT_NEAR(statement.bottom - statement.top, window.height(), 1.5);
}

// Every file and folder under root, with each file's bytes.
std::map<QString, QByteArray> snapshot(const QString& root)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        entries[path] = it.fileInfo().isDir()            ? QByteArray("<folder>")
                        : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                         : QByteArray("<unreadable>");
    }
    return entries;
}

const QByteArray earlierSheets = "%PDF-1.4 the sheets printed last week\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << path.toStdString();
}

// The writing process's limits, set between fork and exec: only what is safe there.
void smallLargestFile()
{
    // Past the limit a write fails with EFBIG, as on a full disk, once the signal is ignored.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        _exit(125);
}

void filePermissionsBind()
{
    // Root writes anywhere unless it loses the capabilities that override file permissions, and
    // an exec gives them back unless they leave the bounding set.
    if (geteuid() != 0)
        return;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
            _exit(125);
}

struct FailedWrite {
    const char* name;
    // Sets up the folder and gives the target.
    std::function<QString(const QString& folder)> target;
    std::function<void()> limits;
    const char* reason;
    QStringList cases = {"100", "101", "102"};
};

void PrintTo(const FailedWrite& row, std::ostream* os)
{
    *os << row.name;
}

class FailedPdfWrite : public testing::TestWithParam<FailedWrite>
{
protected:
    void TearDown() override
    {
        // A folder made read-only for the test must be writable again to be removed.
        QFile::setPermissions(dir.filePath("readonly"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
};

TEST_P(FailedPdfWrite, LeavesEverythingAsItWasAndSaysWhy)
{
    ASSERT_TRUE(dir.isValid());
    const QString target = GetParam().target(dir.path());
    const std::map<QString, QByteArray> before = snapshot(dir.path());

    const ToolRun writer =
        run(PDF_WRITER, QStringList{target} + GetParam().cases, GetParam().limits);

    EXPECT_EQ(writer.status, 1) << "125 means the test could not set the writer's limits; "
                                << writer.err;
    EXPECT_EQ(writer.err, "casesheetpdf_writer: " + std::string(GetParam().reason) + "\n");
    EXPECT_EQ(snapshot(dir.path()), before) << "a file changed, or a partial or temporary file "
                                               "was left beside the target";
}

const std::vector<FailedWrite> failedWrites{
    FailedWrite{"targetIsAFolder",
                [](const QString& folder) {
                    QDir(folder).mkdir("sheets.pdf");
                    writeFile(folder + "/sheets.pdf/notes.txt", "kept");
                    return folder + "/sheets.pdf";
                },
                {},
                "it is a folder"},
    FailedWrite{"folderMissing",
                [](const QString& folder) { return folder + "/missing/sheets.pdf"; },
                {},
                "No such file or directory"},
    FailedWrite{"readOnlyFolder",
                [](const QString& folder) {
                    const QString readOnly = folder + "/readonly";
                    QDir(folder).mkdir("readonly");
                    writeFile(readOnly + "/sheets.pdf", earlierSheets);
                    writeFile(readOnly + "/other.pdf", earlierSheets);
                    QFile::setPermissions(readOnly + "/other.pdf",
                                          QFile::ReadOwner | QFile::WriteOwner);
                    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
                    return readOnly + "/other.pdf";
                },
                filePermissionsBind, "Permission denied"},
    FailedWrite{"fullDisk",
                [](const QString& folder) {
                    writeFile(folder + "/sheets.pdf", earlierSheets);
                    return folder + "/sheets.pdf";
                },
                smallLargestFile, "the disk is full or the file too large"},
    // One sheet is smaller than the file's write buffer: only its last flush fails.
    FailedWrite{"fullDiskOneSheet",
                [](const QString& folder) {
                    writeFile(folder + "/sheets.pdf", earlierSheets);
                    return folder + "/sheets.pdf";
                },
                smallLargestFile,
                "the disk is full or the file too large",
                {"100"}}};

const auto failedWriteName = [](const testing::TestParamInfo<FailedWrite>& info) {
    return std::string(info.param.name);
};

INSTANTIATE_TEST_SUITE_P(Table, FailedPdfWrite, testing::ValuesIn(failedWrites), failedWriteName);

using FailedCaseSheetPdf = FailedPdfWrite;

// The same failures through the command itself, its cases given as a range.
TEST_P(FailedCaseSheetPdf, LeavesEverythingAsItWasAndSaysWhyOnOneLine)
{
    ASSERT_TRUE(dir.isValid());
    const QString target = GetParam().target(dir.path());
    const std::map<QString, QByteArray> before = snapshot(dir.path());
    const QStringList& cases = GetParam().cases;

    const ToolRun casesheet =
        run(CASESHEET, {"slimming", "--case", cases.front() + "-" + cases.back(), "--pdf", target},
            GetParam().limits);

    EXPECT_EQ(casesheet.status, 1)
        << "125 means the test could not set casesheet's limits; " << casesheet.err;
    EXPECT_EQ(casesheet.out, "");
    EXPECT_EQ(casesheet.err, "casesheet: could not write " + quotedArgument(target.toStdString()) +
                                 ": " + GetParam().reason + "\n");
    EXPECT_EQ(snapshot(dir.path()), before) << "a file changed, or a partial or temporary file "
                                               "was left beside the target";
}

INSTANTIATE_TEST_SUITE_P(Table, FailedCaseSheetPdf, testing::ValuesIn(failedWrites),
                         failedWriteName);

TEST_F(PdfFile, ASuccessfulWriteReplacesTheEarlierFileAndLeavesNothingBeside)
{
    const QString target = dir.filePath("sheets.pdf");
    writeFile(target, earlierSheets);
    const ToolRun writer = run(PDF_WRITER, {target, "100"});
    ASSERT_EQ(writer.status, 0) << writer.err;
    const std::map<QString, QByteArray> after = snapshot(dir.path());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.begin()->first, target);
    EXPECT_TRUE(after.begin()->second.startsWith("%PDF-"));
    EXPECT_TRUE(after.begin()->second.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pageCount(target), 2);
}

// What a teacher runs for a class set: one case after another, each from its own page, and
// nothing on standard output.
TEST_F(PdfFile, CaseSheetWritesAClassSetWithEachCaseFromItsOwnPage)
{
    const QString target = dir.filePath("class.pdf");
    writeFile(target, earlierSheets);
    const ToolRun casesheet = run(CASESHEET, {"slimming", "--case", "100-102", "--pdf", target});
    ASSERT_EQ(casesheet.status, 0) << casesheet.err;
    EXPECT_EQ(casesheet.out, "");
    EXPECT_EQ(casesheet.err, "");

    const std::vector<PdfSheet> sheets{slimming(100), slimming(101), slimming(102)};
    const int pages = pageCount(target);
    std::vector<std::string> extracted;
    std::vector<std::string> pageCaptions;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageText(target, page);
        ASSERT_FALSE(lines.empty()) << "page " << page;
        pageCaptions.push_back(lines.front());
        extracted.insert(extracted.end(), lines.begin(), lines.end());
    }
    // Every page belongs to one case, and every case begins a page of its own.
    std::vector<std::string> firstPages;
    for (const std::string& caption : pageCaptions) {
        if (caption.find("(continued)") == std::string::npos)
            firstPages.push_back(caption);
        else
            EXPECT_EQ(caption, firstPages.back() + " (continued)");
    }
    EXPECT_EQ(firstPages, (std::vector<std::string>{"Slimming calculation: case 100",
                                                    "Slimming calculation: case 101",
                                                    "Slimming calculation: case 102"}));
    std::vector<SeenLine> expected;
    for (const PdfSheet& sheet : sheets)
        for (const SeenLine& line : seenLines(sheet))
            expected.push_back(line);
    expectLinesInOrder(extracted, expected);
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    return runWithGui([] { return RUN_ALL_TESTS(); });
}
