// The program in a real window, on a private X server: the window maps with the title's name,
// the idle program uses next to no CPU, and stop signals close it in order. A display that does
// not answer makes the program say so and run headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "ProgramFixture.h"
#include "tools/programrun/PrivateXvfb.h"
#include "tools/programrun/XWindows.h"

namespace programtest {
namespace {

// SDL loads libX11 and its extensions at run time and unloads them when it quits, so what they
// keep for the process is left without a module any suppression could name. The leak checks of
// the SDL host are the SDL host tests' (they keep SDL's video up); here only the behaviour counts.
void SuppressLibraryLeaks(programrun::Environment& env) { env["LSAN_OPTIONS"] = "detect_leaks=0"; }

class ProgramWindow : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (!xvfb.Start()) GTEST_SKIP() << "no Xvfb to show the window on";
    }

    programrun::Environment WindowEnvironment() const {
        programrun::Environment env = Environment("sdl");
        env["DISPLAY"] = xvfb.Display();
        env["SDL_AUDIODRIVER"] = "dummy";
        SuppressLibraryLeaks(env);
        return env;
    }

    // Waits until the program's window is viewable under the name "Orvanta".
    bool WaitForWindow(programrun::ChildProcess& child) {
        const auto until = std::chrono::steady_clock::now() + kRunLimit;
        while (std::chrono::steady_clock::now() < until) {
            if (programrun::HasViewableWindow(xvfb.Display(), "Orvanta")) return true;
            if (child.Wait(std::chrono::milliseconds(100))) return false;  // it ended instead
        }
        return false;
    }

    programrun::PrivateXvfb xvfb;
};

TEST_F(ProgramWindow, MapsTitledOrvantaAndIdlesUnderOnePercentOfACore) {
    programrun::ChildProcess child;
    ASSERT_TRUE(Start(child, WindowEnvironment()));
    ASSERT_TRUE(WaitForWindow(child)) << Describe(child);
    // Let start-up settle and the demo's opening narration and animation (2.6 s) end, then
    // measure five seconds of doing nothing.
    child.Wait(std::chrono::milliseconds(3500));
    const double cpu0 = child.CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(child.Wait(std::chrono::seconds(5))) << "it stays open\n" << Describe(child);
    const double cpu = child.CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    EXPECT_LT(cpu / wall, 0.01) << cpu << " s of CPU in " << wall << " s idle";
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Wait(kRunLimit)) << Describe(child);
    EXPECT_TRUE(programrun::LinesWith(child.Stderr(), "running headless").empty()) << Describe(child);
}

class WindowSignals : public ProgramWindow, public testing::WithParamInterface<int> {};

TEST_P(WindowSignals, CloseTheWindowInOrder) {
    const int sig = GetParam();
    programrun::ChildProcess child;
    ASSERT_TRUE(Start(child, WindowEnvironment()));
    ASSERT_TRUE(WaitForWindow(child)) << Describe(child) << "\nthe display answers the test: "
                                      << programrun::DisplayAnswers(xvfb.Display());
    child.Signal(sig);
    ASSERT_TRUE(child.Wait(kRunLimit)) << Describe(child);
    EXPECT_TRUE(child.Exited()) << "ended in order, not killed by the signal\n" << Describe(child);
    EXPECT_EQ(child.ExitCode(), 128 + sig) << Describe(child);
    EXPECT_EQ(programrun::LinesWith(child.Stderr(), ": closing the main window").size(), 1u) << Describe(child);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, WindowSignals, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST_F(ProgramTest, ADisplayThatDoesNotAnswerRunsHeadlessAndSaysSo) {
    programrun::Environment env = Environment("sdl");
    env["DISPLAY"] = ":" + std::to_string(4000 + getpid() % 1000);  // no server there
    env["SDL_AUDIODRIVER"] = "dummy";
    SuppressLibraryLeaks(env);
    programrun::ChildProcess child;
    Run(child, env);
    EXPECT_TRUE(child.Exited() && child.ExitCode() == 0) << Describe(child);
    const auto lines = programrun::LinesWith(child.Stderr(), "qz32: cannot open a window (");
    ASSERT_EQ(lines.size(), 1u) << Describe(child);
    EXPECT_NE(lines[0].find("no display answers DISPLAY=" + env["DISPLAY"]), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("running headless"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace programtest
