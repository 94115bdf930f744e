// Starts that fail: each ends with one line on stderr naming the start-up step and what it looked
// for, a non-zero exit code whatever the boxes were answered, and the user's settings untouched.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramFixture.h"

namespace programtest {
namespace {

struct FailedStart {
    const char* name;
    std::function<void(ProgramTest&)> setUp;
    const char* step;       // the words after "start-up failed while "
    const char* lookedFor;  // part of the same line
    const char* alsoOnStderr;
};

const char* const kLocating = "reading the settings and locating the title's data";

void Ini(const fs::path& home, const std::string& text) { WriteFile(home / "qz32.ini", text); }

class FailedStarts : public ProgramTest, public testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStarts, SayWhyAndExitNonZero) {
    const FailedStart& f = GetParam();
    f.setUp(*this);
    const bool hadIni = fs::exists(home / "qz32.ini");
    const std::string iniBefore = hadIni ? ReadFile(home / "qz32.ini") : "";
    programrun::ChildProcess child;
    Run(child, Environment());
    ASSERT_TRUE(child.Ended());
    EXPECT_TRUE(child.Exited()) << Describe(child);
    EXPECT_EQ(child.ExitCode(), 1) << Describe(child);
    const auto lines = programrun::LinesWith(child.Stderr(), "qz32: start-up failed while ");
    ASSERT_EQ(lines.size(), 1u) << Describe(child);
    EXPECT_EQ(lines[0].rfind(std::string("qz32: start-up failed while ") + f.step, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(f.lookedFor), std::string::npos) << lines[0];
    if (*f.alsoOnStderr) {
        EXPECT_FALSE(programrun::LinesWith(child.Stderr(), f.alsoOnStderr).empty()) << Describe(child);
    }
    if (hadIni) {
        EXPECT_EQ(ReadFile(home / "qz32.ini"), iniBefore) << "an unattended run never rewrites the settings";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStarts,
    testing::Values(
        FailedStart{"NoIni", [](ProgramTest& t) { fs::remove(t.home / "qz32.ini"); }, kLocating,
                    "no settings file: looked for ", "box: [1084]"},
        FailedStart{"NoProgramDirectory",
                    [](ProgramTest& t) { fs::remove_all(t.home); }, kLocating,
                    "no settings file: looked for ", ""},
        // On the title's CD-ROM (NetWork=0) and no data path: there is no CD-ROM drive to offer.
        FailedStart{"NoDataPath", [](ProgramTest& t) { Ini(t.home, "[Directory]\r\n"); }, kLocating,
                    "(on the title's CD-ROM, volume label \"VQOMRAT\")", "box: [1084]"},
        // The chooser is offered, is not answered, and nothing is written.
        FailedStart{"DataPathMissing",
                    [](ProgramTest& t) {
                        Ini(t.home, "[Directory]\r\nNetWork=1\r\nData=/nonexistent/orvanta\r\n");
                    },
                    kLocating, "data path \"C:/nonexistent/orvanta\" (NetWork=1", "has no answer in the script; cancelled"},
        FailedStart{"CdSetUpWithoutTheDisc",
                    [](ProgramTest& t) { Ini(t.home, "[Directory]\r\nData=E:\\\r\n"); }, kLocating,
                    "data path \"E:\"", ""},
        FailedStart{"EmptyTitleData", [](ProgramTest& t) { WriteFile(t.home / "qz32.png", ""); },
                    "starting the title", "qz32.png\" (0 bytes)", ""},
        FailedStart{"CutTitleData",
                    [](ProgramTest& t) {
                        WriteFile(t.home / "qz32.png", ReadFile(t.home / "qz32.png").substr(0, 300));
                    },
                    "starting the title", "qz32.png\" (300 bytes); data path", "message: [5410]: "},
        FailedStart{"GarbageTitleData",
                    [](ProgramTest& t) { WriteFile(t.home / "qz32.png", std::string(4096, 'Q')); },
                    "starting the title", "qz32.png\" (4096 bytes)", ""},
        // Missing title data asks again and again; the host gives up on the unanswered boxes.
        FailedStart{"MissingTitleData", [](ProgramTest& t) { fs::remove(t.home / "qz32.png"); },
                    "starting the title", "qz32.png\" (missing)", "boxes in a row without an answer; giving up"},
        FailedStart{"ProgramDirectoryTooLong",
                    [](ProgramTest& t) {
                        fs::path deep = t.root;
                        while (deep.string().size() < 250) deep /= "a-long-folder-name";
                        t.MoveHome(deep);
                    },
                    "checking the program directory", "characters long; the program's paths hold at most 247", ""}),
    [](const testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace programtest
