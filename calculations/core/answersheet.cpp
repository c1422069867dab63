#include "answersheet.h"

#include "casenumber.h"
#include "draws.h"
#include "names.h"
#include "quoting.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace
{

struct Record {
    std::size_t line = 0;
    std::vector<std::string> fields;
    std::string fault; // why the line is no CSV, where it is not
};

// RFC 4180, read leniently where a spreadsheet would be: LF or CRLF ends a record, and a record
// may hold fewer fields than the first. A fault makes the rest of its line one bad record.
class CsvReader
{
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    bool crlfSeen() const { return crlf_; }

    Record next()
    {
        Record record;
        record.line = line_;
        std::string field;
        for (;;) {
            if (at_ < text_.size() && text_[at_] == '"') {
                ++at_;
                for (;;) {
                    if (at_ >= text_.size()) {
                        record.fault = "a field in quotes is not closed";
                        return record;
                    }
                    const char c = text_[at_++];
                    if (c == '"') {
                        if (at_ < text_.size() && text_[at_] == '"') {
                            field += '"';
                            ++at_;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n')
                        ++line_;
                    field += c;
                }
                if (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) {
                    record.fault = "a field in quotes goes on after its closing quote";
                    skipLine();
                    return record;
                }
            } else {
                while (at_ < text_.size() && text_[at_] != ',' && !atLineEnd()) {
                    if (text_[at_] == '"') {
                        record.fault = "a quote in a field that does not begin with one";
                        skipLine();
                        return record;
                    }
                    field += text_[at_++];
                }
            }
            record.fields.push_back(std::move(field));
            field.clear();
            if (at_ >= text_.size())
                return record;
            if (text_[at_] == ',') {
                ++at_;
                continue;
            }
            endLine();
            return record;
        }
    }

private:
    bool atLineEnd() const
    {
        return text_[at_] == '\n' ||
               (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
    }
    void endLine()
    {
        if (!ended_)
            crlf_ = text_[at_] == '\r';
        ended_ = true;
        if (text_[at_] == '\r')
            ++at_;
        ++at_;
        ++line_;
    }
    void skipLine()
    {
        while (at_ < text_.size() && !atLineEnd())
            ++at_;
        if (at_ < text_.size())
            endLine();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    bool crlf_ = false;
    bool ended_ = false; // a record has ended, which tells the line ends
};

void appendField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A column's name as it is matched: "2A " is 2a.
std::string columnKey(std::string_view name)
{
    std::string key(trimmed(name));
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Digits and at most one letter, as a question's column is named.
bool looksLikeAQuestion(std::string_view key)
{
    const std::size_t digits = key.find_first_not_of("0123456789");
    if (digits == 0)
        return false;
    return digits == std::string_view::npos ||
           (digits + 1 == key.size() && key[digits] >= 'a' && key[digits] <= 'z');
}

std::string lineNamed(std::size_t line)
{
    return "line " + std::to_string(line);
}

// What each column of the first row is.
struct Columns {
    enum class Kind { Case, Name, Answer, Remarked, Other };
    std::vector<Kind> kinds;
    std::vector<const AnswerColumn*> answers; // for each column, its answer where it is one
    std::optional<std::size_t> caseColumn;
    std::optional<std::size_t> nameColumn;
    // Each box's column, by question and box.
    std::map<std::pair<int, int>, std::size_t> boxColumn;
};

} // namespace

std::vector<AnswerColumn> answerColumns(const std::vector<int>& answerBoxCounts)
{
    std::vector<AnswerColumn> columns;
    for (std::size_t i = 0; i < answerBoxCounts.size(); ++i) {
        const int question = static_cast<int>(i) + 1;
        const int boxes = answerBoxCounts[i];
        for (int box = 1; box <= boxes; ++box) {
            std::string name = std::to_string(question);
            if (boxes > 1)
                name += static_cast<char>('a' + box - 1);
            columns.push_back({name, question, box});
        }
    }
    return columns;
}

MarkedSheet markAnswerSheet(std::string_view csv, const ScriptMaker& makeScript,
                            const std::vector<ClassMember>* classList)
{
    MarkedSheet sheet;
    const bool byteOrderMark = csv.substr(0, 3) == "\xEF\xBB\xBF";
    if (byteOrderMark)
        csv.remove_prefix(3);
    const auto problem = [&](std::size_t line, const std::string& message) {
        sheet.problems.push_back({line, lineNamed(line) + message});
    };

    const std::vector<AnswerColumn> answers = answerColumns(answerBoxCountsOf(makeScript));
    std::string answerList;
    for (const AnswerColumn& a : answers)
        answerList += (answerList.empty() ? "" : ", ") + a.name;

    CsvReader reader(csv);
    const Record head = reader.next();
    if (!head.fault.empty() || csv.empty()) {
        problem(1, csv.empty()
                       ? " is empty: the first line names the columns, such as case, " + answerList
                       : " is not CSV: " + head.fault);
        return sheet;
    }
    Columns columns;
    bool fatal = false;
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
        const std::string key = columnKey(head.fields[i]);
        const auto answer = std::find_if(answers.begin(), answers.end(),
                                         [&](const AnswerColumn& a) { return a.name == key; });
        const bool remarked = key == "right" || std::any_of(answers.begin(), answers.end(),
                                                            [&](const AnswerColumn& a) {
                                                                return key == a.name + " verdict";
                                                            });
        auto kind = key == "case"             ? Columns::Kind::Case
                    : key == "name"           ? Columns::Kind::Name
                    : answer != answers.end() ? Columns::Kind::Answer
                    : remarked                ? Columns::Kind::Remarked
                                              : Columns::Kind::Other;
        if (kind != Columns::Kind::Other && kind != Columns::Kind::Remarked &&
            !seen.emplace(key, i).second) {
            problem(1, " names the column " + quotedArgument(key) + " twice; give it once");
            fatal = true;
        }
        if (kind == Columns::Kind::Other && looksLikeAQuestion(key))
            problem(1, " names the column " + quotedArgument(key) +
                           ", which is no answer of this exercise (" + answerList +
                           "): it is carried through unmarked");
        columns.kinds.push_back(kind);
        columns.answers.push_back(answer != answers.end() ? &*answer : nullptr);
        if (kind == Columns::Kind::Case)
            columns.caseColumn = i;
        if (kind == Columns::Kind::Name)
            columns.nameColumn = i;
        if (kind == Columns::Kind::Answer)
            columns.boxColumn[{answer->question, answer->box}] = i;
    }
    if (columns.caseColumn && columns.nameColumn) {
        problem(1, " names both a case and a name column; give one");
        fatal = true;
    } else if (!columns.caseColumn && !columns.nameColumn) {
        problem(1, " names no case or name column: the first line names the columns, such as "
                   "case, " +
                       answerList);
        fatal = true;
    } else if (columns.nameColumn && !classList) {
        problem(1, " names students by name, which needs their class list");
        fatal = true;
    }
    if (fatal)
        return sheet;

    std::unordered_map<std::string, const ClassMember*> byName;
    if (classList)
        for (const ClassMember& member : *classList)
            byName.emplace(caselessName(member.name), &member);

    const std::string lineEnd = reader.crlfSeen() ? "\r\n" : "\n";
    std::string& out = sheet.csv;
    if (byteOrderMark)
        out += "\xEF\xBB\xBF";
    const std::size_t width = head.fields.size();
    // One row out: cells where the input has them, verdicts (by column) where it was marked.
    const auto appendRow = [&](const std::vector<std::string>& cells,
                               const std::vector<std::string>& verdicts, const std::string& right) {
        bool first = true;
        std::vector<std::string>& row = sheet.rows.emplace_back();
        const auto cell = [&](std::string_view text) {
            if (!first)
                out += ',';
            first = false;
            appendField(out, text);
            row.emplace_back(text);
        };
        for (std::size_t i = 0; i < width; ++i) {
            if (columns.kinds[i] == Columns::Kind::Remarked)
                continue;
            cell(i < cells.size() ? cells[i] : std::string());
            if (columns.kinds[i] == Columns::Kind::Answer)
                cell(verdicts.empty() ? std::string() : verdicts[i]);
        }
        cell(right);
        out += lineEnd;
    };

    std::vector<std::string> heading = head.fields;
    std::vector<std::string> verdictHeadings(width);
    for (std::size_t i = 0; i < width; ++i)
        if (columns.answers[i])
            verdictHeadings[i] = columns.answers[i]->name + " verdict";
    appendRow(heading, verdictHeadings, "right");

    while (!reader.atEnd()) {
        Record row = reader.next();
        if (row.fault.empty() && row.fields.size() == 1 && row.fields[0].empty())
            continue; // a blank line
        const auto bad = [&](const std::string& message) {
            problem(row.line, message);
            appendRow(row.fields, {}, "");
        };
        if (!row.fault.empty()) {
            row.fields.clear();
            bad(" is not CSV: " + row.fault);
            continue;
        }
        if (row.fields.size() > width) {
            const std::vector<std::string> cells = row.fields;
            row.fields.resize(width);
            bad(" has " + std::to_string(cells.size()) + " fields where the first line names " +
                std::to_string(width) + " columns");
            continue;
        }
        row.fields.resize(width);
        if (std::all_of(row.fields.begin(), row.fields.end(),
                        [](const std::string& f) { return trimmed(f).empty(); })) {
            appendRow(row.fields, {}, "");
            continue;
        }

        std::uint32_t caseNumber = 0;
        if (columns.caseColumn) {
            const std::string_view cell = trimmed(row.fields[*columns.caseColumn]);
            const std::optional<std::uint32_t> n = caseNumberFrom(cell);
            if (!n) {
                bad(cell.empty() ? " gives no case"
                                 : ": " + quotedArgument(cell) +
                                       " is not a case: give a whole number from 0 to " +
                                       std::to_string(largestCaseNumber));
                continue;
            }
            caseNumber = *n;
        } else {
            const std::string_view cell = trimmed(row.fields[*columns.nameColumn]);
            if (cell.empty()) {
                bad(" gives no name");
                continue;
            }
            if (textFault(cell) != TextFault::none) {
                bad(": " + quotedArgument(cell) + " is no name on the class list");
                continue;
            }
            const auto member = byName.find(caselessName(cell));
            if (member == byName.end()) {
                bad(": " + quotedArgument(cell) + " is no name on the class list");
                continue;
            }
            caseNumber = member->second->caseNumber;
        }

        const std::unique_ptr<ExerciseScript> script =
            makeScript(std::make_unique<CaseNumberSource>(caseNumber));
        script->drawCase();
        CaseChecks checks = caseChecks(*script);
        std::vector<std::string> verdicts(width);
        for (int k = 1; k <= checks.stepCount(); ++k)
            for (int box = 1; box <= checks.resultCount(k); ++box) {
                const auto column = columns.boxColumn.find({k, box});
                if (column == columns.boxColumn.end() ||
                    trimmed(row.fields[column->second]).empty())
                    continue;
                if (const std::optional<Verdict> verdict =
                        checks.check(k, box, row.fields[column->second]))
                    verdicts[column->second] = verdict->text;
            }
        appendRow(row.fields, verdicts, std::to_string(checks.rightFirstTimeCount()));
    }
    return sheet;
}
