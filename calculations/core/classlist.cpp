#include "classlist.h"

#include "draws.h"
#include "names.h"
#include "quoting.h"
#include "spreadsheet.h"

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

// A line of the list as the teacher gave it, trimmed: the whole line, or a row's first cell.
struct GivenName {
    std::size_t line = 0;
    std::string text;
    std::string fault; // why the row could not be read, where it could not
};

bool isHeading(std::string_view cell)
{
    std::string lower(cell);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower == "name" || lower == "names" || lower == "student" || lower == "students";
}

bool leftOut(std::string_view given)
{
    return given.empty() || given.front() == '#';
}

// The names as given, line by line, blank and comment lines left out.
std::vector<GivenName> givenNames(std::string_view text, std::string& note)
{
    std::vector<std::pair<std::size_t, std::string_view>> lines;
    std::string_view rest = text;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find_first_of("\r\n");
        lines.emplace_back(number, rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    std::vector<GivenName> names;
    char separator = '\0';
    for (const auto& [number, line] : lines)
        if (!leftOut(trimmed(line))) {
            separator = spreadsheetSeparator(trimmed(line));
            break;
        }
    if (separator == '\0') {
        for (const auto& [number, line] : lines)
            if (!leftOut(trimmed(line)))
                names.push_back({number, std::string(trimmed(line)), {}});
        return names;
    }
    // The list was saved from a spreadsheet, with a column for each thing known of a student.
    note = "its lines hold columns separated by " + separatorName(separator) +
           "; the first column is taken as each student's name";
    for (const SpreadsheetRecord& record : spreadsheetRecords(text, separator)) {
        const std::string_view first = trimmed(record.cells.front());
        if (leftOut(first))
            continue;
        names.push_back({record.line, std::string(first), record.fault});
    }
    return names;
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
                                       std::string_view bytes)
{
    std::string note;
    return readClassList(exercise, classKey, bytes, note);
}

std::vector<ClassMember> readClassList(std::string_view exercise, std::string_view classKey,
                                       std::string_view bytes, std::string& note)
{
    note.clear();
    if (bytes.size() > largestClassList)
        throw std::invalid_argument("it is larger than " + std::to_string(largestClassList >> 20) +
                                    " MiB; a class list is one name a line");
    const SpreadsheetText read = spreadsheetText(bytes);
    std::vector<GivenName> names = givenNames(read.text, note);
    if (!names.empty() && isHeading(names.front().text))
        names.erase(names.begin());

    std::vector<ClassMember> members;
    // Each name's place in members, by the name whatever its letter case.
    std::unordered_map<std::string, std::size_t> placeOfName;
    std::unordered_set<std::uint32_t> taken;
    for (const auto& [number, given, fault] : names) {
        if (!fault.empty())
            throw std::invalid_argument(lineNamed(number) + " cannot be read: " + fault);
        if (read.unreadable > 0 && given.find("\xEF\xBF\xBD") != std::string::npos)
            throw std::invalid_argument(lineNamed(number) + " is not " + read.encoding + " text: " +
                                        quotedArgument(given) + "; save the list as UTF-8");
        if (textFault(given) != TextFault::none)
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
