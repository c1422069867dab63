#include "contrast.h"
#include "windowlook.h"

#include <QTest>

class ContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void ratio_data();
    void ratio();
    void readableOnWhite_data();
    void readableOnWhite();
};

void ContrastTest::ratio_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("expected");

    QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
    QTest::newRow("either way round") << QColor(255, 255, 255) << QColor(0, 0, 0) << 21.0;
    QTest::newRow("a colour on itself") << QColor(90, 140, 30) << QColor(90, 140, 30) << 1.0;
    // Pure red falls just short of 4 : 1; the answer's darker red reads as text must.
    QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(255, 255, 255) << 3.9985;
    QTest::newRow("the answer's red on the paper")
        << windowlook::answerInk() << windowlook::paper() << 5.7035;
    QTest::newRow("green weighs most") << QColor(0, 255, 0) << QColor(0, 0, 0) << 15.304;
    QTest::newRow("blue weighs least") << QColor(0, 0, 255) << QColor(0, 0, 0) << 2.444;
    // Below 0.04045 a channel is linear (10 / 255 / 12.92), above it the 2.4 power.
    QTest::newRow("linear toe") << QColor(10, 10, 10) << QColor(0, 0, 0) << 1.0607;
    QTest::newRow("mid grey") << QColor(128, 128, 128) << QColor(255, 255, 255) << 3.949;
}

void ContrastTest::ratio()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, expected);
    const double got = contrastRatio(a, b);
    QVERIFY2(qAbs(got - expected) < 0.001, qPrintable(QString::number(got, 'f', 4)));
}

void ContrastTest::readableOnWhite_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("minimumRatio");
    QTest::addColumn<QColor>("expected");

    const QColor black(0, 0, 0);
    QTest::newRow("dark theme's near-white text") << QColor(240, 240, 240) << 4.5 << black;
    QTest::newRow("white") << QColor(255, 255, 255) << 4.5 << black;
    QTest::newRow("black stays black") << black << 4.5 << black;
    QTest::newRow("light theme's dark grey kept")
        << QColor(49, 54, 59) << 4.5 << QColor(49, 54, 59);
    QTest::newRow("dark blue kept") << QColor(0, 0, 139) << 4.5 << QColor(0, 0, 139);
    QTest::newRow("grey 118, just over 4.5, kept")
        << QColor(118, 118, 118) << 4.5 << QColor(118, 118, 118);
    QTest::newRow("grey 119, just under 4.5, black") << QColor(119, 119, 119) << 4.5 << black;
    QTest::newRow("red as text, black") << QColor(255, 0, 0) << 4.5 << black;
    QTest::newRow("pale yellow") << QColor(255, 255, 160) << 4.5 << black;
    // Marks other than text, such as a focus frame, need 3 : 1.
    QTest::newRow("red as a mark, kept") << QColor(255, 0, 0) << 3.0 << QColor(255, 0, 0);
    QTest::newRow("highlight blue as a mark, kept")
        << QColor(48, 140, 198) << 3.0 << QColor(48, 140, 198);
    QTest::newRow("grey 148, just over 3, kept")
        << QColor(148, 148, 148) << 3.0 << QColor(148, 148, 148);
    QTest::newRow("grey 149, just under 3, black") << QColor(149, 149, 149) << 3.0 << black;
}

void ContrastTest::readableOnWhite()
{
    QFETCH(QColor, colour);
    QFETCH(double, minimumRatio);
    QFETCH(QColor, expected);
    QCOMPARE(::readableOnWhite(colour, minimumRatio), expected);
}

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
