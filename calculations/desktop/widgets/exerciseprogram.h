#pragma once

#include "draws.h"
#include "exercise.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

// What a program's command line asks for: a window on a fresh or a numbered case, or an answer
// on standard output or standard error and an exit status with no window at all.
struct ProgramArguments {
    // Without a number the case is drawn from the clock, as on a start with no arguments.
    std::optional<std::uint32_t> caseNumber;
    // Set when the program ends at once; then output (for standard output) or error (one line
    // for standard error) says why.
    std::optional<int> exitStatus;
    QString output;
    QString error;

    std::unique_ptr<DrawSource> drawSource() const;
};

// arguments as main() gets them, the program's own path first. Needs no application object and
// no display, so a mistyped command line is answered before Qt looks for a desktop.
ProgramArguments parseProgramArguments(const QString& program, const QStringList& arguments);

// A program argument's bytes as text, losslessly: a byte that is not part of valid UTF-8 is kept
// as the lone surrogate U+DC80 + byte, so that an error message can show it as it was.
QString argumentText(const char* argument);

// User text inside a one-line message, between single quotes, by the rules of quotedArgument:
// whatever a terminal would act on or could not show is escaped, and a long argument is cut.
QString quoted(const QString& text);

// The whole of an exercise program: its standard descriptors held where they were closed, its
// command line, its application and font substitutes, its window on the case asked for, shown
// maximised (at its layout's size where nothing maximises it), and the event loop. Returns the
// exit status.
int runExerciseProgram(int& argc, char** argv, const Exercise& exercise);
