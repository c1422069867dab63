/*
 * Derives platform box ids from the plain box names, so the two cannot drift apart, and recognises
 * empty boxes by stepping over blanks.
 */
#include "answerbox.h"

std::string answerBoxName(int question, int box, int boxCount)
{
    std::string name = std::to_string(question);
    // Boxes count from 1: box 2 of 2 gives 'a' + 2 - 1, so "b".
    if (boxCount > 1)
        name += static_cast<char>('a' + box - 1);
    return name;
}

std::string platformBoxId(int question, int box, int boxCount)
{
    return "q" + answerBoxName(question, box, boxCount);
}

std::string platformQuestionId(int question)
{
    return "q" + std::to_string(question);
}

std::size_t blankLength(std::string_view s, std::size_t i)
{
    // The caller keeps i below s.size().
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        return 1;
    for (const std::string_view wide : {"\u00a0", "\u2007", "\u2009", "\u202f"})
        if (s.compare(i, wide.size(), wide) == 0)
            return wide.size();
    return 0;
}

bool isEmptyBox(std::string_view typed)
{
    // A width of 0 returns before it could stall the loop; empty text counts as empty.
    for (std::size_t i = 0, width = 0; i < typed.size(); i += width)
        if ((width = blankLength(typed, i)) == 0)
            return false;
    return true;
}
