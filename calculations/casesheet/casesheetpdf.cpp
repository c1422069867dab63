#include "casesheetpdf.h"

#include "fontsubstitutes.h"
#include "printhead.h"
#include "quoting.h"
#include "windowlook.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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
constexpr int headingPixelSize = 16;
// Room around the rules that close off an answer, so a fold or a strip of paper can hide it.
constexpr int ruleGap = 8;
constexpr int headerGap = 10;
// Under each question of a handout: lines to write the working on, two text lines apart, about
// as far as those of ruled paper.
constexpr int workingLines = 5;
constexpr int workingLineLines = 2;

// Paper is always white, so the questions print black whatever the desktop's theme.
const QColor questionInk = windowlook::questionInk(Qt::black);
const QColor answerInk = windowlook::answerInk();
const QColor ruleInk(160, 160, 160);

enum class Kind { Question, Answer, Accepted, AnswerHeading, Rule, WorkingLine };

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

struct SheetFonts {
    QFont body;
    QFont heading;
    QFont caption;
};

SheetFonts sheetFonts()
{
    SheetFonts fonts{sheetFont(), sheetFont(), sheetFont()};
    fonts.heading.setPixelSize(headingPixelSize);
    fonts.caption.setPixelSize(captionPixelSize);
    return fonts;
}

class SheetLayout
{
public:
    SheetLayout(const SheetFonts& fonts, const QPaintDevice* device, int pageHeight)
        : metrics_{QFontMetrics(fonts.body, device).averageCharWidth(),
                   QFontMetrics(fonts.body, device).lineSpacing(),
                   [fm = QFontMetrics(fonts.body, device)](const std::string& s) {
                       return fm.horizontalAdvance(QString::fromStdString(s));
                   }},
          headingHeight_(QFontMetrics(fonts.heading, device).lineSpacing()),
          bodyTop_(QFontMetrics(fonts.caption, device).lineSpacing() + headerGap),
          bodyBottom_(pageHeight - metrics_.lineHeight - headerGap)
    {
    }

    // What a sheet shows, top to bottom: on a key every answer between rules under its heading,
    // the answers marked right after it where the key gives them (in the questions' ink: they
    // are the teacher's, not the student's); on a handout room for the working under every
    // question.
    std::vector<Entry> entries(const PdfSheet& sheet) const
    {
        std::vector<Entry> out;
        const bool handout = sheet.kind == SheetKind::Questions;
        const auto question = [&](const PrintLines& lines) {
            add(out, lines, Kind::Question);
            for (int i = 0; handout && i < workingLines; ++i)
                out.push_back({Kind::WorkingLine, {}, workingLineLines * metrics_.lineHeight});
        };
        question(sheet.opening);
        for (std::size_t i = 0; i < std::max(sheet.answers.size(), sheet.nextQuestions.size());
             ++i) {
            if (i < sheet.answers.size()) {
                out.push_back({Kind::Rule, {}, ruleGap});
                out.push_back({Kind::AnswerHeading,
                               {{0, 0, "Answer " + std::to_string(i + 1)}},
                               headingHeight_});
                add(out, sheet.answers[i], Kind::Answer);
                if (i < sheet.accepted.size())
                    add(out, sheet.accepted[i], Kind::Accepted);
                out.push_back({Kind::Rule, {}, ruleGap});
            }
            if (i < sheet.nextQuestions.size())
                question(sheet.nextQuestions[i]);
        }
        return out;
    }

    // A sheet's entries from a new page, on to the next page only where the next entry does not
    // fit; a heading goes with the line under it.
    void addSheet(std::size_t sheet, const std::vector<Entry>& entries,
                  std::vector<Page>& pages) const
    {
        pages.push_back({sheet, false, {}});
        int top = bodyTop_;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            int needed = entry.height;
            if (entry.kind == Kind::AnswerHeading && i + 1 < entries.size())
                needed += entries[i + 1].height;
            if (top + needed > bodyBottom_ && top > bodyTop_) {
                pages.push_back({sheet, true, {}});
                top = bodyTop_;
            }
            // A page starts with text, not with what parted it from the page before.
            if (top == bodyTop_ && pages.back().continued &&
                (entry.blank() || entry.kind == Kind::Rule))
                continue;
            pages.back().entries.push_back({top, &entry});
            top += entry.height;
        }
    }

private:
    void add(std::vector<Entry>& out, const PrintLines& printLines, Kind kind) const
    {
        for (const PrintList& line : printLines) {
            PrintHead head;
            head.printLine(line, metrics_);
            out.push_back({kind, head.runs(), metrics_.lineHeight});
        }
    }

    PrintMetrics metrics_;
    int headingHeight_;
    int bodyTop_;
    int bodyBottom_;
};

// The caption as far as the page is wide: a long one, such as that of a case given by its
// draws, is cut short with "…", and only the document's title holds it whole.
QString captionLine(const PdfSheet& sheet, bool continued, const QFontMetrics& fm, int width)
{
    const QString more = continued ? QStringLiteral(" (continued)") : QString();
    return fm.elidedText(QString::fromStdString(sheet.caption), Qt::ElideRight,
                         width - fm.horizontalAdvance(more)) +
           more;
}

void drawPage(QPainter& painter, const Page& page, const PdfSheet& sheet, int pageNumber,
              int pageCount, const SheetFonts& fonts)
{
    QPaintDevice* device = painter.device();
    const int width = device->width();
    const int height = device->height();
    painter.setPen(questionInk);
    painter.setFont(fonts.caption);
    const QFontMetrics captionFm(fonts.caption, device);
    painter.drawText(0, captionFm.ascent(), captionLine(sheet, page.continued, captionFm, width));

    const QFontMetrics fm(fonts.body, device);
    const QFontMetrics headingFm(fonts.heading, device);
    for (const Placed& placed : page.entries) {
        const Entry& entry = *placed.entry;
        if (entry.kind == Kind::Rule || entry.kind == Kind::WorkingLine) {
            // A rule parts an answer from the questions; a working line is written on.
            const int y = entry.kind == Kind::Rule ? placed.top + entry.height / 2
                                                   : placed.top + entry.height - 1;
            painter.setPen(ruleInk);
            painter.drawLine(0, y, width, y);
            continue;
        }
        const bool heading = entry.kind == Kind::AnswerHeading;
        painter.setPen(entry.kind == Kind::Answer ? answerInk : questionInk);
        painter.setFont(heading ? fonts.heading : fonts.body);
        const int ascent = heading ? headingFm.ascent() : fm.ascent();
        for (const TextRun& run : entry.runs)
            painter.drawText(run.x, placed.top + run.y + ascent, QString::fromStdString(run.text));
    }

    painter.setPen(questionInk);
    painter.setFont(fonts.body);
    const QString footer = QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    painter.drawText(width - fm.horizontalAdvance(footer), height - fm.descent(), footer);
}

bool drawSheets(const std::vector<PdfSheet>& sheets, const std::string& title, QIODevice& device)
{
    QPdfWriter writer(&device);
    writer.setResolution(windowDotsPerInch);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(marginMillimetres, marginMillimetres, marginMillimetres, marginMillimetres),
        QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("casesheet"));
    writer.setTitle(QString::fromStdString(title));

    const SheetFonts fonts = sheetFonts();
    const SheetLayout layout(fonts, &writer, writer.height());

    // The pages are planned before any is drawn, so that each can say how many there are.
    std::vector<std::vector<Entry>> entries;
    std::vector<Page> pages;
    for (const PdfSheet& sheet : sheets)
        entries.push_back(layout.entries(sheet));
    for (std::size_t i = 0; i < sheets.size(); ++i)
        layout.addSheet(i, entries[i], pages);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        drawPage(painter, pages[i], sheets[pages[i].sheet], static_cast<int>(i + 1),
                 static_cast<int>(pages.size()), fonts);
    }
    return painter.end();
}

} // namespace

PdfSheet pdfSheet(std::string caption, const ExerciseScript& script, SheetKind kind)
{
    PdfSheet sheet{std::move(caption), kind, script.openingLines(), {}, {}};
    const int steps = script.stepCount();
    for (int k = 1; k <= steps; ++k) {
        if (kind != SheetKind::Questions)
            sheet.answers.push_back(script.answerLines(k));
        if (kind == SheetKind::AcceptedKey)
            sheet.accepted.push_back(acceptedLines(script.expectedResults(k)));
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

bool caseSheetPdf(const std::vector<PdfSheet>& sheets, const std::string& title, std::string& pdf,
                  std::string& error)
{
    // The PDF writer ignores what its device's writes return, so the document is made in memory
    // (a class set is a few hundred kilobytes) and written out by the caller, who can tell.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!drawSheets(sheets, title, buffer)) {
        error = "the PDF writer could not start";
        return false;
    }
    pdf = bytes.toStdString();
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
                std::fprintf(stderr, "casesheet: %s\n",
                             escapedArgument(text.toStdString()).c_str());
        });
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    return work();
}
