#include "sheettext.h"

#include "terminalcolumns.h"

#include <algorithm>

namespace
{

std::string headerLine(const Sheet& sheet)
{
    std::string out = "# " + sheet.program + " " + sheet.caseName;
    if (!sheet.student.empty())
        out += ": " + sheet.student;
    out += "\n";
    if (!sheet.address.empty())
        out += "Online: " + sheet.address + "\n";
    return out;
}

} // namespace

std::string sheetText(const Sheet& sheet)
{
    // A handout is read as the question pane holds it, with none of a key's section markers.
    const bool marked = sheet.kind != SheetKind::Handout;
    std::string out = headerLine(sheet);
    for (const SheetSection& section : sheet.sections) {
        if (marked)
            out += section.kind == SheetSection::Kind::Opening
                       ? std::string("--- opening\n")
                       : std::string(section.kind == SheetSection::Kind::Answer ? "--- answer "
                                                                                : "--- next ") +
                             std::to_string(section.step) + "\n";
        for (const SheetLine& line : section.lines)
            out += lineText(line) + "\n";
    }
    return out;
}

std::string classIndex(const std::string& program, const std::vector<ClassMember>& members)
{
    std::size_t widest = 0;
    for (const ClassMember& member : members)
        widest = std::max(widest, casesheet::terminalColumns(member.name));
    std::string out = "# " + program + " class list\n";
    for (const ClassMember& member : members)
        out += "    " + member.name +
               std::string(widest - casesheet::terminalColumns(member.name) + 2, ' ') + "case " +
               std::to_string(member.caseNumber) + "\n";
    return out;
}

std::string sheetSetText(const SheetSet& set)
{
    std::string out = set.index.empty() ? "" : classIndex(set.program, set.index);
    for (const Sheet& sheet : set.sheets)
        out += sheetText(sheet);
    return out;
}
