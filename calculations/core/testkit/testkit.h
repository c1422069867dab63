#pragma once

#include "exercise.h"
#include "exercisescript.h"
#include "windowlayout.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the tests of the core and of every exercise share.
namespace testkit
{

// With CI=true in the environment, a row that skips fails the run instead; a test program's
// main calls it after InitGoogleTest (core_testmain's main does).
void failSkipsInCi();

// The highest draw there can be: the largest single below 1.
inline constexpr float highest = 1 - 0x1p-24f;

// count draws, each of them draw.
std::vector<float> sameDraws(int count, float draw);

// The exercise's script with its case already drawn.
std::unique_ptr<ExerciseScript> drawnScript(const Exercise& exercise,
                                            std::unique_ptr<DrawSource> source);
std::unique_ptr<ExerciseScript> drawnScript(const Exercise& exercise,
                                            const std::vector<float>& draws);

// The three kinds of list a script gives, so that a table row can name one.
enum class List { Opening, Answer, NextQuestion };

// k is ignored for the opening.
PrintLines linesOf(const ExerciseScript& script, List list, int k);

// The numbers of the lines as a pane shows them, without their blanks, each written like a C++
// literal of its class ("1.63f" a single, "48" a double): ", " between the numbers of a line,
// "; " between lines, lines without a number left out.
std::string numbersOf(const PrintLines& lines);

// A row of an exercise's table of what its lines show: one list of a case with the given draws,
// and its numbers as numbersOf writes them.
struct NumbersRow {
    const char* name;
    std::vector<float> draws;
    List list;
    int k;
    const char* numbers;
};

// The worked transcript file of the exercise (calculations/<exercise>/tests/transcripts/<file>),
// byte for byte; empty when it cannot be read.
std::string goldenTranscript(std::string_view exercise, std::string_view file);

// Table rows show their name, not their bytes, in test listings. GoogleTest finds this by
// argument-dependent lookup, so a test file brings it into the namespace of its rows with
// `using testkit::PrintTo;`.
template <typename Row>
requires requires(const Row& row)
{
    row.name;
}
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

// Names each instance of a parameterised test after its row.
inline constexpr auto rowName = [](const auto& info) { return std::string(info.param.name); };

} // namespace testkit

// A rectangle of a layout as its four lengths, in GoogleTest's messages; found by
// argument-dependent lookup, so it lives beside TwipRect's namespace.
void PrintTo(const TwipRect& rect, std::ostream* os);
