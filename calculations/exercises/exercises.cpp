#include "exercises.h"

#include "cachexiascript.h"
#include "slimmingscript.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{

template <typename Script> std::unique_ptr<ExerciseScript> make(std::unique_ptr<DrawSource> source)
{
    return std::make_unique<Script>(std::move(source));
}

constexpr std::array all{
    Exercise{"slimming", make<SlimmingScript>},
    Exercise{"cachexia", make<CachexiaScript>},
};

} // namespace

std::span<const Exercise> exercises()
{
    return all;
}

std::vector<std::string> exerciseNames()
{
    std::vector<std::string> names;
    for (const Exercise& e : all)
        names.emplace_back(e.name);
    return names;
}

int drawCountOf(const Exercise& exercise)
{
    // Making a script draws nothing; its source is never seeded.
    return exercise.makeScript(std::make_unique<FixedDraws>(std::vector<float>{}))->drawCount();
}

const Exercise* findExercise(std::string_view name)
{
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const Exercise& e) { return e.name == name; });
    return found == all.end() ? nullptr : &*found;
}
