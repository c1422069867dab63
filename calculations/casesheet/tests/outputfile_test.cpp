#include "filetargets.h"
#include "testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using filetargets::TargetRow;

// More than a file size limit of a row allows, and not one byte repeated, so that a file cut
// short or written twice shows.
std::string someBytes()
{
    std::string bytes = "%PDF-1.4\n";
    for (int i = 0; bytes.size() < 100000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    return bytes + "%%EOF\n";
}

class WholeFileTarget : public testing::TestWithParam<TargetRow>
{
};

TEST_P(WholeFileTarget, IsWrittenOnlyWhereItWasMeantOrRefusedWithTheReason)
{
    if (const std::string why = filetargets::cannotRun(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    const std::string bytes = someBytes();
    filetargets::runTargetRow(
        GetParam(), {OUTPUTFILE_WRITER}, bytes,
        [&](const std::string& content) { return content == bytes; },
        [](const std::string&, const std::string& reason) {
            return "outputfile_writer: " + reason + "\n";
        });
}

INSTANTIATE_TEST_SUITE_P(Table, WholeFileTarget, testing::ValuesIn(filetargets::targetRows()),
                         testkit::rowName);

} // namespace
