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
