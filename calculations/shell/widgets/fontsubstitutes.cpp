#include "fontsubstitutes.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

void installFontSubstitutes()
{
    // The same face on every machine: the one built into the programs. The resource is stored
    // uncompressed, so Qt reads it in place, with neither inflating nor copying 400 KB.
    const QResource face(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(face.data()), static_cast<qsizetype>(face.size())));

    // Liberation Sans shares Arial's metrics, which are close to the original face's.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans")});
}
