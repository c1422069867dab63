#pragma once

#include "casenumber.h"
#include "classlist.h"
#include "exercise.h"
#include "exercisescript.h"
#include "sheet.h"
#include "stepsequence.h"

#include <optional>
#include <string>
#include <vector>

// What a teacher asks sheets for. casesheet reads one from its command line and the teacher's
// page from its form, each checking the choices with the core's own readers; makeSheetSet makes
// the same set from it for both.
struct SheetRequest {
    std::string program;       // the exercise's name, "slimming"
    std::string captionPrefix; // the window's caption before the case
    ScriptMaker makeScript;
    Language language = english; // of the exercise's lines
    SheetKind kind = SheetKind::AnswerKey;
    // The cases, by at most one of these; with none, a fresh case drawn from the clock.
    std::optional<CaseRange> cases;
    std::optional<std::vector<float>> draws;
    std::string drawsText;                            // the draws as given, which name the case
    std::optional<std::vector<ClassMember>> students; // a class set, in the list's order
    // The folder of the pages, from which each sheet gives its case's own page by its number:
    // not for a case given by draws, which has none.
    std::optional<std::string> link;
    // When the linked pages show each worked answer.
    AnswersPolicy answers = AnswersPolicy::AnyTime;
};

// A request for exercise's sheets, its kind and cases still to be chosen.
SheetRequest sheetRequest(const Exercise& exercise);

// The sheets of every case asked for, drawn in order (a class list's in its order), a class set's
// key with its index of students first, under the title a PDF viewer shows.
SheetSet makeSheetSet(const SheetRequest& request);
