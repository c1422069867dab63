#include "cachexiascript.h"
#include "exerciseprogram.h"
#include "windowlayout.h"

int main(int argc, char* argv[])
{
    return runExerciseProgram(argc, argv, QStringLiteral("cachexia"), makeScript<CachexiaScript>,
                              WindowLayout::cachexia());
}
