#include "answersheet.h"

#include "answerbox.h"
#include "casenumber.h"
#include "draws.h"
#include "marking/units.h"
#include "marking/verdict.h"
#include "names.h"
#include "quoting.h"
#include "spreadsheet.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace
{

// A cell out, in quotes where it holds what would end it.
void appendField(std::string& out, std::string_view field, char separator)
{
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A negative number as a spreadsheet takes one when the file is opened, without a formula: "-2",
// "-0.16", or "-0,16" where the file writes the decimal comma. A plus before a number is a
// formula there (Excel makes "+30.45" "=+30.45").
bool plainNegativeNumber(std::string_view cell, bool decimalComma)
{
    if (!cell.starts_with('-'))
        return false;
    cell.remove_prefix(1);
    const char mark = decimalComma ? ',' : '.';
    const std::size_t whole = std::find_if_not(cell.begin(), cell.end(), isDigit) - cell.begin();
    if (whole == cell.size())
        return whole > 0;
    if (cell[whole] != mark)
        return false;
    const std::string_view decimals = cell.substr(whole + 1);
    return !decimals.empty() && std::all_of(decimals.begin(), decimals.end(), isDigit);
}

// What a spreadsheet runs when it opens the file (the injection that OWASP calls CSV injection),
// quoted or not.
bool runsAsFormula(std::string_view cell, bool decimalComma)
{
    return !cell.empty() && std::string_view("=+-@\t\r").find(cell.front()) != std::string::npos &&
           !plainNegativeNumber(cell, decimalComma);
}

// A cell as the marked file writes it: one that would run is put behind an apostrophe, which a
// spreadsheet shows as text.
std::string spreadsheetSafe(std::string_view cell, bool decimalComma)
{
    return runsAsFormula(cell, decimalComma) ? "'" + std::string(cell) : std::string(cell);
}

// A cell as its writer meant it, read from a marked file again: "'=1+1" is "=1+1".
std::string_view unescaped(std::string_view cell, bool decimalComma)
{
    if (cell.starts_with('\'') && runsAsFormula(cell.substr(1), decimalComma))
        cell.remove_prefix(1);
    return cell;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A heading as it is matched: blanks (spaces, tabs, no-break spaces) at either end left out and
// each run of them inside made one space, letters in lower case: " Question  2A" is
// "question 2a".
std::string headingKey(std::string_view heading)
{
    std::string key;
    bool blank = false;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        const char c = heading[i];
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (heading.substr(i, 2) == "\xC2\xA0") {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !key.empty())
            key += ' ';
        blank = false;
        key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

// The answer a heading's key names, as answerColumns names it: "2a" for "2a", "q2a", "q 2a",
// "q.2a", "question 2a" or "question 2 a"; nothing where it names no question.
std::optional<std::string> answerNamed(std::string_view key)
{
    for (const std::string_view prefix : {"question", "q"})
        if (key.starts_with(prefix)) {
            key.remove_prefix(prefix.size());
            break;
        }
    if (key.starts_with('.'))
        key.remove_prefix(1);
    if (key.starts_with(' '))
        key.remove_prefix(1);
    const std::size_t digits = std::find_if_not(key.begin(), key.end(), isDigit) - key.begin();
    int question = 0;
    if (digits == 0 || digits > 4 ||
        std::from_chars(key.data(), key.data() + digits, question).ec != std::errc() ||
        question == 0)
        return std::nullopt;
    key.remove_prefix(digits);
    if (key.starts_with(' '))
        key.remove_prefix(1);
    std::string name = std::to_string(question);
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        name += key[0];
    else if (!key.empty())
        return std::nullopt;
    return name;
}

// A column as a spreadsheet names it: A to Z, then AA.
std::string columnLetters(std::size_t column)
{
    std::string letters;
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

// A verdict as the teacher reads it, beside the student's answer rather than to the student:
// "right", "right in MJ" (a number without a unit, where the question names none), "right from
// their answer to question 3", "right but in MJ", "right but in kcal", "not right", "cannot
// read: not a number".
std::string teacherWords(const Verdict& verdict)
{
    const auto unit = [](std::optional<Unit> u) {
        return std::string(marking::spelling(*u).shown);
    };
    switch (verdict.kind) {
    case Verdict::Kind::Right: {
        std::string words = "right";
        if (verdict.rightIn)
            words += " in " + unit(verdict.rightIn);
        const std::vector<int>& from = verdict.followedFrom;
        if (!from.empty())
            words += " from their " + std::string(from.size() == 1 ? "answer" : "answers") +
                     " to " + marking::questionList(from);
        return words;
    }
    case Verdict::Kind::RightBut:
        return "right but in " + unit(verdict.rightIn);
    case Verdict::Kind::NotRight:
        return "not right";
    case Verdict::Kind::CannotRead:
        switch (verdict.unreadable.value_or(Verdict::Unreadable::NotANumber)) {
        case Verdict::Unreadable::EmptyBox:
            return "cannot read: an empty box";
        case Verdict::Unreadable::NotANumber:
            return "cannot read: not a number";
        case Verdict::Unreadable::AfterTheNumber:
            return "cannot read: something after the number";
        case Verdict::Unreadable::Unit:
            return "cannot read: an unknown unit";
        }
        break;
    case Verdict::Kind::Unanswered:
        break;
    }
    return "";
}

// What each column of the first row is.
struct Column {
    enum class Kind {
        Case,
        Name,
        Answer,
        Verdict, // an earlier marking's, made again
        Right,   // the same
        Problem, // the same
        Carried, // not marked
        Empty,   // no heading
    };
    Kind kind = Kind::Carried;
    std::string heading;       // as given
    std::size_t answer = 0;    // Answer and Verdict: which of the exercise's answers
    bool verdictGiven = false; // Answer: the input has its verdict column
    bool holdsCells = false;   // some row has a cell in it
};

// A column of the output: one of the input's, in its place, or one that marking adds.
struct OutColumn {
    enum class What { Input, Verdict, Right, Problem };
    What what = What::Input;
    std::size_t column = 0; // Input: the input's; Verdict: its answer's column
};

// Marks the sheet; the overview is left to the caller.
void mark(MarkedSheet& sheet, std::string_view bytes, const ScriptMaker& makeScript,
          const std::vector<ClassMember>* classList, const std::vector<AnswerColumn>& answers)
{
    const Spreadsheet file = readSpreadsheet(bytes);
    const bool comma = file.decimalComma;
    const auto fileProblem = [&](const std::string& message) {
        sheet.problems.push_back({SheetProblem::About::File, 1, message});
    };

    std::string answerList;
    for (const AnswerColumn& a : answers)
        answerList += (answerList.empty() ? "" : ", ") + a.name;
    const std::string namesColumns =
        "the first line names the columns, such as case, " + answerList;

    if (file.records.empty()) {
        fileProblem("the file is empty: " + namesColumns);
        return;
    }
    const SpreadsheetRecord& head = file.records.front();
    if (!head.fault.empty()) {
        fileProblem("the first line cannot be read: " + head.fault);
        return;
    }
    // Spreadsheets write empty headings after the last: the columns end where the last heading
    // does. A row's cells past it stand after the columns that marking adds, unpadded, so that a
    // row that runs long makes no other row longer.
    const auto filledWidth = [](const std::vector<std::string>& cells) {
        const auto last = std::find_if(cells.rbegin(), cells.rend(),
                                       [](const std::string& c) { return !c.empty(); });
        return static_cast<std::size_t>(cells.rend() - last);
    };
    const std::size_t headings = filledWidth(head.cells);
    if (headings == 0) {
        fileProblem("the first line is empty: " + namesColumns);
        return;
    }
    const std::size_t width = headings;

    std::vector<Column> columns(width);
    std::optional<std::size_t> caseColumn;
    std::optional<std::size_t> nameColumn;
    std::vector<std::optional<std::size_t>> answerColumn(answers.size());
    std::optional<std::size_t> rightColumn;
    std::optional<std::size_t> problemColumn;
    const auto findAnswer = [&](std::string_view name) {
        return static_cast<std::size_t>(
            std::find_if(answers.begin(), answers.end(),
                         [&](const AnswerColumn& a) { return a.name == name; }) -
            answers.begin());
    };
    // What a column is for, where two may not share it.
    const auto twice = [&](std::optional<std::size_t>& first, std::size_t i,
                           const std::string& what) {
        if (!first) {
            first = i;
            return false;
        }
        fileProblem("the first line has two columns for " + what + ", " +
                    quotedArgument(columns[*first].heading) + " and " +
                    quotedArgument(columns[i].heading) + "; keep one");
        return true;
    };
    bool fatal = false;
    for (std::size_t i = 0; i < width; ++i) {
        Column& column = columns[i];
        column.heading = i < head.cells.size() ? head.cells[i] : std::string();
        const std::string key = headingKey(column.heading);
        const std::optional<std::string> answer = answerNamed(key);
        if (key.empty()) {
            column.kind = Column::Kind::Empty;
        } else if (key == "case") {
            column.kind = Column::Kind::Case;
            fatal |= twice(caseColumn, i, "the case");
        } else if (key == "name") {
            column.kind = Column::Kind::Name;
            fatal |= twice(nameColumn, i, "the name");
        } else if (answer && findAnswer(*answer) < answers.size()) {
            column.kind = Column::Kind::Answer;
            column.answer = findAnswer(*answer);
            fatal |= twice(answerColumn[column.answer], i, "answer " + *answer);
        }
    }
    // An earlier marking's columns, once the answers they belong to are known.
    const std::string_view verdict = " verdict";
    for (std::size_t i = 0; i < width; ++i) {
        Column& column = columns[i];
        if (column.kind != Column::Kind::Carried)
            continue;
        const std::string key = headingKey(column.heading);
        if (key == "right" && !rightColumn) {
            column.kind = Column::Kind::Right;
            rightColumn = i;
        } else if (key == "problem" && !problemColumn) {
            column.kind = Column::Kind::Problem;
            problemColumn = i;
        } else if (key.ends_with(verdict)) {
            const std::optional<std::string> answer =
                answerNamed(std::string_view(key).substr(0, key.size() - verdict.size()));
            const std::size_t a = answer ? findAnswer(*answer) : answers.size();
            if (a < answers.size() && answerColumn[a] && !columns[*answerColumn[a]].verdictGiven) {
                column.kind = Column::Kind::Verdict;
                column.answer = a;
                columns[*answerColumn[a]].verdictGiven = true;
            }
        }
    }
    if (fatal)
        return;
    // A teacher's own sheet often names each student beside the case given them: without a
    // class list the case is the row's, and the names come through as a column of the teacher's.
    if (caseColumn && nameColumn && !classList) {
        columns[*nameColumn].kind = Column::Kind::Carried;
        nameColumn.reset();
    }
    if (caseColumn && nameColumn) {
        fileProblem("the first line has both a case and a name column; keep one");
        return;
    }
    if (!caseColumn && !nameColumn) {
        // The line as the teacher sees it in a text editor; a tab, which would show as \x09,
        // as a comma and a blank.
        const std::string between =
            file.separator == '\t' ? std::string(", ") : std::string(1, file.separator);
        std::string found;
        for (std::size_t i = 0; i < headings; ++i)
            found += (i == 0 ? "" : between) + head.cells[i];
        fileProblem("the first line has no column named case or name: found " +
                    escapedArgument(found) + " separated by " + separatorName(file.separator) +
                    (file.encoding == "UTF-8" ? "" : ", read as " + file.encoding));
        return;
    }
    if (nameColumn && !classList) {
        fileProblem("the first line names students by name, which needs their class list");
        return;
    }

    std::size_t overflow = std::string::npos; // the first column past the headings with a cell
    for (std::size_t r = 1; r < file.records.size(); ++r) {
        const std::vector<std::string>& cells = file.records[r].cells;
        for (std::size_t i = 0; i < cells.size() && i < width; ++i)
            columns[i].holdsCells |= !cells[i].empty();
        if (filledWidth(cells) > width)
            overflow = std::min(overflow,
                                static_cast<std::size_t>(
                                    std::find_if(cells.begin() + width, cells.end(),
                                                 [](const std::string& c) { return !c.empty(); }) -
                                    cells.begin()));
    }
    for (std::size_t i = 0; i < width; ++i) {
        const Column& column = columns[i];
        if (column.kind == Column::Kind::Carried)
            sheet.problems.push_back({SheetProblem::About::Column, 1,
                                      "the column " + quotedArgument(trimmed(column.heading)) +
                                          " is no answer of this exercise (" + answerList +
                                          "): it is carried through unmarked"});
        else if (column.kind == Column::Kind::Empty && column.holdsCells)
            sheet.problems.push_back(
                {SheetProblem::About::Column, 1,
                 "column " + columnLetters(i) + " has no heading: it is carried through unmarked"});
    }
    if (overflow != std::string::npos)
        sheet.problems.push_back({SheetProblem::About::Column, 1,
                                  "columns from " + columnLetters(overflow) +
                                      " on have no heading: their cells are carried through "
                                      "unmarked, after the problem column"});

    std::vector<OutColumn> out;
    for (std::size_t i = 0; i < width; ++i) {
        out.push_back({OutColumn::What::Input, i});
        if (columns[i].kind == Column::Kind::Answer && !columns[i].verdictGiven)
            out.push_back({OutColumn::What::Verdict, i});
    }
    if (!rightColumn)
        out.push_back({OutColumn::What::Right});
    if (!problemColumn)
        out.push_back({OutColumn::What::Problem});

    std::string& csv = sheet.csv;
    if (file.byteOrderMark || file.encoding != "UTF-8")
        csv += "\xEF\xBB\xBF";
    const auto write = [&](std::vector<std::string> row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                csv += file.separator;
            appendField(csv, spreadsheetSafe(row[i], comma), file.separator);
        }
        csv += file.lineEnd;
        sheet.rows.push_back(std::move(row));
    };

    // The headings of an earlier marking's columns stay as they were given.
    std::vector<std::string> headingsOut;
    for (const OutColumn& o : out) {
        const Column& column = columns[o.column];
        headingsOut.push_back(o.what == OutColumn::What::Input ? column.heading
                              : o.what == OutColumn::What::Verdict
                                  ? std::string(trimmed(column.heading)) + std::string(verdict)
                              : o.what == OutColumn::What::Right ? "right"
                                                                 : "problem");
    }
    write(std::move(headingsOut));
    // A row out: the input's cells where they are its own, and what marking made of it.
    const auto writeRow = [&](const std::vector<std::string>& given,
                              const std::vector<std::string>& verdicts, const std::string& right,
                              const std::string& problem) {
        std::vector<std::string> cells = given;
        cells.resize(std::max(width, filledWidth(given)));
        std::vector<std::string> row;
        for (const OutColumn& o : out) {
            const Column& column = columns[o.column];
            const Column::Kind kind =
                o.what == OutColumn::What::Input ? column.kind : Column::Kind::Carried;
            if (o.what == OutColumn::What::Right || kind == Column::Kind::Right)
                row.push_back(right);
            else if (o.what == OutColumn::What::Problem || kind == Column::Kind::Problem)
                row.push_back(problem);
            else if (o.what == OutColumn::What::Verdict || kind == Column::Kind::Verdict)
                row.push_back(verdicts.empty() ? "" : verdicts[column.answer]);
            else
                row.push_back(cells[o.column]);
        }
        row.insert(row.end(), cells.begin() + static_cast<std::ptrdiff_t>(width), cells.end());
        write(std::move(row));
    };

    std::unordered_map<std::string, const ClassMember*> byName;
    if (classList)
        for (const ClassMember& member : *classList)
            byName.emplace(caselessName(member.name), &member);
    std::map<std::pair<int, int>, std::size_t> boxColumn;
    for (std::size_t i = 0; i < width; ++i)
        if (columns[i].kind == Column::Kind::Answer)
            boxColumn[{answers[columns[i].answer].question, answers[columns[i].answer].box}] = i;
    const DecimalMark decimalMark = comma ? DecimalMark::Comma : DecimalMark::PointOrComma;

    for (std::size_t r = 1; r < file.records.size(); ++r) {
        const SpreadsheetRecord& record = file.records[r];
        std::vector<std::string> cells = record.cells;
        cells.resize(std::max(width, cells.size()));
        if (record.fault.empty() && record.cells.size() == 1 && record.cells[0].empty()) {
            // A blank line stays one.
            csv += file.lineEnd;
            sheet.rows.emplace_back(out.size());
            continue;
        }
        const auto unmarked = [&](const std::string& reason) {
            sheet.problems.push_back({SheetProblem::About::Row, record.line,
                                      "line " + std::to_string(record.line) + ": " + reason});
            ++sheet.unmarkedRows;
            writeRow(cells, {}, "", reason);
        };
        if (!record.fault.empty()) {
            unmarked(record.fault);
            continue;
        }
        // A row of nothing but empty cells, or an earlier marking's alone, is no student.
        bool given = false;
        for (std::size_t i = 0; i < width; ++i) {
            const Column::Kind kind = columns[i].kind;
            if (kind != Column::Kind::Verdict && kind != Column::Kind::Right &&
                kind != Column::Kind::Problem && !isEmptyBox(cells[i]))
                given = true;
        }
        if (!given) {
            writeRow(cells, {}, "", "");
            continue;
        }

        std::uint32_t caseNumber = 0;
        if (caseColumn) {
            const std::string_view cell = trimmed(unescaped(cells[*caseColumn], comma));
            const std::optional<std::uint32_t> n = caseNumberFrom(cell);
            if (!n) {
                unmarked(cell.empty()
                             ? "no case given"
                             : quotedArgument(cell) + " is not a case: give " + caseNumberRule());
                continue;
            }
            caseNumber = *n;
        } else {
            const std::string_view cell = trimmed(unescaped(cells[*nameColumn], comma));
            if (cell.empty()) {
                unmarked("no name given");
                continue;
            }
            const auto member =
                textFault(cell) == TextFault::none ? byName.find(caselessName(cell)) : byName.end();
            if (member == byName.end()) {
                unmarked(quotedArgument(cell) + " is no name on the class list");
                continue;
            }
            caseNumber = member->second->caseNumber;
        }

        const std::unique_ptr<ExerciseScript> script =
            makeScript(std::make_unique<CaseNumberSource>(caseNumber));
        script->drawCase();
        CaseChecks checks = caseChecks(*script);
        std::vector<std::string> verdicts(answers.size());
        RowMarks marks(static_cast<std::size_t>(checks.stepCount()));
        for (int k = 1; k <= checks.stepCount(); ++k) {
            for (int box = 1; box <= checks.resultCount(k); ++box) {
                const auto column = boxColumn.find({k, box});
                if (column == boxColumn.end())
                    continue;
                const std::string_view answer = unescaped(cells[column->second], comma);
                if (isEmptyBox(answer))
                    continue;
                marks[static_cast<std::size_t>(k - 1)].answered = true;
                if (const std::optional<Verdict> v = checks.check(k, box, answer, decimalMark))
                    verdicts[columns[column->second].answer] = teacherWords(*v);
            }
            marks[static_cast<std::size_t>(k - 1)].right = checks.rightFirstTime(k);
        }
        ++sheet.markedRows;
        sheet.marks.push_back(std::move(marks));
        writeRow(cells, verdicts, std::to_string(checks.rightFirstTimeCount()), "");
    }
}

} // namespace

std::vector<AnswerColumn> answerColumns(const std::vector<int>& answerBoxCounts)
{
    std::vector<AnswerColumn> columns;
    for (std::size_t i = 0; i < answerBoxCounts.size(); ++i) {
        const int question = static_cast<int>(i) + 1;
        const int boxes = answerBoxCounts[i];
        for (int box = 1; box <= boxes; ++box)
            columns.push_back({answerBoxName(question, box, boxes), question, box});
    }
    return columns;
}

std::string answersTooLarge(std::string_view named)
{
    return std::string(named) + ": they are larger than " + std::to_string(largestClassList >> 20) +
           " MiB; give a class's answers, a student a row";
}

MarkedSheet markAnswerSheet(std::string_view bytes, const ScriptMaker& makeScript,
                            const std::vector<ClassMember>* classList)
{
    MarkedSheet sheet;
    const std::vector<int> boxCounts = answerBoxCountsOf(makeScript);
    mark(sheet, bytes, makeScript, classList, answerColumns(boxCounts));
    sheet.overview = classOverview(sheet.marks, static_cast<int>(boxCounts.size()));
    return sheet;
}
