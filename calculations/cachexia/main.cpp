#include "cachexiascript.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "windowlayout.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    ExerciseWindow window(std::make_unique<CachexiaScript>(std::make_unique<CaseNumberSource>()),
                          WindowLayout::cachexia());
    window.showMaximized();
    return app.exec();
}
