#include "exerciseprogram.h"

#include "casenumber.h"
#include "desktopapplication.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "quoting.h"
#include "standarddescriptors.h"

#include <QByteArray>
#include <QChar>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

const QString version = QStringLiteral(ENERGY_VERSION);
const QString expectedCase =
    QStringLiteral("expected --case N with N ") + QString::fromStdString(caseNumberRule());

// The parser names an unknown option without its dashes, and splits "-case" into c, a, s and e;
// the message quotes what was typed instead.
QString optionAsGiven(const QString& name, const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.section(QLatin1Char('='), 0, 0) == QLatin1String("--") + name)
            return QLatin1String("--") + name;
        if (name.size() == 1 && argument.size() > 1 && argument.startsWith(QLatin1Char('-')) &&
            !argument.startsWith(QLatin1String("--")) && argument.contains(name))
            return argument;
    }
    return QLatin1String("--") + name;
}

// The help and version options take no value; "--help=x" is the parser's one other complaint
// besides an unknown option and --case with nothing after it.
QString flagGivenAValue(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        for (const char* flag : {"--help=", "--version="}) {
            if (argument.startsWith(QLatin1String(flag)))
                return argument.section(QLatin1Char('='), 0, 0);
        }
    }
    return {};
}

} // namespace

std::unique_ptr<DrawSource> ProgramArguments::drawSource() const
{
    return caseSource(caseNumber);
}

ProgramArguments parseProgramArguments(const QString& program, const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Works through a random case, question by question, with worked answers."));
    // Qt's own help option would offer --help-all and the Qt options it lists, which the window
    // is never asked to read: the command line is answered before the application exists.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption caseOption(
        QStringLiteral("case"),
        QStringLiteral("Opens case N (0 to %1), the case that \"casesheet %2 --case N\" "
                       "prints. Without it, a fresh case is drawn from the clock.")
            .arg(QString::number(largestCaseNumber), program),
        QStringLiteral("N"));
    parser.addOption(caseOption);

    ProgramArguments request;
    auto fail = [&](const QString& what, const QString& expected) {
        request.exitStatus = 2;
        request.error = QStringLiteral("%1: %2; %3 (see %1 --help)\n").arg(program, what, expected);
        return request;
    };

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return fail(QStringLiteral("unknown option ") +
                            quoted(optionAsGiven(unknown.first(), arguments)),
                        QStringLiteral("expected --case N, --help or --version"));
        const QString flag = flagGivenAValue(arguments);
        if (!flag.isEmpty())
            return fail(flag + QStringLiteral(" takes no value"),
                        QStringLiteral("expected %1 on its own").arg(flag));
        return fail(QStringLiteral("--case needs a case number"), expectedCase);
    }
    if (parser.isSet(versionOption)) {
        request.exitStatus = 0;
        request.output = program + QLatin1Char(' ') + version + QLatin1Char('\n');
        return request;
    }
    if (parser.isSet(help)) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(0, text.indexOf(QLatin1Char('\n')),
                     QStringLiteral("Usage: %1 [options]").arg(program));
        request.exitStatus = 0;
        request.output = text;
        return request;
    }

    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty())
        return fail(QStringLiteral("unexpected argument ") + quoted(positional.first()),
                    expectedCase);
    const QStringList values = parser.values(caseOption);
    if (values.size() > 1)
        return fail(QStringLiteral("--case is given more than once"),
                    QStringLiteral("expected one --case N with N ") +
                        QString::fromStdString(caseNumberRule()));
    if (values.isEmpty())
        return request;

    const QString& value = values.first();
    // Leading zeros name the same case, as they do to casesheet.
    const CaseNumberReading reading = readCaseNumber(value.toStdString());
    if (reading.fault == CaseNumberReading::Fault::notWhole)
        return fail(QStringLiteral("case number %1 is not a whole number").arg(quoted(value)),
                    expectedCase);
    if (reading.fault == CaseNumberReading::Fault::outOfRange)
        return fail(QStringLiteral("case number %1 is out of range").arg(quoted(value)),
                    expectedCase);
    request.caseNumber = reading.number;
    return request;
}

QString argumentText(const char* argument)
{
    const QByteArray bytes(argument);
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = lead < 0x80                    ? 1
                                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        const QByteArray sequence = bytes.mid(i, length);
        const QString decoded = QString::fromUtf8(sequence);
        // Qt turns what it cannot decode into U+FFFD, so a sequence that encodes back to the
        // same bytes was valid.
        if (length > 0 && sequence.size() == length && decoded.toUtf8() == sequence) {
            text += decoded;
            i += length;
        } else {
            text += QChar(0xDC00 + lead);
            ++i;
        }
    }
    return text;
}

QString quoted(const QString& text)
{
    // Back to the bytes that were typed, a byte that argumentText kept apart included, so that the
    // programs show an argument exactly as casesheet shows one.
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            bytes += static_cast<char>(c.unicode() - 0xDC00);
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            bytes += text.mid(i++, 2).toStdString();
        else
            bytes += QString(c).toStdString();
    }
    return QString::fromStdString(quotedArgument(bytes));
}

int runExerciseProgram(int& argc, char** argv, const Exercise& exercise)
{
    holdStandardDescriptors();
    const QString program = QString::fromUtf8(exercise.name.data(), exercise.name.size());
    QCoreApplication::setApplicationName(program);
    QCoreApplication::setApplicationVersion(version);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << argumentText(argv[i]);
    const ProgramArguments request = parseProgramArguments(program, arguments);
    if (request.exitStatus) {
        // Past a file size limit a write then fails, and is reported, instead of ending the
        // program without a word.
        std::signal(SIGXFSZ, SIG_IGN);
        std::fputs(request.error.toUtf8().constData(), stderr);
        // Help that a full disk or a closed output did not take is not help given.
        if (std::fputs(request.output.toUtf8().constData(), stdout) < 0 ||
            std::fflush(stdout) != 0) {
            const std::string reason = escapedArgument(std::strerror(errno));
            std::fprintf(stderr, "%s: could not write to standard output: %s\n",
                         program.toUtf8().constData(), reason.c_str());
            return 1;
        }
        return *request.exitStatus;
    }

    const auto app = makeDesktopApplication(std::string(exercise.name), argc, argv);
    installFontSubstitutes();
    ExerciseWindow window(exercise.makeScript(request.drawSource()), exercise.layout);
    window.showMaximizedOrAtLayoutSize();
    return app->exec();
}
