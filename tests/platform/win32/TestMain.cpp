// The Windows tests' entry point, which doubles as the other process that some tests need.

#include "FileHolder.h"

#include <gtest/gtest.h>

#include <string_view>

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == kHoldFileFlag) return HoldFileForParent(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
