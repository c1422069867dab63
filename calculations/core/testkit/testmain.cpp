#include "testkit.h"

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    testkit::failSkipsInCi();
    return RUN_ALL_TESTS();
}
