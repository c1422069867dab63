#include <QApplication>
#include <QPushButton>
#include <QWidget>

// The yardstick for the programs' start-up: what Qt itself costs for one maximised window with
// one push button, before a program adds its own controls, fonts and text. The button's caption
// makes Qt load fontconfig's configuration and its font list, as any window with text must.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    QPushButton button(QStringLiteral("end"), &window);
    button.move(8, 8);
    window.showMaximized();
    return app.exec();
}
