#pragma once

#include "draws.h"
#include "exercisescript.h"
#include "windowlayout.h"

#include <string_view>

// One exercise as the rest of the system meets it: its name (that of its folder under
// calculations/ and of its program), its script, and where its window puts each control. Each
// exercise's folder defines its own; calculations/exercises lists them all.
struct Exercise {
    std::string_view name;
    ScriptMaker makeScript;
    WindowLayout layout;
};
