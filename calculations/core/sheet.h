#pragma once

#include "classlist.h"
#include "exercisescript.h"
#include "printlist.h"

#include <string>
#include <vector>

// What a printed sheet is, whichever face sets it out: casesheet's text, its PDF and the
// teacher's page each render this and nothing else.

// Every worked answer, for the teacher, with or without the answers marked right under each; or
// the handout, the questions alone, for the student.
enum class SheetKind { AnswerKey, AcceptedKey, Handout };

// Whose words a line holds: the questions', the worked answer's (red wherever a colour is
// shown), or the teacher's range of answers marked right.
enum class SheetInk { Question, Answer, Accepted };

// Text that begins at a column stop (1 is the left edge), or, with column 0, right after the run
// before it. Numbers are already in the text, as the pane shows them.
struct SheetRun {
    int column = 0;
    std::string text;

    bool operator==(const SheetRun&) const = default;
};

struct SheetLine {
    SheetInk ink = SheetInk::Question;
    std::vector<SheetRun> runs; // none for a blank line

    bool operator==(const SheetLine&) const = default;
};

// What an accepted key marks right for one result of a question.
struct SheetAccepted {
    std::string name;  // where the question asks for more than one result, empty otherwise
    std::string shown; // the worked answer's number
    std::string range; // marked right, as acceptedRange words it: "2.4 to 2.53 kg"
};

// A part of a sheet as the student meets it: the opening, answer k, or the question after
// answer k.
struct SheetSection {
    enum class Kind { Opening, Answer, Next };

    Kind kind = Kind::Opening;
    int step = 0; // k; 0 for the opening
    std::vector<SheetLine> lines;
    std::vector<SheetAccepted> accepted{}; // an accepted key's answer: each result's range
};

// One drawn case on paper.
struct Sheet {
    SheetKind kind = SheetKind::AnswerKey;
    std::string program;  // "slimming"
    std::string caseName; // "case 48213", or the draws it was given by
    std::string caption;  // "Slimming calculation: case 48213", as the window's caption
    std::string student;  // a class set's student, empty otherwise
    std::string address;  // the case's own page online, empty when there is none
    // What the sheet's QR code encodes, empty for none: a student scans it from a handout. The
    // modules are made by each face's own encoder (a WebAssembly module cannot link Debian's).
    std::string qrText;
    std::vector<SheetSection> sections;
};

// The sheets of one request, in order: a class set's key begins with its index of students.
struct SheetSet {
    SheetKind kind = SheetKind::AnswerKey;
    std::string program;
    std::string title; // what a PDF viewer names the document
    std::vector<ClassMember> index;
    std::vector<Sheet> sheets;
};

// What a request was refused for, and which of its choices it is about.
struct SheetRefusal {
    enum class Field { Exercise, Cases, ClassList, ClassKey, Sheet, Link, None };

    Field field = Field::None;
    std::string message;
    // What the message is about where it names it, such as "the class list 'class.txt'"; a
    // command line puts it before the message.
    std::string about{};
};

// The sheet of a drawn case: on a key the opening, then each answer and the question after it;
// on a handout the opening and every next question, as the question pane holds them at the end.
// An accepted key ends each answer with what acceptedLines says is marked right.
Sheet makeSheet(SheetKind kind, const std::string& program, const std::string& captionPrefix,
                const ExerciseScript& script, const std::string& student = {},
                const std::string& address = {});

SheetLine sheetLine(const PrintList& line, SheetInk ink = SheetInk::Question);
// The print list that sets the line's runs at their stops, for a print head.
PrintList printList(const SheetLine& line);
// The line as a typewriter prints it, a column stop padding with blanks up to its column.
std::string lineText(const SheetLine& line);

// The set as one JSON object: {"kind", "program", "title", "index": [{"name", "case"}],
// "sheets": [{"case", "caption", "student", "address", "qr", "sections": [{"kind", "step",
// "lines": [{"ink", "runs": [{"column", "text"}]}], "accepted": [{"name", "shown",
// "range"}]}]}]}, where a kind is "key", "accepted" or
// "handout", a section's "opening", "answer" or "next", and an ink "question", "answer" or
// "accepted".
std::string sheetJson(const SheetSet& set);
// {"refused": {"field", "message", "about"}}, the field "exercise", "cases", "classlist",
// "classkey", "sheet", "link" or null.
std::string refusalJson(const SheetRefusal& refusal);

const char* kindName(SheetKind kind);
