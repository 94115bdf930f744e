/*
 * Starts real child processes and checks how arguments, output, exit codes and failures come
 * through, then looks up the program associated with a document. Arguments are passed as a list
 * and must arrive unchanged even when a shell would act on them. PATH and XDG_DATA_HOME belong to
 * the whole process, so the fixture saves them before a test and restores them afterwards; the
 * association test puts its own xdg-mime first in PATH to control the answers.
 */
#include "FilesFixture.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/files/Files.h"
#include "platform/files/Launch.h"

using namespace win;

class LaunchTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        // Copied into strings, because the pointer from getenv may not outlast a later setenv. An
        // unset variable is stored as an empty string.
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        m_oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    }
    void TearDown() override {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        // Empty stands for unset, so the variable is removed and not left behind with an empty
        // value.
        if (m_oldData.empty()) ::unsetenv("XDG_DATA_HOME");
        else ::setenv("XDG_DATA_HOME", m_oldData.c_str(), 1);
        FilesFixture::TearDown();
    }
    static void MakeExecutable(const fs::path& p, const std::string& text) {
        Write(p, text);
        ::chmod(p.c_str(), 0755);
    }
    // Blocks until the child ends and reaps it. A child killed by a signal gives -1, as a failed
    // wait does, so it cannot pass for exit code 0.
    static int WaitFor(int pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string m_oldPath, m_oldData;
};

TEST_F(LaunchTest, ArgumentsReachTheProgramUnchanged) {
    // Names a shell would act on: blanks, quotes, a command substitution and a separator.
    const std::string weird = "a b 'c' \"d\" $(touch PWNED); touch PWNED2 `x` *";
    Write(C("Title/src.txt"), "payload");
    fs::path dst = C("Title") / weird;
    // WinExec results up to 32 are errors, so 33 means started. It does not mean finished: the
    // wait must come before the copy is read.
    ASSERT_EQ(WinExecArgv({"cp", C("Title/src.txt").string(), dst.string()}, 1), 33u);
    ASSERT_EQ(WaitFor(LastStartedProcessId()), 0);
    EXPECT_EQ(Read(dst), "payload");
    EXPECT_FALSE(fs::exists(C("Title/PWNED")));
    EXPECT_FALSE(fs::exists("PWNED2"));
}

TEST_F(LaunchTest, ProgramNamedByDosPath) {
    // The script writes its arguments, each followed by a bar, to the file named by the first one.
    // An empty last argument therefore shows up as the second of the two closing bars.
    MakeExecutable(C("Tools/Echo.sh"), "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n");
    fs::path out = C("Tools/out.txt");
    ASSERT_EQ(WinExecArgv({"C:\\TOOLS\\ECHO.SH", out.string(), "x;y", ""}, 1), 33u);
    ASSERT_EQ(WaitFor(LastStartedProcessId()), 0);
    EXPECT_EQ(Read(out), out.string() + "|x;y||");
    EXPECT_EQ(WinExecArgv({"C:\\TOOLS\\MISSING.EXE"}, 1), SE_ERR_FNF);
    EXPECT_EQ(WinExecArgv({"no-such-program-anywhere"}, 1), SE_ERR_FNF);
    Write(C("Tools/plain.txt"), "not a program");
    // The file exists but has no execute permission, so the answer is access denied and not file
    // not found.
    EXPECT_EQ(WinExecArgv({"C:\\Tools\\plain.txt"}, 1), SE_ERR_ACCESSDENIED);
    EXPECT_EQ(WinExecArgv({}, 1), SE_ERR_FNF);
}

TEST_F(LaunchTest, CaptureAndTimeout) {
    std::string out;
    EXPECT_EQ(RunAndCapture({"printf", "%s-%s", "one", "two"}, out), 0);
    EXPECT_EQ(out, "one-two");
    // The limit keeps the first 4 bytes, and the longer output does not turn the exit code into a
    // failure.
    EXPECT_EQ(RunAndCapture({"printf", "0123456789"}, out, 4), 0);
    EXPECT_EQ(out, "0123");
    EXPECT_EQ(RunAndCapture({"false"}, out), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunAndCapture({"sleep", "5"}, out, 100, 200), -1);
    // The command alone would take 5 seconds, so returning within 3 shows that the time limit
    // ended the wait, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(LaunchTest, FindExecutableFollowsTheMimeAssociation) {
    fs::path bin = m_root / "bin";
    // Answers the two queries a lookup needs: the type of a file, then the desktop entry for that
    // type. Its pattern *.htm is in small letters, so X.HTM has to reach it in the spelling on
    // disk, x.htm.
    MakeExecutable(bin / "xdg-mime",
                   "#!/bin/sh\n"
                   "case \"$2\" in\n"
                   "  filetype) case \"$3\" in *.htm) echo text/html;; *) echo application/x-unknown;; esac;;\n"
                   "  default) [ \"$3\" = text/html ] && echo testbrowser.desktop;;\n"
                   "esac\n");
    MakeExecutable(C("Apps/WebView"), "#!/bin/sh\nexit 0\n");
    // The quotes and the %u field belong to the desktop entry syntax and must be gone from the
    // path returned below.
    Write(m_root / "share" / "applications" / "testbrowser.desktop",
          "[Desktop Entry]\nName=Test\nExec=\"" + C("Apps/WebView").string() + "\" %u\n");
    ::setenv("PATH", (bin.string() + ":" + m_oldPath).c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
    Write(C("Title/x.htm"), "");
    Write(C("Title/x.zzz"), "");
    char result[MAX_PATH];
    HINSTANCE h = FindExecutableA("X.HTM", "C:\\TITLE", result);
    EXPECT_GT(reinterpret_cast<std::uintptr_t>(h), 32u);
    EXPECT_STREQ(result, "C:\\Apps\\WebView");
    h = FindExecutableA("C:\\TITLE\\X.ZZZ", nullptr, result);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h), SE_ERR_NOASSOC);
    // A failed lookup empties the buffer, so the WebView path from the call before does not
    // linger.
    EXPECT_STREQ(result, "");
    h = FindExecutableA("C:\\TITLE\\NONE.HTM", nullptr, result);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h), SE_ERR_FNF);
    char title[32];
    EXPECT_EQ(GetFileTitleA("C:\\Apps\\WebView", title, sizeof title), 0);
    EXPECT_STREQ(title, "WebView");
}
