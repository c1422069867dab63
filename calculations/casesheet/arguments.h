#pragma once

#include "exercise.h"
#include "sheet.h"
#include "sheetrequest.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace casesheet
{

// A refusal of the command line, about the choice that field names, where it can tell.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& message,
                        SheetRefusal::Field about = SheetRefusal::Field::None)
        : std::runtime_error(message), field(about)
    {
    }
    SheetRefusal::Field field;
};

// An argument that this build cannot serve, however it is spelled.
struct Unsupported : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The sheets asked for, and what the command does with them.
struct Request {
    const Exercise* exercise = nullptr;
    SheetRequest sheets; // a class set's students once the command has read its list
    bool json = false;
    std::optional<std::string> pdf;
    std::optional<std::string> classFile;
    std::optional<std::string> classKey;
    std::optional<std::string> markFile;
    bool answersGiven = false;
    bool languageGiven = false;

    bool questions() const { return sheets.kind == SheetKind::Handout; }
    bool accepted() const { return sheets.kind == SheetKind::AcceptedKey; }
};

// What the command line args (without the program's own name) ask for; throws UsageError, or
// Unsupported for --pdf where pdfSupported is false. A class set's students are not read here.
Request parseArguments(const std::vector<std::string>& args, bool pdfSupported);

} // namespace casesheet
