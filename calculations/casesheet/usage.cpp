/*
 * Builds the help text from the tables of exercises and languages and from the limits that other
 * headers define, so that names, counts and limits in it follow those tables. usage() joins
 * paragraphs, laid out by wrapped(), and options, laid out by option(), which hands its text to
 * wrapped() in turn. Each of these pieces ends its own last line, and usage() adds a further line
 * end where a blank line is wanted. Nothing is kept between calls.
 */
#include "usage.h"

#include "answersheet.h"
#include "casenumber.h"
#include "classlist.h"
#include "exercises.h"
#include "language.h"
#include "quoting.h"

#include <algorithm>
#include <vector>

namespace casesheet
{

// A single phrase of all exercise names, which usage() sets in parentheses after PROGRAM.
std::string joinedNames()
{
    return joinedWithOr(exerciseNames());
}

// Collects the code of every shipped language, so that a language added to that table appears
// under --language without a change to the text.
std::string languageCodes()
{
    std::vector<std::string> codes;
    for (const Language& language : shippedLanguages())
        codes.emplace_back(language.code);
    return joinedWithOr(codes);
}

// The form of the --draws argument for n draws, where n is at least 1. One or two are written out
// in full; from three on only the first and last are named, so 6 gives D1,...,D6.
std::string drawNames(int n)
{
    if (n <= 2)
        return n == 1 ? "D1" : "D1,D2";
    return "D1,...,D" + std::to_string(n);
}

namespace
{

// "six" as the messages have always put it; digits beyond twelve.
std::string countWord(int n)
{
    // The index is the number itself, and 0 reads "no", as in "no draws". The bound in the line
    // below has to grow with this table.
    static const char* const words[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // Both ends are checked before the table is read, so a negative number is written in digits
    // too.
    return n >= 0 && n <= 12 ? words[n] : std::to_string(n);
}

// Help lines fit a terminal of 80 columns, whatever the names and counts put into them.
constexpr std::size_t helpWidth = 80;

// text as lines of at most helpWidth characters, broken at blanks: the first after lead, the
// others after blanks as wide as indent.
std::string wrapped(const std::string& lead, std::size_t indent, const std::string& text)
{
    // The lead is taken as it is and never broken, so it must be shorter than a line and bring its
    // own blanks at the end.
    std::string out = lead;
    // Counts the characters on the current line, lead included. They are counted as bytes, which
    // equals columns on the screen only for ASCII text.
    std::size_t column = lead.size();
    // True while no word of the text stands on the line, even though the lead does. The first word
    // therefore follows the lead without another blank.
    bool lineEmpty = true;
    std::size_t start = 0;
    while (start < text.size()) {
        // After the last blank the search finds nothing and gives the largest size, which min
        // turns into the end of the text. The start then moves past that end and the loop stops.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        // The 1 is the blank before the word. From column 75 a word of 4 characters ends at 80 and
        // still fits, while one of 5 goes to the next line. A word too long for any line is put on
        // one of its own and runs over, since words are never split.
        if (!lineEmpty && column + 1 + word.size() > helpWidth) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        out += (lineEmpty ? "" : " ") + word;
        // Must come before lineEmpty is cleared, because it counts the blank only if the line
        // above wrote one.
        column += (lineEmpty ? 0 : 1) + word.size();
        lineEmpty = false;
    }
    // Ends the line even when the text is empty, so the next piece can begin at once.
    return out + "\n";
}

// One option of the help: its name in a column of its own, then what it does.
std::string option(const std::string& name, const std::string& text)
{
    // The width of the name's column, and so the indent of every further line of the text.
    constexpr std::size_t textColumn = 17;
    // A name needs two blanks before it and at least one after it. With 14 characters, --answers
    // WHEN just fits; --language CODE has 15 and gets a line of its own, with its text starting
    // below in the same column as the others.
    if (2 + name.size() + 1 > textColumn)
        return "  " + name + "\n" + wrapped(std::string(textColumn, ' '), textColumn, text);
    // The name has at most 14 characters here, so the subtraction leaves at least one blank and
    // cannot wrap round below zero.
    return wrapped("  " + name + std::string(textColumn - 2 - name.size(), ' '), textColumn, text);
}

// "slimming: 1, 2, ..., 8; cachexia: 1, 2a, 2b, 3, ...", from the boxes each question has.
std::string answerColumnList()
{
    std::string list;
    for (const Exercise& exercise : exercises()) {
        // The separator goes before every exercise but the first, which is known by the list still
        // being empty.
        list += (list.empty() ? "" : "; ") + std::string(exercise.name) + ":";
        // The columns come from the same box counts that the exercise's script gives, so a
        // question with one box is listed by its number and one with two as 2a and 2b.
        const std::vector<AnswerColumn> columns =
            answerColumns(answerBoxCountsOf(exercise.makeScript));
        // The blank before the first column follows the colon; the others are parted by commas.
        // wrapped() can later break the list at any of these blanks.
        for (std::size_t i = 0; i < columns.size(); ++i)
            list += (i == 0 ? " " : ", ") + columns[i].name;
    }
    return list;
}

} // namespace

// The text for --help. Without PDF support --pdf stays in the list and a note after it says that
// this build lacks it, so the two builds differ in that note alone.
std::string usage(bool pdfSupported)
{
    // One phrase for each exercise, a count and its name, used only when the exercises differ in
    // their number of draws.
    std::vector<std::string> counts;
    for (const Exercise& exercise : exercises())
        counts.push_back(countWord(drawCountOf(exercise)) + " for " + std::string(exercise.name));
    // Needs at least one exercise in the table, since front() of an empty one is undefined.
    const int first = drawCountOf(exercises().front());
    // When all exercises take the same number of draws, the help can give that number once and
    // show the last draw's name. Otherwise it lists the number for each exercise and the first
    // line shows D1,... with no end.
    const bool sameCount = std::all_of(exercises().begin(), exercises().end(),
                                       [&](const Exercise& e) { return drawCountOf(e) == first; });
    const std::string draws = sameCount ? "the " + countWord(first) + " draws"
                                        : "the draws (" + joinedWithOr(counts) + ")";
    // The indent of 17 is the length of "usage: casesheet ", so further lines of the choices begin
    // under PROGRAM. They break at any blank, also within brackets.
    return wrapped("usage: casesheet PROGRAM ", 17,
                   "[--case N | --case A-B | --draws " +
                       (sameCount ? drawNames(first) : std::string("D1,...")) +
                       "] [--class FILE [--class-key WORD]] [--link URL [--answers WHEN]] "
                       "[--questions | --accepted] [--pdf FILE | --json] [--language CODE] [--mark "
                       "FILE]") +
           "\n" +
           wrapped("", 0,
                   "Prints a whole case of PROGRAM (" + joinedNames() +
                       ") as plain text: the opening, then every worked answer and every next "
                       "question, in the order a student sees them. This is the teacher's "
                       "answer key; --questions gives the students' handout instead.") +
           "\n" +
           option("--case N", "the case that the window's caption names as case N (0 to " +
                                  std::to_string(largestCaseNumber) + ")") +
           option("--case A-B", "cases A to B, one sheet after another, each under its own # "
                                "line: a class set (A <= B, at most " +
                                    std::to_string(mostCasesInRange) + " cases)") +
           option("--draws D,...",
                  draws + ", each a decimal or C hexadecimal floating constant (such as 0.25 or "
                          "0x1.fffffep-1), taken as the nearest single and lying from 0 up to, "
                          "not including, 1") +
           option(
               "--class FILE",
               "a class set by name, instead of --case or --draws: a sheet for each student of "
               "the class list FILE (- for standard input), one name a line, in its order, as "
               "text or as a spreadsheet saves it (UTF-8, UTF-16 or Windows-1252; of a row of "
               "cells, the first is the name; a first line such as name is a heading); blanks at "
               "either end of a line, blank lines and lines that begin with # are left out (at "
               "most " +
                   std::to_string(mostStudentsInClass) + " students, each name at most " +
                   std::to_string(longestStudentName) +
                   " characters, no name twice). Each student's case comes from PROGRAM, the "
                   "class key and the name alone, the same on every machine; the key begins "
                   "with an index of the names and their cases") +
           option("--class-key WORD",
                  "mixed into every student's case, so that the same names in another class or "
                  "year get other cases (empty when not given)") +
           option("--link URL",
                  "the http:// or https:// address of the folder where the course keeps the "
                  "exercise pages: under each sheet's # line, the case's own page, \"Online: "
                  "URL/PROGRAM.html?case=N\" (in a PDF, on a handout, as a QR code too)") +
           option("--answers WHEN",
                  "when those pages show each worked answer: any-time (as when not given), or "
                  "after-check, only once the student has checked an answer of their own to "
                  "every box of its question (the links then end in &answers=after-check)") +
           option("--questions", "the students' handout: the opening and every question as the "
                                 "window shows them after the last step, and no answer") +
           option("--accepted", "under each worked answer, the answers that are marked right "
                                "when a student types one in (such as \"Accepted: 2.4 to 2.53 "
                                "kg\"), so that paper is marked by the same rule") +
           option("--pdf FILE",
                  std::string("write the sheets to FILE as a PDF instead (- for standard "
                              "output): each case from a new page under the window's caption, "
                              "every answer in red under its own heading, or on a handout ruled "
                              "space for the working under every question") +
                      (pdfSupported ? "" : " (not in this casesheet, built without PDF support)")) +
           option("--json",
                  "print the sheets as one JSON object instead, for programs that read them: "
                  "each line's runs of text with their columns and colours, each answer's ranges "
                  "marked right, the class's index; a refusal as {\"refused\": {\"field\", "
                  "\"message\", \"about\"}}, beside the message on standard error") +
           option("--language CODE",
                  "the language the sheets are written in: " + languageCodes() +
                      " (en when not given), their numbers with its decimal mark (a comma in "
                      "German), each case the same person and numbers in every language") +
           option("--mark FILE",
                  "mark a class's typed answers instead of printing sheets: FILE (- for standard "
                  "input) is a spreadsheet's CSV or text, as it saves it (separated by commas, "
                  "semicolons or tabs; UTF-8, UTF-16 or Windows-1252; where semicolons or tabs "
                  "separate, a comma in a number is its decimal mark), its first row naming the "
                  "columns in any order and any letter case: case (the case number), or name with "
                  "--class FILE, and one column "
                  "an answer (" +
                      answerColumnList() +
                      "), headed as a teacher or a platform heads it (2a, q2a or Question 2a); an "
                      "empty cell is an answer not given. Prints the same CSV, every row and "
                      "column in its place and each cell as given, with a verdict column after "
                      "each answer (such as \"2a verdict\"), then a column right, the questions "
                      "right, and a last column problem, why a row could not be marked, in UTF-8 "
                      "with the file's own separator and line ends; a cell that a spreadsheet "
                      "would run as a formula is written after an apostrophe. "
                      "On standard error: each row and column not marked, then the class's "
                      "overview, each question's answers and share right, the hardest question, "
                      "and the mean and median of questions right") +
           option("--help", "show this text") + "\n" +
           wrapped(
               "", 0,
               "With none of --case, --draws and --class, a fresh case is drawn from the clock, as "
               "the programs do.") +
           "\n" +
           wrapped("", 0,
                   "Exit status: 0 when done; 1 when the output could not be written, or when "
                   "--mark could not mark some rows or columns; 2 when a choice or a file was "
                   "refused, or when --mark could read nothing of the answers.");
}

} // namespace casesheet
