#include "draws.h"

#include <chrono>
#include <stdexcept>
#include <utility>

std::uint32_t caseNumberFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return static_cast<std::uint32_t>(micros % (largestCaseNumber + 1));
}

CaseNumberSource::CaseNumberSource() : fromClock_(true) {}

CaseNumberSource::CaseNumberSource(std::uint32_t caseNumber)
    : fromClock_(false), caseNumber_(caseNumber)
{
    if (caseNumber > largestCaseNumber)
        throw std::out_of_range("case number above 999999");
}

void CaseNumberSource::seed()
{
    if (fromClock_)
        caseNumber_ = caseNumberFromClock();
    engine_.seed(caseNumber_);
}

float CaseNumberSource::draw()
{
    // 24 bits fit a float's significand exactly, so the draw is never rounded up to 1.
    return static_cast<float>(engine_() >> 8) * 0x1p-24f;
}

std::string CaseNumberSource::name() const
{
    return "case " + std::to_string(caseNumber_);
}

FixedDraws::FixedDraws(std::vector<float> draws, std::string name)
    : draws_(std::move(draws)), name_(std::move(name))
{
}

float FixedDraws::draw()
{
    if (next_ >= draws_.size())
        throw std::out_of_range("more draws taken than were given");
    return draws_[next_++];
}

std::unique_ptr<DrawSource> caseSource(std::optional<std::uint32_t> caseNumber)
{
    if (caseNumber)
        return std::make_unique<CaseNumberSource>(*caseNumber);
    return std::make_unique<CaseNumberSource>();
}
