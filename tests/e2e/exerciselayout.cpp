// Prints an exercise's window as the end-to-end tests need it, in shell assignments that
// exercisewindow.bash evaluates: the caption prefix, the number of steps and each control's
// rectangle in pixels ("left top width height"), with each question's number of answer boxes.
// The layout is thus written once, in the exercise's folder.
//
// Usage: exerciselayout NAME

#include "answerbox.h"
#include "exercises.h"
#include "windowlayout.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Between single quotes, where the shell takes every character as it is but the quote itself.
std::string shellQuoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void printRect(const std::string& control, const TwipRect& r)
{
    std::printf("EW_RECT_%s='%d %d %d %d'\n", control.c_str(), r.left / twipsPerPixel,
                r.top / twipsPerPixel, r.width / twipsPerPixel, r.height / twipsPerPixel);
}

} // namespace

int main(int argc, char* argv[])
{
    const Exercise* exercise = findExercise(argc == 2 ? argv[1] : "");
    if (!exercise) {
        std::string names;
        for (const std::string& name : exerciseNames())
            names += " " + name;
        std::fprintf(stderr, "usage: exerciselayout NAME, where NAME is one of:%s\n",
                     names.c_str());
        return 2;
    }

    const int steps = stepCountOf(*exercise);
    const WindowLayout& layout = exercise->layout;
    std::printf("EW_CAPTION=%s\n", shellQuoted(layout.captionPrefix).c_str());
    std::printf("EW_STEPS=%d\n", steps);
    printRect("question", layout.questionPane);
    printRect("answer", layout.answerPane);
    printRect("picture", layout.picture);
    printRect("end", layout.end);
    // The button beside end, and the lines of the progress it opens.
    printRect("progressbutton", layout.progressButton());
    printRect("progress", layout.progressLines(steps));
    const std::vector<int> boxes = answerBoxCountsOf(*exercise);
    for (int k = 1; k <= steps; ++k) {
        const std::string step = std::to_string(k);
        printRect("see" + step, layout.seeAnswer(k));
        printRect("hide" + step, layout.hideAnswer(k));
        // Question k's answer controls: box and verdict, named by the box, "box2a" and
        // "verdict2a" where the question has more than one.
        const int n = boxes[static_cast<std::size_t>(k - 1)];
        std::printf("EW_BOXES_%d=%d\n", k, n);
        for (int box = 1; box <= n; ++box) {
            const std::string which = answerBoxName(k, box, n);
            printRect("box" + which, layout.answerBox(k, box, n));
            printRect("verdict" + which, layout.verdict(k, box, n));
        }
        if (n > 0)
            printRect("check" + step, layout.checkButton(k, n));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
