#include <QApplication>
#include <QLabel>

// A second yardstick, for context only: the bare window with one line of text in Qt's default
// font. Drawing any text at all makes Qt load fontconfig's configuration and its whole font list,
// which the bare window never does; this window shows what that alone costs.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("One line of text in the default font, 0123456789."));
    window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.showMaximized();
    return app.exec();
}
