#include "exampleexercise.h"
#include "exercises.h"
#include "language.h"
#include "marking/acceptedranges.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What every registered exercise owes the window, checked once for all of them. Each exercise's
// own tests keep only its arithmetic and its edge rows. Whether each line fits its pane needs
// the window's fonts; the widget tests check that.
namespace
{

using namespace testkit;
using testkit::PrintTo;

// Every listed exercise, and the example that shows how one is made, with the folder that holds
// its transcripts (under calculations/).
struct Contracted {
    std::string name;
    Exercise exercise;
    std::string folder;
};

const std::vector<Contracted>& contracted()
{
    static const std::vector<Contracted> all = [] {
        std::vector<Contracted> rows;
        for (const Exercise& e : exercises())
            rows.push_back({std::string(e.name), e, std::string(e.name)});
        rows.push_back({"example", exampleExercise(), "exercises/tests/example"});
        return rows;
    }();
    return all;
}

const Contracted& contractedNamed(const std::string& name)
{
    for (const Contracted& c : contracted())
        if (c.name == name)
            return c;
    throw std::invalid_argument("no exercise " + name);
}

const Exercise& exerciseNamed(const std::string& name)
{
    return contractedNamed(name).exercise;
}

std::vector<std::string> contractedNames()
{
    std::vector<std::string> names;
    for (const Contracted& c : contracted())
        names.push_back(c.name);
    return names;
}

std::unique_ptr<ExerciseScript> drawn(const std::string& name, std::unique_ptr<DrawSource> source)
{
    auto script = exerciseNamed(name).makeScript(std::move(source));
    script->drawCase();
    return script;
}

int drawCountNamed(const std::string& name)
{
    return drawCountOf(exerciseNamed(name));
}

// The cases every check of shape runs on: both extremes of the draws, and cases the clock could
// name.
std::vector<std::unique_ptr<ExerciseScript>> drawnCases(const std::string& name)
{
    const int draws = drawCountNamed(name);
    std::vector<std::unique_ptr<ExerciseScript>> scripts;
    scripts.push_back(drawn(name, std::make_unique<FixedDraws>(sameDraws(draws, 0), "all 0")));
    scripts.push_back(
        drawn(name, std::make_unique<FixedDraws>(sameDraws(draws, highest), "all highest")));
    for (const std::uint32_t n : {0u, 48213u, 999999u})
        scripts.push_back(drawn(name, std::make_unique<CaseNumberSource>(n)));
    return scripts;
}

// A line that opens with a number and ")" is a question: the number alone at column 1, the
// text from column 5. Returns 0 for any other line.
int questionNumber(const PrintList& line)
{
    static const std::regex numbered("([0-9]+)\\).*");
    std::smatch match;
    const std::string plain = plainText(line);
    if (!std::regex_match(plain, match, numbered))
        return 0;
    EXPECT_GE(line.size(), 2u) << plain;
    if (line.size() >= 2) {
        EXPECT_EQ(line[0], text(match[1].str() + ")")) << plain;
        EXPECT_EQ(line[1], columnStop(5)) << plain;
    }
    return std::stoi(match[1].str());
}

class ExerciseContract : public testing::TestWithParam<std::string>
{
};

TEST_P(ExerciseContract, OpeningEndsWithQuestionOne)
{
    for (const auto& script : drawnCases(GetParam())) {
        SCOPED_TRACE(script->caseName());
        const PrintLines opening = script->openingLines();
        ASSERT_GE(opening.size(), 2u);
        EXPECT_EQ(questionNumber(opening.back()), 1);
        EXPECT_TRUE(opening[opening.size() - 2].empty()) << "a blank line above question 1";
    }
}

TEST_P(ExerciseContract, QuestionPaneNumbersEveryQuestionInOrderUnderABlankLine)
{
    for (const auto& script : drawnCases(GetParam())) {
        SCOPED_TRACE(script->caseName());
        PrintLines pane = script->openingLines();
        for (int k = 1; k < script->stepCount(); ++k) {
            const PrintLines next = script->nextQuestionLines(k);
            ASSERT_FALSE(next.empty()) << "next question lines " << k;
            EXPECT_TRUE(next.front().empty()) << "next question lines " << k << " open blank";
            pane.insert(pane.end(), next.begin(), next.end());
        }
        std::vector<int> questions;
        for (std::size_t i = 0; i < pane.size(); ++i) {
            if (const int q = questionNumber(pane[i])) {
                questions.push_back(q);
                ASSERT_GT(i, 0u);
                EXPECT_TRUE(pane[i - 1].empty()) << "no blank line above question " << q;
            }
        }
        std::vector<int> inOrder(static_cast<std::size_t>(script->stepCount()));
        for (std::size_t i = 0; i < inOrder.size(); ++i)
            inOrder[i] = static_cast<int>(i) + 1;
        EXPECT_EQ(questions, inOrder);
    }
}

TEST_P(ExerciseContract, NextQuestionLinesOfStepKAskQuestionKPlusOne)
{
    const auto script = drawn(GetParam(), std::make_unique<CaseNumberSource>(48213));
    for (int k = 1; k < script->stepCount(); ++k) {
        int asked = 0;
        for (const PrintList& line : script->nextQuestionLines(k))
            if (const int q = questionNumber(line))
                asked = q;
        EXPECT_EQ(asked, k + 1) << "after answer " << k;
    }
    for (int k = 1; k <= script->stepCount(); ++k)
        for (const PrintList& line : script->answerLines(k))
            EXPECT_EQ(questionNumber(line), 0) << "answer " << k << " asks a question";
}

// The golden transcripts pin every list's lines for the two extreme cases; no case draws more
// or fewer lines.
TEST_P(ExerciseContract, EveryCaseHasTheSameLinesPerList)
{
    const auto cases = drawnCases(GetParam());
    const ExerciseScript& first = *cases.front();
    for (const auto& script : cases) {
        SCOPED_TRACE(script->caseName());
        EXPECT_EQ(script->openingLines().size(), first.openingLines().size());
        for (int k = 1; k <= script->stepCount(); ++k) {
            EXPECT_EQ(script->answerLines(k).size(), first.answerLines(k).size()) << k;
            if (k < script->stepCount()) {
                EXPECT_EQ(script->nextQuestionLines(k).size(), first.nextQuestionLines(k).size())
                    << k;
            }
        }
    }
}

TEST_P(ExerciseContract, RefusesStepsOutsideItsCount)
{
    const auto script = drawn(GetParam(), std::make_unique<CaseNumberSource>(0));
    const int steps = script->stepCount();
    ASSERT_GE(steps, 1);
    for (const int k : {-1, 0, steps + 1})
        EXPECT_THROW(script->answerLines(k), std::out_of_range) << "answer " << k;
    for (const int k : {-1, 0, steps})
        EXPECT_THROW(script->nextQuestionLines(k), std::out_of_range) << "next question " << k;
}

TEST_P(ExerciseContract, CaseTakesExactlyItsDrawCount)
{
    const int draws = drawCountNamed(GetParam());
    auto source = std::make_unique<FixedDraws>(sameDraws(draws, 0));
    FixedDraws& given = *source; // owned by the script below
    const auto script = drawn(GetParam(), std::move(source));
    EXPECT_THROW(given.draw(), std::out_of_range) << "a draw left over";

    EXPECT_THROW(drawn(GetParam(), std::make_unique<FixedDraws>(sameDraws(draws - 1, 0))),
                 std::out_of_range);
}

std::string shortest(double x)
{
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr};
}

// Every question asks for something a box can mark, and marks fairly in every case: the exact
// value and the worked answer's number are right, a tenth beyond the teacher's ranges is not,
// and the ranges end a step outside numbers marking takes. The number the box compares
// with is one the worked answer shows. A student who types the exact values is right first time at
// every question.
TEST_P(ExerciseContract, EveryQuestionMarksTheWorkedAnswerRightInCases0To999)
{
    for (std::uint32_t n = 0; n < 1000; ++n) {
        const auto script = drawn(GetParam(), std::make_unique<CaseNumberSource>(n));
        CaseChecks checks = caseChecks(*script);
        for (int k = 1; k <= script->stepCount(); ++k) {
            const std::vector<ExpectedResult> results = script->expectedResults(k);
            ASSERT_FALSE(results.empty()) << "question " << k << " asks for nothing";
            ASSERT_EQ(checks.resultCount(k), static_cast<int>(results.size()));
            std::set<std::string> shown; // the words of the answer, its numbers among them
            for (const PrintList& line : script->answerLines(k)) {
                std::istringstream words(plainText(line));
                for (std::string word; words >> word;)
                    shown.insert(word);
            }
            for (int box = 1; box <= checks.resultCount(k); ++box) {
                const ExpectedResult& r = checks.result(k, box);
                const auto verdict = [&](const std::string& typed) {
                    return markAnswer(typed, r).kind;
                };
                const std::string where = "case " + std::to_string(n) + ", question " +
                                          std::to_string(k) + " (shown " + r.shown + ", exact " +
                                          shortest(r.exact) + "): ";
                ASSERT_EQ(checks.check(k, box, shortest(r.exact))->kind, Verdict::Kind::Right)
                    << where << "exact";
                ASSERT_EQ(verdict(r.shown), Verdict::Kind::Right) << where << "shown";
                const std::size_t shownPoint = r.shown.find('.');
                const double half =
                    0.5 *
                    std::pow(10.0, shownPoint == std::string::npos
                                       ? 0
                                       : -static_cast<double>(r.shown.size() - shownPoint - 1));
                // Each range is rounded outwards, by less than a step of one decimal more than
                // the worked answer's: a step in from either end is right.
                const std::string range = acceptedRange(r);
                const int decimals = r.decimals >= 0 ? r.decimals
                                     : shownPoint == std::string::npos
                                         ? 0
                                         : static_cast<int>(r.shown.size() - shownPoint - 1);
                std::istringstream pieces(range);
                double top = 0;
                for (std::string low, to, high; pieces >> low >> to >> high;) {
                    ASSERT_EQ(to, "to") << range;
                    double ends[2] = {0, 0};
                    std::from_chars(low.data(), low.data() + low.size(), ends[0]);
                    std::from_chars(high.data(), high.data() + high.size(), ends[1]);
                    const double step =
                        std::min(std::pow(10.0, -decimals - 1), (ends[1] - ends[0]) / 4);
                    EXPECT_EQ(verdict(shortest(ends[0] + step)), Verdict::Kind::Right)
                        << where << range;
                    EXPECT_EQ(verdict(shortest(ends[1] - step)), Verdict::Kind::Right)
                        << where << range;
                    top = ends[1];
                    std::string word;
                    if (!(pieces >> word) || word != "or")
                        break;
                }
                // A tenth beyond the top of the ranges, and beyond the shown digit's rounding.
                ASSERT_EQ(verdict(shortest(std::max(r.exact, top) * 1.1 + half)),
                          Verdict::Kind::NotRight)
                    << where << "a tenth more";
                EXPECT_TRUE(shown.count(r.shown)) << where << "not in answer " << k;
                // The two belong together: the number shown is the exact value cut to its
                // digits, or lies within 2 % of it.
                double value = 0;
                std::from_chars(r.shown.data(), r.shown.data() + r.shown.size(), value);
                const std::size_t point = r.shown.find('.');
                const double step =
                    std::pow(10.0, point == std::string::npos
                                       ? 0
                                       : -static_cast<double>(r.shown.size() - point - 1));
                const bool cut = value <= r.exact * (1 + 1e-12) && r.exact < value + step;
                EXPECT_TRUE(cut || std::fabs(value - r.exact) <= 0.02 * r.exact) << where;
            }
            checks.answerSeen(k);
        }
        EXPECT_EQ(checks.rightFirstTimeCount(), script->stepCount()) << "case " << n;
    }
}

// The window places its controls in whole pixels, and the step column reads See 1, Hide 1, See 2,
// Hide 2 and so on, with end below the last Hide button; all of it on the white backdrop, and no
// button over end or a pane. Each question's answer boxes, labels, verdicts and Check button
// cover nothing that shows with them: in the window and on the page's wide layout, which takes
// the same places from its module; and for a finger, with every button and box 44 pixels tall.
TEST_P(ExerciseContract, LayoutHoldsEveryStepsButtonsInOrderOnWholePixels)
{
    const Exercise& exercise = exerciseNamed(GetParam());
    for (const auto& [which, layout] :
         {std::pair{"", exercise.layout}, std::pair{" for a finger", exercise.layout.forTouch()}}) {
        std::string problems;
        for (const std::string& problem :
             layoutProblems(layout, stepCountOf(exercise), answerBoxCountsOf(exercise)))
            problems += "\n  " + problem;
        EXPECT_TRUE(problems.empty())
            << "the window layout" << which << " in " << GetParam() << "exercise.cpp:" << problems;
    }
}

// An exercise is shown in whatever language the core ships, and where it lacks a catalogue of
// that language its lines fall back on the English words, written with that language's decimal
// mark. Every catalogue the build compiles it checks whole, so one for each language will do.
TEST_P(ExerciseContract, ShipsEveryLanguageTheCoreShips)
{
    const std::filesystem::path texts = std::filesystem::path(ENERGY_CALCULATIONS_DIR) /
                                        contractedNamed(GetParam()).folder / "texts";
    for (const Language& language : shippedLanguages())
        EXPECT_TRUE(std::filesystem::exists(texts / (std::string(language.code) + ".po")))
            << GetParam() << " has no catalogue in " << language.code << ": " << texts.string()
            << " lacks " << language.code << ".po";
}

struct GoldenRow {
    const char* name;
    float draw;
    const char* file;
};

class ExerciseTranscript : public testing::TestWithParam<std::tuple<std::string, GoldenRow>>
{
};

TEST_P(ExerciseTranscript, EqualsItsGoldenFile)
{
    const auto& [name, row] = GetParam();
    const std::string golden = std::string(ENERGY_CALCULATIONS_DIR) + "/" +
                               contractedNamed(name).folder + "/tests/transcripts/" + row.file;
    const std::string expected = goldenTranscript(contractedNamed(name).folder, row.file);
    const auto script =
        drawn(name, std::make_unique<FixedDraws>(sameDraws(drawCountNamed(name), row.draw)));
    const std::string actual = transcript(*script);
    if (actual != expected) {
        // What the lines now print, kept beside the build, so that a change that is meant is
        // taken by copying one file over the other after reading their diff.
        const std::filesystem::path written = std::filesystem::absolute(name + "-" + row.file);
        std::ofstream(written, std::ios::binary) << actual;
        ADD_FAILURE() << name << "'s lines differ from " << golden << "\n"
                      << "  read the change: diff " << golden << " " << written.string() << "\n"
                      << "  if it is meant:  cp " << written.string() << " " << golden;
    }
    EXPECT_EQ(transcript(*script), actual) << "the lines changed when asked for again";
}

std::string exerciseName(const testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Registered, ExerciseContract, testing::ValuesIn(contractedNames()),
                         exerciseName);

INSTANTIATE_TEST_SUITE_P(
    Registered, ExerciseTranscript,
    testing::Combine(testing::ValuesIn(contractedNames()),
                     testing::Values(GoldenRow{"allDrawsZero", 0, "alldrawszero.txt"},
                                     GoldenRow{"allDrawsHighest", highest, "alldrawshighest.txt"})),
    [](const testing::TestParamInfo<std::tuple<std::string, GoldenRow>>& info) {
        return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
    });

} // namespace
