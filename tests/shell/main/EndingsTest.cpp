// How a headless run of the program ends: by itself once its script is done, whatever the
// script, within a bounded wall time; and in order on a stop signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "platform/gdi/Screenshot.h"
#include "platform/print/Print.h"
#include "support/GoldenPicture.h"

namespace programtest {
namespace {

struct Ending {
    const char* name;
    std::optional<std::string> script;  // nullopt: no QZ32_SCRIPT; "@missing": a file that is not there
    const char* stderrHas;              // a line the run writes, or ""
    const char* screenshotAbsent;       // a screenshot the script asks for after its close, or ""
};

class Endings : public ProgramTest, public testing::WithParamInterface<Ending> {};

TEST_P(Endings, EndByThemselvesWithExitCode0) {
    const Ending& e = GetParam();
    programrun::Environment env = Environment();
    if (e.script) {
        const fs::path script = root / "script.txt";
        if (*e.script != "@missing") WriteFile(script, *e.script);
        env["QZ32_SCRIPT"] = script.string();
    }
    programrun::ChildProcess child;
    Run(child, env);
    ASSERT_TRUE(child.Ended());
    EXPECT_TRUE(child.Exited() && child.ExitCode() == 0) << Describe(child);
    EXPECT_TRUE(programrun::LinesWith(child.Stderr(), "posting WM_QUIT").empty())
        << "the program stops on the close, without the host's fallback\n" << Describe(child);
    if (*e.stderrHas) {
        EXPECT_FALSE(programrun::LinesWith(child.Stderr(), e.stderrHas).empty()) << Describe(child);
    }
    if (*e.screenshotAbsent) {
        EXPECT_FALSE(fs::exists(work / e.screenshotAbsent)) << "the script stops at its close";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Endings,
    testing::Values(Ending{"NoScript", std::nullopt, "", ""}, Ending{"EmptyScript", "", "", ""},
                    Ending{"MissingScript", "@missing", "headless: cannot read the script", ""},
                    Ending{"ScriptWithoutClose", "wait 500\nmove 20 20\nclick 30 30\n", "", ""},
                    Ending{"CloseInTheMiddle", "wait 100\nclose\nwait 100\nscreenshot after.png\n", "", "after.png"},
                    // Fifteen minutes of virtual time, far past the host's grace after a close.
                    Ending{"WaitsPastTheGracePeriod", "wait 900000\n", "", ""},
                    Ending{"CommentsOnly", "# nothing to do\n\n", "", ""}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// The tour also prints the first page into the [Print] folder and saves the clipboard's copy of
// it: the page fitted to the paper's width with its caption band, the copy with its notice band.
TEST_F(ProgramTest, TheDemoTourPlaysTakesItsScreenshotsAndEnds) {
    const fs::path printed = root / "printed";
    WriteFile(root / "config" / "win.ini", "[Print]\r\nFolder=" + printed.string() + "\r\n");
    programrun::Environment env = Environment();
    env["QZ32_SCRIPT"] = std::string(QZ32_SOURCE_DIR) + "/samples/demo/headless-tour.txt";
    programrun::ChildProcess child;
    Run(child, env);
    EXPECT_TRUE(child.Exited() && child.ExitCode() == 0) << Describe(child);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(work)) {
        if (entry.path().extension() != ".png") continue;
        ++shots;
        EXPECT_EQ(ReadFile(entry.path()).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << entry.path();
    }
    EXPECT_GT(shots, 0) << "the tour's screenshots land in its working folder";

    std::vector<fs::path> pages;
    if (fs::is_directory(printed))
        for (const auto& entry : fs::directory_iterator(printed)) pages.push_back(entry.path());
    ASSERT_EQ(pages.size(), 1u) << "one printed page\n" << Describe(child);
    win::IndexedPicture page, copy;
    std::string error;
    ASSERT_TRUE(win::ReadIndexedPng(pages[0].string(), &page, &error)) << error;
    EXPECT_EQ(page.width, win::kPrintPageWidth);
    EXPECT_EQ(page.height, win::kPrintPageHeight);
    qz32test::ExpectGoldenPicture("shell/tour_printed_page", page);
    ASSERT_TRUE(win::ReadIndexedPng((work / "clipboard.png").string(), &copy, &error)) << error;
    qz32test::ExpectGoldenPicture("shell/tour_clipboard", copy);
}

// A stop signal to a headless run in progress: the run is held inside a screenshot written to a
// pipe nobody reads yet, the signal is sent, the pipe is read; the program then closes its
// window in order and exits with 128 + the signal.
class HeadlessSignals : public ProgramTest, public testing::WithParamInterface<int> {};

// Reads the pipe until its writer closes it; false when that takes longer than the run limit.
bool Drain(const fs::path& fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    bool writerSeen = false, done = false;
    const auto until = std::chrono::steady_clock::now() + kRunLimit;
    while (!done && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) writerSeen = true;
        // End of file only counts once the writer has been there.
        if (got == 0 && writerSeen) done = true;
        if (got == 0 && !writerSeen) usleep(10000);
    }
    close(fd);
    return done;
}

TEST_P(HeadlessSignals, CloseTheMainWindowInOrder) {
    const int sig = GetParam();
    const fs::path first = root / "first.png", second = root / "second.png";
    ASSERT_EQ(mkfifo(first.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(second.c_str(), 0600), 0);
    WriteFile(root / "script.txt", "screenshot " + first.string() + "\nscreenshot " + second.string() +
                                       "\nwait 1000\nscreenshot after.png\n");
    programrun::Environment env = Environment();
    env["QZ32_SCRIPT"] = (root / "script.txt").string();
    programrun::ChildProcess child;
    ASSERT_TRUE(Start(child, env));
    ASSERT_TRUE(Drain(first)) << "the run reaches its first screenshot";
    child.Signal(sig);
    ASSERT_TRUE(Drain(second));
    ASSERT_TRUE(child.Wait(kRunLimit)) << Describe(child);
    EXPECT_TRUE(child.Exited()) << "ended in order, not killed by the signal\n" << Describe(child);
    EXPECT_EQ(child.ExitCode(), 128 + sig) << Describe(child);
    EXPECT_EQ(programrun::LinesWith(child.Stderr(), ": closing the main window").size(), 1u) << Describe(child);
    EXPECT_FALSE(fs::exists(work / "after.png")) << "the script stops at the close";
}

TEST_F(ProgramTest, ASecondStopSignalEndsTheRunAtOnce) {
    const fs::path first = root / "first.png", stuck = root / "stuck.png";
    ASSERT_EQ(mkfifo(first.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(stuck.c_str(), 0600), 0);
    // The second screenshot waits for a reader that never comes: the close cannot happen.
    WriteFile(root / "script.txt", "screenshot " + first.string() + "\nscreenshot " + stuck.string() + "\n");
    programrun::Environment env = Environment();
    env["QZ32_SCRIPT"] = (root / "script.txt").string();
    programrun::ChildProcess child;
    ASSERT_TRUE(Start(child, env));
    ASSERT_TRUE(Drain(first));
    child.Signal(SIGTERM);
    usleep(200000);
    child.Signal(SIGTERM);
    ASSERT_TRUE(child.Wait(kRunLimit)) << Describe(child);
    EXPECT_TRUE(child.Exited()) << Describe(child);
    EXPECT_EQ(child.ExitCode(), 128 + SIGTERM) << Describe(child);
    EXPECT_EQ(programrun::LinesWith(child.Stderr(), "qz32: SIGTERM again; ending at once").size(), 1u) << Describe(child);
}

INSTANTIATE_TEST_SUITE_P(StopSignals, HeadlessSignals, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace programtest
