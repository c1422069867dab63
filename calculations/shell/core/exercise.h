#pragma once

#include "draws.h"
#include "exercisescript.h"
#include "windowlayout.h"

#include <memory>
#include <string_view>
#include <utility>

// One exercise as the rest of the system meets it: its name (that of its folder under
// calculations/ and of its program), its script, and where its window puts each control. Each
// exercise's folder defines its own; calculations/exercises lists them all.
struct Exercise {
    std::string_view name;
    std::unique_ptr<ExerciseScript> (*makeScript)(std::unique_ptr<DrawSource> source);
    WindowLayout layout;
};

template <class Script>
std::unique_ptr<ExerciseScript> makeScript(std::unique_ptr<DrawSource> source)
{
    return std::make_unique<Script>(std::move(source));
}
