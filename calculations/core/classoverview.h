#pragma once

#include <string>
#include <vector>

// How a class did, question by question, once its answers are marked: what a teacher looks at
// first, before any row, in casesheet and on the teacher's page alike.

// One student's row as marked: for each question, whether any box of it was answered, and
// whether every box of it was right (follow-through and "right but in another unit" count, as
// they count for the student's own score).
struct QuestionMark {
    bool answered = false;
    bool right = false;
};
using RowMarks = std::vector<QuestionMark>; // [question - 1]

struct QuestionOverview {
    int question = 0; // from 1
    int answered = 0; // students who answered it
    int right = 0;    // students right in it
    // right of answered as a whole percent, rounded half up; -1 where nobody answered.
    int sharePercent = -1;
};

struct ClassOverview {
    int students = 0; // rows marked
    // Every question of the exercise, in order.
    std::vector<QuestionOverview> questions;
    // The question with the smallest share right among those answered (the first of a tie); 0
    // where no question was answered.
    int hardest = 0;
    // Questions right per student.
    double meanRight = 0;
    double medianRight = 0;
    // The same as a page or a terminal shows them, "5.2" and "5" or "5.5", so that no face
    // rounds on its own: the mean to one decimal (half up), the median as it is.
    std::string meanText = "0";
    std::string medianText = "0";
};

// rows may hold fewer questions than questionCount (a short row is unanswered after its end).
ClassOverview classOverview(const std::vector<RowMarks>& rows, int questionCount);

// The overview as a short table of plain text, a line a question and then the class's figures,
// for a terminal; lines end in "\n".
std::string overviewText(const ClassOverview& overview);
