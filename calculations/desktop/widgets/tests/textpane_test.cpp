#include "fontsubstitutes.h"
#include "runtext.h"
#include "textpane.h"
#include "windowlook.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

namespace
{

QImage picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int inkIn(const QImage& image, const QRect& area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
}

const PrintLines sample{{text("2)"), columnStop(5), text("What is")},
                        {columnStop(10), text("indented"), number(1.5)},
                        {},
                        {text("last")}};

// A white sheet larger than the pane, so that anything drawn past the pane's edges would show.
struct Sheet {
    QWidget parent;
    TextPane* pane;

    explicit Sheet(QSize paneSize)
    {
        QPalette white = parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        parent.setPalette(white);
        parent.setAutoFillBackground(true);
        parent.setFont(windowlook::font());
        parent.resize(400, 200);
        pane = new TextPane(&parent);
        pane->setGeometry(QRect(QPoint(0, 0), paneSize));
    }
};

} // namespace

class TextPaneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }
    void runsSitOnColumnsAndLinesOfTheFont();
    void keepsItsPixelsAcrossHideAndShow();
    void showsTextPrintedWhileHidden();
    void cutsAtItsEdgesWithoutWrapping();
    void clearLeavesWhiteAndKeepsVisibility();
    void screenReadersGetTheText();
    void screenReadersReadLineByLine_data();
    void screenReadersReadLineByLine();
    void characterBoxesFollowTheRuns();
};

void TextPaneTest::runsSitOnColumnsAndLinesOfTheFont()
{
    // Liberation Sans Bold at 13 px, standing in for MS Sans Serif: columns 8 px, lines 15 px.
    Sheet sheet({400, 200});
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);
    QCOMPARE(
        describe(sheet.pane->runs()),
        describe({{0, 0, "2)"}, {32, 0, "What is"}, {72, 15, "indented 1.5 "}, {0, 45, "last"}}));
}

void TextPaneTest::keepsItsPixelsAcrossHideAndShow()
{
    Sheet sheet({300, 100});
    sheet.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet.parent));
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);
    const QImage before = picture(sheet.parent);
    QVERIFY(inkIn(before, sheet.pane->geometry()) > 0);

    sheet.pane->hide();
    QVERIFY(inkIn(picture(sheet.parent), sheet.pane->geometry()) == 0);
    sheet.pane->show();
    QCOMPARE(picture(sheet.parent), before);
}

void TextPaneTest::showsTextPrintedWhileHidden()
{
    Sheet shown({300, 100});
    Sheet hidden({300, 100});
    hidden.pane->hide();
    for (const PrintList& line : sample) {
        shown.pane->printLine(line);
        hidden.pane->printLine(line);
    }
    shown.parent.show();
    hidden.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden.parent));
    hidden.pane->show();

    const QImage expected = picture(shown.parent);
    QVERIFY(inkIn(expected, shown.pane->geometry()) > 0);
    QCOMPARE(picture(hidden.parent), expected);
}

void TextPaneTest::cutsAtItsEdgesWithoutWrapping()
{
    Sheet sheet({100, 30});
    sheet.pane->printLine({text("WWWWWWWWWWWWWWWWWWWWWWWW")});
    sheet.pane->printLine({text("next")});
    sheet.pane->printLine({text("below the bottom edge")});

    QCOMPARE(describe(sheet.pane->runs()), describe({{0, 0, "WWWWWWWWWWWWWWWWWWWWWWWW"},
                                                     {0, 15, "next"},
                                                     {0, 30, "below the bottom edge"}}));
    QCOMPARE(sheet.pane->size(), QSize(100, 30));
    const QImage image = picture(sheet.parent);
    QVERIFY2(inkIn(image, QRect(90, 0, 10, 15)) > 0, "the long line reaches the right edge");
    QCOMPARE(inkIn(image, QRect(100, 0, 300, 200)), 0);
    QCOMPARE(inkIn(image, QRect(0, 30, 400, 170)), 0);
}

void TextPaneTest::clearLeavesWhiteAndKeepsVisibility()
{
    Sheet sheet({300, 100});
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);
    sheet.pane->hide();
    sheet.pane->clear();
    QVERIFY(sheet.pane->isHidden());
    sheet.pane->show();
    QVERIFY(sheet.pane->runs().empty());
    QCOMPARE(inkIn(picture(sheet.parent), sheet.pane->geometry()), 0);

    sheet.pane->printLine({columnStop(5), text("again")});
    QCOMPARE(describe(sheet.pane->runs()), describe({{32, 0, "again"}}));
}

void TextPaneTest::screenReadersGetTheText()
{
    Sheet sheet({300, 100});
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(sheet.pane);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::StaticText);
    const QString expected = QStringLiteral("2)  What is\n         indented 1.5 \n\nlast\n");
    QCOMPARE(accessible->text(QAccessible::Name), expected);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), expected);

    sheet.pane->clear();
    QCOMPARE(textInterface->characterCount(), 0);
}

void TextPaneTest::screenReadersReadLineByLine_data()
{
    // The sample's text: "2)  What is\n" from 0, "         indented 1.5 \n" from 12, "\n" from 35,
    // "last\n" from 36 to 41.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("line at its first character") << 0 << "at" << 0 << 12;
    QTest::newRow("line at a column-stop blank") << 14 << "at" << 12 << 35;
    QTest::newRow("line at its newline") << 34 << "at" << 12 << 35;
    QTest::newRow("blank line") << 35 << "at" << 35 << 36;
    QTest::newRow("line after the first") << 3 << "after" << 12 << 35;
    QTest::newRow("line after a blank line") << 35 << "after" << 36 << 41;
    QTest::newRow("line before the last") << 38 << "before" << 35 << 36;
    QTest::newRow("line before the second") << 20 << "before" << 0 << 12;
}

void TextPaneTest::screenReadersReadLineByLine()
{
    QFETCH(int, offset);
    QFETCH(QString, which);
    QFETCH(int, start);
    QFETCH(int, end);
    Sheet sheet({300, 100});
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(sheet.pane)->textInterface();

    int gotStart = -1;
    int gotEnd = -1;
    QString got;
    if (which == QLatin1String("at"))
        got = text->textAtOffset(offset, QAccessible::LineBoundary, &gotStart, &gotEnd);
    else if (which == QLatin1String("after"))
        got = text->textAfterOffset(offset, QAccessible::LineBoundary, &gotStart, &gotEnd);
    else
        got = text->textBeforeOffset(offset, QAccessible::LineBoundary, &gotStart, &gotEnd);
    QCOMPARE(got, sheet.pane->text().mid(start, end - start));
    QCOMPARE(gotStart, start);
    QCOMPARE(gotEnd, end);
}

void TextPaneTest::characterBoxesFollowTheRuns()
{
    Sheet sheet({400, 200});
    sheet.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet.parent));
    for (const PrintList& line : sample)
        sheet.pane->printLine(line);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(sheet.pane)->textInterface();
    const QFontMetrics fm = sheet.pane->fontMetrics();
    const QPoint corner = sheet.pane->mapToGlobal(QPoint(0, 0));

    // Each run's first character starts where the run is drawn, and its last ends where the
    // run's text ends.
    for (const TextRun& run : sheet.pane->runs()) {
        const QString runText = QString::fromStdString(run.text);
        const int first = static_cast<int>(sheet.pane->text().indexOf(runText));
        const int last = first + static_cast<int>(runText.size()) - 1;
        const QRect firstBox = text->characterRect(first).translated(-corner);
        const QRect lastBox = text->characterRect(last).translated(-corner);
        QCOMPARE(firstBox.topLeft(), QPoint(run.x, run.y));
        QCOMPARE(firstBox.height(), fm.lineSpacing());
        QCOMPARE(lastBox.x() + lastBox.width(), run.x + fm.horizontalAdvance(runText));
        QCOMPARE(lastBox.y(), run.y);
    }

    // Boxes run left to right without gaps or overlaps along each line, and a point in a box
    // finds its character again.
    const QString all = sheet.pane->text();
    for (int offset = 0; offset < all.size(); ++offset) {
        const QRect box = text->characterRect(offset);
        QVERIFY2(box.width() >= 0, qPrintable(QString::number(offset)));
        if (offset > 0 && all[offset - 1] != QLatin1Char('\n'))
            QCOMPARE(box.x(),
                     text->characterRect(offset - 1).x() + text->characterRect(offset - 1).width());
        if (box.width() > 0)
            QCOMPARE(text->offsetAtPoint(box.center()), offset);
    }
    // Past a line's end is its newline; below the last line there is no text.
    QCOMPARE(text->offsetAtPoint(corner + QPoint(390, 1)), 11);
    QCOMPARE(text->offsetAtPoint(corner + QPoint(5, 4 * fm.lineSpacing() + 1)), -1);
    QCOMPARE(text->characterRect(static_cast<int>(all.size())), QRect());
}

QTEST_MAIN(TextPaneTest)
#include "textpane_test.moc"
