#include "sheet.h"

#include "json.h"
#include "marking/acceptedranges.h"
#include "windowlayout.h"

#include <charconv>
#include <string_view>

namespace
{

void addLines(SheetSection& section, const PrintLines& lines, SheetInk ink)
{
    for (const PrintList& line : lines)
        section.lines.push_back(sheetLine(line, ink));
}

SheetSection section(SheetSection::Kind kind, int step, const PrintLines& lines)
{
    SheetSection out{kind, step, {}};
    addLines(out, lines,
             kind == SheetSection::Kind::Answer ? SheetInk::Answer : SheetInk::Question);
    return out;
}

const char* sectionName(SheetSection::Kind kind)
{
    switch (kind) {
    case SheetSection::Kind::Opening:
        return "opening";
    case SheetSection::Kind::Answer:
        return "answer";
    case SheetSection::Kind::Next:
        return "next";
    }
    return "";
}

const char* inkName(SheetInk ink)
{
    switch (ink) {
    case SheetInk::Question:
        return "question";
    case SheetInk::Answer:
        return "answer";
    case SheetInk::Accepted:
        return "accepted";
    }
    return "";
}

const char* fieldName(SheetRefusal::Field field)
{
    switch (field) {
    case SheetRefusal::Field::Exercise:
        return "exercise";
    case SheetRefusal::Field::Cases:
        return "cases";
    case SheetRefusal::Field::ClassList:
        return "classlist";
    case SheetRefusal::Field::ClassKey:
        return "classkey";
    case SheetRefusal::Field::Sheet:
        return "sheet";
    case SheetRefusal::Field::Link:
        return "link";
    case SheetRefusal::Field::None:
        break;
    }
    return nullptr;
}

void writeSheet(Json& json, const Sheet& sheet)
{
    json.open('{');
    json.key("case").string(sheet.caseName);
    json.key("caption").string(sheet.caption);
    json.key("student").string(sheet.student);
    json.key("address").string(sheet.address);
    json.key("qr").string(sheet.qrText);
    json.key("sections").open('[');
    for (const SheetSection& section : sheet.sections) {
        json.open('{');
        json.key("kind").string(sectionName(section.kind));
        json.key("step").number(section.step);
        json.key("lines").open('[');
        for (const SheetLine& line : section.lines) {
            json.open('{').key("ink").string(inkName(line.ink)).key("runs").open('[');
            for (const SheetRun& run : line.runs)
                json.open('{')
                    .key("column")
                    .number(run.column)
                    .key("text")
                    .string(run.text)
                    .close('}');
            json.close(']').close('}');
        }
        json.close(']');
        json.key("accepted").open('[');
        for (const SheetAccepted& a : section.accepted)
            json.open('{')
                .key("name")
                .string(a.name)
                .key("shown")
                .string(a.shown)
                .key("range")
                .string(a.range)
                .close('}');
        json.close(']').close('}');
    }
    json.close(']').close('}');
}

} // namespace

const char* kindName(SheetKind kind)
{
    switch (kind) {
    case SheetKind::AnswerKey:
        return "key";
    case SheetKind::AcceptedKey:
        return "accepted";
    case SheetKind::Handout:
        return "handout";
    }
    return "";
}

SheetLine sheetLine(const PrintList& line, SheetInk ink)
{
    // Fragments between two stops are one run, as a print head draws and measures them.
    SheetLine out{ink, {}};
    bool open = false;
    for (const PrintItem& item : line) {
        if (item.kind == PrintItem::Kind::ColumnStop) {
            out.runs.push_back({item.column, ""});
            open = true;
            continue;
        }
        if (!open)
            out.runs.push_back({0, ""});
        open = true;
        out.runs.back().text += item.kind == PrintItem::Kind::Text ? item.text : numberText(item);
    }
    return out;
}

PrintList printList(const SheetLine& line)
{
    PrintList out;
    for (const SheetRun& run : line.runs) {
        if (run.column > 0)
            out.push_back(columnStop(run.column));
        if (!run.text.empty())
            out.push_back(text(run.text));
    }
    return out;
}

std::string lineText(const SheetLine& line)
{
    return plainText(printList(line));
}

Sheet makeSheet(SheetKind kind, const std::string& program, const std::string& captionPrefix,
                const ExerciseScript& script, const std::string& student,
                const std::string& address)
{
    const std::string caption = caseCaption(captionPrefix, script.caseName());
    Sheet sheet{kind, program, script.caseName(), caption, student, address, {}, {}};
    if (kind == SheetKind::Handout)
        sheet.qrText = address;
    sheet.sections.push_back(section(SheetSection::Kind::Opening, 0, script.openingLines()));
    const int steps = script.stepCount();
    for (int k = 1; k <= steps; ++k) {
        if (kind != SheetKind::Handout) {
            SheetSection answer = section(SheetSection::Kind::Answer, k, script.answerLines(k));
            if (kind == SheetKind::AcceptedKey) {
                const std::vector<ExpectedResult> results = script.expectedResults(k);
                addLines(answer, acceptedLines(results), SheetInk::Accepted);
                for (const ExpectedResult& r : results)
                    answer.accepted.push_back({r.name, r.shown, acceptedRange(r)});
            }
            sheet.sections.push_back(std::move(answer));
        }
        if (k < steps)
            sheet.sections.push_back(
                section(SheetSection::Kind::Next, k, script.nextQuestionLines(k)));
    }
    return sheet;
}

std::string sheetJson(const SheetSet& set)
{
    Json json;
    json.open('{');
    json.key("kind").string(kindName(set.kind));
    json.key("program").string(set.program);
    json.key("title").string(set.title);
    json.key("index").open('[');
    for (const ClassMember& member : set.index)
        json.open('{')
            .key("name")
            .string(member.name)
            .key("case")
            .number(member.caseNumber)
            .close('}');
    json.close(']');
    json.key("sheets").open('[');
    for (const Sheet& sheet : set.sheets)
        writeSheet(json, sheet);
    json.close(']').close('}');
    return json.text();
}

std::string refusalJson(const SheetRefusal& refusal)
{
    Json json;
    json.open('{').key("refused").open('{').key("field");
    if (const char* name = fieldName(refusal.field))
        json.string(name);
    else
        json.null();
    json.key("message").string(refusal.message);
    json.key("about").string(refusal.about).close('}').close('}');
    return json.text();
}
