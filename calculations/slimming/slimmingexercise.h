#pragma once

#include "exercise.h"

// The slimming exercise as the registry, its program and casesheet know it.
Exercise slimmingExercise();
