/*
 * Runs the cachexia exercise as a program and returns its exit status.
 */
#include "cachexiaexercise.h"
#include "exerciseprogram.h"

int main(int argc, char* argv[])
{
    return runExerciseProgram(argc, argv, cachexiaExercise());
}
