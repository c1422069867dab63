/*
 * Checks that the widest lines of many tried cases stay inside the window's panes. An
 * ExerciseWindow supplies the pane sizes and the font, while the text is laid out in PrintHead
 * objects with real font metrics and is not painted. Each source from sources() yields one case,
 * which is walked through step by step, and two Reach objects keep the largest extent met. The
 * substitute font must be installed before the first window is built.
 */
#include "cachexiascript.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "printhead.h"
#include "slimmingscript.h"
#include "textpane.h"
#include "windowlayout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// Any name but "slimming" gives the cachexia script, here and in layout(), so a misspelt program
// name in a data row would quietly measure cachexia.
std::unique_ptr<ExerciseScript> script(const QString& name, std::unique_ptr<DrawSource> source)
{
    if (name == QLatin1String("slimming"))
        return std::make_unique<SlimmingScript>(std::move(source));
    return std::make_unique<CachexiaScript>(std::move(source));
}

WindowLayout layout(const QString& name)
{
    return name == QLatin1String("slimming") ? WindowLayout::slimming() : WindowLayout::cachexia();
}

// Every way of drawing a case that the test tries: the two extremes of the draws, then a few
// thousand case numbers.
std::vector<std::unique_ptr<DrawSource>> sources()
{
    std::vector<std::unique_ptr<DrawSource>> all;
    all.push_back(std::make_unique<FixedDraws>(std::vector<float>(32, 0.0f), "all draws 0"));
    // 0x1.fffffep-1f is 1 - 2^-24, the largest float below 1.
    all.push_back(
        std::make_unique<FixedDraws>(std::vector<float>(32, 0x1.fffffep-1f), "all draws highest"));
    for (std::uint32_t n = 0; n <= maxCaseNumber; n += 331)
        all.push_back(std::make_unique<CaseNumberSource>(n));
    return all;
}

// How far the fullest case reaches across, and down, a pane.
struct Reach {
    int width = 0;
    int height = 0;
    QString widest;

    // Widens the reach to cover one laid-out pane and never shrinks it, so one object can take
    // case after case. A run at x = 32 that is 100 pixels wide reaches 132. head.top() is where
    // the next line would start, which is the bottom of the last one printed.
    void take(const PrintHead& head, const QFontMetrics& fm, const std::string& caseName)
    {
        for (const TextRun& run : head.runs()) {
            const int right = run.x + fm.horizontalAdvance(QString::fromStdString(run.text));
            if (right > width) {
                width = right;
                widest = QString::fromStdString(caseName + ": " + run.text);
            }
        }
        height = std::max(height, head.top());
    }
};

} // namespace

class LinesFitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }
    void widestLinesFitTheirPanes_data();
    void widestLinesFitTheirPanes();
};

void LinesFitTest::widestLinesFitTheirPanes_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fits");

    // An empty family keeps the font the window itself uses.
    QTest::newRow("slimming") << QStringLiteral("slimming") << QString() << true;
    QTest::newRow("cachexia") << QStringLiteral("cachexia") << QString() << true;
    // The face that Linux falls back on without the substitution: the measure must catch it.
    QTest::newRow("slimming in DejaVu Sans")
        << QStringLiteral("slimming") << QStringLiteral("DejaVu Sans") << false;
}

void LinesFitTest::widestLinesFitTheirPanes()
{
    QFETCH(QString, program);
    QFETCH(QString, family);
    QFETCH(bool, fits);

    // This window is never shown. Case number 0 will do, because the pane sizes come from the
    // layout and not from the case.
    ExerciseWindow window(script(program, std::make_unique<CaseNumberSource>(0)), layout(program));
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("Picture1"));
    const TextPane* answer = window.findChild<TextPane*>(QStringLiteral("Picture3"));
    QFont font = questions->font();
    if (!family.isEmpty()) {
        font.setFamily(family);
        // QFontInfo tells which face was really matched, so a missing family shows up as a
        // different name.
        if (QFontInfo(font).family() != family)
            QSKIP("that face is not installed");
    }
    const QFontMetrics fm(font);
    // The same three measures that TextPane::printLine uses, so the runs land where the pane would
    // put them. The lambda refers to fm, which has to outlive metrics.
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};

    Reach questionReach;
    Reach answerReach;
    for (std::unique_ptr<DrawSource>& source : sources()) {
        const std::unique_ptr<ExerciseScript> s = script(program, std::move(source));
        s->drawCase();
        PrintHead q;
        PrintHead a;
        for (const PrintList& line : s->openingLines())
            q.printLine(line, metrics);
        // Follows the window's order: an answer replaces the one before, so it is measured at each
        // step, while questions pile up under the opening lines and are measured once, after the
        // last step.
        for (int k = 1; k <= s->stepCount(); ++k) {
            a.clear();
            for (const PrintList& line : s->answerLines(k))
                a.printLine(line, metrics);
            answerReach.take(a, fm, s->caseName());
            if (k < s->stepCount())
                for (const PrintList& line : s->nextQuestionLines(k))
                    q.printLine(line, metrics);
        }
        questionReach.take(q, fm, s->caseName());
    }

    const QString report = QStringLiteral("widest question line %1 of %2 px (%3), widest answer "
                                          "line %4 of %5 px (%6)")
                               .arg(questionReach.width)
                               .arg(questions->width())
                               .arg(questionReach.widest)
                               .arg(answerReach.width)
                               .arg(answer->width())
                               .arg(answerReach.widest);
    qInfo("%s", qPrintable(report));
    // For a face expected not to fit, one pane too wide is enough; heights are not looked at.
    if (!fits) {
        QVERIFY2(questionReach.width > questions->width() || answerReach.width > answer->width(),
                 qPrintable(report));
        return;
    }
    QVERIFY2(questionReach.width <= questions->width(), qPrintable(report));
    QVERIFY2(answerReach.width <= answer->width(), qPrintable(report));
    QVERIFY(questionReach.height <= questions->height());
    QVERIFY(answerReach.height <= answer->height());
}

QTEST_MAIN(LinesFitTest)
#include "linesfit_test.moc"
