#include <QApplication>
#include <QWidget>

// The yardstick for the programs' start-up time and memory: what Qt itself costs for one
// maximised window, before a program adds its controls, fonts and text.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.showMaximized();
    return app.exec();
}
