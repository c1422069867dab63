/*
 * Keeps a student's score and latest answers for one case and words the closing summary.
 * Construction works out the accepted values of each box once, and a check then marks against
 * them, with the latest readable answers to earlier boxes as follow-through. The first readable
 * answer fixes a box's score, while later tries change only what other boxes may follow from.
 * Seeing the worked answer closes a question for good. The counts and sentences are derived afresh
 * from the boxes at each call.
 */
#include "marking/casechecks.h"

#include "marking/verdict.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace marking;

CaseChecks::CaseChecks(std::vector<std::vector<ExpectedResult>> results)
{
    for (std::vector<ExpectedResult>& step : results) {
        Step s;
        for (ExpectedResult& r : step)
            s.boxes.push_back({std::move(r), nullptr, std::nullopt});
        steps_.push_back(std::move(s));
    }
    // Question by question, so that a later result finds the earlier ones it takes built. A
    // worked answer's number that is no number shows here, not at a check.
    BuiltValues built;
    // This waits until steps_ is full, because byBox keeps pointers to the boxes' expected
    // results, which a growing vector would move. Both are numbered from 1, as Input's step and
    // box are.
    for (std::size_t k = 0; k < steps_.size(); ++k)
        for (std::size_t b = 0; b < steps_[k].boxes.size(); ++b) {
            Box& box = steps_[k].boxes[b];
            box.known = resultValues(box.expected, built);
            built.byBox[{static_cast<int>(k) + 1, static_cast<int>(b) + 1}] = {&box.expected,
                                                                               box.known};
        }
}

CaseChecks::Step& CaseChecks::step(int k)
{
    // The const overload does the range check; the cast takes off only the const added here, since
    // this object is not const.
    return const_cast<Step&>(std::as_const(*this).step(k));
}

const CaseChecks::Step& CaseChecks::step(int k) const
{
    if (k < 1 || k > stepCount())
        throw std::out_of_range("no question " + std::to_string(k) + ": there are " +
                                std::to_string(stepCount()));
    return steps_[static_cast<std::size_t>(k - 1)];
}

int CaseChecks::resultCount(int k) const
{
    return static_cast<int>(step(k).boxes.size());
}

const ExpectedResult& CaseChecks::result(int k, int box) const
{
    const Step& s = step(k);
    if (box < 1 || box > static_cast<int>(s.boxes.size()))
        throw std::out_of_range("no box " + std::to_string(box) + " at question " +
                                std::to_string(k));
    return s.boxes[static_cast<std::size_t>(box - 1)].expected;
}

bool CaseChecks::takesAnswers(int k) const
{
    return !step(k).answerSeen && !step(k).boxes.empty();
}

std::optional<Verdict> CaseChecks::check(int k, int box, std::string_view answer,
                                         DecimalMark decimalMark)
{
    // Checks both numbers before the box is indexed below, so a wrong number throws even where the
    // question is closed.
    const ExpectedResult& expected = result(k, box);
    if (!takesAnswers(k))
        return std::nullopt;
    Box& checked = step(k).boxes[static_cast<std::size_t>(box - 1)];
    Marked marked = mark(answer, expected, *checked.known, &latest_, decimalMark);
    const Verdict::Kind kind = marked.verdict.kind;
    // Set once: a wrong first reading stores false, which still counts as set, so a right second
    // try leaves the score alone. An unreadable or empty answer leaves it unset and costs nothing.
    if (!checked.firstRight && kind != Verdict::Kind::CannotRead &&
        kind != Verdict::Kind::Unanswered)
        checked.firstRight = kind == Verdict::Kind::Right || kind == Verdict::Kind::RightBut;
    // Stored after marking and on every readable try; an answer without a value leaves the
    // previous one in place for follow-through.
    if (marked.value)
        latest_[{k, box}] = *marked.value;
    return marked.verdict;
}

void CaseChecks::answerSeen(int k)
{
    step(k).answerSeen = true;
}

bool CaseChecks::checked(int k) const
{
    const std::vector<Box>& boxes = step(k).boxes;
    // Tests whether firstRight is set, not what it holds, so a box first answered wrongly counts
    // as checked.
    return std::any_of(boxes.begin(), boxes.end(), [](const Box& b) { return b.firstRight; });
}

bool CaseChecks::rightFirstTime(int k) const
{
    const std::vector<Box>& boxes = step(k).boxes;
    // all_of is true of an empty list, hence the test for boxes. A box not yet read counts as not
    // right.
    return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(),
                                         [](const Box& b) { return b.firstRight.value_or(false); });
}

int CaseChecks::checkedCount() const
{
    int n = 0;
    for (int k = 1; k <= stepCount(); ++k)
        n += checked(k);
    return n;
}

int CaseChecks::rightFirstTimeCount() const
{
    int n = 0;
    for (int k = 1; k <= stepCount(); ++k)
        n += rightFirstTime(k);
    return n;
}

std::vector<std::string> CaseChecks::summarySentences() const
{
    if (checkedCount() == 0)
        return {};
    // Every question named, as a student counts them: "1, 2, 3, 5, 6 and 8".
    const auto named = [](const std::vector<int>& questions) {
        std::string out;
        for (std::size_t i = 0; i < questions.size(); ++i)
            out += (i == 0                      ? ""
                    : i + 1 == questions.size() ? " and "
                                                : ", ") +
                   std::to_string(questions[i]);
        return out;
    };
    std::vector<int> right, notRight, seen, left;
    for (int k = 1; k <= stepCount(); ++k) {
        // The order matters: a question right first time is also checked, and one answered wrongly
        // and then seen belongs under "Not right". With one of two boxes right and the other
        // unread, it falls there too.
        if (rightFirstTime(k))
            right.push_back(k);
        else if (checked(k))
            notRight.push_back(k);
        else if (step(k).answerSeen)
            seen.push_back(k);
        else
            left.push_back(k);
    }
    std::vector<std::string> sentences;
    for (const auto& [heading, questions] :
         {std::pair{"Right at the first check: ", &right}, std::pair{"Not right: ", &notRight},
          std::pair{"Seen without a check: ", &seen}, std::pair{"Not answered: ", &left}})
        if (!questions->empty())
            sentences.push_back(heading + named(*questions) + ".");
    return sentences;
}

std::string CaseChecks::summary() const
{
    std::string line;
    for (const std::string& sentence : summarySentences())
        line += (line.empty() ? "" : " ") + sentence;
    return line;
}
