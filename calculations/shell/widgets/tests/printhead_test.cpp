/*
 * Checks where PrintHead puts text, using made-up metrics so that the expected pixels can be
 * worked out by hand. Each data row holds lines to print, the runs they should become as {x, y,
 * text}, and the y at which the next line would start. Column stop n lies at (n - 1) * 8 pixels,
 * so column 5 is at 32 and column 10 at 72, and each printed line moves down 15.
 */
#include "printhead.h"
#include "runtext.h"

#include <QString>
#include <QTest>

#include <vector>

// Lets these two types serve as columns of a test data table.
Q_DECLARE_METATYPE(PrintLines)
Q_DECLARE_METATYPE(std::vector<TextRun>)

namespace
{

// Letters 6 pixels wide under columns 8 wide, so that a column is never a count of characters.
const PrintMetrics metrics{8, 15,
                           [](const std::string& s) { return 6 * static_cast<int>(s.size()); }};

} // namespace

class PrintHeadTest : public QObject
{
    Q_OBJECT

private slots:
    void placesRuns_data();
    void placesRuns();
    void clearGoesBackToTopLeft();
};

void PrintHeadTest::placesRuns_data()
{
    QTest::addColumn<PrintLines>("lines");
    QTest::addColumn<std::vector<TextRun>>("runs");
    QTest::addColumn<int>("top");

    QTest::newRow("empty list is a blank line")
        << PrintLines{{}, {text("after")}} << std::vector<TextRun>{{0, 15, "after"}} << 30;
    // No run is made, yet the line still takes its 15 pixels.
    QTest::newRow("empty fragment draws nothing")
        << PrintLines{{text(""), columnStop(5), text("")}} << std::vector<TextRun>{} << 15;
    QTest::newRow("stop at column 5 from the left edge")
        << PrintLines{{columnStop(5), text("Body mass")}}
        << std::vector<TextRun>{{32, 0, "Body mass"}} << 15;
    QTest::newRow("question text lines up with column 5 lines")
        << PrintLines{{columnStop(5), text("statement")}, {text("2)"), columnStop(5), text("What")}}
        << std::vector<TextRun>{{32, 0, "statement"}, {0, 15, "2)"}, {32, 15, "What"}} << 30;
    QTest::newRow("column 10 under column 5 is five columns in")
        << PrintLines{{columnStop(5), text("a")}, {columnStop(10), text("b")}}
        << std::vector<TextRun>{{32, 0, "a"}, {72, 15, "b"}} << 30;
    // 35 prints as " 35 ", and text that follows on directly is merged into a single run.
    QTest::newRow("numbers bring their blanks and join the fragments around them")
        << PrintLines{{columnStop(5), text("XL is a"), number(35.0f), text("year old ")}}
        << std::vector<TextRun>{{32, 0, "XL is a 35 year old "}} << 15;
    QTest::newRow("blank-led fragment after a number shows two blanks")
        << PrintLines{{number(80.0), text(" kg and is")}}
        << std::vector<TextRun>{{0, 0, " 80  kg and is"}} << 15;
    QTest::newRow("negative number has its minus and no blank before")
        << PrintLines{{text("gain"), number(-2.5), text("kg")}}
        << std::vector<TextRun>{{0, 0, "gain-2.5 kg"}} << 15;
    QTest::newRow("zero prints between blanks")
        << PrintLines{{text("="), number(0.0)}} << std::vector<TextRun>{{0, 0, "= 0 "}} << 15;
    // "abcdef" ends at 6 * 6 = 36, already past column 5 at 32, so the stop has no effect and "g"
    // joins the run.
    QTest::newRow("stop behind the print position lets the line run on")
        << PrintLines{{text("abcdef"), columnStop(5), text("g")}}
        << std::vector<TextRun>{{0, 0, "abcdefg"}} << 15;
    // "abcde" ends at 30, short of 32, so "f" starts a run of its own.
    QTest::newRow("stop ahead of a run starts a new run at its column")
        << PrintLines{{text("abcde"), columnStop(5), text("f")}}
        << std::vector<TextRun>{{0, 0, "abcde"}, {32, 0, "f"}} << 15;
    QTest::newRow("later stop is measured from the left edge, not from the text")
        << PrintLines{{columnStop(5), text("ab"), columnStop(10), text("c")}}
        << std::vector<TextRun>{{32, 0, "ab"}, {72, 0, "c"}} << 15;
}

void PrintHeadTest::placesRuns()
{
    QFETCH(PrintLines, lines);
    QFETCH(std::vector<TextRun>, runs);
    QFETCH(int, top);

    PrintHead head;
    for (const PrintList& line : lines)
        head.printLine(line, metrics);
    QCOMPARE(describe(head.runs()), describe(runs));
    QCOMPARE(head.top(), top);
}

void PrintHeadTest::clearGoesBackToTopLeft()
{
    // Two lines would leave the next one at y = 30; after clear() it has to start at 0 again and
    // leave top at 15.
    PrintHead head;
    head.printLine({text("a long first answer")}, metrics);
    head.printLine({columnStop(10), text("and its second line")}, metrics);
    head.clear();
    head.printLine({columnStop(5), text("short")}, metrics);
    QCOMPARE(describe(head.runs()), describe({{32, 0, "short"}}));
    QCOMPARE(head.top(), 15);
}

// No application object is needed, as the metrics come from a lambda and no font or widget is
// touched.
QTEST_APPLESS_MAIN(PrintHeadTest)
#include "printhead_test.moc"
