// The command line as one text.
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace {

// The program name is dropped and single spaces join the rest without quotes. A count of 0 or 1
// gives an empty text.
TEST(CommandLineText, JoinsTheArgumentsAfterTheProgramName) {
    char program[] = "online", a[] = "r", b[] = "x y";
    char* none[] = {program, nullptr};
    char* two[] = {program, a, b, nullptr};
    EXPECT_EQ(CommandLineText(1, none), "");
    EXPECT_EQ(CommandLineText(0, none), "");
    EXPECT_EQ(CommandLineText(3, two), "r x y");
}

}  // namespace
