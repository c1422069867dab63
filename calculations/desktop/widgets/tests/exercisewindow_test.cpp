#include "announcement.h"
#include "contrast.h"
#include "exercises.h"
#include "exercisewindow.h"
#include "fakescript.h"
#include "fontsubstitutes.h"
#include "scopedlocale.h"
#include "stepsequence.h"
#include "textpane.h"
#include "twippixels.h"
#include "windowlook.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Liberation Sans Bold at 13 px, standing in for MS Sans Serif.
constexpr int columnWidth = 8;
constexpr int lineHeight = 15;

struct Program {
    std::function<std::unique_ptr<ExerciseScript>()> script;
    WindowLayout layout;
};

// The window the fake script runs in: the first exercise's layout, whose column has room for its
// three steps.
const WindowLayout& fakeLayout()
{
    return exercises().front().layout;
}

// Each program is built twice from the same case number: once for the window, once to say what
// the window ought to show. Any name that no exercise has gets the fake script.
Program program(const QString& name)
{
    if (const Exercise* exercise = findExercise(name.toStdString())) {
        const auto make = exercise->makeScript;
        return {[make] { return make(std::make_unique<CaseNumberSource>(48213)); },
                exercise->layout};
    }
    return {[] { return std::make_unique<FakeScript>(3); }, fakeLayout()};
}

struct Run {
    std::unique_ptr<ExerciseScript> expected;
    std::unique_ptr<ExerciseWindow> window;

    explicit Run(const QString& name)
    {
        const Program p = program(name);
        expected = p.script();
        expected->drawCase();
        window = std::make_unique<ExerciseWindow>(p.script(), p.layout);
    }

    bool show()
    {
        window->showMaximized();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        // The scroll area settles its bars on a posted layout request.
        QCoreApplication::sendPostedEvents();
        return true;
    }

    // At a given size, and active, so that keys reach it. A maximised window under a title bar is
    // 1024 x 740 or so: a few pixels short of the layout, so that the view can scroll.
    bool showActive(QSize size = {1024, 740})
    {
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

    QAbstractScrollArea* scrollArea() const { return window->findChild<QAbstractScrollArea*>(); }
    bool scrolled() const
    {
        return scrollArea()->verticalScrollBar()->value() != 0 ||
               scrollArea()->horizontalScrollBar()->value() != 0;
    }

    static QString focusName()
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("(none)");
    }

    QWidget* control(const QString& name) const { return window->findChild<QWidget*>(name); }
    TextPane* pane(const char* name) const
    {
        return window->findChild<TextPane*>(QLatin1String(name));
    }

    // As a person clicks: at the control's place in the window, whether it is showing or not.
    void click(const QString& name) const
    {
        QWidget* target = control(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(window.get(), target->rect().center()));
    }

    QStringList visibleButtons() const
    {
        QStringList names;
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible())
                names << button->objectName();
        names.sort();
        return names;
    }

    QStringList questionsUpTo(int q) const
    {
        PrintLines lines = expected->openingLines();
        for (int k = 1; k < q; ++k)
            for (PrintList& line : expected->nextQuestionLines(k))
                lines.push_back(std::move(line));
        return plainLines(lines);
    }

    QStringList answer(int k) const
    {
        return k == 0 ? QStringList{} : plainLines(expected->answerLines(k));
    }

    static QStringList plainLines(const PrintLines& lines)
    {
        // The student reads the text of the C locale under whatever locale the window runs in.
        const ScopedLocale classic("C");
        QStringList out;
        for (const PrintList& line : lines)
            out << QString::fromStdString(plainText(line));
        return trimmed(out);
    }

    static QStringList trimmed(QStringList lines)
    {
        for (QString& line : lines) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// The lines a pane shows, read back from where its runs were drawn: a run must start on a line
// and, as every run begins a line or follows a column stop, on a column. Anything off the grid
// is written into the line so that the comparison shows it.
QStringList shownLines(const TextPane& pane)
{
    QStringList lines;
    for (const TextRun& run : pane.runs()) {
        const int index = run.y / lineHeight;
        while (lines.size() <= index)
            lines << QString();
        QString& line = lines[index];
        if (run.y % lineHeight != 0)
            line += QStringLiteral("<y %1>").arg(run.y);
        if (run.x % columnWidth != 0)
            line += QStringLiteral("<x %1>").arg(run.x);
        const int column = run.x / columnWidth;
        if (line.size() > column)
            line += QStringLiteral("<overlap at x %1>").arg(run.x);
        line = line.leftJustified(column, QLatin1Char(' '));
        line += QString::fromStdString(run.text);
    }
    return Run::trimmed(lines);
}

bool isInk(QRgb pixel)
{
    return pixel != qRgb(255, 255, 255);
}

// QApplication takes the C library's locale from LANG and LC_*; a run under a decimal-comma locale
// shows nothing if that locale is not there to take.
void checkTheExpectedLocaleTook()
{
    const QByteArray expected = qgetenv("EXPECTED_DECIMAL_POINT");
    if (expected.isEmpty())
        return;
    const QByteArray point = std::localeconv()->decimal_point;
    QVERIFY2(
        point == expected,
        qPrintable(QStringLiteral("LANG=%1 gave the decimal point '%2', not '%3': is the locale "
                                  "generated? (tools/setup --tests)")
                       .arg(qEnvironmentVariable("LANG"), QString::fromUtf8(point),
                            QString::fromUtf8(expected))));
}

QImage picture(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A box's name after its question, as a class's marked answers head its column: "2" where the
// question has one box, "2a" and "2b" where it has two.
QString boxName(int k, int box, int boxes)
{
    return QString::number(k) + (boxes > 1 ? QString(QChar(u'a' + box - 1)) : QString());
}

// The names of step k's answer controls in the window, each with its place in the layout.
QList<std::pair<QString, TwipRect>> answerControls(const WindowLayout& layout, int k, int boxes)
{
    QList<std::pair<QString, TwipRect>> controls;
    for (int box = 1; box <= boxes; ++box) {
        const QString suffix = boxName(k, box, boxes);
        controls.append(
            {QStringLiteral("answerlabel") + suffix, layout.answerLabel(k, box, boxes)});
        controls.append({QStringLiteral("answerbox") + suffix, layout.answerBox(k, box, boxes)});
        controls.append({QStringLiteral("verdict") + suffix, layout.verdict(k, box, boxes)});
    }
    if (boxes > 0)
        controls.append({QStringLiteral("check%1").arg(k), layout.checkButton(k, boxes)});
    return controls;
}

// Where each control of a window with this layout and number of steps (and of answer boxes, one
// count a step) must sit, in pixels.
QMap<QString, QRect> pixelRects(const WindowLayout& layout, int steps,
                                const std::vector<int>& boxes = {})
{
    QMap<QString, QRect> rects{{"questionpane", pixels(layout.questionPane)},
                               {"answerpane", pixels(layout.answerPane)},
                               {"picture", pixels(layout.picture)},
                               {"backdrop", pixels(layout.backdrop)},
                               {"end", pixels(layout.end)},
                               {"progressbutton", pixels(layout.progressButton())},
                               {"progresslist", pixels(layout.progressList(steps))},
                               {"progresspane", pixels(layout.progressLines(steps))}};
    for (int k = 1; k <= steps; ++k) {
        rects[QStringLiteral("seeanswer%1").arg(k)] = pixels(layout.seeAnswer(k));
        rects[QStringLiteral("hideanswer%1").arg(k)] = pixels(layout.hideAnswer(k));
        if (k <= static_cast<int>(boxes.size()))
            for (const auto& [name, rect] : answerControls(layout, k, boxes[k - 1]))
                rects[name] = pixels(rect);
    }
    return rects;
}

// Bottom first.
QStringList stackingOf(int steps)
{
    QStringList order{"backdrop",   "picture", "questionpane", "seeanswer1",
                      "answerpane", "end",     "hideanswer1"};
    for (int k = 2; k <= steps; ++k)
        order << QStringLiteral("seeanswer%1").arg(k) << QStringLiteral("hideanswer%1").arg(k);
    order << QStringLiteral("progressbutton") << QStringLiteral("progresslist")
          << QStringLiteral("progresspane");
    return order;
}

// See k is followed by its answer boxes and Check, where its question has boxes.
QStringList tabOrderOf(int steps, const std::vector<int>& boxes = {})
{
    QStringList order = stackingOf(steps);
    order.removeFirst();
    // The open progress's lines take the focus, not their frame.
    order.removeOne(QStringLiteral("progresslist"));
    for (int k = static_cast<int>(boxes.size()); k >= 1; --k) {
        QStringList focusable;
        for (const auto& [name, rect] : answerControls({}, k, boxes[k - 1]))
            if (!name.startsWith(QLatin1String("answerlabel")) &&
                !name.startsWith(QLatin1String("verdict")))
                focusable << name;
        const qsizetype see = order.indexOf(QStringLiteral("seeanswer%1").arg(k));
        for (qsizetype i = focusable.size() - 1; i >= 0; --i)
            order.insert(see + 1, focusable[i]);
    }
    return order;
}

} // namespace

class ExerciseWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutes();
        checkTheExpectedLocaleTook();
    }

    void loadsBeforeFirstShow();
    void clickSequences_data();
    void clickSequences();
    void endClosesTheWindow_data();
    void endClosesTheWindow();
    void answerTextIsRed();
    void whiteWindowWithItsFontAndPictures();
    void scrollsInsteadOfSqueezing();
    void clicksLeaveTheViewWhereItWas();

    void programs_data();
    void controlsSitWhereTheLayoutPutsThem_data() { programs_data(); }
    void controlsSitWhereTheLayoutPutsThem();
    void stackingOrder_data() { programs_data(); }
    void stackingOrder();
    void tabOrder_data() { programs_data(); }
    void tabOrder();
    void everyStepPrintsTheScriptsLines_data() { programs_data(); }
    void everyStepPrintsTheScriptsLines();

    void questionTextReadsOnWhite_data();
    void questionTextReadsOnWhite();

    void keysAloneWorkThroughTheCase_data();
    void keysAloneWorkThroughTheCase();
    void focusFollowsTheSteps_data();
    void focusFollowsTheSteps();
    void heldKeyTakesOneStep_data();
    void heldKeyTakesOneStep();
    void keysOnEndCloseTheWindow_data();
    void keysOnEndCloseTheWindow();
    void focusKeepsTheViewStill();

    void answersAreCheckedUnderTheirBoxes_data();
    void answersAreCheckedUnderTheirBoxes();
    void theSummaryEndsTheQuestions();
    void answerControlsReadOnWhite();
    void progressFollowsEachCheckAndReveal_data();
    void progressFollowsEachCheckAndReveal();
    void progressOpensAndClosesWithTheKeys();
    void ownAnswerStaysAboveTheWorkedOne_data();
    void ownAnswerStaysAboveTheWorkedOne();
    void focusBringsAControlOutOfSightIntoView();
    void everyFocusedControlShowsIt();
};

void ExerciseWindowTest::loadsBeforeFirstShow()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(!run.window->isVisible());
    QCOMPARE(run.window->windowTitle(),
             QString::fromStdString(fakeLayout().captionPrefix) + QStringLiteral("fake case 7"));
    QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(1));
}

void ExerciseWindowTest::clickSequences_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("answerShown");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("question");

    const QStringList end{"end"};
    const QStringList toLast{"seeanswer1", "hideanswer1", "seeanswer2", "hideanswer2",
                             "seeanswer3"};

    QTest::newRow("at start") << QStringList{} << QStringList{"end", "seeanswer1"} << false << 0
                              << 1;
    QTest::newRow("see 1") << QStringList{"seeanswer1"} << QStringList{"end", "hideanswer1"} << true
                           << 1 << 1;
    QTest::newRow("hide 1 leaves the answer pane shown and empty")
        << QStringList{"seeanswer1", "hideanswer1"} << QStringList{"end", "seeanswer2"} << true << 0
        << 2;
    QTest::newRow("short answer after a long one leaves nothing behind")
        << QStringList{"seeanswer1", "hideanswer1", "seeanswer2"}
        << QStringList{"end", "hideanswer2"} << true << 2 << 2;
    QTest::newRow("last answer leaves only end") << toLast << end << true << 3 << 3;
    QTest::newRow("hidden hide button at start")
        << QStringList{"hideanswer1"} << QStringList{"end", "seeanswer1"} << false << 0 << 1;
    QTest::newRow("hidden see button of a later step")
        << QStringList{"seeanswer2"} << QStringList{"end", "seeanswer1"} << false << 0 << 1;
    QTest::newRow("see button clicked again after it went")
        << QStringList{"seeanswer1", "seeanswer1"} << QStringList{"end", "hideanswer1"} << true << 1
        << 1;
    QTest::newRow("skipping ahead from an answer")
        << QStringList{"seeanswer1", "seeanswer2"} << QStringList{"end", "hideanswer1"} << true << 1
        << 1;
    QTest::newRow("hide button clicked again after it went")
        << QStringList{"seeanswer1", "hideanswer1", "hideanswer1"}
        << QStringList{"end", "seeanswer2"} << true << 0 << 2;
    QTest::newRow("last hide button never shows")
        << toLast + QStringList{"hideanswer3"} << end << true << 3 << 3;
}

void ExerciseWindowTest::clickSequences()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, buttons);
    QFETCH(bool, answerShown);
    QFETCH(int, answer);
    QFETCH(int, question);

    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());
    for (const QString& name : clicks)
        run.click(name);

    QCOMPARE(run.visibleButtons(), buttons);
    QCOMPARE(run.pane("answerpane")->isVisible(), answerShown);
    QCOMPARE(shownLines(*run.pane("answerpane")), run.answer(answer));
    QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(question));
}

void ExerciseWindowTest::endClosesTheWindow_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("fromFrame");

    const QStringList toLast{"seeanswer1", "hideanswer1", "seeanswer2", "hideanswer2",
                             "seeanswer3"};
    QTest::newRow("at start") << QStringList{} << false;
    QTest::newRow("in an answer") << QStringList{"seeanswer1"} << false;
    QTest::newRow("at a later question") << QStringList{"seeanswer1", "hideanswer1"} << false;
    QTest::newRow("after the last answer") << toLast << false;
    QTest::newRow("from the frame, mid-way") << QStringList{"seeanswer1"} << true;
}

void ExerciseWindowTest::endClosesTheWindow()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, fromFrame);

    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());
    for (const QString& name : clicks)
        run.click(name);
    if (fromFrame)
        QVERIFY(run.window->close());
    else
        run.click(QStringLiteral("end"));
    QVERIFY(!run.window->isVisible());
}

void ExerciseWindowTest::answerTextIsRed()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());
    run.click(QStringLiteral("seeanswer1"));

    // Anti-aliased on white, every pixel is the answer's red blended with white: green equal to
    // blue, and red as far from 255 as the cover that green gives.
    const QImage answer = picture(run.pane("answerpane"));
    const int inkRed = windowlook::answerInk().red();
    int strong = 0;
    for (int y = 0; y < answer.height(); ++y)
        for (int x = 0; x < answer.width(); ++x) {
            const QRgb p = answer.pixel(x, y);
            const double cover = (255 - qGreen(p)) / 255.0;
            QVERIFY2(qGreen(p) == qBlue(p) && qAbs(qRed(p) - (255 + (inkRed - 255) * cover)) <= 2,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(p, 0, 16)));
            strong += cover > 0.75;
        }
    QVERIFY(strong > 50);

    const QImage questions = picture(run.pane("questionpane"));
    int ink = 0;
    for (int y = 0; y < questions.height(); ++y)
        for (int x = 0; x < questions.width(); ++x) {
            const QRgb p = questions.pixel(x, y);
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
            ink += isInk(p);
        }
    QVERIFY(ink > 50);
}

void ExerciseWindowTest::whiteWindowWithItsFontAndPictures()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());

    const QFont font = run.window->font();
    QCOMPARE(font, windowlook::font());
    QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(font.pixelSize(), 13);
    QCOMPARE(font.weight(), QFont::Bold);
    for (const char* name : {"questionpane", "answerpane", "seeanswer1", "end"})
        QCOMPARE(run.control(QLatin1String(name))->font(), font);

    QVERIFY(run.window->windowIcon().availableSizes().contains(QSize(32, 32)));
    const QImage icon(QStringLiteral(":/program/windowicon.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // A pixmap keeps its colours premultiplied by their alpha; so must the comparison.
    QCOMPARE(run.window->windowIcon().pixmap(32, 32).toImage().convertToFormat(
                 QImage::Format_ARGB32_Premultiplied),
             icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    const QImage stored(QStringLiteral(":/pictures/picture2.bmp"));
    QCOMPARE(stored.size(), QSize(165, 100));
    QCOMPARE(stored.format(), QImage::Format_Indexed8);
    // Shown at its own size from the top-left corner, the rest cut off at the box's edges.
    auto* picture2 = qobject_cast<QLabel*>(run.control(QStringLiteral("picture")));
    QVERIFY(picture2);
    const QImage shown = picture(picture2);
    QCOMPARE(shown.size(), QSize(161, 97));
    QCOMPARE(shown, stored.copy(0, 0, 161, 97).convertToFormat(QImage::Format_RGB32));

    // Between the panes and the button column, and below the column.
    const QImage window = picture(run.window.get());
    for (const QPoint& p :
         {QPoint(838, 300), QPoint(1015, 300), QPoint(900, 750), QPoint(1015, 10)})
        QCOMPARE(window.pixel(p), qRgb(255, 255, 255));
}

void ExerciseWindowTest::scrollsInsteadOfSqueezing()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());
    auto* scrollArea = run.window->findChild<QAbstractScrollArea*>();
    QVERIFY(scrollArea);
    QCOMPARE(run.window->size(), QSize(1024, 768));
    // Everything, the progress open or not, has room in a window of the layout's size.
    QTRY_VERIFY(!scrollArea->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!scrollArea->verticalScrollBar()->isVisible());
    run.click(QStringLiteral("progressbutton"));
    QVERIFY(run.control(QStringLiteral("progresspane"))->isVisible());
    QCoreApplication::sendPostedEvents();
    QVERIFY(!scrollArea->horizontalScrollBar()->isVisible());
    QVERIFY(!scrollArea->verticalScrollBar()->isVisible());
    const QRect endPlace = run.control(QStringLiteral("end"))->geometry();

    run.window->resize(312, 206);
    QTRY_COMPARE(run.window->size(), QSize(312, 206));
    QTRY_VERIFY(scrollArea->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(scrollArea->verticalScrollBar()->isVisible());
    QCOMPARE(run.control(QStringLiteral("end"))->geometry(), endPlace);
    QCOMPARE(run.control(QStringLiteral("questionpane"))->size(), QSize(825, 593));
}

void ExerciseWindowTest::clicksLeaveTheViewWhereItWas()
{
    // A title bar leaves a maximised window a little short of the layout's height.
    Run run(QStringLiteral("fake"));
    run.window->resize(1024, 740);
    run.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.window.get()));
    QApplication::setActiveWindow(run.window.get());
    QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
    auto* scrollArea = run.window->findChild<QAbstractScrollArea*>();
    QTRY_VERIFY(scrollArea->verticalScrollBar()->isVisible());

    for (const char* name :
         {"seeanswer1", "hideanswer1", "seeanswer2", "hideanswer2", "seeanswer3"}) {
        run.click(QLatin1String(name));
        QCOMPARE(scrollArea->verticalScrollBar()->value(), 0);
    }
    QCOMPARE(run.visibleButtons(), QStringList{"end"});
}

void ExerciseWindowTest::programs_data()
{
    QTest::addColumn<QString>("name");
    for (const Exercise& exercise : exercises()) {
        const QString name = QString::fromUtf8(exercise.name.data(), exercise.name.size());
        QTest::newRow(qPrintable(name)) << name;
    }
}

void ExerciseWindowTest::controlsSitWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);

    Run run(name);
    QVERIFY(run.show());
    const WindowLayout& layout = findExercise(name.toStdString())->layout;
    const int steps = run.expected->stepCount();
    QCOMPARE(run.window->windowTitle(),
             QString::fromStdString(layout.captionPrefix) + QStringLiteral("case 48213"));

    const std::vector<int> boxes = answerBoxCountsOf(*findExercise(name.toStdString()));
    const QMap<QString, QRect> rects = pixelRects(layout, steps, boxes);
    auto checkPlaces = [&](const char* when) {
        for (auto it = rects.begin(); it != rects.end(); ++it) {
            QWidget* control = run.control(it.key());
            QVERIFY2(control, qPrintable(it.key()));
            const QRect inWindow(control->mapTo(run.window.get(), QPoint(0, 0)), control->size());
            QVERIFY2(inWindow == it.value(), qPrintable(it.key() + QLatin1Char(' ') + when));
        }
    };
    checkPlaces("at the start");
    // The progress and the own answer change as the student works; nothing moves for them.
    auto* box = run.window->findChild<QLineEdit*>(QStringLiteral("answerbox1"));
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Return);
    checkPlaces("after a check");
    run.click(QStringLiteral("seeanswer1"));
    checkPlaces("after See answer 1");
    QVERIFY(!run.control(QStringLiteral("seeanswer%1").arg(steps + 1)));
    QVERIFY(!run.control(QStringLiteral("hideanswer%1").arg(steps + 1)));

    QStringList captions;
    QStringList expected{"end"};
    for (QPushButton* button : run.window->findChildren<QPushButton*>())
        captions << button->text();
    for (int k = 1; k <= steps; ++k) {
        expected << QStringLiteral("See answer %1").arg(k)
                 << QStringLiteral("Hide answer %1").arg(k);
        if (boxes[k - 1] > 0)
            expected << QStringLiteral("Check");
    }
    captions.sort();
    expected.sort();
    QCOMPARE(captions, expected);
}

void ExerciseWindowTest::stackingOrder()
{
    QFETCH(QString, name);

    Run run(name);
    const int steps = run.expected->stepCount();
    const QStringList order = stackingOf(steps);
    QWidget* canvas = run.control(QStringLiteral("questionpane"))->parentWidget();
    QStringList siblings;
    for (QObject* child : canvas->children())
        if (order.contains(child->objectName()))
            siblings << child->objectName();
    QCOMPARE(siblings, order);

    // Where two controls overlap, the upper one takes the click: the column's one-row overlaps
    // included.
    for (QWidget* child : canvas->findChildren<QWidget*>())
        child->show();
    const QMap<QString, QRect> rects = pixelRects(findExercise(name.toStdString())->layout, steps);
    for (auto a = rects.begin(); a != rects.end(); ++a)
        for (auto b = std::next(a); b != rects.end(); ++b) {
            const QRect overlap = a.value().intersected(b.value()).intersected(canvas->rect());
            if (overlap.isEmpty())
                continue;
            const QPoint p = overlap.center();
            QString top;
            for (const QString& control : order)
                if (rects[control].contains(p))
                    top = control;
            QWidget* hit = canvas->childAt(p);
            QVERIFY(hit);
            QVERIFY2(hit->objectName() == top,
                     qPrintable(QStringLiteral("%1 over %2 at %3,%4: got %5")
                                    .arg(top, a.key() == top ? b.key() : a.key())
                                    .arg(p.x())
                                    .arg(p.y())
                                    .arg(hit->objectName())));
        }
}

void ExerciseWindowTest::tabOrder()
{
    QFETCH(QString, name);

    Run run(name);
    const QStringList order =
        tabOrderOf(run.expected->stepCount(), answerBoxCountsOf(*findExercise(name.toStdString())));
    QStringList chain;
    QWidget* start = run.control(order.first());
    QWidget* w = start;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(chain, order);

    // Hidden controls are passed over.
    QVERIFY(run.show());
    QApplication::setActiveWindow(run.window.get());
    QVERIFY(QTest::qWaitForWindowActive(run.window.get()));
    start->setFocus();
    QStringList visited{start->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"picture", "questionpane", "seeanswer1", "answerbox1", "check1",
                                   "end", "progressbutton"}));
}

void ExerciseWindowTest::everyStepPrintsTheScriptsLines()
{
    QFETCH(QString, name);

    Run run(name);
    QVERIFY(run.show());
    const int steps = run.expected->stepCount();
    QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(1));
    for (int k = 1; k <= steps; ++k) {
        run.click(QStringLiteral("seeanswer%1").arg(k));
        QCOMPARE(shownLines(*run.pane("answerpane")), run.answer(k));
        QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(k));
        if (k == steps)
            break;
        run.click(QStringLiteral("hideanswer%1").arg(k));
        QVERIFY(shownLines(*run.pane("answerpane")).isEmpty());
        QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(k + 1));
    }
    QCOMPARE(run.visibleButtons(), QStringList{"end"});
    QVERIFY(run.pane("answerpane")->isVisible());
}

namespace
{

// A dark desktop theme as Qt's GTK 3 platform theme hands it out for Adwaita:dark: light text on
// dark grey.
QPalette darkPalette(const QColor& windowText)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, windowText);
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, windowText);
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, windowText);
    dark.setColor(QPalette::Highlight, QColor(21, 83, 158));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Puts the application's palette back, whatever the test does to it.
struct ApplicationPalette {
    QPalette saved = QApplication::palette();
    ~ApplicationPalette() { QApplication::setPalette(saved); }
};

int pixelsOf(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour.rgb();
    return n;
}

} // namespace

void ExerciseWindowTest::questionTextReadsOnWhite_data()
{
    QTest::addColumn<QColor>("windowText");
    QTest::addColumn<bool>("afterStart");
    QTest::addColumn<QColor>("expected");

    const QColor black(0, 0, 0);
    QTest::newRow("dark theme") << QColor(240, 240, 240) << false << black;
    QTest::newRow("dark theme chosen while running") << QColor(240, 240, 240) << true << black;
    QTest::newRow("blue text chosen while running")
        << QColor(0, 0, 139) << true << QColor(0, 0, 139);
    QTest::newRow("pale grey text") << QColor(160, 160, 160) << false << black;
    QTest::newRow("dark blue text is kept") << QColor(0, 0, 139) << false << QColor(0, 0, 139);
    QTest::newRow("light theme's dark grey is kept")
        << QColor(49, 54, 59) << false << QColor(49, 54, 59);
}

void ExerciseWindowTest::questionTextReadsOnWhite()
{
    QFETCH(QColor, windowText);
    QFETCH(bool, afterStart);
    QFETCH(QColor, expected);

    ApplicationPalette restore;
    const QPalette theme = darkPalette(windowText);
    if (!afterStart)
        QApplication::setPalette(theme);
    Run run(QStringLiteral("fake"));
    QVERIFY(run.show());
    if (afterStart)
        QApplication::setPalette(theme);
    run.click(QStringLiteral("seeanswer1"));
    run.click(QStringLiteral("progressbutton"));

    // Drawn on white in the expected colour, which reads there: the questions, and the progress
    // open over the column.
    for (const char* name : {"questionpane", "progresspane"}) {
        TextPane* pane = run.pane(name);
        QCOMPARE(pane->palette().color(QPalette::WindowText), expected);
        QVERIFY(contrastRatio(expected, Qt::white) >= 4.5);
        const QImage drawn = picture(pane);
        QCOMPARE(drawn.pixel(drawn.width() - 2, drawn.height() - 2), qRgb(255, 255, 255));
        QVERIFY2(pixelsOf(drawn, expected) > 50, name);
        QColor darkest = Qt::white;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) < qGray(darkest.rgb()))
                    darkest = QColor(drawn.pixel(x, y));
        QVERIFY2(contrastRatio(darkest, Qt::white) >= 4.5, name);
    }

    // The answer stays red on white, and the buttons keep the theme's colours.
    TextPane* answer = run.pane("answerpane");
    QCOMPARE(answer->palette().color(QPalette::WindowText), QColor(0xd0, 0, 0));
    QVERIFY(pixelsOf(picture(answer), QColor(0xd0, 0, 0)) > 50);
    for (const char* name : {"hideanswer1", "end"}) {
        const QPalette button = run.control(QLatin1String(name))->palette();
        QCOMPARE(button.color(QPalette::Button), theme.color(QPalette::Button));
        QCOMPARE(button.color(QPalette::ButtonText), theme.color(QPalette::ButtonText));
    }
}

void ExerciseWindowTest::keysAloneWorkThroughTheCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Key>("firstKey");
    for (const Exercise& exercise : exercises()) {
        const QString name = QString::fromUtf8(exercise.name.data(), exercise.name.size());
        QTest::addRow("%s, Space first", qPrintable(name)) << name << Qt::Key_Space;
        QTest::addRow("%s, Return first", qPrintable(name)) << name << Qt::Key_Return;
    }
}

// A student with only a keyboard presses Space or Return, 2N - 1 times, and reads every answer
// and every question; more presses change nothing and do not end the program.
void ExerciseWindowTest::keysAloneWorkThroughTheCase()
{
    QFETCH(QString, name);
    QFETCH(Qt::Key, firstKey);

    Run run(name);
    const int steps = run.expected->stepCount();
    QVERIFY(run.showActive());
    QTRY_VERIFY(run.scrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(Run::focusName(), QStringLiteral("seeanswer1"));

    const Qt::Key otherKey = firstKey == Qt::Key_Space ? Qt::Key_Return : Qt::Key_Space;
    int presses = 0;
    auto press = [&] {
        QTest::keyClick(QApplication::focusWidget(), presses % 2 == 0 ? firstKey : otherKey);
        ++presses;
    };
    for (int k = 1; k <= steps; ++k) {
        const QString see = QStringLiteral("seeanswer%1").arg(k);
        const QString hide = QStringLiteral("hideanswer%1").arg(k);
        press();
        QCOMPARE(shownLines(*run.pane("answerpane")), run.answer(k));
        QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(k));
        QCOMPARE(run.visibleButtons(), k < steps ? QStringList({"end", hide}) : QStringList{"end"});
        QCOMPARE(Run::focusName(), k < steps ? hide : QStringLiteral("answerpane"));
        QVERIFY(!run.scrolled());
        if (k == steps)
            break;
        press();
        QVERIFY(shownLines(*run.pane("answerpane")).isEmpty());
        QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(k + 1));
        // Question k + 1's Check button shows with its See button.
        const QString next = QStringLiteral("seeanswer%1").arg(k + 1);
        QCOMPARE(run.visibleButtons(),
                 QStringList({QStringLiteral("check%1").arg(k + 1), "end", next}));
        QCOMPARE(Run::focusName(), next);
        QVERIFY(!run.scrolled());
    }
    QCOMPARE(presses, 2 * steps - 1);

    const QImage last = picture(run.window.get());
    for (int i = 0; i < 3; ++i) {
        press();
        QVERIFY(run.window->isVisible());
        QCOMPARE(Run::focusName(), QStringLiteral("answerpane"));
        QCOMPARE(run.visibleButtons(), QStringList{"end"});
        QCOMPARE(shownLines(*run.pane("answerpane")), run.answer(steps));
        QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(steps));
        QVERIFY(!run.scrolled());
    }
    QCOMPARE(picture(run.window.get()), last);
}

void ExerciseWindowTest::focusFollowsTheSteps_data()
{
    // One letter a step: k for a Space on the focused control, m for a click on the step's
    // button; the fake script has three steps, five clicks in all.
    QTest::addColumn<QString>("focusFirst");
    QTest::addColumn<QString>("inputs");

    QTest::newRow("keys from the start") << QString() << QStringLiteral("kkkkk");
    QTest::newRow("mouse from the start") << QString() << QStringLiteral("mmmmm");
    QTest::newRow("mouse and keys by turns") << QString() << QStringLiteral("mkmkm");
    // A click on a step button takes the focus from wherever it was, as on any desktop, and the
    // keyboard carries on from there.
    QTest::newRow("mouse with the focus on the questions")
        << QStringLiteral("questionpane") << QStringLiteral("mkkkk");
    QTest::newRow("mouse with the focus on the picture")
        << QStringLiteral("picture") << QStringLiteral("mkkkk");
    QTest::newRow("mouse with the focus on end")
        << QStringLiteral("end") << QStringLiteral("mkkkk");
}

void ExerciseWindowTest::focusFollowsTheSteps()
{
    QFETCH(QString, focusFirst);
    QFETCH(QString, inputs);

    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive());
    QCOMPARE(Run::focusName(), QStringLiteral("seeanswer1"));
    if (!focusFirst.isEmpty()) {
        run.control(focusFirst)->setFocus(Qt::TabFocusReason);
        QCOMPARE(Run::focusName(), focusFirst);
    }

    const QStringList steps{"seeanswer1", "hideanswer1", "seeanswer2", "hideanswer2", "seeanswer3"};
    const QStringList focusAfter{"hideanswer1", "seeanswer2", "hideanswer2", "seeanswer3",
                                 "answerpane"};
    for (int i = 0; i < steps.size(); ++i) {
        if (inputs[i] == QLatin1Char('m'))
            run.click(steps[i]);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(run.visibleButtons(),
                 i + 1 < steps.size() ? QStringList({"end", focusAfter[i]}) : QStringList{"end"});
        QCOMPARE(Run::focusName(), focusAfter[i]);
        QVERIFY(!run.scrolled());
    }
}

void ExerciseWindowTest::heldKeyTakesOneStep_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Space") << Qt::Key_Space;
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
}

// A key held down repeats, as the press and release pairs that X sends, marked as repeats. A
// student who holds Return a moment too long must not skip answers.
void ExerciseWindowTest::heldKeyTakesOneStep()
{
    QFETCH(Qt::Key, key);

    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive());
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);

    QCOMPARE(run.visibleButtons(), QStringList({"end", "hideanswer1"}));
    QCOMPARE(shownLines(*run.pane("answerpane")), run.answer(1));
    QCOMPARE(Run::focusName(), QStringLiteral("hideanswer1"));
}

void ExerciseWindowTest::keysOnEndCloseTheWindow_data()
{
    heldKeyTakesOneStep_data();
}

void ExerciseWindowTest::keysOnEndCloseTheWindow()
{
    QFETCH(Qt::Key, key);

    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QWidget* end = run.control(QStringLiteral("end"));
    end->setFocus(Qt::TabFocusReason);
    QTest::keyClick(end, key);
    QVERIFY(!run.window->isVisible());
}

// Tabbing round every control, the answer pane and end included, moves no text out of sight in a
// window a few pixels short of the layout.
void ExerciseWindowTest::focusKeepsTheViewStill()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive());
    QTRY_VERIFY(run.scrollArea()->verticalScrollBar()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    QStringList visited;
    // The progress button beside end, next after the step column, then round again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Run::focusName(), QStringLiteral("progressbutton"));
    QVERIFY(!run.scrolled());
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << Run::focusName();
        QVERIFY2(!run.scrolled(), qPrintable(visited.last()));
    }
    QCOMPARE(visited, (QStringList{"picture", "questionpane", "answerpane", "end", "hideanswer1"}));
}

// In a window restored to its small size, though, a control wholly out of sight is scrolled into
// view when the keyboard reaches it.
void ExerciseWindowTest::focusBringsAControlOutOfSightIntoView()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive({312, 206}));
    QTRY_VERIFY(run.scrollArea()->horizontalScrollBar()->isVisible());
    run.control(QStringLiteral("questionpane"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(Run::focusName(), QStringLiteral("seeanswer1"));

    QWidget* viewport = run.scrollArea()->viewport();
    QWidget* see = run.control(QStringLiteral("seeanswer1"));
    const QRect inView(see->mapTo(viewport, QPoint(0, 0)), see->size());
    QVERIFY(viewport->rect().contains(inView));
}

// Each control that can take the focus looks different with it: the buttons as the style draws
// them, the panes and the picture with a line on their outermost pixels, in a colour that reads
// on white, leaving the text inside untouched.
void ExerciseWindowTest::everyFocusedControlShowsIt()
{
    Run run(QStringLiteral("fake"));
    QVERIFY(run.showActive({1024, 768}));

    auto check = [&](const QString& name, const QString& elsewhere) {
        QWidget* control = run.control(name);
        run.control(elsewhere)->setFocus(Qt::TabFocusReason);
        const QImage plain = picture(control);
        control->setFocus(Qt::TabFocusReason);
        const QImage focused = picture(control);
        QVERIFY2(focused != plain, qPrintable(name));
        if (qobject_cast<QAbstractButton*>(control))
            return;
        const bool pane = qobject_cast<TextPane*>(control);
        const QRect inside = plain.rect().adjusted(1, 1, -1, -1);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QString where = QStringLiteral("%1 at %2,%3").arg(name).arg(x).arg(y);
                const QRgb before = plain.pixel(x, y);
                const QRgb after = focused.pixel(x, y);
                if (inside.contains(x, y)) {
                    QVERIFY2(after == before, qPrintable(where));
                } else if (!pane || before == qRgb(255, 255, 255)) {
                    QVERIFY2(contrastRatio(QColor(after), Qt::white) >= 3, qPrintable(where));
                }
            }
    };

    // The start's focus shows before any key is pressed.
    const QImage started = picture(run.control(QStringLiteral("seeanswer1")));
    run.control(QStringLiteral("end"))->setFocus(Qt::TabFocusReason);
    QVERIFY(picture(run.control(QStringLiteral("seeanswer1"))) != started);

    for (const char* name : {"picture", "questionpane", "seeanswer1"})
        check(QLatin1String(name), QStringLiteral("end"));
    check(QStringLiteral("end"), QStringLiteral("questionpane"));
    run.click(QStringLiteral("seeanswer1"));
    for (const char* name : {"answerpane", "hideanswer1"})
        check(QLatin1String(name), QStringLiteral("end"));
    run.click(QStringLiteral("progressbutton"));
    for (const char* name : {"progressbutton", "progresspane"})
        check(QLatin1String(name), QStringLiteral("end"));
}

void ExerciseWindowTest::answersAreCheckedUnderTheirBoxes_data()
{
    // Typed into the boxes of question k, where {shown} stands for the worked answer's number;
    // then Enter in the last box, or a press on Check.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<bool>("byCheck");
    QTest::addColumn<QList<int>>("kinds");

    using K = Verdict::Kind;
    QTest::newRow("slimming 1, the shown number, Enter")
        << "slimming" << 1 << QStringList{"{shown}"} << false << QList<int>{int(K::Right)};
    QTest::newRow("slimming 3, a decimal comma, Check")
        << "slimming" << 3 << QStringList{"{comma}"} << true << QList<int>{int(K::Right)};
    QTest::newRow("cachexia 2, two boxes: text, and the other unit")
        << "cachexia" << 2 << QStringList{"abc", "{shown} MJ"} << false
        << QList<int>{int(K::CannotRead), int(K::RightBut)};
    QTest::newRow("cachexia 4, nothing near")
        << "cachexia" << 4 << QStringList{"1"} << true << QList<int>{int(K::NotRight)};
}

// What the core marks shows under each box and is told to a screen reader; the focus stays where
// the student left it, and once the worked answer is seen the boxes are gone.
void ExerciseWindowTest::answersAreCheckedUnderTheirBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, k);
    QFETCH(QStringList, typed);
    QFETCH(bool, byCheck);
    QFETCH(QList<int>, kinds);

    Run run(name);
    QVERIFY(run.showActive({1024, 768}));
    for (int step = 1; step < k; ++step) {
        run.click(QStringLiteral("seeanswer%1").arg(step));
        run.click(QStringLiteral("hideanswer%1").arg(step));
    }
    const std::vector<ExpectedResult> expected = run.expected->expectedResults(k);
    QCOMPARE(int(expected.size()), typed.size());
    const bool several = typed.size() > 1;
    auto suffix = [&](int box) { return boxName(k, box, several ? 2 : 1); };

    QStringList shown;
    std::vector<std::string> answers;
    QLineEdit* last = nullptr;
    for (int box = 1; box <= typed.size(); ++box) {
        const ExpectedResult& result = expected[box - 1];
        QString answer = typed[box - 1];
        answer.replace(QLatin1String("{shown}"), QString::fromStdString(result.shown));
        answer.replace(
            QLatin1String("{comma}"),
            QString::fromStdString(result.shown).replace(QLatin1Char('.'), QLatin1Char(',')));
        last = run.window->findChild<QLineEdit*>(QStringLiteral("answerbox") + suffix(box));
        QVERIFY(last && last->isVisible());
        last->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(last, answer);
        const Verdict verdict = markAnswer(answer.toStdString(), result);
        QCOMPARE(int(verdict.kind), kinds[box - 1]);
        shown << QString::fromStdString(verdict.text);
        answers.push_back(answer.toStdString());
    }
    const QString focused = Run::focusName();
    if (byCheck)
        run.click(QStringLiteral("check%1").arg(k));
    else
        QTest::keyClick(last, Qt::Key_Return);
    QCOMPARE(Run::focusName(), byCheck ? QStringLiteral("check%1").arg(k) : focused);
    for (int box = 1; box <= typed.size(); ++box) {
        auto* verdict = run.window->findChild<QLabel*>(QStringLiteral("verdict") + suffix(box));
        QCOMPARE(verdict->text(), shown[box - 1]);
    }
    // A screen reader is told what the step sequence says of the same answers to the same case.
    StepSequence steps(program(name).script());
    steps.start();
    for (int step = 1; step < k; ++step) {
        steps.press(seeAnswerButton(step));
        steps.press(hideAnswerButton(step));
    }
    const std::optional<CheckOutcome> told = steps.check(k, answers);
    QVERIFY(told);
    const TextPane* questions = run.pane("questionpane");
    // Where the check changed the score, that is heard after the verdicts.
    QTRY_COMPARE(questions->announcement()->lines(),
                 QString::fromStdString(told->progressNote.empty()
                                            ? told->announcement
                                            : told->announcement + "\n" + told->progressNote));
    QVERIFY(questions->announcement()->isShown());

    // Seeing the worked answer takes the boxes away, and the focus goes as it always has.
    run.click(QStringLiteral("seeanswer%1").arg(k));
    QCOMPARE(Run::focusName(), QStringLiteral("hideanswer%1").arg(k));
    for (const auto& [control, rect] : answerControls({}, k, int(typed.size())))
        QVERIFY2(!run.control(control)->isVisible(), qPrintable(control));
    QVERIFY(!run.control(QStringLiteral("answerbox%1").arg(k + 1)) ||
            !run.control(QStringLiteral("answerbox%1").arg(k + 1))->isVisible());
}

// A student who checked answers reads, after the last answer, how the checks went; the fake
// script, whose questions ask for no result, offers no box at all.
void ExerciseWindowTest::theSummaryEndsTheQuestions()
{
    Run fake(QStringLiteral("fake"));
    QVERIFY(fake.window->findChildren<QLineEdit*>().isEmpty());

    Run run(QStringLiteral("slimming"));
    QVERIFY(run.showActive({1024, 768}));
    auto* box = run.window->findChild<QLineEdit*>(QStringLiteral("answerbox1"));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QString::fromStdString(run.expected->expectedResults(1)[0].shown));
    QTest::keyClick(box, Qt::Key_Enter);
    const int steps = run.expected->stepCount();
    for (int k = 1; k < steps; ++k) {
        run.click(QStringLiteral("seeanswer%1").arg(k));
        run.click(QStringLiteral("hideanswer%1").arg(k));
    }
    run.click(QStringLiteral("seeanswer%1").arg(steps));

    const QString right = QStringLiteral("Right at the first check: 1.");
    const QString seen = QStringLiteral("Seen without a check: 2, 3, 4, 5, 6, 7 and 8.");
    const QString summary = right + QLatin1Char(' ') + seen;
    const QStringList ending{QString(), QStringLiteral("    ") + right,
                             QStringLiteral("    ") + seen};
    QCOMPARE(shownLines(*run.pane("questionpane")), run.questionsUpTo(steps) + ending);
    QTRY_VERIFY(
        run.pane("answerpane")->announcement()->lines().endsWith(QLatin1Char('\n') + summary));
}

// In a dark theme the labels, the verdicts and the typed text keep to dark ink on the white
// paper, and the box is white.
void ExerciseWindowTest::answerControlsReadOnWhite()
{
    ApplicationPalette restore;
    QApplication::setPalette(darkPalette(QColor(240, 240, 240)));
    Run run(QStringLiteral("slimming"));
    QVERIFY(run.showActive({1024, 768}));
    auto* box = run.window->findChild<QLineEdit*>(QStringLiteral("answerbox1"));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Return);

    const QColor black(0, 0, 0);
    QCOMPARE(box->palette().color(QPalette::Text), black);
    QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 255));
    for (const char* name : {"answerlabel1", "verdict1"}) {
        QWidget* label = run.control(QLatin1String(name));
        QCOMPARE(label->palette().color(QPalette::WindowText), black);
        QVERIFY2(pixelsOf(picture(label), black) > 20, name);
    }
    QVERIFY(pixelsOf(picture(box), black) > 20);
}

void ExerciseWindowTest::progressFollowsEachCheckAndReveal_data()
{
    // Typed into slimming's first box ({shown}: the worked answer's number) and checked, where
    // anything is typed; then See answer 1, where asked. What the progress says of question 1,
    // the score, and what a screen reader hears after the verdict or the worked answer.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("see");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("heard");

    QTest::newRow("right") << "{shown}" << false << "Right at the first check" << 1
                           << "Right\nScore so far: 1 of 8";
    QTest::newRow("not right") << "1" << false << "Not right" << 0
                               << "Not right: try again, or see the worked answer";
    QTest::newRow("seen without a check") << "" << true << "Seen without a check" << 0
                                          << "{answer}\nQuestion 1: Seen without a check.";
    // The state was told with the verdict, and is not told again.
    QTest::newRow("not right, then seen") << "1" << true << "Not right" << 0 << "{answer}";
    QTest::newRow("right, then seen")
        << "{shown}" << true << "Right at the first check" << 1 << "{answer}";
}

// The score so far shows beside end at all times, and its button opens each question's state
// and the score, as text a screen reader reads when the student goes to it; a change is heard
// once, after what the press or the check says itself, and never from the progress itself.
void ExerciseWindowTest::progressFollowsEachCheckAndReveal()
{
    QFETCH(QString, typed);
    QFETCH(bool, see);
    QFETCH(QString, state);
    QFETCH(int, right);
    QFETCH(QString, heard);

    Run run(QStringLiteral("slimming"));
    QVERIFY(run.showActive({1024, 768}));
    auto* button = qobject_cast<QAbstractButton*>(run.control(QStringLiteral("progressbutton")));
    QVERIFY(button && button->isVisible());
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(button);
    QCOMPARE(told->text(QAccessible::Description), QStringLiteral("Progress"));
    QCOMPARE(told->role(), QAccessible::ButtonDropDown);
    QVERIFY(told->state().collapsed && !told->state().expanded);
    auto score = [](int n) { return QStringLiteral("Score so far: %1 of 8").arg(n); };
    QCOMPARE(button->text(), score(0));
    QCOMPARE(told->text(QAccessible::Name), score(0));

    auto* progress = run.window->findChild<TextPane*>(QStringLiteral("progresspane"));
    QVERIFY(progress && !progress->isVisible());
    QVERIFY(progress->focusPolicy() & Qt::TabFocus);
    run.click(QStringLiteral("progressbutton"));
    QVERIFY(progress->isVisible());
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(progress);
    QCOMPARE(readable->role(), QAccessible::StaticText);
    QCOMPARE(readable->text(QAccessible::Description), QStringLiteral("Progress"));

    auto lines = [](const QString& first, int score) {
        QStringList out{QStringLiteral(" Question 1: ") + first};
        for (int k = 2; k <= 8; ++k)
            out << QStringLiteral(" Question %1: To do").arg(k);
        return out << QString() << QStringLiteral(" Score so far: %1 of 8").arg(score);
    };
    QCOMPARE(shownLines(*progress), lines(QStringLiteral("To do"), 0));

    const QString shown = QString::fromStdString(run.expected->expectedResults(1)[0].shown);
    if (!typed.isEmpty()) {
        auto* box = run.window->findChild<QLineEdit*>(QStringLiteral("answerbox1"));
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QString(typed).replace(QLatin1String("{shown}"), shown));
        QTest::keyClick(box, Qt::Key_Return);
    }
    const TextPane* pane = run.pane(see ? "answerpane" : "questionpane");
    if (see)
        run.click(QStringLiteral("seeanswer1"));
    QCOMPARE(shownLines(*progress), lines(state, right));
    QCOMPARE(button->text(), score(right));
    QCOMPARE(told->text(QAccessible::Name), score(right));
    QCOMPARE(readable->text(QAccessible::Name),
             lines(state, right).join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Heard as printed, blanks and all.
    QStringList printed;
    {
        const ScopedLocale classic("C");
        for (const PrintList& line : run.expected->answerLines(1))
            printed << QString::fromStdString(plainText(line));
    }
    QTRY_COMPARE(
        pane->announcement()->lines(),
        QString(heard).replace(QLatin1String("{answer}"), printed.join(QLatin1Char('\n'))));
    QVERIFY(!progress->announcement()->isShown());
}

// From end, Tab reaches the progress button; Space or Return opens the progress over the column,
// within the layout's width and above the button, and Tab goes into it; Escape or the button
// closes it, and the focus is back on the button.
void ExerciseWindowTest::progressOpensAndClosesWithTheKeys()
{
    Run run(QStringLiteral("slimming"));
    QVERIFY(run.showActive({1024, 768}));
    const WindowLayout& layout = findExercise("slimming")->layout;
    auto* button = qobject_cast<QAbstractButton*>(run.control(QStringLiteral("progressbutton")));
    QWidget* list = run.control(QStringLiteral("progresslist"));
    QVERIFY(button && list);
    auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

    run.control(QStringLiteral("end"))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(Run::focusName(), QStringLiteral("progressbutton"));
    // Closed, its lines are passed over.
    press(Qt::Key_Tab);
    QCOMPARE(Run::focusName(), QStringLiteral("picture"));
    press(Qt::Key_Backtab);

    press(Qt::Key_Space);
    QVERIFY(list->isVisible());
    QVERIFY(button->isChecked());
    QVERIFY(QAccessible::queryAccessibleInterface(button)->state().expanded);
    const QRect open(list->mapTo(run.window.get(), QPoint(0, 0)), list->size());
    QCOMPARE(open, pixels(layout.progressList(8)));
    // Above end's row, which stays in view, and within the window of a 1024 x 768 screen.
    const QRect end = run.control(QStringLiteral("end"))->geometry();
    QCOMPARE(open.bottom() + 1, std::min(button->geometry().top(), end.top()));
    QVERIFY(open.right() < layout.backdrop.width / twipsPerPixel);
    QVERIFY(!run.scrolled());
    press(Qt::Key_Tab);
    QCOMPARE(Run::focusName(), QStringLiteral("progresspane"));
    QVERIFY(QAccessible::queryAccessibleInterface(QApplication::focusWidget())
                ->text(QAccessible::Name)
                .startsWith(QStringLiteral(" Question 1: To do\n")));
    press(Qt::Key_Escape);
    QVERIFY(!list->isVisible());
    QCOMPARE(Run::focusName(), QStringLiteral("progressbutton"));

    press(Qt::Key_Return);
    QVERIFY(list->isVisible());
    press(Qt::Key_Space);
    QVERIFY(!list->isVisible());
    QVERIFY(!button->isChecked());
    QCOMPARE(Run::focusName(), QStringLiteral("progressbutton"));
    QVERIFY(run.window->isVisible());
}

void ExerciseWindowTest::ownAnswerStaysAboveTheWorkedOne_data()
{
    // Typed into question k's boxes and checked ({shown}: the worked answer's number), then
    // See answer k: the answer pane's lines above the worked answer.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("own");

    QTest::newRow("not right") << "slimming" << 1 << QStringList{"1"}
                               << QStringList{"    Your answer: 1 (Not right)"};
    QTest::newRow("right") << "slimming" << 1 << QStringList{"{shown}"}
                           << QStringList{"    Your answer: {shown} (Right)"};
    QTest::newRow("two boxes, each named")
        << "cachexia" << 2 << QStringList{"abc", "1"}
        << QStringList{"    Your answer for the total energy deficit: abc (Could not be read)",
                       "    Your answer for the average deficit per day: 1 (Not right)"};
    QTest::newRow("never checked") << "slimming" << 1 << QStringList{} << QStringList{};
}

// After See answer k the student's answers and verdicts stay in view above the worked answer,
// read only, where the boxes' place goes to Hide; a screen reader reads both in the answer pane.
void ExerciseWindowTest::ownAnswerStaysAboveTheWorkedOne()
{
    QFETCH(QString, name);
    QFETCH(int, k);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, own);

    Run run(name);
    QVERIFY(run.showActive({1024, 768}));
    for (int step = 1; step < k; ++step) {
        run.click(QStringLiteral("seeanswer%1").arg(step));
        run.click(QStringLiteral("hideanswer%1").arg(step));
    }
    const QString shown = QString::fromStdString(run.expected->expectedResults(k)[0].shown);
    const int boxes = int(run.expected->expectedResults(k).size());
    for (int box = 1; box <= int(typed.size()); ++box) {
        auto* edit =
            run.window->findChild<QLineEdit*>(QStringLiteral("answerbox") + boxName(k, box, boxes));
        QVERIFY(edit);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, QString(typed[box - 1]).replace(QLatin1String("{shown}"), shown));
        if (box == typed.size())
            QTest::keyClick(edit, Qt::Key_Return);
    }
    run.click(QStringLiteral("seeanswer%1").arg(k));

    for (QString& line : own)
        line.replace(QLatin1String("{shown}"), shown);
    const QStringList worked = run.answer(k);
    const TextPane* pane = run.pane("answerpane");
    QCOMPARE(shownLines(*pane), own + worked);
    for (QLineEdit* edit : run.window->findChildren<QLineEdit*>())
        QVERIFY2(!edit->isVisible(), qPrintable(edit->objectName()));
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(run.pane("answerpane"));
    QCOMPARE(readable->role(), QAccessible::StaticText);
    QVERIFY(!readable->editableTextInterface());
    const QString read = readable->text(QAccessible::Name);
    for (const QString& line : own + worked)
        QVERIFY2(read.contains(line), qPrintable(line));
    // What is new, the worked answer, is heard; the student's own, which they just heard the
    // verdict on, is not said again.
    for (const QString& line : own)
        QVERIFY(!pane->announcement()->lines().contains(line.trimmed()));
}

QTEST_MAIN(ExerciseWindowTest)
#include "exercisewindow_test.moc"
