#include "exercises.h"

#include <gtest/gtest.h>

#include <algorithm>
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

bool holds(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Each message names the list that lacks a name and the line that mends it.
TEST(ExerciseRegistry, NamesTheExercisesOfTheCMakeListInItsOrder)
{
    const std::vector<std::string> cpp = exerciseNames();
    const std::vector<std::string> cmake = cmakeList();
    for (const std::string& name : cmake)
        EXPECT_TRUE(holds(cpp, name))
            << name << " is in ENERGY_EXERCISES but not in calculations/exercises/exercises.cpp: "
            << "add " << name << "Exercise(), to its list and #include \"" << name
            << "exercise.h\" at its top";
    for (const std::string& name : cpp)
        EXPECT_TRUE(holds(cmake, name))
            << name << " is in calculations/exercises/exercises.cpp but not in ENERGY_EXERCISES: "
            << "add " << name << " to set(ENERGY_EXERCISES ...) in the top CMakeLists.txt";
    if (std::is_permutation(cpp.begin(), cpp.end(), cmake.begin(), cmake.end())) {
        EXPECT_EQ(cpp, cmake) << "the two lists hold the same names in another order: put "
                                 "exercises.cpp's list in the order of ENERGY_EXERCISES";
    }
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
