#pragma once

#include "exercise.h"

// The exercise as the programs, casesheet and the pages know it: its name, its steps and its
// window layout.
Exercise exampleExercise();
