#include "classoverview.h"

namespace
{

// numerator / denominator to one decimal, half up, in whole numbers: no floating-point print,
// which the WebAssembly build's library lacks, and no rounding that differs between faces.
std::string tenths(long long numerator, long long denominator)
{
    const long long t = (20 * numerator + denominator) / (2 * denominator);
    std::string text = std::to_string(t / 10);
    if (t % 10 != 0)
        text += "." + std::to_string(t % 10);
    return text;
}

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

ClassOverview classOverview(const std::vector<RowMarks>& rows, int questionCount)
{
    ClassOverview overview;
    overview.students = static_cast<int>(rows.size());
    for (int q = 1; q <= questionCount; ++q)
        overview.questions.push_back({q});
    // How many students have each number of questions right, 0 up to questionCount: the median
    // is counted off these, with no sort.
    std::vector<long long> studentsWithRight(overview.questions.size() + 1);
    long long total = 0;
    for (const RowMarks& row : rows) {
        int right = 0;
        for (std::size_t i = 0; i < row.size() && i < overview.questions.size(); ++i) {
            QuestionOverview& question = overview.questions[i];
            if (row[i].answered)
                ++question.answered;
            if (row[i].answered && row[i].right) {
                ++question.right;
                ++right;
            }
        }
        ++studentsWithRight[static_cast<std::size_t>(right)];
        total += right;
    }
    // Shares are compared as fractions, exactly: 1 of 3 is harder than 33 of 99 is not.
    const QuestionOverview* hardest = nullptr;
    for (QuestionOverview& question : overview.questions) {
        if (question.answered == 0)
            continue;
        question.sharePercent =
            (200 * question.right + question.answered) / (2 * question.answered);
        if (!hardest || static_cast<long long>(question.right) * hardest->answered <
                            static_cast<long long>(hardest->right) * question.answered)
            hardest = &question;
    }
    overview.hardest = hardest ? hardest->question : 0;
    if (rows.empty())
        return overview;

    overview.meanRight = static_cast<double>(total) / static_cast<double>(rows.size());
    overview.meanText = tenths(total, static_cast<long long>(rows.size()));
    // The number right of the student at place i, counted from 0, in order of it.
    const auto rightAt = [&](long long i) {
        int right = 0;
        // The students with at most right questions right.
        long long upTo = studentsWithRight[0];
        while (upTo <= i)
            upTo += studentsWithRight[static_cast<std::size_t>(++right)];
        return right;
    };
    const auto count = static_cast<long long>(rows.size());
    const int twiceMedian =
        count % 2 == 1 ? 2 * rightAt(count / 2) : rightAt(count / 2 - 1) + rightAt(count / 2);
    overview.medianRight = twiceMedian / 2.0;
    overview.medianText = tenths(twiceMedian, 2);
    return overview;
}

std::string overviewText(const ClassOverview& overview)
{
    std::string text = "question  answered  right  share\n";
    for (const QuestionOverview& q : overview.questions) {
        text += padded(std::to_string(q.question), 8) + padded(std::to_string(q.answered), 10) +
                padded(std::to_string(q.right), 7) +
                padded(q.sharePercent < 0 ? "-" : std::to_string(q.sharePercent) + " %", 7) + "\n";
    }
    const std::string of = " of " + std::to_string(overview.questions.size());
    text += std::to_string(overview.students) +
            (overview.students == 1 ? " student" : " students") +
            " marked; questions right: mean " + overview.meanText + of + ", median " +
            overview.medianText + of + "\n";
    if (overview.hardest != 0) {
        const QuestionOverview& q =
            overview.questions[static_cast<std::size_t>(overview.hardest) - 1];
        text += "hardest: question " + std::to_string(q.question) + ", " + std::to_string(q.right) +
                " of " + std::to_string(q.answered) + " right\n";
    }
    return text;
}
