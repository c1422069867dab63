#pragma once

#include "printhead.h"

#include <QString>

#include <vector>

// Runs as one text, so that a failed comparison shows every run's place and text at once.
inline QString describe(const std::vector<TextRun>& runs)
{
    QString out;
    for (const TextRun& run : runs)
        out += QStringLiteral("(%1,%2) \"%3\"\n")
                   .arg(run.x)
                   .arg(run.y)
                   .arg(QString::fromStdString(run.text));
    return out;
}
