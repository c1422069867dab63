#include "casesheetpdf.h"

#include "fontsubstitutes.h"
#include "printhead.h"
#include "windowlook.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <utility>

namespace
{

// The panes' own unit: a pixel at 96 dots per inch, so the window's 13-pixel font is 9.75 point
// on paper and every column stop lands where the window puts it.
constexpr int windowDotsPerInch = 96;
// Wider than most printers' unprintable edge, and the pane's 825 pixels still fit across.
constexpr qreal marginMillimetres = 15;
constexpr int captionPixelSize = 20;
// Room around the rules that close off an answer, so a fold or a strip of paper can hide it.
constexpr int ruleGap = 8;
constexpr int headerGap = 10;

// Paper is always white, so the questions print black whatever the desktop's theme.
const QColor questionInk = windowlook::questionInk(Qt::black);
const QColor answerInk = windowlook::answerInk();
const QColor ruleInk(160, 160, 160);

enum class Kind { Question, Answer, AnswerHeading, Rule };

struct Entry {
    Kind kind = Kind::Question;
    std::vector<TextRun> runs; // x from the left margin, y 0
    int height = 0;
    bool blank() const { return kind == Kind::Question && runs.empty(); }
};

struct Placed {
    int top = 0;
    const Entry* entry = nullptr;
};

struct Page {
    std::size_t sheet = 0;
    bool continued = false;
    std::vector<Placed> entries;
};

using Block = std::vector<Entry>;

class SheetLayout
{
public:
    SheetLayout(const QFontMetrics& fm, const QFontMetrics& captionFm, int pageHeight)
        : metrics_{fm.averageCharWidth(), fm.lineSpacing(),
                   [fm](const std::string& s) {
                       return fm.horizontalAdvance(QString::fromStdString(s));
                   }},
          bodyTop_(captionFm.lineSpacing() + headerGap),
          bodyBottom_(pageHeight - fm.lineSpacing() - headerGap)
    {
    }

    int bodyTop() const { return bodyTop_; }
    int lineHeight() const { return metrics_.lineHeight; }

    // The blocks of one sheet: an answer, with its heading and rules, is one block and is kept
    // on one page when it fits on one.
    std::vector<Block> blocks(const PdfSheet& sheet) const
    {
        std::vector<Block> blocks{lines(sheet.opening, Kind::Question)};
        for (std::size_t i = 0; i < sheet.answers.size(); ++i) {
            Block answer{{Kind::Rule, {}, ruleGap}};
            answer.push_back({Kind::AnswerHeading,
                              {{0, 0, "Answer " + std::to_string(i + 1)}},
                              metrics_.lineHeight});
            for (Entry& line : lines(sheet.answers[i], Kind::Answer))
                answer.push_back(std::move(line));
            answer.push_back({Kind::Rule, {}, ruleGap});
            blocks.push_back(std::move(answer));
            if (i < sheet.nextQuestions.size())
                blocks.push_back(lines(sheet.nextQuestions[i], Kind::Question));
        }
        return blocks;
    }

    void addSheet(std::size_t sheet, const std::vector<Block>& blocks,
                  std::vector<Page>& pages) const
    {
        pages.push_back({sheet, false, {}});
        int top = bodyTop_;
        const auto fits = [&](int height) { return top + height <= bodyBottom_; };
        const auto breakPage = [&] {
            pages.push_back({sheet, true, {}});
            top = bodyTop_;
        };
        for (const Block& block : blocks) {
            int height = 0;
            for (const Entry& entry : block)
                height += entry.height;
            if (!fits(height) && height <= bodyBottom_ - bodyTop_)
                breakPage();
            for (const Entry& entry : block) {
                if (!fits(entry.height))
                    breakPage();
                // A page starts with text, not with the blank that separated it from the last.
                if (top == bodyTop_ && pages.back().continued && entry.blank())
                    continue;
                pages.back().entries.push_back({top, &entry});
                top += entry.height;
            }
        }
    }

private:
    Block lines(const PrintLines& printLines, Kind kind) const
    {
        Block block;
        for (const PrintList& line : printLines) {
            PrintHead head;
            head.printLine(line, metrics_);
            block.push_back({kind, head.runs(), metrics_.lineHeight});
        }
        return block;
    }

    PrintMetrics metrics_;
    int bodyTop_;
    int bodyBottom_;
};

QString fileName(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void drawPage(QPainter& painter, const Page& page, const PdfSheet& sheet, int pageNumber,
              int pageCount, const QFont& font, const QFont& captionFont)
{
    const int width = painter.device()->width();
    const int height = painter.device()->height();
    painter.setPen(questionInk);
    painter.setFont(captionFont);
    const QString caption = QString::fromStdString(sheet.caption) +
                            (page.continued ? QStringLiteral(" (continued)") : QString());
    painter.drawText(0, QFontMetrics(captionFont, painter.device()).ascent(), caption);

    painter.setFont(font);
    const QFontMetrics fm(font, painter.device());
    for (const Placed& placed : page.entries) {
        const Entry& entry = *placed.entry;
        if (entry.kind == Kind::Rule) {
            painter.setPen(ruleInk);
            painter.drawLine(0, placed.top + entry.height / 2, width,
                             placed.top + entry.height / 2);
            continue;
        }
        painter.setPen(entry.kind == Kind::Answer ? answerInk : questionInk);
        for (const TextRun& run : entry.runs)
            painter.drawText(run.x, placed.top + run.y + fm.ascent(),
                             QString::fromStdString(run.text));
    }

    painter.setPen(questionInk);
    const QString footer = QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    painter.drawText(width - fm.horizontalAdvance(footer), height - fm.descent(), footer);
}

bool drawSheets(const std::vector<PdfSheet>& sheets, QIODevice& device)
{
    QPdfWriter writer(&device);
    writer.setResolution(windowDotsPerInch);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("casesheet"));
    writer.setTitle(sheets.empty() ? QStringLiteral("Case sheets")
                                   : QString::fromStdString(sheets.front().caption));

    const QFont font = sheetFont();
    QFont captionFont = font;
    captionFont.setPixelSize(captionPixelSize);
    const SheetLayout layout(QFontMetrics(font, &writer), QFontMetrics(captionFont, &writer),
                             writer.height());

    // The pages are planned before any is drawn, so that each can say how many there are.
    std::vector<std::vector<Block>> blocks;
    std::vector<Page> pages;
    for (const PdfSheet& sheet : sheets)
        blocks.push_back(layout.blocks(sheet));
    for (std::size_t i = 0; i < sheets.size(); ++i)
        layout.addSheet(i, blocks[i], pages);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        drawPage(painter, pages[i], sheets[pages[i].sheet], static_cast<int>(i + 1),
                 static_cast<int>(pages.size()), font, captionFont);
    }
    return painter.end();
}

// Why a file could not be written, to follow its name: Qt's own reasons sometimes name the file,
// and the caller names it already, quoted safely.
std::string failure(const QSaveFile& file, const QString& name)
{
    const QFileInfo info(name);
    if (info.isDir())
        return "it is a folder";
    if (info.exists() && !info.isWritable())
        return "it is not writable";
    // Qt keeps no reason for a write cut short, and a file's writes are cut short when the disk
    // or the user's quota is full, or the file would pass its size limit.
    QString reason = file.errorString();
    if (reason == QFile().errorString())
        return "the disk is full or the file too large";
    if (!name.isEmpty())
        reason.replace(name, QStringLiteral("the file"));
    return reason.toStdString();
}

} // namespace

PdfSheet pdfSheet(std::string caption, const ExerciseScript& script)
{
    PdfSheet sheet{std::move(caption), script.openingLines(), {}, {}};
    const int steps = script.stepCount();
    for (int k = 1; k <= steps; ++k) {
        sheet.answers.push_back(script.answerLines(k));
        if (k < steps)
            sheet.nextQuestions.push_back(script.nextQuestionLines(k));
    }
    return sheet;
}

QFont sheetFont()
{
    // The window's face, the one carried inside the programs, so a sheet printed on any machine
    // sets its lines as the students' windows do. Registered once however many sheets ask.
    static const bool installed = [] {
        installFontSubstitutes();
        return true;
    }();
    (void)installed;
    return windowlook::font();
}

bool writeCaseSheetPdf(const std::vector<PdfSheet>& sheets, const std::string& path,
                       std::string& error)
{
    // QSaveFile writes beside the target and renames over it only in commit(); until then, and
    // whenever it is destroyed without one, the target is as it was.
    const QString name = fileName(path);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        error = failure(file, name);
        return false;
    }
    // The PDF writer ignores what its device's writes return, and a write cut short by a full
    // disk or a file size limit sets no error, so the whole document is made in memory first
    // (a class set is a few hundred kilobytes) and written with one checked write.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    if (!drawSheets(sheets, buffer)) {
        error = "the PDF writer could not start";
        return false;
    }
    // commit() in Qt 6.4 misses a failure of the flush it makes itself, and a document smaller
    // than QFileDevice's buffer is written only by that flush: flush first.
    if (file.write(pdf) != pdf.size() || !file.flush() || !file.commit()) {
        error = failure(file, name);
        return false;
    }
    return true;
}

int runWithGui(const std::function<int()>& work)
{
    // Sheets are drawn, never shown: the offscreen platform needs no display, whatever
    // QT_QPA_PLATFORM says. Qt reads its own options from argv, so it gets none of the caller's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static char name[] = "casesheet";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    // Setting up the platform warns about the session (such as an unset XDG_RUNTIME_DIR), which
    // a command-line tool has no use for: its standard error is kept for its own one-line reasons.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                fprintf(stderr, "%s\n", qPrintable(text));
        });
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    return work();
}
