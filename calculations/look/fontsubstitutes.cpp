#include "fontsubstitutes.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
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

    // Every text the windows show is ASCII, which the face holds whole, so Qt need not ask
    // fontconfig for faces to borrow missing characters from: that sorts every installed font,
    // a few million instructions at start here and more on a desktop with many fonts. A font
    // takes its style strategy from the application's unless it sets its own.
    QFont font = QGuiApplication::font();
    font.setStyleStrategy(QFont::NoFontMerging);
    QGuiApplication::setFont(font);
}
