#include "desktopapplication.h"

#include "quoting.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// What Qt says while the application object is built is held back: when the platform cannot
// start, its warnings only lead up to the fatal message that this file replaces.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
std::string programName;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The one line, with what the environment named, so that the reader can see what was tried.
std::string noDesktopLine()
{
    std::string line = programName + ": needs a graphical desktop, and ";
    const std::string platform = environment("QT_QPA_PLATFORM");
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const std::string value = environment(name);
        if (!value.empty())
            named += (named.empty() ? "" : ", ") + std::string(name) + "=" + quotedArgument(value);
    }
    if (!platform.empty())
        line +=
            "the platform QT_QPA_PLATFORM=" + quotedArgument(platform) + " could not be started";
    else if (!named.empty())
        line += "no display could be opened (" + named + ")";
    else
        line += "none is named (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return line + "\n";
}

void holdOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(noDesktopLine().c_str(), stderr);
        std::_Exit(1);
    }
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

std::unique_ptr<QApplication> makeDesktopApplication(const std::string& program, int& argc,
                                                     char** argv)
{
    programName = program;

    const QtMessageHandler previous = qInstallMessageHandler(holdOrGiveUp);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);

    // The platform started, so whatever it said on the way is worth reading as usual.
    const std::lock_guard lock(heldLock);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                         m.category.constData());
        previous(m.type, context, m.text);
    }
    held.clear();
    return app;
}
