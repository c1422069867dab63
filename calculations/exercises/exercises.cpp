#include "exercises.h"

#include "quoting.h"

#include <algorithm>

std::vector<std::string> exerciseNames()
{
    std::vector<std::string> names;
    for (const Exercise& e : exercises())
        names.emplace_back(e.name);
    return names;
}

int drawCountOf(const Exercise& exercise)
{
    return drawCountOf(exercise.makeScript);
}

int stepCountOf(const Exercise& exercise)
{
    // Making a script draws nothing; its source is never seeded, so an empty one will do for
    // what the script says of itself.
    return exercise.makeScript(std::make_unique<FixedDraws>(std::vector<float>{}))->stepCount();
}

std::vector<int> answerBoxCountsOf(const Exercise& exercise)
{
    return answerBoxCountsOf(exercise.makeScript);
}

const Exercise* findExercise(std::string_view name)
{
    const std::span<const Exercise> all = exercises();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Exercise& e) { return e.name == name; });
    return found == all.end() ? nullptr : &*found;
}

std::string unknownExercise(std::string_view name)
{
    return "unknown program " + quotedArgument(name) + "; expected " +
           joinedWithOr(exerciseNames());
}
