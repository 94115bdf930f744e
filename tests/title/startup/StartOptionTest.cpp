/*
 * Checks how a start number is read from a command line, through a table of lines paired with the
 * number each must give. Two single tests then cover the caller's buffer and a null pointer.
 */
#include "title/VQCTitleApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct StartCase {
    const char* cmdLine;
    std::int32_t expected;  // 0: no option or no number
};

class StartOption : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartOption, ReadsTheNumberAfterTheOption) {
    // The parser changes the buffer it is given, so each line is copied into a string first; the
    // literal's own memory may not be written.
    std::string line = GetParam().cmdLine;
    EXPECT_EQ(VQParseStartOption(line.data()), GetParam().expected) << GetParam().cmdLine;
}

// The last row is beyond 32 bits and must stop at 0x7FFFFFFF instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Table, StartOption,
    ::testing::Values(StartCase{"", 0}, StartCase{"/start=3", 3}, StartCase{"/START=3", 3},
                      StartCase{"-x /Start=5 -y", 5}, StartCase{"/start=", 0}, StartCase{"/start=abc", 0},
                      StartCase{"/start=0", 0}, StartCase{"/start=  7", 7}, StartCase{"/start=\t\n9", 9},
                      StartCase{"/start=12/x", 12}, StartCase{"/start=12\\x", 12}, StartCase{"/start=12 more", 12},
                      StartCase{"/start=-2", -2}, StartCase{"/start=4x", 4}, StartCase{"/begin=4", 0},
                      StartCase{"/start=99999999999", 0x7FFFFFFF}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return "Case" + std::to_string(info.index); });

TEST(StartOption, LowerCasesTheCommandLineInPlaceAndKeepsTheRest) {
    std::string line = "QZ32.EXE /START=2 /Other";
    VQParseStartOption(line.data());
    EXPECT_EQ(line, "qz32.exe /start=2 /other");
}

TEST(StartOption, NullCommandLineHasNoOption) { EXPECT_EQ(VQParseStartOption(nullptr), 0); }

}  // namespace
