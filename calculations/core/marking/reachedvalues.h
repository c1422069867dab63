#pragma once

#include "marking/expectedresult.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

// The student's latest readable answers to earlier boxes, (question, box) to the value in the
// unit that box's question asks for.
using EarlierAnswers = std::map<std::pair<int, int>, double>;

// The values a careful student reaches for a result, from the data and the earlier results, and
// the band around each that an answer agrees with.
namespace marking
{

// The bands, each a share of the value it is around.
//
// An answer agrees with a value a careful student reaches within this share of it, or within
// half a unit of the worked answer's last shown digit, whichever is wider.
inline constexpr double agreementShare = 0.02;
// An earlier answer far from every value a careful student reaches there is a guess or another
// calculation, not a slip to carry forward.
inline constexpr double plausibleShare = 0.25;
// The student's number comes from decimal digits, and the values and their bands from binary
// arithmetic; neither should decide a number typed at the edge of a band or a range.
inline constexpr double edgeSlack = 1e-12;

int shownDecimals(const ExpectedResult& expected);
// Half a unit of the worked answer's last digit: a student who rounds the value to that digit,
// as the worked answer shows its numbers, is right.
double halfUnit(const ExpectedResult& expected);

struct Bounds {
    double low = 0;
    double high = 0;

    bool hold(double x) const
    {
        return x >= low - std::fabs(low) * edgeSlack && x <= high + std::fabs(high) * edgeSlack;
    }
};

// Questions, as the bits of one whole number, question k the bit k - 1: what a value is worked
// from is gathered at every step of every working, where a set would be made and copied.
class Questions
{
public:
    Questions() = default;
    // Question k alone; k from 1 to 64.
    explicit Questions(int k)
    {
        if (k < 1 || k > 64)
            throw std::invalid_argument("no more than 64 questions are followed through");
        bits_ = std::uint64_t(1) << (k - 1);
    }

    Questions with(Questions other) const { return Questions(bits_ | other.bits_); }
    bool empty() const { return bits_ == 0; }
    std::size_t size() const { return static_cast<std::size_t>(std::popcount(bits_)); }
    // The latest question; none when empty.
    int last() const { return std::bit_width(bits_); }
    // In order.
    std::vector<int> list() const
    {
        std::vector<int> out;
        for (int k = 1; k <= 64; ++k)
            if ((bits_ >> (k - 1)) & 1)
                out.push_back(k);
        return out;
    }

private:
    explicit Questions(std::uint64_t bits) : bits_(bits) {}

    std::uint64_t bits_ = 0;
};

// A value a careful student may reach, and the questions whose answers, the student's own, it was
// worked from: none for the data and the worked answers.
struct Candidate {
    double value = 0;
    Questions from{};
};

// A result's values that no answer changes, worked out once for a case rather than at every
// check, with those of each earlier result and number on the way that it is worked from.
struct ResultValues {
    // An Input, with its earlier result's own values in place of the result.
    struct In {
        double shown = 0;
        double exact = 0;
        int step = 0;
        int box = 1;
        std::shared_ptr<const ResultValues> result{};
    };
    struct Way {
        double (*formula)(const std::vector<double>& inputs) = nullptr;
        std::vector<In> inputs{};
    };

    double shown = 0; // the worked answer's number, read
    double exact = 0;
    std::vector<Way> workings{};
    // The boxes (question, box) whose answers it may follow through from, on any way to it.
    std::vector<std::pair<int, int>> earlierBoxes{};
    // The values a careful student reaches, without the student's own answers; settled.
    std::vector<Candidate> careful{};
};

// The values of each result reached at one check, with the student's answers as they are then.
using WorkedOut = std::map<const ResultValues*, std::vector<Candidate>>;

const std::vector<Candidate>& candidatesOf(const ResultValues& r, const EarlierAnswers* answers,
                                           WorkedOut& worked);

// The values built so far for a case, so that each is built once: by the address of a result
// that several ways take, and by the box of each question already built, whose result a later
// one's earlier input is a copy of.
struct BuiltValues {
    std::map<const ExpectedResult*, std::shared_ptr<const ResultValues>> byAddress;
    std::map<std::pair<int, int>,
             std::pair<const ExpectedResult*, std::shared_ptr<const ResultValues>>>
        byBox;
};

std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r, BuiltValues& built);
std::shared_ptr<const ResultValues> resultValues(const ExpectedResult& r);

Bounds band(double v, double halfUnit);
Bounds band(double v, const ExpectedResult& expected);
// The candidate that x agrees with, the one with the fewest of the student's answers behind it.
const Candidate* agreeing(double x, const std::vector<Candidate>& values,
                          const ExpectedResult& expected);
// The questions whose answers a result may follow through from, through numbers on the way.
void followedFrom(const ExpectedResult& r, std::set<int>& steps);

} // namespace marking
