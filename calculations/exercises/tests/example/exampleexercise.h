#pragma once

#include "exercise.h"

// The example exercise as the contract suite knows it; no program, menu or casesheet lists it.
Exercise exampleExercise();
