// The program run in this process on the generated demo title: once its first page shows, the
// message loop waits for input and timers instead of spinning on paints.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "DemoFiles.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "shell/VQCApplication.h"
#include "shell/main/VQSetUpLibraries.h"
#include "support/HeadlessTest.h"
#include "title/VQCTitleApplication.h"

namespace {

class ShownPage : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        demotest::CopyDemoTitle(HomeDir());
        std::ofstream(HomeDir() + "/qz32.ini") << "[Directory]\r\nNetWork=1\r\nData=" << HomeDir() << "\r\n";
    }
    // Runs the program as its entry does, with `script` as the host's input; its exit code.
    int RunProgram(const std::string& script) {
        Script(script);
        VQCTitleApplication app(VQSetUpLibraries);
        char cmd[] = "";
        return WinMain(nullptr, nullptr, cmd, 1);
    }
};

int g_Ticks = 0;

TEST_F(ShownPage, LetsTheProgramWaitAndItsTimersFire) {
    g_Ticks = 0;
    win::SetTimer(nullptr, 0, 100, [](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { ++g_Ticks; });
    const win::DWORD start = win::GetTickCount();
    EXPECT_EQ(RunProgram("wait 3000\nclose\n"), 0);
    EXPECT_TRUE(Boxes().empty()) << (Boxes().empty() ? "" : Boxes().front().text);
    EXPECT_GE(win::GetTickCount() - start, 3000u);
    EXPECT_GE(g_Ticks, 25) << "a timer of 100 ms over 3 s of virtual time";
    EXPECT_GT(Host().Waits(), 10u) << "the message loop waited instead of spinning on paints";
}

}  // namespace
