#pragma once

#include "printlist.h"

#include <functional>
#include <string>
#include <vector>

// A piece of text drawn at one place: its left edge and the top of its line, in pixels from the
// pane's top-left corner.
struct TextRun {
    int x = 0;
    int y = 0;
    std::string text;

    bool operator==(const TextRun&) const = default;
};

// What the pane's font says about setting text out.
struct PrintMetrics {
    int columnWidth = 0;
    int lineHeight = 0;
    std::function<int(const std::string&)> width;
};

// Where printed lines land on a pane, as a typewriter fills a sheet: each line one line height
// below the last, column n starting n - 1 column widths from the left edge. Fragments that follow
// one another without a column stop between them are kept as one run, so they are drawn, and
// measured, as the line reads.
class PrintHead
{
public:
    void printLine(const PrintList& line, const PrintMetrics& metrics);
    // Back to the top-left corner with nothing drawn.
    void clear();

    const std::vector<TextRun>& runs() const { return runs_; }
    // The top of the line printed next.
    int top() const { return top_; }

private:
    std::vector<TextRun> runs_;
    int top_ = 0;
};
