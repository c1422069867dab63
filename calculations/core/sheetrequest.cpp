#include "sheetrequest.h"

#include "caselink.h"
#include "draws.h"

#include <memory>

namespace
{

// The scripts of every case asked for, drawn, in order. numbers gets each case's number, a fresh
// one's too, where it has one.
std::vector<std::unique_ptr<ExerciseScript>> drawnScripts(const SheetRequest& request,
                                                          std::vector<std::uint32_t>& numbers)
{
    std::vector<std::unique_ptr<DrawSource>> sources;
    if (request.students)
        for (const ClassMember& member : *request.students)
            sources.push_back(std::make_unique<CaseNumberSource>(member.caseNumber));
    else if (request.draws)
        sources.push_back(
            std::make_unique<FixedDraws>(*request.draws, "draws " + request.drawsText));
    else if (request.cases)
        for (std::uint32_t n = request.cases->first; n <= request.cases->last; ++n)
            sources.push_back(std::make_unique<CaseNumberSource>(n));
    else
        sources.push_back(std::make_unique<CaseNumberSource>());
    std::vector<std::unique_ptr<ExerciseScript>> scripts;
    for (auto& source : sources) {
        const auto* numbered = dynamic_cast<const CaseNumberSource*>(source.get());
        scripts.push_back(request.makeScript(std::move(source), request.language));
        scripts.back()->drawCase();
        numbers.push_back(numbered ? numbered->caseNumber() : 0);
    }
    return scripts;
}

// What a PDF viewer shows as the document's name: a class set by its range, any other sheet by
// its whole caption, draws and all, however much of it the page has room for.
std::string documentTitle(const SheetRequest& request, const std::string& firstCaption)
{
    std::string title = firstCaption;
    if (request.students) {
        const std::size_t students = request.students->size();
        title = request.captionPrefix + "class list of " + std::to_string(students) +
                (students == 1 ? " student" : " students");
    } else if (request.cases && request.cases->count() > 1) {
        title = request.captionPrefix + "cases " + std::to_string(request.cases->first) + "\u2013" +
                std::to_string(request.cases->last);
    }
    return request.kind == SheetKind::Handout ? title + " (questions)" : title;
}

} // namespace

SheetRequest sheetRequest(const Exercise& exercise)
{
    SheetRequest request;
    request.program = exercise.name;
    request.captionPrefix = exercise.layout.captionPrefix;
    request.makeScript = exercise.makeScript;
    return request;
}

SheetSet makeSheetSet(const SheetRequest& request)
{
    SheetSet set;
    set.kind = request.kind;
    set.program = request.program;
    if (request.students && set.kind != SheetKind::Handout)
        set.index = *request.students;
    std::vector<std::uint32_t> numbers;
    const std::vector<std::unique_ptr<ExerciseScript>> scripts = drawnScripts(request, numbers);
    for (std::size_t i = 0; i < scripts.size(); ++i)
        set.sheets.push_back(makeSheet(
            set.kind, request.program, request.captionPrefix, *scripts[i],
            request.students ? (*request.students)[i].name : "",
            request.link ? caseAddress(*request.link, request.program, numbers[i], request.answers)
                         : ""));
    set.title = documentTitle(request, set.sheets.front().caption);
    return set;
}
