#include "exampleexercise.h"
#include "exercises.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// What each listed exercise's folder gives the desktop's menu: the entry, its metadata and its
// icon, checked against the exercise's window here rather than only once the package is built, so
// that an entry copied from another exercise and not quite renamed fails at ctest.
namespace
{

namespace fs = std::filesystem;

// The example, which tools/new-exercise copies whole, is checked as a listed exercise is, so that
// a copy starts from a sound entry.
const std::string example = "example";

fs::path folderOf(const std::string& name)
{
    return fs::path(ENERGY_CALCULATIONS_DIR) / (name == example ? "exercises/tests/example" : name);
}

std::string appId(const std::string& name)
{
    return std::string(ENERGY_APP_ID_PREFIX) + "." + name;
}

// The file's bytes; empty when it cannot be read, which the callers report.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of key in the [Desktop Entry] group, or "(none)".
std::string desktopKey(const std::string& entry, const std::string& key)
{
    std::istringstream lines(entry);
    bool inGroup = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.front() == '[')
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    }
    return "(none)";
}

// The text of the first element that the pattern's one group captures, or "(none)".
std::string firstMatch(const std::string& xml, const std::string& pattern)
{
    std::smatch match;
    return std::regex_search(xml, match, std::regex(pattern)) ? match[1].str() : "(none)";
}

std::string captionOf(const Exercise& exercise)
{
    return exercise.layout.captionPrefix;
}

class ExerciseMenuEntry : public testing::TestWithParam<std::string>
{
protected:
    Exercise exercise() const
    {
        return GetParam() == example ? exampleExercise() : *findExercise(GetParam());
    }
};

// The menu, the software centre and the manual page call the program what its window's caption
// does, and the entry starts this program with this icon.
TEST_P(ExerciseMenuEntry, NamesItsProgramAsItsWindowDoes)
{
    const std::string name = GetParam();
    const fs::path desktopFile = folderOf(name) / (appId(name) + ".desktop");
    const fs::path metainfoFile = folderOf(name) / (appId(name) + ".metainfo.xml");
    const std::string entry = bytesOf(desktopFile);
    const std::string metainfo = bytesOf(metainfoFile);
    ASSERT_FALSE(entry.empty()) << desktopFile << " is missing";
    ASSERT_FALSE(metainfo.empty()) << metainfoFile << " is missing";

    const std::string menuName = desktopKey(entry, "Name");
    EXPECT_EQ(menuName + ": ", captionOf(exercise()))
        << desktopFile << " gives Name=" << menuName << ", but the window's caption in " << name
        << "exercise.cpp opens with \"" << captionOf(exercise()) << "\"";
    EXPECT_EQ(desktopKey(entry, "Exec"), name) << desktopFile;
    EXPECT_EQ(desktopKey(entry, "Icon"), name) << desktopFile;

    EXPECT_EQ(firstMatch(metainfo, "<name>([^<]*)</name>"), menuName) << metainfoFile;
    EXPECT_EQ(firstMatch(metainfo, "<id>([^<]*)</id>"), appId(name)) << metainfoFile;
    EXPECT_EQ(firstMatch(metainfo, "<launchable type=\"desktop-id\">([^<]*)</launchable>"),
              appId(name) + ".desktop")
        << metainfoFile;
    EXPECT_EQ(firstMatch(metainfo, "<binary>([^<]*)</binary>"), name) << metainfoFile;

    for (const Exercise& other : exercises()) {
        if (other.name != name) {
            EXPECT_NE(captionOf(other), captionOf(exercise()))
                << name << " and " << other.name << " share a caption";
        }
    }
}

// Two programs with one icon cannot be told apart in a menu or a task bar.
TEST_P(ExerciseMenuEntry, HasAnIconOfItsOwn)
{
    const std::string name = GetParam();
    const fs::path svg = folderOf(name) / (name + ".svg");
    const fs::path png = folderOf(name) / (name + "-32.png");
    const std::string drawing = bytesOf(svg);
    const std::string picture = bytesOf(png);
    ASSERT_FALSE(drawing.empty()) << svg << " is missing";
    ASSERT_GE(picture.size(), 24u) << png << " is missing";

    // The PNG's header chunk holds its width and height, big-endian, from byte 16.
    const auto at = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(picture[i]));
    };
    const auto word = [&](std::size_t i) {
        return at(i) << 24 | at(i + 1) << 16 | at(i + 2) << 8 | at(i + 3);
    };
    EXPECT_EQ(picture.substr(1, 3), "PNG") << png << " is not a PNG";
    EXPECT_EQ(word(16), 32u) << png << " is not 32 pixels wide";
    EXPECT_EQ(word(20), 32u) << png << " is not 32 pixels high";

    for (const Exercise& other : exercises()) {
        const std::string otherName(other.name);
        if (otherName == name)
            continue;
        // Compared as a truth, so that a failure names the two rather than printing the bytes.
        EXPECT_TRUE(bytesOf(folderOf(otherName) / (otherName + ".svg")) != drawing)
            << name << " shares its drawing with " << otherName << ": give it one of its own";
        EXPECT_TRUE(bytesOf(folderOf(otherName) / (otherName + "-32.png")) != picture)
            << name << " shares its icon with " << otherName
            << ": render its own drawing with packaging/make-icons.sh " << name;
    }
}

std::vector<std::string> entryNames()
{
    std::vector<std::string> names = exerciseNames();
    names.push_back(example);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Registered, ExerciseMenuEntry, testing::ValuesIn(entryNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
