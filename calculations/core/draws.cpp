#include "draws.h"

#include <ctime>
#include <stdexcept>
#include <utility>

std::uint32_t caseNumberFromClock()
{
    // C's clock rather than std::chrono's, which throws a system_error where the clock fails and
    // so brings the error categories and printf into the WebAssembly pages, which never read it.
    std::timespec now{};
    std::timespec_get(&now, TIME_UTC);
    const long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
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
