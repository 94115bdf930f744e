#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/HeadlessTest.h"
#include "platform/core/HostSettings.h"
#include "platform/resources/Module.h"

namespace {

using qz32test::HeadlessTest;

class Module : public HeadlessTest {};

TEST_F(Module, ProgramInstanceByNullOrItsNameInAnyCase) {
    const win::HMODULE self = win::GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(win::GetModuleHandleA("QZ32.EXE"), self);
    EXPECT_EQ(win::GetModuleHandleA("qz32"), self);
    EXPECT_EQ(win::GetModuleHandleA("VERSION.DLL"), nullptr);
}

TEST_F(Module, FileNameIsTheProgramInTheHomeFolder) {
    char buf[512];
    const win::DWORD n = win::GetModuleFileNameA(nullptr, buf, sizeof buf);
    const std::string expected = HomeDir() + "/qz32.exe";
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(std::string(buf), expected);

    char small[6];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(win::GetModuleFileNameA(nullptr, small, 5), 5u) << "a cut name returns the buffer size";
    EXPECT_EQ(std::string(small), expected.substr(0, 4));
    EXPECT_EQ(small[5], 'x');
    char other;
    EXPECT_EQ(win::GetModuleFileNameA(reinterpret_cast<win::HMODULE>(&other), buf, sizeof buf), 0u);
}

TEST_F(Module, CommandLineFollowsTheHostSettings) {
    win::HostSettings s = win::GetHostSettings();
    s.home = "/opt/my games";
    s.arguments = {"/START=3", "two words"};
    win::SetHostSettings(s);
    EXPECT_STREQ(win::GetCommandLineA(), "\"/opt/my games/qz32.exe\" /START=3 \"two words\"");
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "/START=3 \"two words\"");
    // The program lower-cases its command line in place.
    win::LPSTR args = win::GetCommandLineArgumentsA();
    args[1] = 's';
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "/sTART=3 \"two words\"");
    s.arguments.clear();
    win::SetHostSettings(s);
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "");
}

}  // namespace
