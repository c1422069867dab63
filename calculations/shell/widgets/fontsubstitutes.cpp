#include "fontsubstitutes.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    // Liberation Sans and Arimo share Arial's metrics, which are close to the original face's.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Arial")});
}
