#include "casesheetpdf.h"

#include "fontsubstitutes.h"
#include "printhead.h"
#include "quoting.h"
#include "windowlook.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <cmath>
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

// A handout's QR code, quiet zone and all: a phone reads it from a sheet on the desk, and the
// modules of the longest address there can be are still about half a millimetre.
constexpr qreal qrMillimetres = 40;
constexpr int quietModules = 4;
constexpr int qrGap = 16;

int qrSide()
{
    return qRound(qrMillimetres / 25.4 * windowDotsPerInch);
}

// Paper is always white, so the questions print black whatever the desktop's theme.
const QColor questionInk = windowlook::questionInk(Qt::black);
const QColor answerInk = windowlook::answerInk();
const QColor ruleInk(160, 160, 160);

enum class Kind { Question, Answer, Accepted, AnswerHeading, Rule, WorkingLine };

struct Entry {
    Kind kind = Kind::Question;
    std::vector<TextRun> runs; // x from the left margin, y 0
    int height = 0;
    // On the first entry of what paper must not part (a question and the room for its working,
    // an answer between its rules), how many entries it holds, itself among them.
    std::size_t together = 1;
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
    int bodyTop = 0;
    // A page of a class set's index holds its students from first up to, not including, last.
    bool index = false;
    std::size_t first = 0;
    std::size_t last = 0;
};

struct SheetFonts {
    QFont body;
    QFont heading;
    QFont caption;
    // For what comes from outside, names and addresses, in any script: the sheet's face where it
    // has the characters, other faces where it has not.
    QFont names;
    QFont captionNames;
};

// The sheet's face is Latin only. Names in other scripts borrow from DejaVu Sans (Greek,
// Cyrillic, Hebrew, Arabic, Armenian, Georgian and more) and Droid Sans Fallback (Chinese,
// Japanese, Korean): Debian's fonts-dejavu-core and fonts-droid-fallback, both TrueType, which
// the PDF writer embeds as text that can be searched and copied. What neither holds comes from
// any face fontconfig offers for it.
QFont withOtherFaces(QFont font)
{
    // The face the sheet's family resolves to, by name: a list of families takes no
    // substitutes.
    font.setFamilies({QFontInfo(font).family(), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

SheetFonts sheetFonts()
{
    SheetFonts fonts{sheetFont(), sheetFont(), sheetFont(), {}, {}};
    fonts.heading.setPixelSize(headingPixelSize);
    fonts.caption.setPixelSize(captionPixelSize);
    fonts.names = withOtherFaces(fonts.body);
    fonts.captionNames = withOtherFaces(fonts.caption);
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
    // question. A question from its first words to its last, with its working, and an answer
    // between its rules, each hold together.
    std::vector<Entry> entries(const Sheet& sheet) const
    {
        std::vector<Entry> out;
        const bool handout = sheet.kind == SheetKind::Handout;
        for (const SheetSection& section : sheet.sections) {
            if (section.kind != SheetSection::Kind::Answer) {
                std::size_t first = out.size();
                add(out, section.lines);
                while (first < out.size() && out[first].blank())
                    ++first;
                std::size_t end = out.size();
                while (end > first && out[end - 1].blank())
                    --end;
                for (int i = 0; handout && i < workingLines; ++i) {
                    out.push_back({Kind::WorkingLine, {}, workingLineLines * metrics_.lineHeight});
                    end = out.size();
                }
                if (first < end)
                    out[first].together = end - first;
                continue;
            }
            const std::size_t begin = out.size();
            out.push_back({Kind::Rule, {}, ruleGap});
            out.push_back({Kind::AnswerHeading,
                           {{0, 0, "Answer " + std::to_string(section.step)}},
                           headingHeight_});
            add(out, section.lines);
            out.push_back({Kind::Rule, {}, ruleGap});
            out[begin].together = out.size() - begin;
        }
        return out;
    }

    // A sheet's entries from a new page, on to the next page only where the next entry does not
    // fit: what holds together goes whole to the next page where it does not fit on this one
    // but fits on a page, and what no page holds runs on line by line; a heading goes with the
    // line under it. So a page is left part empty only for what would not fit at its foot.
    // The body of the first page begins at firstTop, of the others at nextTop, below the
    // headings.
    void addSheet(std::size_t sheet, const std::vector<Entry>& entries, std::vector<Page>& pages,
                  int firstTop, int nextTop) const
    {
        pages.push_back({sheet, false, {}, firstTop});
        int top = firstTop;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            int needed = entry.height;
            if (entry.kind == Kind::AnswerHeading && i + 1 < entries.size())
                needed += entries[i + 1].height;
            int whole = 0;
            for (std::size_t j = i; j < i + entry.together; ++j)
                whole += entries[j].height;
            if (whole <= bodyBottom_ - nextTop)
                needed = std::max(needed, whole);
            if (top + needed > bodyBottom_ && top > pages.back().bodyTop) {
                pages.push_back({sheet, true, {}, nextTop});
                top = nextTop;
            }
            // A page starts with text, not with what parted it from the page before.
            if (top == pages.back().bodyTop && pages.back().continued &&
                (entry.blank() || entry.kind == Kind::Rule))
                continue;
            pages.back().entries.push_back({top, &entry});
            top += entry.height;
        }
    }

    // The pages of an index whose rows are as high as heights, as many to a page as fit.
    void addIndex(const std::vector<int>& heights, std::vector<Page>& pages) const
    {
        int top = 0;
        for (std::size_t i = 0; i < heights.size(); ++i) {
            if (i == 0 || (top + heights[i] > bodyBottom_ && top > bodyTop_)) {
                pages.push_back({0, i > 0, {}, bodyTop_, true, i, i});
                top = bodyTop_;
            }
            top += heights[i];
            pages.back().last = i + 1;
        }
    }

    int bodyTop() const { return bodyTop_; }

private:
    void add(std::vector<Entry>& out, const std::vector<SheetLine>& lines) const
    {
        for (const SheetLine& line : lines) {
            PrintHead head;
            head.printLine(printList(line), metrics_);
            const Kind kind = line.ink == SheetInk::Answer     ? Kind::Answer
                              : line.ink == SheetInk::Accepted ? Kind::Accepted
                                                               : Kind::Question;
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
QString captionLine(const std::string& caption, bool continued, const QFontMetrics& fm, int width)
{
    const QString more = continued ? QStringLiteral(" (continued)") : QString();
    return fm.elidedText(QString::fromStdString(caption), Qt::ElideRight,
                         width - fm.horizontalAdvance(more)) +
           more;
}

// text in lines no wider than width, broken between words where it can and anywhere where it
// must, and read from the left whatever script it begins with, so that a name is never cut
// short; drawn with its top left at (x, y) when painter is given. Returns the height it takes,
// and in firstBaseline, when given, how far below the top the first line stands.
int wrappedText(const QString& text, const QFont& font, QPaintDevice* device, int width,
                QPainter* painter = nullptr, int x = 0, int y = 0, qreal* firstBaseline = nullptr)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        if (firstBaseline && height == 0)
            *firstBaseline = line.ascent();
        height += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, QPointF(x, y));
    return static_cast<int>(std::ceil(height));
}

// A student's sheet is headed by the caption and the name, whole, however many lines that takes.
QString studentHeading(const Sheet& sheet, bool continued)
{
    return QString::fromStdString(sheet.caption + " \u2014 " + sheet.student) +
           (continued ? QStringLiteral(" (continued)") : QString());
}

// The code of text, its dark modules as squares filling box beyond a quiet zone of white. One
// path for them all, so that no seam shows between neighbours.
void drawQrCode(QPainter& painter, const std::string& text, const QRectF& box)
{
    const qrcodegen::QrCode code =
        qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
    const int size = code.getSize();
    const qreal module = box.width() / (size + 2 * quietModules);
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (code.getModule(x, y))
                dark.addRect(box.left() + (x + quietModules) * module,
                             box.top() + (y + quietModules) * module, module, module);
    painter.fillRect(box, Qt::white);
    painter.fillPath(dark, Qt::black);
}

// A sheet's first page carries its code, in the top right corner.
bool hasQrCode(const Sheet& sheet, bool continued)
{
    return !continued && !sheet.qrText.empty();
}

// What a page of a sheet is headed by: the caption, with the student's name on a student's
// sheet, and on the first page the case's address, as text and on a handout as a QR code
// beside them. Drawn when painter is given; returns the height it takes.
int drawHeading(const Sheet& sheet, bool continued, const SheetFonts& fonts, QPaintDevice* device,
                QPainter* painter)
{
    const bool qr = hasQrCode(sheet, continued);
    const int width = device->width() - (qr ? qrSide() + qrGap : 0);
    const QFontMetrics captionFm(fonts.caption, device);
    int height = captionFm.lineSpacing();
    if (sheet.student.empty()) {
        if (painter) {
            painter->setFont(fonts.caption);
            painter->drawText(0, captionFm.ascent(),
                              captionLine(sheet.caption, continued, captionFm, width));
        }
    } else {
        height = wrappedText(studentHeading(sheet, continued), fonts.captionNames, device, width,
                             painter);
    }
    if (!continued && !sheet.address.empty())
        height += wrappedText(QString::fromStdString("Online: " + sheet.address), fonts.names,
                              device, width, painter, 0, height);
    if (qr && painter)
        drawQrCode(*painter, sheet.qrText,
                   QRectF(device->width() - qrSide(), 0, qrSide(), qrSide()));
    return qr ? std::max(height, qrSide()) : height;
}

void drawFooter(QPainter& painter, int pageNumber, int pageCount, const SheetFonts& fonts)
{
    QPaintDevice* device = painter.device();
    const QFontMetrics fm(fonts.body, device);
    painter.setPen(questionInk);
    painter.setFont(fonts.body);
    const QString footer = QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount);
    painter.drawText(device->width() - fm.horizontalAdvance(footer),
                     device->height() - fm.descent(), footer);
}

constexpr int indexGap = 24;

// How wide text is on one line, as wrappedText sets it.
int naturalWidth(const QString& text, const QFont& font, QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(text.size());
    layout.endLayout();
    return static_cast<int>(std::ceil(line.naturalTextWidth())) + 1;
}

// Where an index's cases stand: right of the widest name, or as far right as leaves them room.
int indexCaseColumn(const std::vector<ClassMember>& index, const SheetFonts& fonts,
                    QPaintDevice* device)
{
    const QFontMetrics fm(fonts.body, device);
    int widest = 0;
    for (const ClassMember& member : index)
        widest = std::max(widest,
                          naturalWidth(QString::fromStdString(member.name), fonts.names, device));
    const int caseWidth = fm.horizontalAdvance(QStringLiteral("case 999999"));
    return std::min(widest + indexGap, device->width() - caseWidth);
}

// A row of the index: the name, on as many lines as it needs, and its case beside it. Drawn at
// top when painter is given; returns the height it takes.
int drawIndexRow(const ClassMember& member, int caseColumn, const SheetFonts& fonts,
                 QPaintDevice* device, QPainter* painter = nullptr, int top = 0)
{
    // The case stands on the line of the name's first line, however high a face that the name
    // borrows from makes it.
    const QFontMetrics fm(fonts.body, device);
    qreal baseline = fm.ascent();
    const int height = std::max(
        fm.lineSpacing(), wrappedText(QString::fromStdString(member.name), fonts.names, device,
                                      caseColumn - indexGap, painter, 0, top, &baseline));
    if (painter)
        painter->drawText(QPointF(caseColumn, top + baseline),
                          QStringLiteral("case %1").arg(member.caseNumber));
    return height;
}

void drawIndexPage(QPainter& painter, const Page& page, const std::string& title,
                   const std::vector<ClassMember>& index, int caseColumn, const SheetFonts& fonts)
{
    QPaintDevice* device = painter.device();
    painter.setPen(questionInk);
    painter.setFont(fonts.caption);
    const QFontMetrics captionFm(fonts.caption, device);
    painter.drawText(0, captionFm.ascent(),
                     captionLine(title, page.continued, captionFm, device->width()));
    painter.setFont(fonts.body);
    int top = page.bodyTop;
    for (std::size_t i = page.first; i < page.last; ++i)
        top += drawIndexRow(index[i], caseColumn, fonts, device, &painter, top);
}

void drawPage(QPainter& painter, const Page& page, const Sheet& sheet, const SheetFonts& fonts)
{
    QPaintDevice* device = painter.device();
    const int width = device->width();
    painter.setPen(questionInk);
    drawHeading(sheet, page.continued, fonts, device, &painter);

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
}

bool drawSheets(const SheetSet& set, QIODevice& device)
{
    const std::vector<Sheet>& sheets = set.sheets;
    const std::string& title = set.title;
    const std::vector<ClassMember>& index = set.index;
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
    const int caseColumn = indexCaseColumn(index, fonts, &writer);
    std::vector<int> rowHeights;
    for (const ClassMember& member : index)
        rowHeights.push_back(drawIndexRow(member, caseColumn, fonts, &writer));
    layout.addIndex(rowHeights, pages);
    for (const Sheet& sheet : sheets)
        entries.push_back(layout.entries(sheet));
    const auto bodyTop = [&](const Sheet& sheet, bool continued) {
        return std::max(layout.bodyTop(),
                        drawHeading(sheet, continued, fonts, &writer, nullptr) + headerGap);
    };
    for (std::size_t i = 0; i < sheets.size(); ++i)
        layout.addSheet(i, entries[i], pages, bodyTop(sheets[i], false), bodyTop(sheets[i], true));

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        if (pages[i].index)
            drawIndexPage(painter, pages[i], title, index, caseColumn, fonts);
        else
            drawPage(painter, pages[i], sheets[pages[i].sheet], fonts);
        drawFooter(painter, static_cast<int>(i + 1), static_cast<int>(pages.size()), fonts);
    }
    return painter.end();
}

} // namespace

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

bool caseSheetPdf(const SheetSet& set, std::string& pdf, std::string& error)
{
    // The PDF writer ignores what its device's writes return, so the document is made in memory
    // (a class set is a few hundred kilobytes) and written out by the caller, who can tell.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!drawSheets(set, buffer)) {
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
