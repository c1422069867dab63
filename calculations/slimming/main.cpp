#include "desktopapplication.h"
#include "exercisewindow.h"
#include "fontsubstitutes.h"
#include "slimmingscript.h"
#include "windowlayout.h"

#include <memory>

int main(int argc, char* argv[])
{
    const auto app = makeDesktopApplication(argc, argv);
    installFontSubstitutes();
    ExerciseWindow window(std::make_unique<SlimmingScript>(std::make_unique<CaseNumberSource>()),
                          WindowLayout::slimming());
    window.showMaximized();
    return app->exec();
}
