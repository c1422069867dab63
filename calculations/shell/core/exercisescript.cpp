#include "exercisescript.h"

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

namespace
{

void appendSection(std::string& out, const std::string& heading, const PrintLines& lines)
{
    out += "--- " + heading + "\n";
    for (const PrintList& line : lines)
        out += plainText(line) + "\n";
}

} // namespace

std::string transcript(const ExerciseScript& script)
{
    std::string out;
    appendSection(out, "opening", script.openingLines());
    const int steps = script.stepCount();
    for (int k = 1; k <= steps; ++k) {
        appendSection(out, "answer " + std::to_string(k), script.answerLines(k));
        if (k < steps)
            appendSection(out, "next " + std::to_string(k), script.nextQuestionLines(k));
    }
    return out;
}
