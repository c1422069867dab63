#include "casenumber.h"
#include "exercises.h"
#include "marking/casechecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Every verdict that marking gives over a fixed set of answers to cases 0 to 99 of each exercise,
// kept as one hash of them all beside a few rows to read. Marking is made quicker from time to
// time; not one verdict may change with it. Where a change to what marking decides changes the
// hash on purpose, the failure gives the new one.
namespace
{

// x to the given significant digits, as a student types it: never an exponent.
std::string typed(double x, int figures)
{
    if (x == 0 || !std::isfinite(x))
        return "0";
    const int decimals =
        std::max(0, figures - 1 - static_cast<int>(std::floor(std::log10(std::fabs(x)))));
    char buffer[400];
    return {
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals).ptr};
}

std::string fixed(double x, int decimals)
{
    char buffer[400];
    return {
        buffer,
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals).ptr};
}

const char* unitName(Unit u)
{
    switch (u) {
    case Unit::KJ:
        return "kJ";
    case Unit::MJ:
        return "MJ";
    case Unit::G:
        return "g";
    case Unit::Kg:
        return "kg";
    case Unit::ML:
        return "mL";
    case Unit::L:
        return "L";
    default:
        return "kg/m2";
    }
}

double scaleOf(Unit u)
{
    return u == Unit::MJ || u == Unit::Kg || u == Unit::L ? 1000 : 1;
}

double shownOf(const ExpectedResult& r)
{
    double value = 0;
    std::from_chars(r.shown.data(), r.shown.data() + r.shown.size(), value);
    return value;
}

// A student's own working of r: its first way, over the student's earlier answers where given.
double ownWorking(const ExpectedResult& r, const std::map<std::pair<int, int>, double>& mine)
{
    if (r.workings.empty())
        return shownOf(r);
    std::vector<double> v;
    for (const Input& in : r.workings.front().inputs) {
        const auto own = mine.find({in.step, in.box});
        v.push_back(!in.result          ? in.shown
                    : own != mine.end() ? own->second
                                        : ownWorking(*in.result, mine));
    }
    return r.workings.front().formula(v);
}

std::string verdictLine(const std::string& head, int k, int box, const std::string& answer,
                        const std::optional<Verdict>& v)
{
    return head + " " + std::to_string(k) + " " + std::to_string(box) + " [" + answer + "] " +
           (v ? std::to_string(static_cast<int>(v->kind)) + " " + v->text : std::string("-")) +
           "\n";
}

// The answers one kind of student types in box box of question k.
std::vector<std::string> answersOf(const std::string& kind, const ExpectedResult& r)
{
    const double s = shownOf(r);
    if (kind == "worked" || kind == "seen")
        return {r.shown};
    if (kind[0] == 'x')
        return {typed(s * std::stod(kind.substr(1)), 4)};
    if (kind == "exact")
        return {typed(r.exact, 12)};
    if (kind == "other" || kind == "unit") {
        if (r.units.empty())
            return {r.shown + (kind == "unit" ? " kg" : "")};
        const Unit asked = r.units.front();
        const Unit other = r.units.size() > 1 ? r.units[1] : asked;
        const double v = s * scaleOf(asked) / scaleOf(other);
        if (kind == "unit")
            return {typed(s, 6) + " " + unitName(asked)};
        return {typed(v, 6) + " " + unitName(other), typed(v, 6)};
    }
    if (kind == "comma" || kind == "commafile") {
        std::string t = r.shown;
        std::replace(t.begin(), t.end(), '.', ',');
        return {t};
    }
    if (kind == "text")
        return {"abc", "", "1e5", "2/3", "12.5 furlongs"};
    if (kind == "zero")
        return {"0", "1"};
    if (kind == "twice")
        return {typed(s * 1.2, 3), r.shown, typed(s * 0.5, 3)};
    if (kind == "neg")
        return {"-" + r.shown, "\u2212" + typed(s * 1.01, 4) + "."};
    return {fixed(s * 1000, 0), fixed(s * 1000, 1), fixed(s, 3)}; // grouped
}

// One line a check and one a student's summary: students who type one kind of answer in every
// box, and students who work each answer from their own earlier ones, one question off by a
// slip.
std::string verdictLines(const Exercise& e, int cases)
{
    std::string out;
    const std::vector<std::string> kinds{"worked", "x1.01", "x0.99", "x1.03",   "x0.97",
                                         "x1.1",   "x0.8",  "exact", "other",   "unit",
                                         "comma",  "text",  "zero",  "twice",   "seen",
                                         "neg",    "x1.02", "x0.98", "grouped", "commafile"};
    for (int n = 0; n < cases; ++n) {
        const std::unique_ptr<ExerciseScript> script =
            e.makeScript(std::make_unique<CaseNumberSource>(static_cast<std::uint32_t>(n)));
        script->drawCase();
        const std::string at = std::string(e.name) + " " + std::to_string(n) + " ";
        for (const std::string& kind : kinds) {
            CaseChecks checks = caseChecks(*script);
            const DecimalMark mark =
                kind == "commafile" ? DecimalMark::Comma : DecimalMark::PointOrComma;
            for (int k = 1; k <= checks.stepCount(); ++k) {
                if (kind == "seen" && k % 3 == 0)
                    checks.answerSeen(k);
                for (int b = 1; b <= checks.resultCount(k); ++b)
                    for (const std::string& a : answersOf(kind, checks.result(k, b)))
                        out += verdictLine(at + kind, k, b, a, checks.check(k, b, a, mark));
            }
            out += at + kind + " = " + std::to_string(checks.rightFirstTimeCount()) + " " +
                   checks.summary() + "\n";
        }
        const std::pair<double, const char*> slips[] = {{1.06, "1.06"}, {0.9, "0.9"}, {1.3, "1.3"}};
        for (int slip = 0; slip <= script->stepCount(); ++slip)
            for (const auto& [by, byName] : slips) {
                if (slip == 0 && by != 1.06)
                    continue;
                CaseChecks checks = caseChecks(*script);
                std::map<std::pair<int, int>, double> mine;
                const std::string head = at + "chain" + std::to_string(slip) + "x" + byName;
                for (int k = 1; k <= checks.stepCount(); ++k)
                    for (int b = 1; b <= checks.resultCount(k); ++b) {
                        const double x =
                            ownWorking(checks.result(k, b), mine) * (k == slip ? by : 1);
                        const std::string a = typed(x, 3);
                        mine[{k, b}] = std::stod(a);
                        out += verdictLine(head, k, b, a, checks.check(k, b, a));
                    }
                out += head + " = " + std::to_string(checks.rightFirstTimeCount()) + " " +
                       checks.summary() + "\n";
            }
    }
    return out;
}

std::string fnv1a(const std::string& text)
{
    std::uint64_t h = 14695981039346656037u;
    for (const unsigned char c : text)
        h = (h ^ c) * 1099511628211u;
    char buffer[17];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, h, 16).ptr;
    return {buffer, end};
}

struct VerdictsRow {
    std::string exercise;
    std::string hash;
    // Lines that the verdicts hold, to read.
    std::vector<std::string> lines;
};

void PrintTo(const VerdictsRow& row, std::ostream* os)
{
    *os << row.exercise;
}

class Verdicts : public testing::TestWithParam<VerdictsRow>
{
};

TEST_P(Verdicts, StayAsTheyWereOverCasesAndAnswers)
{
    const VerdictsRow& row = GetParam();
    const std::string lines = verdictLines(*findExercise(row.exercise), 100);
    for (const std::string& line : row.lines)
        EXPECT_NE(lines.find(line + "\n"), std::string::npos) << line;
    EXPECT_EQ(fnv1a(lines), row.hash);
}

INSTANTIATE_TEST_SUITE_P(
    Pinned, Verdicts,
    testing::Values(
        VerdictsRow{"slimming",
                    "dc5b6e20c28786e6",
                    {"slimming 5 chain2x0.9 3 1 [2.30] 0 Right, from your answer to question 2",
                     "slimming 5 chain2x1.3 3 1 [1.59] 2 Not right: try again, or see the "
                     "worked answer",
                     "slimming 5 grouped 4 1 [400.0] 0 Right, read as g",
                     "slimming 5 other 5 1 [7550.00] 1 Right, but in kJ: the question asks for MJ",
                     "slimming 5 x1.03 = 5 Right at the first check: 3, 4, 6, 7 and 8. Not right: "
                     "1, 2 and 5."}},
        VerdictsRow{"cachexia",
                    "3c7163c7421d1330",
                    {"cachexia 7 chain3x0.9 4 1 [20.0] 0 Right, from your answer to question 3",
                     "cachexia 7 chain3x0.9 3 1 [4.19] 2 Not right: try again, or see the "
                     "worked answer",
                     "cachexia 7 twice 2 1 [10416] 2 Not right: try again, or see the worked "
                     "answer",
                     "cachexia 7 twice 2 1 [8680] 0 Right"}}),
    [](const testing::TestParamInfo<VerdictsRow>& info) { return info.param.exercise; });

} // namespace
