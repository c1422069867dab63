#include "exercisescript.h"

#include "marking/acceptedranges.h"

#include <utility>

ExerciseScript::ExerciseScript(std::unique_ptr<DrawSource> source) : source_(std::move(source)) {}

ExerciseScript::~ExerciseScript() = default;

void ExerciseScript::drawCase()
{
    source_->seed();
    makeCase(*source_);
}

std::string ExerciseScript::caseName() const
{
    return source_->name();
}

std::vector<ExpectedResult> ExerciseScript::expectedResults(int) const
{
    return {};
}

namespace
{

// Hands out the lowest draw, as often as asked, and counts.
class CountedDraws final : public DrawSource
{
public:
    explicit CountedDraws(int& count) : count_(count) {}
    void seed() override { count_ = 0; }
    float draw() override
    {
        ++count_;
        return 0;
    }
    std::string name() const override { return "counted draws"; }

private:
    int& count_;
};

void appendSection(std::string& out, const std::string& heading, const PrintLines& lines)
{
    out += "--- " + heading + "\n";
    for (const PrintList& line : lines)
        out += plainText(line) + "\n";
}

} // namespace

int drawCountOf(const ScriptMaker& makeScript)
{
    int count = 0;
    makeScript(std::make_unique<CountedDraws>(count))->drawCase();
    return count;
}

std::vector<int> answerBoxCountsOf(const ScriptMaker& makeScript)
{
    const std::unique_ptr<ExerciseScript> script =
        makeScript(std::make_unique<CaseNumberSource>(0));
    script->drawCase();
    std::vector<int> counts;
    for (int k = 1; k <= script->stepCount(); ++k)
        counts.push_back(static_cast<int>(script->expectedResults(k).size()));
    return counts;
}

std::string transcript(const ExerciseScript& script, bool accepted)
{
    std::string out;
    appendSection(out, "opening", script.openingLines());
    const int steps = script.stepCount();
    for (int k = 1; k <= steps; ++k) {
        PrintLines answer = script.answerLines(k);
        if (accepted) {
            const PrintLines range = acceptedLines(script.expectedResults(k));
            answer.insert(answer.end(), range.begin(), range.end());
        }
        appendSection(out, "answer " + std::to_string(k), answer);
        if (k < steps)
            appendSection(out, "next " + std::to_string(k), script.nextQuestionLines(k));
    }
    return out;
}

CaseChecks caseChecks(const ExerciseScript& script)
{
    std::vector<std::vector<ExpectedResult>> results;
    for (int k = 1; k <= script.stepCount(); ++k)
        results.push_back(script.expectedResults(k));
    return CaseChecks(std::move(results));
}
