/*
 * Checks TextPane on a real widget: the runs it records, the pixels it paints and the text it
 * gives to screen readers. The tests print into a Sheet, then compare runs through describe() or
 * grab the whole sheet as an image and look for pixels that are not white. The substitute font is
 * installed before the first test, since the expected positions rest on its metrics.
 */
#include "fontsubstitutes.h"
#include "runtext.h"
#include "textpane.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QTest>

namespace
{

// A size in pixels, not points, keeps the measures independent of the screen's resolution.
QFont windowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QImage picture(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts pixels that differ from pure white. QRect's bottom() and right() are the last row and
// column inside it, hence <=.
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

    // The parent owns the pane. Its font is set before the pane is made, and the pane inherits it;
    // its background is white because inkIn counts any other colour as ink.
    explicit Sheet(QSize paneSize)
    {
        QPalette white = parent.palette();
        white.setColor(QPalette::Window, Qt::white);
        parent.setPalette(white);
        parent.setAutoFillBackground(true);
        parent.setFont(windowFont());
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
};

void TextPaneTest::runsSitOnColumnsAndLinesOfTheFont()
{
    // Liberation Sans Bold at 13 px, standing in for MS Sans Serif: columns 8 px, lines 15 px.
    Sheet sheet({400, 200});
    // The empty third line still takes 15 pixels, which puts "last" at 45 instead of 30.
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

    // Nothing is printed again after hide(), so an equal picture shows that the pane repaints from
    // what it kept.
    sheet.pane->hide();
    QVERIFY(inkIn(picture(sheet.parent), sheet.pane->geometry()) == 0);
    sheet.pane->show();
    QCOMPARE(picture(sheet.parent), before);
}

void TextPaneTest::showsTextPrintedWhileHidden()
{
    Sheet shown({300, 100});
    Sheet hidden({300, 100});
    // An explicit hide() holds when the parent is shown, so the pane stays hidden until its own
    // show().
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
    // The pane is two lines of 15 pixels high, so the third line starts at y = 30, just below it:
    // recorded as a run but not painted.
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
    // These two areas together cover the whole sheet outside the 100 by 30 pane.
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
    // isHidden() and not isVisible(): the sheet is never shown, so isVisible() would be false in
    // either case.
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
    // In plain text a column is one character: two blanks bring "2)" to column 5, and nine precede
    // column 10.
    const QString expected = QStringLiteral("2)  What is\n         indented 1.5 \n\nlast\n");
    QCOMPARE(accessible->text(QAccessible::Name), expected);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), expected);

    // The interface obtained earlier is used again, so a count of 0 shows that it reads the pane's
    // present text.
    sheet.pane->clear();
    QCOMPARE(textInterface->characterCount(), 0);
}

QTEST_MAIN(TextPaneTest)
#include "textpane_test.moc"
