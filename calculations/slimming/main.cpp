#include "exerciseprogram.h"
#include "slimmingscript.h"
#include "windowlayout.h"

int main(int argc, char* argv[])
{
    return runExerciseProgram(argc, argv, QStringLiteral("slimming"), makeScript<SlimmingScript>,
                              WindowLayout::slimming());
}
