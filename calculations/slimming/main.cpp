/*
 * Runs the slimming exercise as a program and returns its exit status.
 */
#include "exerciseprogram.h"
#include "slimmingexercise.h"

int main(int argc, char* argv[])
{
    return runExerciseProgram(argc, argv, slimmingExercise());
}
