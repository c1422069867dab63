#pragma once

#include <QTest>
#include <QtGlobal>

// A row that cannot run on this machine skips; with CI=true it fails instead, as the gtest rows
// do: CI runs as root with every package installed, so a skip there is a missing install step.
#define SKIP_OR_FAIL_IN_CI(message)                                                                \
    do {                                                                                           \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                   \
            QFAIL(message);                                                                        \
        QSKIP(message);                                                                            \
    } while (false)
