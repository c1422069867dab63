#include "testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace testkit
{
namespace
{

// CI runs as root with every package installed, so a row that skips there lacks an install step.
// ctest counts a row that prints gtest's skipped mark as skipped, not failed, whatever its exit
// status: the row must end before that mark is printed. Events that end something reach the
// listeners added last first, so this runs before gtest's own printer.
class SkipsFail : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (!test.result()->Skipped())
            return;
        std::printf("[  FAILED  ] %s.%s was skipped, and with CI=true every row must run\n",
                    test.test_suite_name(), test.name());
        std::fflush(nullptr);
        std::_Exit(1);
    }
};

} // namespace

void failSkipsInCi()
{
    const char* ci = std::getenv("CI");
    if (ci && std::string_view(ci) == "true")
        testing::UnitTest::GetInstance()->listeners().Append(new SkipsFail);
}

} // namespace testkit
