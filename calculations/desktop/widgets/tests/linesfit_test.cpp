#include "exercises.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "language.h"
#include "printhead.h"
#include "stepsequence.h"
#include "testkit.h"
#include "textpane.h"
#include "twippixels.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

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
    for (std::uint32_t n = 0; n <= largestCaseNumber; n += 331)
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
    void answerTextsFitTheirPlaces_data();
    void answerTextsFitTheirPlaces();
    void progressFitsItsPlace_data() { answerTextsFitTheirPlaces_data(); }
    void progressFitsItsPlace();
    void progressCoversNoLine_data();
    void progressCoversNoLine();
    void progressLiesWithinASmallScreensWindow_data() { answerTextsFitTheirPlaces_data(); }
    void progressLiesWithinASmallScreensWindow();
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
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fits");

    // A translation's lines are its own, and often longer than the English: each is measured.
    for (const Exercise& exercise : exercises())
        for (const Language& language : shippedLanguages()) {
            const QString code = QString::fromUtf8(language.code.data(), language.code.size());
            QTest::addRow("%s %s", qPrintable(nameOf(exercise)), qPrintable(code))
                << nameOf(exercise) << code << QString() << true;
        }
    // The face that Linux falls back on without the substitution: the measure must catch it. The
    // first exercise's lines are long enough to show it.
    const QString first = nameOf(exercises().front());
    QTest::addRow("%s in DejaVu Sans", qPrintable(first))
        << first << QStringLiteral("en") << QStringLiteral("DejaVu Sans") << false;
}

void LinesFitTest::widestLinesFitTheirPanes()
{
    QFETCH(QString, program);
    QFETCH(QString, language);
    QFETCH(QString, family);
    QFETCH(bool, fits);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    const Language* lang = findLanguage(language.toStdString());
    QVERIFY(lang);
    ExerciseWindow window(exercise->makeScript(std::make_unique<CaseNumberSource>(0), *lang),
                          exercise->layout);
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("questionpane"));
    const TextPane* answer = window.findChild<TextPane*>(QStringLiteral("answerpane"));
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
        const std::unique_ptr<ExerciseScript> s = exercise->makeScript(std::move(source), *lang);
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

void LinesFitTest::answerTextsFitTheirPlaces_data()
{
    QTest::addColumn<QString>("program");
    for (const Exercise& exercise : exercises())
        QTest::newRow(qPrintable(nameOf(exercise))) << nameOf(exercise);
}

// Every verdict that a question's boxes can give, wrapped to the width under the box, fits the
// height kept for it; each label and the Check caption fit on their line; and the longest line
// that says how the checks went fits the question pane.
void LinesFitTest::answerTextsFitTheirPlaces()
{
    QFETCH(QString, program);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    ExerciseWindow window(exercise->makeScript(std::make_unique<CaseNumberSource>(0)),
                          exercise->layout);
    const QFontMetrics fm(window.font());
    QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("Liberation Sans"));
    const std::vector<int> boxes = answerBoxCountsOf(*exercise);

    // Right, right but in either unit, not right, and each way of not being read.
    auto probes = [](const ExpectedResult& r) {
        std::vector<std::string> out{"", "abc", "1/2", "5 zz", "0", r.shown};
        const double shown = std::stod(r.shown);
        for (const double scaled : {shown * 1000, shown / 1000}) {
            const std::string number = std::to_string(scaled);
            out.push_back(number);
            for (const char* unit : {"kJ", "MJ", "g", "kg", "mL", "L"}) {
                out.push_back(r.shown + " " + unit);
                out.push_back(number + " " + unit);
            }
        }
        return out;
    };

    int widestSummary = 0;
    std::vector<int> summaryWidths;
    for (std::unique_ptr<DrawSource>& source : sources()) {
        const std::unique_ptr<ExerciseScript> s = exercise->makeScript(std::move(source));
        s->drawCase();
        for (int k = 1; k <= s->stepCount(); ++k) {
            const std::vector<ExpectedResult> results = s->expectedResults(k);
            QCOMPARE(int(results.size()), boxes[k - 1]);
            for (int box = 1; box <= int(results.size()); ++box) {
                // Named as a class's marked answers head the box's column: "2", or "2a".
                const QString suffix =
                    QString::number(k) +
                    (results.size() > 1 ? QString(QChar(u'a' + box - 1)) : QString());
                const auto* verdict =
                    window.findChild<QWidget*>(QStringLiteral("verdict") + suffix);
                QVERIFY(verdict);
                QSet<QString> texts;
                for (const std::string& probe : probes(results[box - 1]))
                    texts.insert(QString::fromStdString(markAnswer(probe, results[box - 1]).text));
                for (const QString& text : texts) {
                    const QRect needed = fm.boundingRect(QRect(0, 0, verdict->width(), 10000),
                                                         Qt::TextWordWrap, text);
                    QVERIFY2(needed.width() <= verdict->width() &&
                                 needed.height() <= verdict->height(),
                             qPrintable(QStringLiteral("%1 at %2: \"%3\" needs %4 x %5")
                                            .arg(s->caseName().c_str(), suffix, text)
                                            .arg(needed.width())
                                            .arg(needed.height())));
                }
            }
        }
        // Every count of questions checked, and of them right at the first check: a sentence of
        // the summary a line, each naming one kind of question, and the longest names them all
        // (every question right, or all but the first still to answer); the questions, not the
        // case, make the lines, so one case will do.
        const int steps = s->stepCount();
        for (int checked = 1; checked <= steps && widestSummary == 0; ++checked)
            for (int right = 0; right <= checked; ++right) {
                CaseChecks checks = caseChecks(*s);
                for (int k = 1; k <= checked; ++k)
                    for (int box = 1; box <= checks.resultCount(k); ++box)
                        checks.check(k, box, k <= right ? checks.result(k, box).shown : "0");
                for (const std::string& sentence : checks.summarySentences())
                    summaryWidths.push_back(fm.horizontalAdvance(QString::fromStdString(sentence)));
            }
        if (!summaryWidths.empty())
            widestSummary = *std::max_element(summaryWidths.begin(), summaryWidths.end());
    }
    // The summary is printed at the fifth column, after a blank line.
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("questionpane"));
    QVERIFY2(4 * fm.averageCharWidth() + widestSummary <= questions->width(),
             qPrintable(QString::number(widestSummary)));

    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->objectName().startsWith(QLatin1String("answerlabel")))
            continue;
        QVERIFY2(fm.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
        QVERIFY(fm.height() <= label->height());
    }
    for (int k = 1; k <= int(boxes.size()); ++k) {
        if (boxes[k - 1] == 0)
            continue;
        const auto* check = window.findChild<QPushButton*>(QStringLiteral("check%1").arg(k));
        QVERIFY(check);
        QVERIFY(check->sizeHint().width() <= check->width() ||
                fm.horizontalAdvance(check->text()) + 16 <= check->width());
    }
}

// Every state the progress can show, for the question with the longest number, and the score at
// its longest, each on its line at the second column; every line under another; and the score
// on the button that opens them.
void LinesFitTest::progressFitsItsPlace()
{
    QFETCH(QString, program);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    ExerciseWindow window(exercise->makeScript(std::make_unique<CaseNumberSource>(0)),
                          exercise->layout);
    const auto* progress = window.findChild<TextPane*>(QStringLiteral("progresspane"));
    QVERIFY(progress);
    const QFontMetrics fm(progress->font());
    QCOMPARE(QFontInfo(progress->font()).family(), QStringLiteral("Liberation Sans"));
    const int steps = exercise->makeScript(std::make_unique<CaseNumberSource>(0))->stepCount();
    const QString score = QStringLiteral("Score so far: %1 of %1").arg(steps);
    QStringList lines{score};
    for (const QuestionState state :
         {QuestionState::ToDo, QuestionState::RightFirst, QuestionState::RightFromOwnAnswer,
          QuestionState::RightInAnotherUnit, QuestionState::NotRight, QuestionState::CannotRead,
          QuestionState::SeenWithoutCheck})
        lines << QString::fromStdString(questionStateLine(steps, state));
    for (const QString& line : lines)
        QVERIFY2(fm.averageCharWidth() + fm.horizontalAdvance(line) <= progress->width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 of %3 px")
                                .arg(line)
                                .arg(fm.averageCharWidth() + fm.horizontalAdvance(line))
                                .arg(progress->width())));
    QVERIFY((steps + 2) * fm.lineSpacing() <= progress->height());

    // The button beside end holds the score at its longest, beside its arrow.
    auto* button = window.findChild<QToolButton*>(QStringLiteral("progressbutton"));
    QVERIFY(button);
    button->setText(score);
    QVERIFY2(button->sizeHint().width() <= button->width(),
             qPrintable(QStringLiteral("\"%1\" needs %2 of %3 px")
                            .arg(score)
                            .arg(button->sizeHint().width())
                            .arg(button->width())));
    QVERIFY(button->sizeHint().height() <= button->height());
}

void LinesFitTest::progressCoversNoLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("language");
    for (const Exercise& exercise : exercises())
        for (const Language& language : shippedLanguages()) {
            const QString code = QString::fromUtf8(language.code.data(), language.code.size());
            QTest::addRow("%s %s", qPrintable(nameOf(exercise)), qPrintable(code))
                << nameOf(exercise) << code;
        }
}

// The progress button lies over the answer pane, beside end: no line that either pane prints, in
// any language, at any step of any case tried, the student's own answers above the worked one or
// not, reaches under it.
void LinesFitTest::progressCoversNoLine()
{
    QFETCH(QString, program);
    QFETCH(QString, language);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    const Language* lang = findLanguage(language.toStdString());
    QVERIFY(lang);
    ExerciseWindow window(exercise->makeScript(std::make_unique<CaseNumberSource>(0), *lang),
                          exercise->layout);
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("questionpane"));
    const TextPane* answer = window.findChild<TextPane*>(QStringLiteral("answerpane"));
    const QWidget* button = window.findChild<QWidget*>(QStringLiteral("progressbutton"));
    QVERIFY(questions && answer && button);
    const QFontMetrics fm(answer->font());
    const PrintMetrics metrics{
        fm.averageCharWidth(), fm.lineSpacing(),
        [&fm](const std::string& s) { return fm.horizontalAdvance(QString::fromStdString(s)); }};

    // How far right the lines reach on the button's rows, and the case and line that reach so.
    int reach = -1;
    QString widest;
    auto take = [&](const PrintHead& head, const QWidget* pane, const std::string& caseName) {
        for (const TextRun& run : head.runs()) {
            const QString text = QString::fromStdString(run.text);
            const QRect line(pane->x() + run.x, pane->y() + run.y, fm.horizontalAdvance(text),
                             fm.lineSpacing());
            if (line.top() > button->geometry().bottom() ||
                line.bottom() < button->geometry().top() || line.right() < reach)
                continue;
            reach = line.right();
            widest = QString::fromStdString(caseName) + QStringLiteral(": ") + text;
        }
    };
    for (std::unique_ptr<DrawSource>& source : sources()) {
        const std::unique_ptr<ExerciseScript> s = exercise->makeScript(std::move(source), *lang);
        s->drawCase();
        PrintHead q;
        for (const PrintList& line : s->openingLines())
            q.printLine(line, metrics);
        for (int k = 1; k <= s->stepCount(); ++k) {
            // Each box's own answer, told right in another unit, is a line more above the worked
            // answer.
            const std::vector<ExpectedResult> results = s->expectedResults(k);
            for (const bool ownAnswers : {false, true}) {
                PrintHead a;
                for (const ExpectedResult& r : ownAnswers ? results : std::vector<ExpectedResult>{})
                    a.printLine(
                        {columnStop(5), text("Your answer for the " + r.name + ": " + r.shown +
                                             " MJ (" + markAnswer(r.shown + " MJ", r).text + ")")},
                        metrics);
                for (const PrintList& line : s->answerLines(k))
                    a.printLine(line, metrics);
                take(a, answer, s->caseName());
            }
            if (k < s->stepCount())
                for (const PrintList& line : s->nextQuestionLines(k))
                    q.printLine(line, metrics);
        }
        take(q, questions, s->caseName());
    }
    const QString report = QStringLiteral("lines on the progress button's rows reach %1 px, the "
                                          "button begins at %2 (%3)")
                               .arg(reach + 1)
                               .arg(button->x())
                               .arg(widest);
    qInfo("%s", qPrintable(report));
    QVERIFY2(reach < button->x(), qPrintable(report));
}

// The window of a 1024 x 768 screen, less a title bar, is about 1024 x 749: the progress button
// and what it opens lie wholly within it, unscrolled, for every exercise.
void LinesFitTest::progressLiesWithinASmallScreensWindow()
{
    QFETCH(QString, program);

    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    const int steps = exercise->makeScript(std::make_unique<CaseNumberSource>(0))->stepCount();
    const QRect window(0, 0, 1024, 749);
    for (const QRect& placed :
         {pixels(exercise->layout.progressButton()), pixels(exercise->layout.progressList(steps))})
        QVERIFY2(window.contains(placed), qPrintable(QStringLiteral("%1, %2 to %3, %4")
                                                         .arg(placed.left())
                                                         .arg(placed.top())
                                                         .arg(placed.right() + 1)
                                                         .arg(placed.bottom() + 1)));
}

QTEST_MAIN(LinesFitTest)
#include "linesfit_test.moc"
