#include "exercises.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// ENERGY_EXERCISES of the top CMakeLists.txt, as the build passes it: names parted by commas.
std::vector<std::string> cmakeList()
{
    std::vector<std::string> names;
    std::stringstream list(ENERGY_EXERCISES);
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    return names;
}

// The registry is written from ENERGY_EXERCISES at configure time; each exercise's entry must
// give the name its folder has.
TEST(ExerciseRegistry, NamesTheExercisesOfTheCMakeListInItsOrder)
{
    EXPECT_EQ(exerciseNames(), cmakeList())
        << "an exercise's NAMEExercise() gives another name than NAME, its folder's";
}

// An exercise folder is one that defines its entry, calculations/<name>/<name>exercise.h.
TEST(ExerciseRegistry, ListsEveryExerciseFolderAndNoOther)
{
    namespace fs = std::filesystem;
    const fs::path calculations(ENERGY_CALCULATIONS_DIR);
    std::set<std::string> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(calculations)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && fs::exists(entry.path() / (name + "exercise.h")))
            folders.insert(name);
    }
    const std::vector<std::string> names = exerciseNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), folders)
        << "an exercise folder under " << calculations << " is missing from the lists, or a "
        << "listed exercise has no folder";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a name is listed twice";
}

TEST(ExerciseRegistry, FindsEachExerciseByItsNameAlone)
{
    for (const Exercise& exercise : exercises()) {
        EXPECT_EQ(findExercise(exercise.name), &exercise);
        EXPECT_NE(exercise.makeScript(std::make_unique<CaseNumberSource>(0)), nullptr)
            << exercise.name;
    }
    EXPECT_EQ(findExercise(""), nullptr);
    EXPECT_EQ(findExercise("obesity"), nullptr);
}

} // namespace
