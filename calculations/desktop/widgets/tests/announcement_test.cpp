#include "announcement.h"
#include "draws.h"
#include "exercises.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "textpane.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPushButton>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <vector>

namespace
{

// What assistive technology was told, as it stood when it was told.
struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

std::vector<Heard>& heard()
{
    static std::vector<Heard> events;
    return events;
}

void listen(QAccessibleEvent* event)
{
    QAccessibleInterface* source = event->accessibleInterface();
    heard().push_back({event->type(), source ? source->role() : QAccessible::NoRole,
                       source ? source->text(QAccessible::Name) : QString()});
}

// The names of the notifications shown since the last call: what a screen reader reads out.
QStringList announced()
{
    // The announcement waits for the event loop, so that one handler's lines are one utterance.
    QCoreApplication::processEvents();
    QStringList names;
    for (const Heard& event : heard())
        if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification)
            names << event.name;
    heard().clear();
    return names;
}

QString lines(const PrintLines& printed)
{
    QStringList out;
    for (const PrintList& line : printed)
        out << QString::fromStdString(plainText(line));
    return out.join(QLatin1Char('\n'));
}

const PrintLines step{{},
                      {columnStop(5), text("weighs"), number(80.5f), text(" kg")},
                      {text("2)"), columnStop(5), text("What is it?")}};
const QString stepText = QStringLiteral("\n    weighs 80.5  kg\n2)  What is it?");

// The same case each time it is asked for, so that the window's lines can be foretold.
std::unique_ptr<ExerciseScript> script(const Exercise& exercise)
{
    return exercise.makeScript(std::make_unique<CaseNumberSource>(48213));
}

// A pane alone in a window that is shown and active, as the panes are while a student works.
struct ActivePane {
    QWidget window;
    TextPane* pane = new TextPane(&window);

    bool show()
    {
        pane->setGeometry(0, 0, 300, 100);
        window.resize(300, 100);
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Prints and announces the lines, as the window does with each step.
    void print(const PrintLines& printed)
    {
        QStringList said;
        for (const PrintList& line : printed) {
            pane->printLine(line);
            said += QString::fromStdString(plainText(line));
        }
        pane->announce(said.join(QLatin1Char('\n')));
    }

    QAccessibleInterface* notification() const
    {
        return QAccessible::queryAccessibleInterface(
            const_cast<Announcement*>(pane->announcement()));
    }
};

} // namespace

class AnnouncementTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { heard().clear(); }
    void aStepIsOneNotificationNamedWithItsLines();
    void clearingSaysNothing();
    void linesWaitForTheWindowAndThePaneToShow();
    void notificationIsAChildOfThePaneThatTakesNoFocus();
    void everyStepOfAProgramIsAnnounced_data();
    void everyStepOfAProgramIsAnnounced();
};

void AnnouncementTest::initTestCase()
{
    installFontSubstitutes();
    QAccessible::installUpdateHandler(listen);
    // Qt tells assistive technology nothing until the platform says that some is listening.
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void AnnouncementTest::aStepIsOneNotificationNamedWithItsLines()
{
    ActivePane active;
    QVERIFY(active.show());
    active.print(step);
    QCOMPARE(announced(), QStringList{stepText});

    // The notification keeps its lines for a screen reader that asks after the event.
    QAccessibleInterface* notification = active.notification();
    QCOMPARE(notification->text(QAccessible::Name), stepText);
    QVERIFY(!notification->state().invisible);

    // The next step is announced alone, not with the lines heard before.
    active.print({{text("3)"), columnStop(5), text("And then?")}});
    QCOMPARE(announced(), QStringList{QStringLiteral("3)  And then?")});
}

void AnnouncementTest::clearingSaysNothing()
{
    ActivePane active;
    QVERIFY(active.show());
    active.print(step);
    QCOMPARE(announced().size(), 1);

    active.pane->clear();
    QCOMPARE(announced(), QStringList{});
    QVERIFY2(active.notification()->state().invisible, "the cleared lines are withdrawn");
    QVERIFY(active.notification()->text(QAccessible::Name).isEmpty());

    // Lines cleared before the event loop came round are never heard; only what followed is.
    active.print(step);
    active.pane->clear();
    active.print({{text("after the clear")}});
    QCOMPARE(announced(), QStringList{QStringLiteral("after the clear")});
}

void AnnouncementTest::linesWaitForTheWindowAndThePaneToShow()
{
    // The opening is printed while the window is being built, before it shows.
    ActivePane active;
    active.print(step);
    QCOMPARE(announced(), QStringList{});
    QVERIFY(active.show());
    QCOMPARE(announced(), QStringList{stepText});

    active.pane->hide();
    active.print({{text("printed while hidden")}});
    QCOMPARE(announced(), QStringList{});
    active.pane->show();
    QCOMPARE(announced(), QStringList{QStringLiteral("printed while hidden")});
}

void AnnouncementTest::notificationIsAChildOfThePaneThatTakesNoFocus()
{
    ActivePane active;
    QVERIFY(active.show());
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(active.pane);
    QAccessibleInterface* notification = active.notification();
    QVERIFY(notification);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->parent(), pane);
    const int index = pane->indexOfChild(notification);
    QVERIFY(index >= 0 && index < pane->childCount());
    QCOMPARE(pane->child(index), notification);

    // Not a widget, so nothing draws it and the tab order cannot reach it.
    QVERIFY(!active.pane->announcement()->isWidgetType());
    QVERIFY(!notification->state().focusable);
    QVERIFY(notification->rect().isEmpty());
    QVERIFY2(notification->state().invisible, "nothing announced yet");
}

void AnnouncementTest::everyStepOfAProgramIsAnnounced_data()
{
    QTest::addColumn<QString>("program");
    for (const Exercise& exercise : exercises()) {
        const QString name = QString::fromUtf8(exercise.name.data(), exercise.name.size());
        QTest::newRow(qPrintable(name)) << name;
    }
}

void AnnouncementTest::everyStepOfAProgramIsAnnounced()
{
    QFETCH(QString, program);
    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    const std::unique_ptr<ExerciseScript> expected = script(*exercise);
    expected->drawCase();
    ExerciseWindow window(script(*exercise), exercise->layout);
    QCOMPARE(announced(), QStringList{});

    window.showMaximized();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(announced(), QStringList{lines(expected->openingLines())});

    auto click = [&window](const QString& name) {
        auto* button = window.findChild<QPushButton*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, button->rect().center()));
    };
    const int steps = expected->stepCount();
    for (int k = 1; k <= steps; ++k) {
        click(QStringLiteral("seeanswer%1").arg(k));
        // Then what the progress shows anew: no answer was checked.
        QCOMPARE(announced(),
                 QStringList{lines(expected->answerLines(k)) +
                             QStringLiteral("\nQuestion %1: Seen without a check.").arg(k)});
        if (k < steps) {
            click(QStringLiteral("hideanswer%1").arg(k));
            QCOMPARE(announced(), QStringList{lines(expected->nextQuestionLines(k))});
        }
    }
}

QTEST_MAIN(AnnouncementTest)
#include "announcement_test.moc"
