#pragma once

#include "marking/expectedresult.h"
#include "marking/reachedvalues.h"
#include "marking/typedanswer.h"
#include "marking/verdict.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a student checked in one case, question by question. Only the first answer to each box
// that could be read counts for the score; the student may try again until the worked answer is
// seen, and from then on the question's boxes take no more answers.
class CaseChecks
{
public:
    // results[k - 1]: what question k asks for.
    explicit CaseChecks(std::vector<std::vector<ExpectedResult>> results);

    int stepCount() const { return static_cast<int>(steps_.size()); }
    // How many boxes question k has. The step and box numbers below must be in range; they throw
    // std::out_of_range otherwise.
    int resultCount(int k) const;
    const ExpectedResult& result(int k, int box) const;

    bool takesAnswers(int k) const;
    // Marks answer against box (from 1) of question k, with follow-through from the latest
    // readable answers to earlier boxes. Nothing once answer k has been seen.
    std::optional<Verdict> check(int k, int box, std::string_view answer,
                                 DecimalMark decimalMark = DecimalMark::PointOrComma);
    // Closes question k's boxes.
    void answerSeen(int k);

    // Some answer to question k was read before its worked answer was seen.
    bool checked(int k) const;
    // Every box of question k was right (or right but for its unit) at its first reading.
    bool rightFirstTime(int k) const;
    int checkedCount() const;
    int rightFirstTimeCount() const;

    // The line that ends a case, naming the questions: "Right at the first check: 1, 2, 3, 5, 6
    // and 8. Not right: 4. Seen without a check: 7.", a sentence a kind of question, in that order,
    // then "Not answered" for those a case ended early left; a kind without questions is left
    // out. Right at the first check is what the score counts, in another unit or from the
    // student's own earlier answer too. Empty when nothing was checked, so that a student who
    // never typed an answer meets the case as it was.
    std::string summary() const;
    // The same, a sentence each, for a face that prints them a line each.
    std::vector<std::string> summarySentences() const;

private:
    struct Box {
        ExpectedResult expected;
        std::shared_ptr<const marking::ResultValues> known;
        std::optional<bool> firstRight;
    };
    struct Step {
        std::vector<Box> boxes;
        bool answerSeen = false;
    };

    Step& step(int k);
    const Step& step(int k) const;

    std::vector<Step> steps_;
    // The latest answer to each box that could be read, for follow-through at later boxes.
    EarlierAnswers latest_;
};
