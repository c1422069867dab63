#include "marking/reachedvalues.h"

#include "marking/typedanswer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace marking
{

namespace
{

double shownValue(const ExpectedResult& expected)
{
    const std::optional<double> shown = decimalValue(expected.shown);
    if (!shown || !std::isfinite(*shown))
        throw std::invalid_argument("the worked answer's number '" + expected.shown +
                                    "' is not a number");
    return *shown;
}

bool plausible(double answer, const std::vector<Candidate>& values)
{
    return std::isfinite(answer) &&
           std::any_of(values.begin(), values.end(), [&](const Candidate& c) {
               return std::fabs(answer - c.value) <= plausibleShare * std::fabs(c.value);
           });
}

std::vector<Candidate> inputValues(const ResultValues::In& in, const EarlierAnswers* answers,
                                   WorkedOut& worked)
{
    if (!in.result)
        return {{in.shown, {}}, {in.exact, {}}};
    std::vector<Candidate> values = candidatesOf(*in.result, answers, worked);
    if (answers && in.step > 0) {
        const auto own = answers->find({in.step, in.box});
        if (own != answers->end() && plausible(own->second, values))
            values.push_back({own->second, Questions(in.step)});
    }
    return values;
}

// One value for each value of the first input, times each of the second, and so on.
void evaluate(const ResultValues::Way& w, const std::vector<std::vector<Candidate>>& values,
              std::vector<double>& picked, Questions from, std::vector<Candidate>& out)
{
    const std::size_t i = picked.size();
    if (i == values.size()) {
        const double v = w.formula(picked);
        if (std::isfinite(v))
            out.push_back({v, from});
        return;
    }
    for (const Candidate& c : values[i]) {
        picked.push_back(c.value);
        evaluate(w, values, picked, from.with(c.from), out);
        picked.pop_back();
    }
}

// Which of two ways to a value to name: the one with fewer of the student's own answers behind
// it, else the one from the later question, which the student worked from last.
bool namedBefore(const Candidate& a, const Candidate& b)
{
    if (a.from.size() != b.from.size())
        return a.from.size() < b.from.size();
    return !a.from.empty() && a.from.last() > b.from.last();
}

// Sorted by value, each value once, with the way to it that a verdict names.
void settle(std::vector<Candidate>& values)
{
    std::sort(values.begin(), values.end(), [](const Candidate& a, const Candidate& b) {
        return a.value != b.value ? a.value < b.value : namedBefore(a, b);
    });
    values.erase(
        std::unique(values.begin(), values.end(),
                    [](const Candidate& a, const Candidate& b) { return a.value == b.value; }),
        values.end());
}

std::vector<Candidate> workedOut(const ResultValues& r, const EarlierAnswers* answers,
                                 WorkedOut& worked)
{
    std::vector<Candidate> out{{r.shown, {}}, {r.exact, {}}};
    for (const ResultValues::Way& w : r.workings) {
        std::vector<std::vector<Candidate>> values;
        for (const ResultValues::In& in : w.inputs)
            values.push_back(inputValues(in, answers, worked));
        std::vector<double> picked;
        evaluate(w, values, picked, {}, out);
    }
    settle(out);
    return out;
}

} // namespace

// Where none of the student's answers is one the result may follow through from, its values are
// the careful ones alone. A result that several ways take is worked out once.
const std::vector<Candidate>& candidatesOf(const ResultValues& r, const EarlierAnswers* answers,
                                           WorkedOut& worked)
{
    const bool followsAny = answers && std::any_of(r.earlierBoxes.begin(), r.earlierBoxes.end(),
                                                   [&](const std::pair<int, int>& box) {
                                                       return answers->contains(box);
                                                   });
    if (!followsAny)
        return r.careful;
    const auto [at, fresh] = worked.try_emplace(&r);
    if (fresh)
        at->second = workedOut(r, answers, worked);
    return at->second;
}

namespace
{

// The same bits: a value of 0 and one of -0 may work out apart.
bool sameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two results that give the same values whatever the student answers: the same number shown,
// the same exact value, and the same ways to it over the same inputs. An exercise works an
// earlier result out again for each later one that takes it; this finds it the same.
bool sameValues(const ExpectedResult& a, const ExpectedResult& b)
{
    if (&a == &b)
        return true;
    if (a.shown != b.shown || !sameNumber(a.exact, b.exact) ||
        a.workings.size() != b.workings.size())
        return false;
    for (std::size_t i = 0; i < a.workings.size(); ++i) {
        const Working& wa = a.workings[i];
        const Working& wb = b.workings[i];
        if (wa.formula != wb.formula || wa.inputs.size() != wb.inputs.size())
            return false;
        for (std::size_t j = 0; j < wa.inputs.size(); ++j) {
            const Input& ia = wa.inputs[j];
            const Input& ib = wb.inputs[j];
            if (!sameNumber(ia.shown, ib.shown) || !sameNumber(ia.exact, ib.exact) ||
                ia.step != ib.step || ia.box != ib.box || !ia.result != !ib.result ||
                (ia.result && !sameValues(*ia.result, *ib.result)))
                return false;
        }
    }
    return true;
}

std::shared_ptr<const ResultValues> inputValues(const Input& in, BuiltValues& built)
{
    std::shared_ptr<const ResultValues>& known = built.byAddress[in.result.get()];
    if (known)
        return known;
    const auto box = built.byBox.find({in.step, in.box});
    if (in.step > 0 && box != built.byBox.end() && sameValues(*in.result, *box->second.first))
        known = box->second.second;
    else
        known = resultValues(*in.result, built);
    return known;
}

} // namespace

int shownDecimals(const ExpectedResult& expected)
{
    if (expected.decimals >= 0)
        return expected.decimals;
    const std::size_t point = expected.shown.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(expected.shown.size() - point - 1);
}

double halfUnit(const ExpectedResult& expected)
{
    return 0.5 * std::pow(10.0, -shownDecimals(expected));
}

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r, BuiltValues& built)
{
    auto values = std::make_shared<ResultValues>();
    values->shown = shownValue(r);
    values->exact = r.exact;
    for (const Working& w : r.workings) {
        ResultValues::Way way{w.formula, {}};
        for (const Input& in : w.inputs) {
            ResultValues::In input{in.shown, in.exact, in.step, in.box, nullptr};
            if (in.result) {
                const std::shared_ptr<const ResultValues> known = inputValues(in, built);
                input.result = known;
                if (in.step > 0)
                    values->earlierBoxes.push_back({in.step, in.box});
                values->earlierBoxes.insert(values->earlierBoxes.end(), known->earlierBoxes.begin(),
                                            known->earlierBoxes.end());
            }
            way.inputs.push_back(std::move(input));
        }
        values->workings.push_back(std::move(way));
    }
    WorkedOut none;
    values->careful = workedOut(*values, nullptr, none);
    return values;
}

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r)
{
    BuiltValues built;
    return resultValues(r, built);
}

Bounds band(double v, double halfUnit)
{
    const double width = std::max(agreementShare * std::fabs(v), halfUnit);
    return {v - width, v + width};
}

Bounds band(double v, const ExpectedResult& expected)
{
    return band(v, halfUnit(expected));
}

const Candidate* agreeing(double x, const std::vector<Candidate>& values,
                          const ExpectedResult& expected)
{
    const Candidate* best = nullptr;
    const double half = halfUnit(expected);
    for (const Candidate& c : values)
        if (band(c.value, half).hold(x) && (!best || namedBefore(c, *best)))
            best = &c;
    return best;
}

void followedFrom(const ExpectedResult& r, std::set<int>& steps)
{
    for (const Working& w : r.workings)
        for (const Input& in : w.inputs) {
            if (in.result && in.step > 0)
                steps.insert(in.step);
            else if (in.result)
                followedFrom(*in.result, steps);
        }
}

} // namespace marking
