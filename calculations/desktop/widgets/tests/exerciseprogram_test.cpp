#include "exerciseprogram.h"
#include "exercises.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "skiporfail.h"
#include "textpane.h"

#include <QApplication>
#include <QByteArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace
{

QString usageLine(const QString& program, const QString& what, const QString& expected)
{
    return QStringLiteral("%1: %2; %3 (see %1 --help)\n").arg(program, what, expected);
}

QString badCase(const QString& quotedValue)
{
    return usageLine(QStringLiteral("slimming"),
                     QStringLiteral("case number %1 is not a whole number").arg(quotedValue),
                     QStringLiteral("expected --case N with N a whole number from 0 to 999999"));
}

QString outOfRange(const QString& quotedValue)
{
    return usageLine(QStringLiteral("slimming"),
                     QStringLiteral("case number %1 is out of range").arg(quotedValue),
                     QStringLiteral("expected --case N with N a whole number from 0 to 999999"));
}

QString unknownOption(const QString& quotedOption)
{
    return usageLine(QStringLiteral("slimming"), QStringLiteral("unknown option ") + quotedOption,
                     QStringLiteral("expected --case N, --help or --version"));
}

} // namespace

// The command line alone, with no application object: a program must answer it where there is
// no display.
class ProgramArgumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLines_data();
    void commandLines();
    void helpAndVersion_data();
    void helpAndVersion();
    void quotedText_data();
    void quotedText();
    void argumentBytesAsText();
    void helpFitsEightyColumns();
    void failuresAreOneTrueLine_data();
    void failuresAreOneTrueLine();
};

void ProgramArgumentsTest::commandLines_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // -1: the case comes from the clock; -2: no window, the program ends.
    QTest::addColumn<int>("caseNumber");
    QTest::addColumn<QString>("error");

    const QString slimming = QStringLiteral("slimming");
    const QString expectedCase =
        QStringLiteral("expected --case N with N a whole number from 0 to 999999");

    QTest::newRow("no arguments: a case from the clock")
        << slimming << QStringList{} << -1 << QString();
    QTest::newRow("--case N") << slimming << QStringList{"--case", "48213"} << 48213 << QString();
    QTest::newRow("--case=N") << slimming << QStringList{"--case=48213"} << 48213 << QString();
    QTest::newRow("lowest") << slimming << QStringList{"--case", "0"} << 0 << QString();
    QTest::newRow("highest") << slimming << QStringList{"--case", "999999"} << 999999 << QString();
    QTest::newRow("leading zeros")
        << slimming << QStringList{"--case", "0000000999999"} << 999999 << QString();
    QTest::newRow("-- and nothing after it") << slimming << QStringList{"--"} << -1 << QString();

    for (const char* value : {"12a", "-1", "1.5", "", " 5", "5 ", "+5", "0x10", "1e3", "٣"})
        QTest::addRow("malformed '%s'", value)
            << slimming << QStringList{"--case", value} << -2
            << badCase(QLatin1Char('\'') + QString::fromUtf8(value) + QLatin1Char('\''));
    QTest::newRow("malformed, after =")
        << slimming << QStringList{"--case=12a"} << -2 << badCase(QStringLiteral("'12a'"));
    QTest::newRow("another option where the number should be")
        << slimming << QStringList{"--case", "--help"} << -2 << badCase(QStringLiteral("'--help'"));
    for (const char* value : {"1000000", "4294967296", "99999999999999999999999"})
        QTest::addRow("out of range %s", value)
            << slimming << QStringList{"--case", value} << -2
            << outOfRange(QLatin1Char('\'') + QLatin1String(value) + QLatin1Char('\''));
    QTest::newRow("--case missing its value")
        << slimming << QStringList{"--case"} << -2
        << usageLine(slimming, QStringLiteral("--case needs a case number"), expectedCase);
    QTest::newRow("--case twice")
        << slimming << QStringList{"--case", "1", "--case", "1"} << -2
        << usageLine(
               slimming, QStringLiteral("--case is given more than once"),
               QStringLiteral("expected one --case N with N a whole number from 0 to 999999"));
    QTest::newRow("unknown long option") << slimming << QStringList{"--frobnicate"} << -2
                                         << unknownOption(QStringLiteral("'--frobnicate'"));
    QTest::newRow("unknown long option with a value")
        << slimming << QStringList{"--seed=5"} << -2 << unknownOption(QStringLiteral("'--seed'"));
    QTest::newRow("unknown short option")
        << slimming << QStringList{"-x"} << -2 << unknownOption(QStringLiteral("'-x'"));
    QTest::newRow("--case with one dash")
        << slimming << QStringList{"-case", "5"} << -2 << unknownOption(QStringLiteral("'-case'"));
    QTest::newRow("Qt's own options are not read")
        << slimming << QStringList{"-platform", "offscreen"} << -2
        << unknownOption(QStringLiteral("'-platform'"));
    QTest::newRow("a stray argument")
        << slimming << QStringList{"48213"} << -2
        << usageLine(slimming, QStringLiteral("unexpected argument '48213'"), expectedCase);
    QTest::newRow("a stray argument after a good --case")
        << slimming << QStringList{"--case", "5", "x"} << -2
        << usageLine(slimming, QStringLiteral("unexpected argument 'x'"), expectedCase);
    QTest::newRow("an option after --")
        << slimming << QStringList{"--", "--case"} << -2
        << usageLine(slimming, QStringLiteral("unexpected argument '--case'"), expectedCase);
    QTest::newRow("a value for --version")
        << slimming << QStringList{"--version=2"} << -2
        << usageLine(slimming, QStringLiteral("--version takes no value"),
                     QStringLiteral("expected --version on its own"));
    QTest::newRow("the program's own name")
        << QStringLiteral("cachexia") << QStringList{"--case", "x"} << -2
        << QStringLiteral("cachexia: case number 'x' is not a whole number; expected --case N "
                          "with N a whole number from 0 to 999999 (see cachexia --help)\n");
    QTest::newRow("an escape sequence is escaped")
        << slimming << QStringList{"--case", "\x1b]0;owned\a\x1b[2J"} << -2
        << badCase(QStringLiteral("'\\x1B]0;owned\\x07\\x1B[2J'"));
    QTest::newRow("a long argument is shortened")
        << slimming << QStringList{"--case", QString(100000, QLatin1Char('7'))} << -2
        << outOfRange(QLatin1Char('\'') + QString(59, QLatin1Char('7')) + QStringLiteral("…'"));
}

void ProgramArgumentsTest::commandLines()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, caseNumber);
    QFETCH(QString, error);

    const ProgramArguments request = parseProgramArguments(
        program, QStringList{QStringLiteral("/usr/bin/") + program} + arguments);
    QCOMPARE(request.error, error);
    QCOMPARE(request.output, QString());
    if (caseNumber == -2) {
        QCOMPARE(request.exitStatus, std::optional<int>(2));
        QCOMPARE(request.caseNumber, std::nullopt);
        QCOMPARE(request.error.count(QLatin1Char('\n')), 1);
        return;
    }
    QCOMPARE(request.exitStatus, std::nullopt);
    if (caseNumber == -1) {
        QCOMPARE(request.caseNumber, std::nullopt);
        return;
    }
    QCOMPARE(request.caseNumber, std::optional<std::uint32_t>(caseNumber));
    // The source the window draws from is that numbered case, as casesheet names it.
    const std::unique_ptr<DrawSource> source = request.drawSource();
    source->seed();
    QCOMPARE(source->name(), "case " + std::to_string(caseNumber));
}

void ProgramArgumentsTest::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outputStart");

    const QString version = QStringLiteral("slimming " ENERGY_VERSION "\n");
    const QString usage = QStringLiteral("Usage: slimming [options]\n");
    QTest::newRow("--version") << QStringList{"--version"} << version;
    QTest::newRow("-v") << QStringList{"-v"} << version;
    QTest::newRow("--help") << QStringList{"--help"} << usage;
    QTest::newRow("-h") << QStringList{"-h"} << usage;
    // As QCommandLineParser::process has it: a command line that parses is asked for help before
    // its values are judged, and version comes before help.
    QTest::newRow("help before a bad number") << QStringList{"--case", "x", "--help"} << usage;
    QTest::newRow("version before help") << QStringList{"--help", "--version"} << version;
}

void ProgramArgumentsTest::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outputStart);

    const ProgramArguments request = parseProgramArguments(
        QStringLiteral("slimming"), QStringList{QStringLiteral("./slimming")} + arguments);
    QCOMPARE(request.exitStatus, std::optional<int>(0));
    QCOMPARE(request.error, QString());
    QVERIFY2(request.output.startsWith(outputStart), qPrintable(request.output));
    if (outputStart.startsWith(QLatin1String("Usage"))) {
        QVERIFY2(request.output.contains(QLatin1String("--case <N>")), qPrintable(request.output));
        QVERIFY2(request.output.contains(QLatin1String("0 to 999999")), qPrintable(request.output));
        QVERIFY2(!request.output.contains(QLatin1String("--help-all")), qPrintable(request.output));
    }
}

void ProgramArgumentsTest::quotedText_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("12a") << QStringLiteral("'12a'");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("''");
    QTest::newRow("printable non-ASCII kept")
        << QByteArray("café ٣ 🍎") << QStringLiteral("'café ٣ 🍎'");
    QTest::newRow("controls") << QByteArray("a\tb\nc\x7f")
                              << QStringLiteral("'a\\x09b\\x0Ac\\x7F'");
    QTest::newRow("C1 control CSI") << QByteArray("\xc2\x9b"
                                                  "31m")
                                    << QStringLiteral("'\\xC2\\x9B31m'");
    QTest::newRow("right-to-left override") << QByteArray("ab\xe2\x80\xae"
                                                          "cd")
                                            << QStringLiteral("'ab\\u202Ecd'");
    QTest::newRow("line separator") << QByteArray("a\xe2\x80\xa8"
                                                  "b")
                                    << QStringLiteral("'a\\u2028b'");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("\xff"
                                                            "1\xc3(\xed\xa0\x80")
                                              << QStringLiteral("'\\xFF1\\xC3(\\xED\\xA0\\x80'");
    QTest::newRow("a truncated sequence at the end")
        << QByteArray("5\xe2\x82") << QStringLiteral("'5\\xE2\\x82'");
    QTest::newRow("backslash doubled") << QByteArray("\\x1B") << QStringLiteral("'\\\\x1B'");
    QTest::newRow("60 characters kept whole")
        << QByteArray(60, 'a')
        << QLatin1Char('\'') + QString(60, QLatin1Char('a')) + QLatin1Char('\'');
    QTest::newRow("61 shortened") << QByteArray(61, 'a')
                                  << QLatin1Char('\'') + QString(59, QLatin1Char('a')) +
                                         QStringLiteral("…'");
    QTest::newRow("shortened by characters, not bytes")
        << QByteArray("é").repeated(61)
        << QLatin1Char('\'') + QStringLiteral("é").repeated(59) + QStringLiteral("…'");
}

void ProgramArgumentsTest::quotedText()
{
    QFETCH(QByteArray, argument);
    QFETCH(QString, expected);
    QCOMPARE(quoted(argumentText(argument.constData())), expected);
}

void ProgramArgumentsTest::argumentBytesAsText()
{
    // Valid UTF-8 reads as Qt reads it; only a stray byte is held apart.
    QCOMPARE(argumentText("--case=٣ 🍎"), QString::fromUtf8("--case=٣ 🍎"));
    QCOMPARE(argumentText("a\xff"), QString(QLatin1Char('a')) + QChar(0xDCFF));
}

void ProgramArgumentsTest::helpFitsEightyColumns()
{
    for (const Exercise& exercise : exercises()) {
        const QString program = QString::fromUtf8(exercise.name.data(), exercise.name.size());
        const ProgramArguments request =
            parseProgramArguments(program, {program, QStringLiteral("--help")});
        for (const QString& line : request.output.split(QLatin1Char('\n')))
            QVERIFY2(line.size() <= 80, qPrintable(program + QStringLiteral(": ") + line));
    }
}

namespace
{

// Changes to a process's environment: a name and its new value, or an empty value to unset it.
using Environment = QList<QPair<QByteArray, QByteArray>>;

struct ChildRun {
    int status = -1;
    QByteArray err;
};

// The whole program, as main() runs it, in a child process: its standard output is output (a
// file to open, or closed when empty), and the environment has the changes given (an empty
// value unsets the variable).
ChildRun runProgram(const QStringList& arguments, const QByteArray& output,
                    const Environment& environment)
{
    int err[2];
    if (pipe(err) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(60);
        dup2(err[1], 2);
        close(err[0]);
        if (output.isEmpty()) {
            close(1);
        } else {
            const int fd = open(output.constData(), O_WRONLY);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(125);
        }
        for (const auto& [name, value] : environment) {
            if (value.isEmpty())
                unsetenv(name.constData());
            else
                setenv(name.constData(), value.constData(), 1);
        }
        std::vector<QByteArray> bytes{"slimming"};
        for (const QString& argument : arguments)
            bytes.push_back(argument.toUtf8());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(bytes.size());
        _exit(runExerciseProgram(argc, argv.data(), *findExercise("slimming")));
    }
    close(err[1]);
    ChildRun run;
    char buffer[4096];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, n);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace

void ProgramArgumentsTest::failuresAreOneTrueLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QByteArray>("error");

    const QByteArray full = "/dev/full";
    QTest::newRow("help to a full output")
        << QStringList{"--help"} << full << Environment{}
        << QByteArray("slimming: could not write to standard output: No space left on device\n");
    QTest::newRow("version to a closed output")
        << QStringList{"--version"} << QByteArray() << Environment{}
        << QByteArray("slimming: could not write to standard output: Bad file descriptor\n");

    // Where no desktop can be reached, what the environment named is shown, escaped and cut.
    const Environment noDesktop{{"QT_QPA_PLATFORM", ""},
                                {"WAYLAND_DISPLAY", ""},
                                {"WAYLAND_SOCKET", ""},
                                {"XDG_SESSION_TYPE", ""}};
    const QByteArray noDisplay = "slimming: needs a graphical desktop, and no display could be "
                                 "opened ";
    QTest::newRow("a display named with a line break and an escape sequence")
        << QStringList{} << QByteArray("/dev/null")
        << noDesktop + Environment{{"DISPLAY", ":99999\n\x1b[2J"}}
        << noDisplay + "(DISPLAY=':99999\\x0A\\x1B[2J')\n";
    QTest::newRow("a display name of 100 KB")
        << QStringList{} << QByteArray("/dev/null")
        << noDesktop + Environment{{"DISPLAY", QByteArray(100000, 'x')}}
        << noDisplay + "(DISPLAY='" + QByteArray(59, 'x') + "\u2026')\n";
    QTest::newRow("a platform named with an escape sequence and a bidirectional control")
        << QStringList{} << QByteArray("/dev/null")
        << Environment{{"QT_QPA_PLATFORM", "x\x1b[2J\xd8\x9c"}}
        << QByteArray("slimming: needs a graphical desktop, and the platform "
                      "QT_QPA_PLATFORM='x\\x1B[2J\\u061C' could not be started\n");
}

void ProgramArgumentsTest::failuresAreOneTrueLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(Environment, environment);
    QFETCH(QByteArray, error);
    if (!output.isEmpty() && access(output.constData(), W_OK) != 0)
        SKIP_OR_FAIL_IN_CI(output + " is not on this machine");
    const ChildRun run = runProgram(arguments, output, environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, error);
}

// A window opened as the command line asks shows the case that casesheet prints for that number.
class NumberedCaseWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }
    void showsTheNumberedCase_data();
    void showsTheNumberedCase();
};

void NumberedCaseWindowTest::showsTheNumberedCase_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("caseNumber");

    for (const char* number : {"48213", "7"}) {
        for (const Exercise& exercise : exercises()) {
            const QString name = QString::fromUtf8(exercise.name.data(), exercise.name.size());
            QTest::addRow("%s %s", qPrintable(name), number) << name << QString(number);
        }
    }
}

void NumberedCaseWindowTest::showsTheNumberedCase()
{
    QFETCH(QString, program);
    QFETCH(QString, caseNumber);
    const Exercise* exercise = findExercise(program.toStdString());
    QVERIFY(exercise);
    const WindowLayout& layout = exercise->layout;

    const ProgramArguments request =
        parseProgramArguments(program, {program, QStringLiteral("--case"), caseNumber});
    QVERIFY2(!request.exitStatus, qPrintable(request.error));
    ExerciseWindow window(exercise->makeScript(request.drawSource()), layout);
    QCOMPARE(window.windowTitle(),
             QString::fromStdString(layout.captionPrefix) + QStringLiteral("case ") + caseNumber);

    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto click = [&](const QString& name) {
        auto* button = window.findChild<QPushButton*>(name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, button->rect().center()));
    };
    const TextPane* questions = window.findChild<TextPane*>(QStringLiteral("questionpane"));
    const TextPane* answer = window.findChild<TextPane*>(QStringLiteral("answerpane"));
    QVERIFY(questions && answer);

    // The window's text, step by step, in the form of casesheet's sheet below its # line.
    QString shown = QStringLiteral("--- opening\n") + questions->text();
    const int steps = window.findChildren<QPushButton*>(QRegularExpression("^seeanswer")).size();
    QVERIFY(steps > 0);
    for (int k = 1; k <= steps; ++k) {
        click(QStringLiteral("seeanswer%1").arg(k));
        shown += QStringLiteral("--- answer %1\n").arg(k) + answer->text();
        if (k < steps) {
            const qsizetype asked = questions->text().size();
            click(QStringLiteral("hideanswer%1").arg(k));
            shown += QStringLiteral("--- next %1\n").arg(k) + questions->text().mid(asked);
        }
    }

    const std::unique_ptr<ExerciseScript> sheet =
        exercise->makeScript(std::make_unique<CaseNumberSource>(caseNumber.toUInt()));
    sheet->drawCase();
    QCOMPARE(shown, QString::fromStdString(transcript(*sheet)));
}

int main(int argc, char* argv[])
{
    // The command line is read before any application object exists, so it is tested without one.
    ProgramArgumentsTest arguments;
    int failed = QTest::qExec(&arguments, argc, argv);

    QApplication app(argc, argv);
    NumberedCaseWindowTest window;
    failed += QTest::qExec(&window, argc, argv);
    return failed;
}

#include "exerciseprogram_test.moc"
