#pragma once

#include "casenumber.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

// Where a case's random draws come from. A window seeds its source once at load, so the source,
// not the exercise, decides whether a case is fresh, numbered or fixed.
class DrawSource
{
public:
    virtual ~DrawSource() = default;
    // Called once, right before a case takes its first draw.
    virtual void seed() = 0;
    // A single from 0 up to, not including, 1.
    virtual float draw() = 0;
    // How a teacher names this case to reproduce it, e.g. "case 48213".
    virtual std::string name() const = 0;
};

// A case number read off the clock: whole, 0 to 999999.
std::uint32_t caseNumberFromClock();

// The draws of a numbered case: std::mt19937 seeded with the case number, each draw the top 24
// bits of one output scaled into [0, 1). Both the engine and this scaling are fixed by the
// standard, so a case number names the same case on every build and platform.
class CaseNumberSource final : public DrawSource
{
public:
    // A fresh case: the number is read off the clock when the source is seeded.
    CaseNumberSource();
    explicit CaseNumberSource(std::uint32_t caseNumber);

    void seed() override;
    float draw() override;
    std::string name() const override;

    std::uint32_t caseNumber() const { return caseNumber_; }

private:
    bool fromClock_;
    std::uint32_t caseNumber_ = 0;
    std::mt19937 engine_;
};

// Case caseNumber, or a fresh case from the clock without one: what a program or a page opens.
std::unique_ptr<DrawSource> caseSource(std::optional<std::uint32_t> caseNumber);

// Given draws, in order; for tests and case sheets that pin a case down exactly.
class FixedDraws final : public DrawSource
{
public:
    explicit FixedDraws(std::vector<float> draws, std::string name = "fixed draws");

    void seed() override { next_ = 0; }
    // Throws std::out_of_range once the given draws are used up.
    float draw() override;
    std::string name() const override { return name_; }

private:
    std::vector<float> draws_;
    std::size_t next_ = 0;
    std::string name_;
};
