#include "exercises.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "printhead.h"
#include "testkit.h"
#include "textpane.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{

QString nameOf(const Exercise& exercise)
{
    return QString::fromUtf8(exercise.name.data(), exercise.name.size());
}

// Every way of drawing a case that the test tries: the two extremes of the draws, then a few
// thousand case numbers.
std::vector<std::unique_ptr<DrawSource>> sources()
{
    std::vector<std::unique_ptr<DrawSource>> all;
    all.push_back(std::make_unique<FixedDraws>(std::vector<float>(32, 0.0f), "all draws 0"));
    all.push_back(std::make_unique<FixedDraws>(std::vector<float>(32, testkit::highest),
                                               "all draws highest"));
    for (std::uint32_t n = 0; n <= maxCaseNumber; n += 331)
        all.push_back(std::make_unique<CaseNumberSource>(n));
    return all;
}

// How far the fullest case reaches across, and down, a pane, and every character it prints.
struct Reach {
    int width = 0;
    int height = 0;
    QString widest;
    QSet<QChar> characters;

    void take(const PrintHead& head, const QFontMetrics& fm, const std::string& caseName)
    {
        for (const TextRun& run : head.runs()) {
            const QString text = QString::fromStdString(run.text);
            for (const QChar c : text)
                characters.insert(c);
            const int right = run.x + fm.horizontalAdvance(text);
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
    void initTestCase();
    void widestLinesFitTheirPanes_data();
    void widestLinesFitTheirPanes();
};

void LinesFitTest::initTestCase()
{
    installFontSubstitutes();

    // The run on a machine whose only fonts are DejaVu's (its own fontconfig configuration)
    // proves something only if the configuration took: DejaVu there, and no Liberation Sans but
    // the Bold that the programs carry, if they carry it.
    if (qEnvironmentVariable("ENERGY_TEST_FONTS") == QLatin1String("dejavu-only")) {
        QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")),
                 "the DejaVu-only font configuration did not load");
        const QStringList liberation = QFontDatabase::styles(QStringLiteral("Liberation Sans"));
        QVERIFY2(liberation.isEmpty() || liberation == QStringList{QStringLiteral("Bold")},
                 qPrintable(QStringLiteral("the system's Liberation Sans is installed here: ") +
                            liberation.join(QStringLiteral(", "))));
    }
}

void LinesFitTest::widestLinesFitTheirPanes_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fits");

    for (const Exercise& exercise : exercises())
        QTest::newRow(qPrintable(nameOf(exercise))) << nameOf(exercise) << QString() << true;
    // The face that Linux falls back on without the substitution: the measure must catch it. The
    // first exercise's lines are long enough to show it.
    const QString first = nameOf(exercises().front());
    QTest::addRow("%s in DejaVu Sans", qPrintable(first))
        << first << QStringLiteral("DejaVu Sans") << false;
}

void LinesFitTest::widestLinesFitTheirPanes()
{
    QFETCH(QString, program);
    QFETCH(QString, family);
    QFETCH(bool, fits);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    ExerciseWindow window(exercise->makeScript(std::make_unique<CaseNumberSource>(0)),
                          exercise->layout);
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("Picture1"));
    const TextPane* answer = window.findChild<TextPane*>(QStringLiteral("Picture3"));
    QFont font = questions->font();
    if (!family.isEmpty()) {
        font.setFamily(family);
        QVERIFY2(QFontInfo(font).family() == family,
                 qPrintable(family + QStringLiteral(" is not installed")));
    }
    const QFontMetrics fm(font);
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};

    Reach questionReach;
    Reach answerReach;
    for (std::unique_ptr<DrawSource>& source : sources()) {
        const std::unique_ptr<ExerciseScript> s = exercise->makeScript(std::move(source));
        s->drawCase();
        PrintHead q;
        PrintHead a;
        for (const PrintList& line : s->openingLines())
            q.printLine(line, metrics);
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
    if (!fits) {
        QVERIFY2(questionReach.width > questions->width() || answerReach.width > answer->width(),
                 qPrintable(report));
        return;
    }
    QVERIFY2(questionReach.width <= questions->width(), qPrintable(report));
    QVERIFY2(answerReach.width <= answer->width(), qPrintable(report));
    QVERIFY(questionReach.height <= questions->height());
    QVERIFY(answerReach.height <= answer->height());

    // The lines were measured in Liberation Sans Bold (on the DejaVu-only machine, the face the
    // programs carry), and fonts do not borrow characters from other faces, so it must hold
    // every character printed.
    const QFontInfo face(font);
    QCOMPARE(face.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(face.weight(), int(QFont::Bold));
    for (const QChar c : questionReach.characters + answerReach.characters)
        QVERIFY2(
            fm.inFont(c),
            qPrintable(
                QStringLiteral("the face lacks U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))));
}

QTEST_MAIN(LinesFitTest)
#include "linesfit_test.moc"
