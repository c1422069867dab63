#pragma once

#include "marking/verdict.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One check of one box as it is kept: the answer whole, as typed, and the verdict it was given.
struct KeptCheck {
    std::string answer;
    Verdict::Kind verdict = Verdict::Kind::CannotRead;

    bool operator==(const KeptCheck&) const = default;
};

// The most characters an answer box takes, counted as a browser counts them (UTF-16 units: a
// letter beyond the Basic Multilingual Plane counts two). Far longer than any answer a student
// means, and short enough that every box of a case checked twice at this length still fits what
// a learning platform keeps: one such character is at most three bytes of UTF-8, which base64
// writes as four characters, so an answer takes at most 4 * 60 + 1 characters, a box's first
// and latest check 485, slimming's eight boxes 3880, and its whole progress 3925 of 4096. The
// exercises' test works it out for each exercise.
inline constexpr std::size_t answerLengthLimit = 60;

// SCORM 1.2 keeps at most 4096 characters of suspend_data. A longer text was never written here,
// and is refused before it is read at all.
inline constexpr std::size_t progressLengthLimit = 4096;

// A box's checks as they are kept: the first that could be read, which alone counts for the
// score, and the latest, which the box shows again. Between them nothing counts, so nothing
// else is kept, and the record stays short however often a student checks.
struct KeptBox {
    std::optional<KeptCheck> first;
    std::optional<KeptCheck> latest;

    bool operator==(const KeptBox&) const = default;
};

// How far a student came in one case: how many step buttons were pressed (they are pressed in one
// order, See answer 1, Hide answer 1, See answer 2...), whether the case was ended, and each
// question's boxes, boxes[k - 1][box - 1].
struct StepProgress {
    int presses = 0;
    bool ended = false;
    std::vector<std::vector<KeptBox>> boxes;

    bool operator==(const StepProgress&) const = default;
};

// Where one question stands in a student's progress. The right ones and not right are the first
// readable check of its boxes, which alone counts for the score: a question right at the first
// check stays so, and one that was not stays not right however it is answered after.
enum class QuestionState {
    ToDo,
    RightFirst,
    // Right at the first check, but only from the student's own earlier answer.
    RightFromOwnAnswer,
    // Right at the first check, but in another unit than the question asks for.
    RightInAnotherUnit,
    NotRight,
    // Checked, but no answer could be read yet: not a check that counts.
    CannotRead,
    // Its worked answer seen before any answer to it was read.
    SeenWithoutCheck,
};

// A box checked once more: the answer kept whole, and the first readable check kept for good.
void keepCheck(KeptBox& box, std::string_view answer, Verdict::Kind verdict);

// The progress of a case of exercise as one short line of printable ASCII, which a browser tab or
// a learning platform keeps as it is: the exercise and case first, so that it never restores
// into another.
std::string progressText(std::string_view exercise, std::uint32_t caseNumber,
                         const StepProgress& progress);

struct SavedProgress {
    std::uint32_t caseNumber = 0;
    StepProgress progress;
};

// What progressText wrote for exercise, read back, or what it wrote before answers were kept
// whole; nullopt for anything else (another exercise's, a case out of range, a damaged text, one
// longer than progressLengthLimit). Whether the steps fit the case is for the step sequence to
// say as it restores them.
std::optional<SavedProgress> readProgress(std::string_view text, std::string_view exercise);
