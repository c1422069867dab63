#include "printhead.h"

void PrintHead::printLine(const PrintList& line, const PrintMetrics& metrics)
{
    int x = 0;
    bool runOpen = false;
    for (const PrintItem& item : line) {
        if (item.kind == PrintItem::Kind::ColumnStop) {
            if (runOpen)
                x = runs_.back().x + metrics.width(runs_.back().text);
            // A stop at or behind the print position has nowhere to go and the line runs on,
            // as it does in plainText.
            const int stop = (item.column - 1) * metrics.columnWidth;
            if (stop > x) {
                x = stop;
                runOpen = false;
            }
            continue;
        }
        const std::string shown =
            item.kind == PrintItem::Kind::Number ? numberText(item) : item.text;
        if (shown.empty())
            continue;
        if (!runOpen)
            runs_.push_back({x, top_, {}});
        runOpen = true;
        runs_.back().text += shown;
    }
    top_ += metrics.lineHeight;
}

void PrintHead::clear()
{
    runs_.clear();
    top_ = 0;
}
