#include "testkit.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace testkit
{

std::vector<float> sameDraws(int count, float draw)
{
    return std::vector<float>(static_cast<std::size_t>(count), draw);
}

std::unique_ptr<ExerciseScript> drawnScript(const Exercise& exercise,
                                            std::unique_ptr<DrawSource> source)
{
    std::unique_ptr<ExerciseScript> script = exercise.makeScript(std::move(source));
    script->drawCase();
    return script;
}

std::unique_ptr<ExerciseScript> drawnScript(const Exercise& exercise,
                                            const std::vector<float>& draws)
{
    return drawnScript(exercise, std::make_unique<FixedDraws>(draws));
}

PrintLines linesOf(const ExerciseScript& script, List list, int k)
{
    switch (list) {
    case List::Opening:
        return script.openingLines();
    case List::Answer:
        return script.answerLines(k);
    case List::NextQuestion:
        return script.nextQuestionLines(k);
    }
    return {};
}

std::string numbersOf(const PrintLines& lines)
{
    std::string out;
    for (const PrintList& line : lines) {
        bool first = true;
        for (const PrintItem& item : line) {
            if (item.kind != PrintItem::Kind::Number)
                continue;
            const std::string shown = numberText(item.value, item.precision);
            out += first ? (out.empty() ? "" : "; ") : ", ";
            out += shown.substr(1, shown.size() - 2);
            if (item.precision == Precision::Single)
                out += 'f';
            first = false;
        }
    }
    return out;
}

std::string goldenTranscript(std::string_view exercise, std::string_view file)
{
    const std::string path = std::string(ENERGY_CALCULATIONS_DIR) + "/" + std::string(exercise) +
                             "/tests/transcripts/" + std::string(file);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testkit

void PrintTo(const TwipRect& rect, std::ostream* os)
{
    *os << "{" << rect.left << ", " << rect.top << ", " << rect.width << " x " << rect.height
        << "}";
}
