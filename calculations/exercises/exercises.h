#pragma once

#include "exercisescript.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One exercise as the rest of the system meets it. Its folder under calculations/ bears its
// name, and so does its program.
struct Exercise {
    std::string_view name;
    std::unique_ptr<ExerciseScript> (*makeScript)(std::unique_ptr<DrawSource> source);
    // The window's layout of the exercise (caption prefix and twips) is to join here, as plain
    // data, once it leaves the widgets library.
};

// Every exercise, in the order the programs are listed to a user. The top CMakeLists.txt keeps
// the same names in ENERGY_EXERCISES; a test fails when the two differ.
std::span<const Exercise> exercises();

std::vector<std::string> exerciseNames();
// How many draws a case of the exercise takes, as its script says.
int drawCountOf(const Exercise& exercise);
// nullptr when no exercise has that name.
const Exercise* findExercise(std::string_view name);
