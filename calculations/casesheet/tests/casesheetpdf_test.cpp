#include "cachexiaexercise.h"
#include "caselink.h"
#include "casesheetpdf.h"
#include "classlist.h"
#include "exercises.h"
#include "filetargets.h"
#include "printhead.h"
#include "quoting.h"
#include "slimmingexercise.h"
#include "testkit.h"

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

Sheet drawnSheet(const Exercise& exercise, std::uint32_t number, SheetKind kind)
{
    const auto script = exercise.makeScript(std::make_unique<CaseNumberSource>(number));
    script->drawCase();
    return makeSheet(kind, std::string(exercise.name), exercise.layout.captionPrefix, *script);
}

// A key made by hand: the opening, each answer, and the question after each answer.
Sheet handMadeKey(const std::string& caption, const PrintLines& opening,
                  const std::vector<PrintLines>& answers,
                  const std::vector<PrintLines>& nextQuestions)
{
    Sheet sheet;
    sheet.caption = caption;
    const auto section = [](SheetSection::Kind kind, int step, const PrintLines& lines) {
        SheetSection out{kind, step, {}};
        for (const PrintList& line : lines)
            out.lines.push_back(sheetLine(
                line, kind == SheetSection::Kind::Answer ? SheetInk::Answer : SheetInk::Question));
        return out;
    };
    sheet.sections.push_back(section(SheetSection::Kind::Opening, 0, opening));
    for (std::size_t i = 0; i < std::max(answers.size(), nextQuestions.size()); ++i) {
        const int step = static_cast<int>(i + 1);
        if (i < answers.size())
            sheet.sections.push_back(section(SheetSection::Kind::Answer, step, answers[i]));
        if (i < nextQuestions.size())
            sheet.sections.push_back(section(SheetSection::Kind::Next, step, nextQuestions[i]));
    }
    return sheet;
}

Sheet slimming(std::uint32_t number, SheetKind kind = SheetKind::AnswerKey)
{
    return drawnSheet(slimmingExercise(), number, kind);
}

Sheet cachexia(std::uint32_t number, SheetKind kind = SheetKind::AnswerKey)
{
    return drawnSheet(cachexiaExercise(), number, kind);
}

// What a reader of the sheet sees, in order, blank lines aside: the caption, then the lines of
// the text sheet, each answer under its heading.
struct SeenLine {
    std::string text;
    bool answer = false;
};

std::vector<SeenLine> seenLines(const Sheet& sheet)
{
    std::vector<SeenLine> seen{{sheet.caption, false}};
    for (const SheetSection& section : sheet.sections) {
        if (section.kind == SheetSection::Kind::Answer)
            seen.push_back({"Answer " + std::to_string(section.step), false});
        for (const SheetLine& line : section.lines)
            if (const std::string text = collapsed(lineText(line)); !text.empty())
                seen.push_back({text, line.ink == SheetInk::Answer});
    }
    return seen;
}

// What a page has besides the sheet's lines.
bool isPageFurniture(const std::string& line)
{
    static const QRegularExpression furniture(
        QStringLiteral("^(Page \\d+ of \\d+|.* calculation: .* \\(continued\\))$"));
    return furniture.match(QString::fromStdString(line)).hasMatch();
}

class PdfFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()) << "no temporary folder"; }

    QString write(const std::vector<Sheet>& sheets, const QString& name = "sheets.pdf")
    {
        const QString path = dir.filePath(name);
        std::string pdf;
        std::string error;
        SheetSet set;
        set.title = "Case sheets";
        set.sheets = sheets;
        EXPECT_TRUE(caseSheetPdf(set, pdf, error)) << error;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) &&
                    file.write(pdf.data(), static_cast<qint64>(pdf.size())) ==
                        static_cast<qint64>(pdf.size()));
        return path;
    }

    static std::string info(const QString& pdf, const char* field)
    {
        const QRegularExpression line(QStringLiteral("^%1:\\s+(.*)$").arg(field),
                                      QRegularExpression::MultilineOption);
        const std::string out = run("pdfinfo", {pdf}).out;
        const auto match = line.match(QString::fromStdString(out));
        EXPECT_TRUE(match.hasMatch()) << field << " in " << out;
        return match.captured(1).toStdString();
    }

public:
    static int pageCount(const QString& pdf) { return std::stoi("0" + info(pdf, "Pages")); }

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

protected:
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
    const std::vector<Sheet> sheets{slimming(48213), cachexia(48213, SheetKind::AcceptedKey),
                                    slimming(7)};
    const QString pdf = write(sheets);
    std::vector<SeenLine> expected;
    for (const Sheet& sheet : sheets)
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
    const std::vector<Sheet> sheets{slimming(100), cachexia(101), slimming(102)};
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
    const Sheet sheet = handMadeKey("Slimming calculation: case 1", numberedLines("opening", 10),
                                    {numberedLines("answer", 100), numberedLines("last answer", 3)},
                                    {numberedLines("next", 5)});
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

// One line of text as pdftotext places it: its words and its band, in pixels at 96 dpi.
struct PlacedRow {
    std::string text;
    double top = 0;
    double bottom = 0;
    double right = 0;
    std::vector<double> wordLefts;
};

std::vector<PlacedRow> placedRows(const QString& pdf, int page)
{
    const QString p = QString::number(page);
    const QString html =
        QString::fromStdString(run("pdftotext", {"-bbox", "-f", p, "-l", p, pdf, "-"}).out);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double pixelsPerPoint = 96.0 / 72.0;
    std::map<long, PlacedRow> rows; // by top, to a tenth of a point
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const long key = std::lround(m.captured(2).toDouble() * 10);
        QString w = m.captured(5);
        w.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&apos;", "'")
            .replace("&amp;", "&");
        PlacedRow& row = rows[key];
        row.text += (row.text.empty() ? "" : " ") + w.toStdString();
        row.top = m.captured(2).toDouble() * pixelsPerPoint;
        row.bottom = m.captured(4).toDouble() * pixelsPerPoint;
        row.right = std::max(row.right, m.captured(3).toDouble() * pixelsPerPoint);
        row.wordLefts.push_back(m.captured(1).toDouble() * pixelsPerPoint);
    }
    std::vector<PlacedRow> out;
    for (auto& [key, row] : rows)
        out.push_back(row);
    return out;
}

// The rows of a page that belong to its sheet: neither the caption nor the page number.
std::vector<PlacedRow> bodyRows(const QString& pdf, int page)
{
    std::vector<PlacedRow> rows = placedRows(pdf, page);
    if (!rows.empty())
        rows.erase(rows.begin());
    if (!rows.empty() && rows.back().text.rfind("Page ", 0) == 0)
        rows.pop_back();
    return rows;
}

TEST_F(PdfFile, APageIsFilledBeforeTheNextIsBegun)
{
    // Openings of every length around a page's worth push answer 1 towards the foot of the
    // page: an answer that has no room left there goes whole to the next page, an opening
    // longer than a page runs on to the foot line by line, and a heading never ends a page.
    std::vector<Sheet> sheets;
    for (int opening = 30; opening <= 46; ++opening)
        sheets.push_back(handMadeKey("Slimming calculation: case " + std::to_string(opening),
                                     numberedLines("opening", opening),
                                     {numberedLines("answer", 6)}, {}));
    const QString pdf = write(sheets);
    const int pages = pageCount(pdf);
    // The foot of each page that goes on: where an opening ran on, and where an answer went on
    // whole, with how high the answer stands on the next page.
    std::vector<double> ranOn;
    std::vector<std::pair<double, double>> wentOn;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<PlacedRow> rows = bodyRows(pdf, page);
        ASSERT_FALSE(rows.empty()) << "page " << page;
        const auto find = [](const std::vector<PlacedRow>& in, const std::string& text) {
            return std::find_if(in.begin(), in.end(),
                                [&](const PlacedRow& row) { return row.text == text; });
        };
        EXPECT_EQ(find(rows, "Answer 1") == rows.end(), find(rows, "answer line 6") == rows.end())
            << "an answer parted on page " << page;
        const bool goesOn = page < pages && pageText(pdf, page + 1).front().find("(continued)") !=
                                                std::string::npos;
        if (!goesOn)
            continue;
        EXPECT_NE(rows.back().text, "Answer 1") << "page " << page << " ends with a heading";
        const std::vector<PlacedRow> next = bodyRows(pdf, page + 1);
        if (next.front().text == "Answer 1" && find(next, "answer line 6") != next.end())
            wentOn.emplace_back(rows.back().bottom,
                                find(next, "answer line 6")->bottom - next.front().top);
        else
            ranOn.push_back(rows.back().bottom);
    }
    ASSERT_FALSE(ranOn.empty()) << "no opening runs on from the foot of a page";
    EXPECT_FALSE(wentOn.empty()) << "no answer goes on from the foot of a page";
    const double lowest = *std::max_element(ranOn.begin(), ranOn.end());
    const int line = QFontMetrics(sheetFont()).lineSpacing();
    for (const double foot : ranOn)
        EXPECT_GT(foot, lowest - line) << "an opening went on with room left at the foot";
    // Set at the foot, the answer would have reached past it (less the rules about it, which
    // give no text).
    for (const auto& [foot, answer] : wentOn)
        EXPECT_GT(foot + answer, lowest - 2 * line) << "an answer that fitted went on";
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// The answers marked right, under each answer of a key that gives them, are the teacher's: in
// black.
TEST_F(PdfFile, OnlyAnswersAreRedAndEveryAnswerLineIs)
{
    const Sheet sheet = cachexia(48213, SheetKind::AcceptedKey);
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
    const Sheet sheet = slimming(48213);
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

// What casesheet --pdf wrote is one whole PDF.
bool wholePdf(const std::string& content)
{
    const std::string end = "%%EOF\n";
    return content.rfind("%PDF-", 0) == 0 && content.size() > end.size() &&
           content.compare(content.size() - end.size(), end.size(), end) == 0;
}

class CaseSheetPdfTarget : public testing::TestWithParam<filetargets::TargetRow>
{
};

// Each place a teacher could name with --pdf: the sheet goes exactly there and only there, or
// nowhere, with the reason.
TEST_P(CaseSheetPdfTarget, IsWrittenOnlyWhereItWasMeantOrRefusedWithTheReason)
{
    if (const std::string why = filetargets::cannotRun(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    filetargets::runTargetRow(GetParam(), {CASESHEET, "slimming", "--case", "100-101", "--pdf"}, "",
                              wholePdf, [](const std::string& target, const std::string& reason) {
                                  return "casesheet: could not write " + quotedArgument(target) +
                                         ": " + reason + "\n";
                              });
}

INSTANTIATE_TEST_SUITE_P(Table, CaseSheetPdfTarget, testing::ValuesIn(filetargets::targetRows()),
                         [](const testing::TestParamInfo<filetargets::TargetRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PdfFile, DashWritesThePdfToStandardOutput)
{
    const QString target = dir.filePath("out.pdf");
    const filetargets::ProcessRun run =
        filetargets::runProcess({CASESHEET, "cachexia", "--case", "7", "--pdf", "-"},
                                {filetargets::User::Root, 0, "", target.toStdString(), false});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(pageText(target, 1).front(), "Cancer cachexia calculation: case 7");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"out.pdf"});
}

// With standard output closed, Qt's own descriptors must not take its place and swallow the PDF.
TEST(CaseSheetPdfProcess, ClosedStandardOutputIsABadFileDescriptor)
{
    const filetargets::ProcessRun run =
        filetargets::runProcess({CASESHEET, "slimming", "--case", "1", "--pdf", "-"},
                                {filetargets::User::Root, 0, "", "", true});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "casesheet: could not write the PDF to standard output: Bad file descriptor\n");
}

// What a teacher runs for a class set: one case after another, each from its own page, and
// nothing on standard output.
TEST_F(PdfFile, CaseSheetWritesAClassSetWithEachCaseFromItsOwnPage)
{
    const QString target = dir.filePath("class.pdf");
    const ToolRun casesheet = run(CASESHEET, {"slimming", "--case", "100-102", "--pdf", target});
    ASSERT_EQ(casesheet.status, 0) << casesheet.err;
    EXPECT_EQ(casesheet.out, "");
    EXPECT_EQ(casesheet.err, "");
    EXPECT_EQ(info(target, "Title"), "Slimming calculation: cases 100\u2013102");

    const std::vector<Sheet> sheets{slimming(100), slimming(101), slimming(102)};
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
    for (const Sheet& sheet : sheets)
        for (const SeenLine& line : seenLines(sheet))
            expected.push_back(line);
    expectLinesInOrder(extracted, expected);
}

// A page of the PDF as a reader sees it, at the window's 96 dots per inch.
QImage pageImage(const QString& pdf, int page, const QString& prefix)
{
    const QString p = QString::number(page);
    run("pdftoppm", {"-r", "96", "-png", "-f", p, "-l", p, "-singlefile", pdf, prefix});
    const QImage image(prefix + ".png");
    EXPECT_FALSE(image.isNull()) << "pdftoppm gave no image of page " << page;
    return image;
}

// The pixel rows of an image that hold a grey line across most of the page, a line of
// anti-aliased pixel rows counted once, by its top.
std::vector<int> greyLines(const QImage& image)
{
    std::vector<int> lines;
    for (int y = 0; y < image.height(); ++y) {
        int grey = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            grey += qRed(p) < 235 && qRed(p) > 100 && std::abs(qRed(p) - qGreen(p)) < 10 &&
                    std::abs(qRed(p) - qBlue(p)) < 10;
        }
        if (grey > image.width() / 2 && (lines.empty() || lines.back() + 2 < y))
            lines.push_back(y);
    }
    return lines;
}

// The text of the last line of each question of a handout: its opening's, then each next
// question's, blank lines aside.
std::vector<std::string> questionEnds(const Sheet& sheet)
{
    std::vector<std::string> ends;
    for (const SheetSection& section : sheet.sections) {
        if (section.kind == SheetSection::Kind::Answer)
            continue;
        for (auto line = section.lines.rbegin(); line != section.lines.rend(); ++line)
            if (const std::string text = collapsed(lineText(*line)); !text.empty()) {
                ends.push_back(text);
                break;
            }
    }
    return ends;
}

// What a teacher hands out: for each case the caption, the opening and every question in order,
// ruled space for the working under each question, and nothing red: no answer is there.
TEST_F(PdfFile, CaseSheetWritesHandoutsWithRoomForTheWorkingAndNoAnswer)
{
    const QString target = dir.filePath("handouts.pdf");
    const ToolRun casesheet =
        run(CASESHEET, {"cachexia", "--case", "100-101", "--questions", "--pdf", target});
    ASSERT_EQ(casesheet.status, 0) << casesheet.err;
    EXPECT_EQ(casesheet.err, "");
    EXPECT_EQ(info(target, "Title"), "Cancer cachexia calculation: cases 100\u2013101 (questions)");

    const std::vector<Sheet> sheets{cachexia(100, SheetKind::Handout),
                                    cachexia(101, SheetKind::Handout)};
    const int pages = pageCount(target);
    std::vector<std::string> extracted;
    // For each case in turn: its text rows and its ruled lines, from the top of its first page
    // to the foot of its last, a ruled line as an empty row.
    std::vector<std::vector<std::string>> cases;
    int red = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<std::string> lines = pageText(target, page);
        extracted.insert(extracted.end(), lines.begin(), lines.end());
        if (lines.front().find("(continued)") == std::string::npos)
            cases.emplace_back();
        const QImage image = pageImage(target, page, dir.filePath("page"));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += isRed(image.pixel(x, y));
        std::vector<std::pair<double, std::string>> seen;
        for (const PlacedRow& row : bodyRows(target, page))
            seen.emplace_back(row.top, row.text);
        for (const int y : greyLines(image))
            seen.emplace_back(y, "");
        std::sort(seen.begin(), seen.end());
        for (const auto& [y, text] : seen)
            cases.back().push_back(text);
    }
    EXPECT_EQ(red, 0) << "red pixels on a handout";
    std::vector<SeenLine> expected;
    for (const Sheet& sheet : sheets)
        for (const SeenLine& line : seenLines(sheet))
            expected.push_back(line);
    expectLinesInOrder(extracted, expected);

    ASSERT_EQ(cases.size(), sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Each run of ruled lines follows the last line of a question, one run for each.
        std::vector<std::string> before;
        std::vector<int> runs;
        const std::vector<std::string>& rows = cases[i];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].empty())
                continue;
            if (r == 0 || !rows[r - 1].empty()) {
                before.push_back(r == 0 ? "" : rows[r - 1]);
                runs.push_back(0);
            }
            ++runs.back();
        }
        EXPECT_EQ(before, questionEnds(sheets[i])) << sheets[i].caption;
        for (const int run : runs)
            EXPECT_GE(run, 3) << sheets[i].caption << ": too few lines for the working";
    }
}

// Every text row of a PDF's sheets and, with ruled, every grey line across a page as a row of
// no text, page by page from the top.
struct PageRow {
    int page = 0;
    double top = 0;
    double bottom = 0;
    std::string text;
};

std::vector<PageRow> pageRows(const QString& pdf, bool ruled, const QString& prefix)
{
    std::vector<PageRow> out;
    for (int page = 1; page <= PdfFile::pageCount(pdf); ++page) {
        std::vector<PageRow> rows;
        for (const PlacedRow& row : bodyRows(pdf, page))
            rows.push_back({page, row.top, row.bottom, row.text});
        if (ruled)
            for (const int y : greyLines(pageImage(pdf, page, prefix)))
                rows.push_back({page, double(y), y + 1.0, ""});
        std::sort(rows.begin(), rows.end(),
                  [](const PageRow& a, const PageRow& b) { return a.top < b.top; });
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

// What paper must not part, as the sheet's model has it: each question's words and, on a
// handout, the ruled lines after them; each answer under its heading.
struct WholeBlock {
    std::vector<std::string> lines;
    bool ruled = false;
};

std::vector<WholeBlock> wholeBlocks(const Sheet& sheet)
{
    std::vector<WholeBlock> blocks;
    for (const SheetSection& section : sheet.sections) {
        WholeBlock block;
        if (section.kind == SheetSection::Kind::Answer)
            block.lines.push_back("Answer " + std::to_string(section.step));
        else
            block.ruled = sheet.kind == SheetKind::Handout;
        for (const SheetLine& line : section.lines)
            if (const std::string text = collapsed(lineText(line)); !text.empty())
                block.lines.push_back(text);
        blocks.push_back(block);
    }
    return blocks;
}

// Cases of both exercises, as handouts and as the longest keys: each question with its room for
// the working, and each answer, stands on one page; and a page goes on with room left at its
// foot only where what comes next would not have fitted there.
TEST_F(PdfFile, AQuestionWithItsWorkingAndAnAnswerStandWholeOnOnePage)
{
    const int line = QFontMetrics(sheetFont()).lineSpacing();
    for (const SheetKind kind : {SheetKind::Handout, SheetKind::AcceptedKey}) {
        std::vector<Sheet> sheets;
        for (std::uint32_t number = 300; number < 305; ++number) {
            sheets.push_back(slimming(number, kind));
            sheets.push_back(cachexia(number, kind));
        }
        const QString pdf = write(sheets);
        const bool ruled = kind == SheetKind::Handout;
        SCOPED_TRACE(ruled ? "handouts" : "keys");
        const std::vector<PageRow> rows = pageRows(pdf, ruled, dir.filePath("page"));
        // Each page's footer, and each block's place: its page, top and foot.
        std::map<int, double> footers;
        for (int page = 1; page <= pageCount(pdf); ++page)
            footers[page] = placedRows(pdf, page).back().top;
        std::map<int, std::pair<double, double>> firstOnPage;
        std::map<int, double> footOfPage;
        std::size_t at = 0;
        for (const Sheet& sheet : sheets) {
            SCOPED_TRACE(sheet.caption);
            for (const WholeBlock& block : wholeBlocks(sheet)) {
                if (block.lines.empty())
                    continue;
                while (at < rows.size() && rows[at].text != block.lines.front())
                    ++at;
                ASSERT_LT(at, rows.size()) << "not printed: " << block.lines.front();
                const PageRow& first = rows[at];
                for (std::size_t i = 1; i < block.lines.size(); ++i) {
                    ASSERT_LT(++at, rows.size());
                    EXPECT_EQ(rows[at].text, block.lines[i]);
                    EXPECT_EQ(rows[at].page, first.page)
                        << block.lines[i] << " parted from " << block.lines.front();
                }
                int working = 0;
                while (block.ruled && at + 1 < rows.size() && rows[at + 1].text.empty()) {
                    ++working;
                    EXPECT_EQ(rows[++at].page, first.page)
                        << "the working of " << block.lines.back() << " parted from it";
                }
                if (block.ruled) {
                    EXPECT_GE(working, 3) << block.lines.back();
                }
                firstOnPage.emplace(first.page, std::pair{first.top, rows[at].bottom});
                footOfPage[first.page] = rows[at].bottom;
            }
        }
        // A page that goes on leaves at its foot less room than the first block of the next
        // page takes (give or take the blank line before it and the room about the rules).
        for (const auto& [page, foot] : footOfPage) {
            const auto next = firstOnPage.find(page + 1);
            if (next == firstOnPage.end() ||
                pageText(pdf, page + 1).front().find("(continued)") == std::string::npos)
                continue;
            const auto [top, bottom] = next->second;
            EXPECT_LT(footers[page] - foot, bottom - top + 3 * line)
                << "page " << page << " went on with room left at its foot";
        }
    }
}

TEST_F(PdfFile, HeadingsAreLargerThanTheLines)
{
    const std::vector<PlacedRow> rows = placedRows(write({cachexia(48213)}), 1);
    const auto height = [&](const std::string& start) {
        for (const PlacedRow& row : rows)
            if (row.text.rfind(start, 0) == 0)
                return row.bottom - row.top;
        ADD_FAILURE() << "no row starting " << start;
        return 0.0;
    };
    const double line = height("The patient is");
    const double answerHeading = height("Answer 1");
    EXPECT_GT(answerHeading, line * 1.15);
    EXPECT_GT(height("Cancer cachexia calculation"), answerHeading * 1.15);
}

// The longest caption there is: a case given by the highest draws. On paper it is cut short to
// the page, and the document's title holds it whole.
TEST_F(PdfFile, ALongCaptionFitsThePageAndTheTitleHoldsItAll)
{
    const std::string highest = "0x1.fffffep-1";
    std::string draws = highest;
    const QString target = dir.filePath("draws.pdf");
    // As many draws as the case takes: casesheet refuses any other count.
    ToolRun casesheet;
    for (int i = 0; i < 100; ++i, draws += "," + highest) {
        casesheet =
            run(CASESHEET, {"cachexia", "--draws", QString::fromStdString(draws), "--pdf", target});
        if (casesheet.status == 0)
            break;
    }
    ASSERT_EQ(casesheet.status, 0) << casesheet.err;
    const std::string caption = "Cancer cachexia calculation: draws " + draws;
    EXPECT_EQ(info(target, "Title"), caption);

    // A4 landscape, 297 mm across, less 15 mm each side, at 96 dots per inch.
    const double rightMargin = (297.0 - 15.0) / 25.4 * 96;
    const int pages = pageCount(target);
    ASSERT_GE(pages, 2) << "the test wants a page that goes on";
    for (int page = 1; page <= pages; ++page) {
        const PlacedRow shown = placedRows(target, page).front();
        EXPECT_LE(shown.right, rightMargin + 0.5) << "page " << page << ": " << shown.text;
        EXPECT_EQ(shown.text.rfind("Cancer cachexia calculation: draws 0x1.fffffep-1,", 0), 0u)
            << shown.text;
        EXPECT_NE(shown.text.find("\u2026"), std::string::npos) << shown.text;
        if (page > 1) {
            EXPECT_EQ(shown.text.substr(shown.text.size() - 11), "(continued)") << shown.text;
        }
    }
}

// A class list in the folder, for casesheet --class.
QString writeList(const QTemporaryDir& dir, const std::vector<std::string>& names)
{
    const QString path = dir.filePath("3b.txt");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# class 3B\n");
    for (const std::string& name : names)
        file.write(QByteArray::fromStdString("  " + name + "\n"));
    return path;
}

// The name that is longest, with blanks, that a list may hold: its heading takes two lines.
const std::string longestName = [] {
    std::string name;
    while (name.size() + 6 <= longestStudentName)
        name += name.empty() ? "Maria" : " Maria";
    return name + std::string(longestStudentName - name.size(), 'x');
}();

// Each page of a class set is headed by its case and its student, whole, and the first page by
// the case's address too; the key begins with the students and their cases, in the list's order.
TEST_F(PdfFile, ClassSetNamesTheStudentOnEveryPageAndTheKeyIndexesThem)
{
    // Two pairs of names whose first cases meet (found by a search with the hash worked out
    // apart from the code): the later of each takes the next free case, after 999999 comes 0.
    const std::map<std::string, std::string> taken{{"Student 2378", "792064"},
                                                   {"Student 11600", "792065"},
                                                   {"Student 809367", "999999"},
                                                   {"Student 1316345", "0"}};
    const std::vector<std::string> names{
        "Ana Lima",       "Bo", longestName, "Student 2378", "Student 11600", "Student 809367",
        "Student 1316345"};
    const QString list = writeList(dir, names);
    const auto number = [&](const std::string& name) {
        return taken.count(name) ? taken.at(name)
                                 : std::to_string(classCaseNumber("slimming", "", name));
    };
    for (const bool questions : {false, true}) {
        SCOPED_TRACE(questions ? "handouts" : "key");
        const QString target = dir.filePath("class.pdf");
        QStringList args{"slimming", "--class", list, "--link", "https://example.org/energy/",
                         "--pdf",    target};
        if (questions)
            args.append("--questions");
        const ToolRun casesheet = run(CASESHEET, args);
        ASSERT_EQ(casesheet.status, 0) << casesheet.err;
        const int pages = pageCount(target);
        int page = 1;
        if (!questions) {
            std::vector<std::string> expected{"Slimming calculation: class list of 7 students"};
            for (const std::string& name : names)
                expected.push_back(name + " case " + number(name));
            expected.push_back("Page 1 of " + std::to_string(pages));
            EXPECT_EQ(pageText(target, page++), expected);
        }
        std::vector<std::string> firstHeadings;
        for (std::string current; page <= pages; ++page) {
            const std::vector<std::string> lines = pageText(target, page);
            ASSERT_GE(lines.size(), 3u);
            // A heading too long for one line goes on to the next.
            const std::string heading = lines[0].find(" \u2014 ") != std::string::npos &&
                                                lines[1].rfind("Online:", 0) == std::string::npos &&
                                                lines[1].find("Mr XL") == std::string::npos
                                            ? lines[0] + " " + lines[1]
                                            : lines[0];
            const std::size_t more = heading.find(" (continued)");
            if (more == std::string::npos) {
                current = heading;
                firstHeadings.push_back(heading);
                const std::string caseNumber = heading.substr(27, heading.find(' ', 27) - 27);
                EXPECT_NE(std::find(lines.begin(), lines.end(),
                                    "Online: https://example.org/energy/slimming.html?case=" +
                                        caseNumber),
                          lines.end());
            } else {
                EXPECT_EQ(heading.substr(0, more), current) << "page " << page;
                for (const std::string& line : lines)
                    EXPECT_EQ(line.rfind("Online:", 0), std::string::npos) << "page " << page;
            }
        }
        std::vector<std::string> expected;
        for (const std::string& name : names)
            expected.push_back("Slimming calculation: case " + number(name) + " \u2014 " + name);
        EXPECT_EQ(firstHeadings, expected);
    }
}

// A name as a reader of the PDF gets it back: Arabic's joined forms, into which it was shaped,
// as the letters they join, and without the marks of direction that the extraction adds.
std::string readBack(const std::string& text)
{
    static const QRegularExpression directionMarks(
        QStringLiteral("[\u200E\u200F\u202A-\u202E\u2066-\u2069]"));
    return QString::fromStdString(text)
        .normalized(QString::NormalizationForm_KC)
        .remove(directionMarks)
        .toStdString();
}

// Names in Greek, Chinese and Arabic print whole, in the index and in every heading, from faces
// that the PDF carries, Arabic shaped: its letters joined.
TEST_F(PdfFile, NamesInAnyScriptPrintWhole)
{
    const std::string greek = "\xCE\x91\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xAC"; // Athina
    const std::string chinese = "\xE7\x8E\x8B\xE8\x8A\xB3";               // Wang Fang
    const std::string arabic = "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89";        // Layla
    const std::vector<std::string> names{greek, chinese, arabic, "Zo\xC3\xAB \xC3\x98stby"};
    const QString list = writeList(dir, names);
    const auto number = [](const std::string& name) {
        return std::to_string(classCaseNumber("slimming", "", name));
    };
    const QString key = dir.filePath("key.pdf");
    const QString handouts = dir.filePath("handouts.pdf");
    ASSERT_EQ(run(CASESHEET, {"slimming", "--class", list, "--pdf", key}).status, 0);
    ASSERT_EQ(
        run(CASESHEET, {"slimming", "--class", list, "--questions", "--pdf", handouts}).status, 0);

    std::vector<std::string> rows;
    const std::vector<std::string> indexPage = pageText(key, 1);
    for (const std::string& line : indexPage)
        rows.push_back(readBack(line));
    std::vector<std::string> expected{"Slimming calculation: class list of 4 students"};
    for (const std::string& name : names)
        expected.push_back(name + " case " + number(name));
    expected.push_back("Page 1 of " + std::to_string(pageCount(key)));
    EXPECT_EQ(rows, expected);

    // The extraction puts the "(" of "(continued)" on the far side of an Arabic name, where the
    // page shows it right before "continued".
    std::vector<std::string> headings;
    for (int page = 1; page <= pageCount(handouts); ++page)
        if (const std::string heading = readBack(pageText(handouts, page).front());
            heading.find("continued)") == std::string::npos)
            headings.push_back(heading);
    expected.clear();
    for (const std::string& name : names)
        expected.push_back("Slimming calculation: case " + number(name) + " \u2014 " + name);
    EXPECT_EQ(headings, expected);

    // Lam, ya, lam, alif maqsura: the first three joined to the next, the last to the one before.
    const std::string joined = "\uFEDF\uFEF4\uFEE0\uFEF0";
    EXPECT_TRUE(std::any_of(indexPage.begin(), indexPage.end(), [&](const std::string& line) {
        return line.find(joined) != std::string::npos;
    })) << "Arabic not shaped";
    const std::string fonts = run("pdffonts", {key}).out;
    for (const char* face : {"LiberationSans-Bold", "DejaVuSans-Bold", "DroidSansFallback"})
        EXPECT_NE(fonts.find(face), std::string::npos) << face << " not in\n" << fonts;
}

// What a scanner reads from a page printed at 150 dots per inch: each code's text, and the
// width of the dark part of the codes in millimetres.
struct Scanned {
    std::vector<std::string> codes;
    double darkMillimetres = 0;
};

Scanned scanPage(const QString& pdf, int page, const QString& prefix)
{
    const QString p = QString::number(page);
    run("pdftoppm", {"-r", "150", "-png", "-f", p, "-l", p, "-singlefile", pdf, prefix});
    Scanned scanned;
    scanned.codes = linesOf(run("zbarimg", {"--raw", "-q", prefix + ".png"}).out);
    // The codes stand right of the pane's 825 pixels at 96 dpi, where no sheet line reaches.
    const QImage image(prefix + ".png");
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 825 * 150 / 96 + 60; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    scanned.darkMillimetres = right < left ? 0 : (right - left + 1) * 25.4 / 150;
    return scanned;
}

struct QrRow {
    const char* name;
    QStringList args; // "{list}" stands for a class list
    std::string link;
    std::vector<std::uint32_t> cases; // "{list}" gives the cases of the class list
};

class QrCodes : public testing::TestWithParam<QrRow>
{
};

// Each handout's first page carries a code that a scanner reads as exactly its case's address,
// at least three centimetres across; no other page carries one, and a key none at all.
TEST_P(QrCodes, ReadAsEachHandoutsOwnAddress)
{
    const QrRow& row = GetParam();
    const QTemporaryDir dir;
    const std::vector<std::string> names{"Ana Lima", longestName};
    std::vector<std::string> expected;
    for (const std::uint32_t number : row.cases)
        expected.push_back(row.link + "/slimming.html?case=" + std::to_string(number));
    if (row.cases.empty())
        for (const std::string& name : names)
            expected.push_back(row.link + "/slimming.html?case=" +
                               std::to_string(classCaseNumber("slimming", "", name)));
    QStringList args = row.args;
    args.replaceInStrings("{list}", writeList(dir, names));
    const QString target = dir.filePath("sheets.pdf");
    for (const bool questions : {true, false}) {
        SCOPED_TRACE(questions ? "handouts" : "key");
        QStringList all = args;
        all << "--link" << QString::fromStdString(row.link + "/") << "--pdf" << target;
        if (questions)
            all << "--questions";
        const ToolRun casesheet = run(CASESHEET, all);
        ASSERT_EQ(casesheet.status, 0) << casesheet.err;
        std::vector<std::string> codes;
        for (int page = 1; page <= (questions ? PdfFile::pageCount(target) : 2); ++page) {
            const Scanned scanned = scanPage(target, page, dir.filePath("page"));
            // A long name's heading takes two lines.
            const std::vector<std::string> lines = PdfFile::pageText(target, page);
            const bool first = std::none_of(lines.begin(), lines.begin() + 2, [](const auto& l) {
                return l.find("(continued)") != std::string::npos;
            });
            EXPECT_EQ(scanned.codes.size(), questions && first ? 1u : 0u) << "page " << page;
            if (!scanned.codes.empty()) {
                EXPECT_GE(scanned.darkMillimetres, 30) << "page " << page;
            }
            codes.insert(codes.end(), scanned.codes.begin(), scanned.codes.end());
        }
        if (questions) {
            EXPECT_EQ(codes, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, QrCodes,
    testing::Values(
        QrRow{"classList", {"slimming", "--class", "{list}"}, "https://example.org/energy", {}},
        // The longest address there can be, with the most modules to print.
        QrRow{"longestLink",
              {"slimming", "--case", "999998-999999"},
              "http://example.org/" + std::string(longestLink - 20, 'x'),
              {999998, 999999}}),
    [](const testing::TestParamInfo<QrRow>& info) { return std::string(info.param.name); });

// Every line of every case, in every language the sheets are written in, fits the pane that the
// window shows it in, set out with the window's pane font as the window sets it: the two
// extremes of the draws and cases across the whole range.
TEST(SheetLines, FitTheirPanesInEveryLanguage)
{
    const QFontMetrics fm(sheetFont());
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};
    const auto widest = [&](const PrintHead& head, int& reach, std::string& line) {
        for (const TextRun& run : head.runs()) {
            const int right = run.x + metrics.width(run.text);
            if (right > reach) {
                reach = right;
                line = run.text;
            }
        }
    };
    for (const Exercise& exercise : exercises())
        for (const Language& language : shippedLanguages()) {
            std::vector<std::unique_ptr<DrawSource>> sources;
            sources.push_back(std::make_unique<FixedDraws>(std::vector<float>(32, 0.0f)));
            sources.push_back(
                std::make_unique<FixedDraws>(std::vector<float>(32, testkit::highest)));
            for (std::uint32_t n = 0; n <= largestCaseNumber; n += 997)
                sources.push_back(std::make_unique<CaseNumberSource>(n));
            int questionReach = 0;
            int answerReach = 0;
            std::string questionLine;
            std::string answerLine;
            for (auto& source : sources) {
                const auto script = exercise.makeScript(std::move(source), language);
                script->drawCase();
                PrintHead questions;
                for (const PrintList& line : script->openingLines())
                    questions.printLine(line, metrics);
                for (int k = 1; k <= script->stepCount(); ++k) {
                    PrintHead answer;
                    for (const PrintList& line : script->answerLines(k))
                        answer.printLine(line, metrics);
                    widest(answer, answerReach, answerLine);
                    if (k < script->stepCount())
                        for (const PrintList& line : script->nextQuestionLines(k))
                            questions.printLine(line, metrics);
                }
                widest(questions, questionReach, questionLine);
            }
            const std::string which =
                std::string(exercise.name) + " in " + std::string(language.code) + ": ";
            EXPECT_LE(questionReach, exercise.layout.questionPane.width / 15)
                << which << questionLine;
            EXPECT_LE(answerReach, exercise.layout.answerPane.width / 15) << which << answerLine;
        }
}

} // namespace

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    testkit::failSkipsInCi();
    return runWithGui([] { return RUN_ALL_TESTS(); });
}
