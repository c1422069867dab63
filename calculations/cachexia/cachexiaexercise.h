#pragma once

#include "exercise.h"

// The cachexia exercise as the registry, its program and casesheet know it.
Exercise cachexiaExercise();
