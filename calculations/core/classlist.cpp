#include "classlist.h"

#include "draws.h"
#include "names.h"
#include "quoting.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace
{

std::string_view trimmed(std::string_view line)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string lineNamed(std::size_t number)
{
    return "line " + std::to_string(number);
}

} // namespace

std::uint32_t classCaseNumber(std::string_view exercise, std::string_view classKey,
                              std::string_view name)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 0x100000001b3u;
        }
    };
    add(exercise);
    add("\n");
    add(classKey);
    add("\n");
    add(teacherName(name));
    return static_cast<std::uint32_t>(hash % (std::uint64_t{largestCaseNumber} + 1));
}

std::vector<ClassMember> readClassList(std::string_view exercise, std::string_view classKey,
                                       std::string_view text)
{
    if (text.size() > largestClassList)
        throw std::invalid_argument("it is larger than " + std::to_string(largestClassList >> 20) +
                                    " MiB; a class list is one name a line");
    // Windows editors open a UTF-8 file with a byte order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    std::vector<ClassMember> members;
    // Each name's place in members, by the name whatever its letter case.
    std::unordered_map<std::string, std::size_t> placeOfName;
    std::unordered_set<std::uint32_t> taken;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const std::string_view given = trimmed(line);
        if (given.empty() || given.front() == '#')
            continue;
        const TextFault fault = textFault(given);
        if (fault == TextFault::notUtf8)
            throw std::invalid_argument(lineNamed(number) + " is not UTF-8 text: " +
                                        quotedArgument(given) + "; save the list as UTF-8");
        if (fault == TextFault::controlOrInvisible)
            throw std::invalid_argument(
                lineNamed(number) +
                " holds a control or format character: " + quotedArgument(given));
        const std::string name = teacherName(given);
        if (characterCount(name) > longestStudentName)
            throw std::invalid_argument(
                lineNamed(number) + " holds a name of " + std::to_string(characterCount(name)) +
                " characters; a name has at most " + std::to_string(longestStudentName));
        const auto [earlier, isNew] = placeOfName.emplace(caselessName(name), members.size());
        if (!isNew) {
            const ClassMember& first = members[earlier->second];
            const std::string inOtherCase =
                first.name == name ? "" : ", in other letter case: " + quotedArgument(name);
            throw std::invalid_argument(lineNamed(number) + " repeats the name on " +
                                        lineNamed(first.line) + ", " + quotedArgument(first.name) +
                                        inOtherCase + "; give each student one line");
        }
        if (members.size() == mostStudentsInClass)
            throw std::invalid_argument(
                lineNamed(number) + " names student " + std::to_string(mostStudentsInClass + 1) +
                "; a class list holds at most " + std::to_string(mostStudentsInClass));

        std::uint32_t caseNumber = classCaseNumber(exercise, classKey, name);
        while (!taken.insert(caseNumber).second)
            caseNumber = caseNumber == largestCaseNumber ? 0 : caseNumber + 1;
        members.push_back({name, caseNumber, number});
    }
    if (members.empty())
        throw std::invalid_argument("the class list names no student; write one name a line");
    return members;
}

std::string classListNamed(std::string_view file)
{
    return "the class list " + quotedArgument(file);
}

std::string classKeyProblem(std::string_view classKey)
{
    switch (textFault(classKey)) {
    case TextFault::notUtf8:
        return "the class key is not UTF-8 text";
    case TextFault::controlOrInvisible:
        return "the class key holds a control or format character";
    case TextFault::none:
        break;
    }
    if (characterCount(classKey) > longestClassKey)
        return "the class key has more than " + std::to_string(longestClassKey) + " characters";
    return {};
}
