#pragma once

#include "exercise.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every exercise of ENERGY_EXERCISES in the top CMakeLists.txt, in its order, which is the order
// the programs are listed to a user; the build writes this list from that one.
std::span<const Exercise> exercises();

std::vector<std::string> exerciseNames();
// How many draws a case of the exercise takes, counted as a case is drawn.
int drawCountOf(const Exercise& exercise);
// How many steps, each a See and a Hide button, the exercise takes, as its script says.
int stepCountOf(const Exercise& exercise);
// How many answer boxes each of its questions has, as its script says.
std::vector<int> answerBoxCountsOf(const Exercise& exercise);
// nullptr when no exercise has that name.
const Exercise* findExercise(std::string_view name);
// Why name is refused where an exercise is asked for, in the words casesheet and the teacher's
// page both give: "unknown program 'walking'; expected slimming or cachexia".
std::string unknownExercise(std::string_view name);
