#include "cachexiascript.h"
#include "desktopapplication.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "windowlayout.h"

#include <memory>

int main(int argc, char* argv[])
{
    const auto app = makeDesktopApplication(argc, argv);
    installFontSubstitutes();
    ExerciseWindow window(std::make_unique<CachexiaScript>(std::make_unique<CaseNumberSource>()),
                          WindowLayout::cachexia());
    window.showMaximized();
    return app->exec();
}
