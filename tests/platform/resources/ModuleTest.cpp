/*
 * Checks the module functions: the program's handle, its file name and its command line. The file
 * name depends on two pieces of global state, the home folder and the volume table, so the tests
 * set the volumes before asking for it. A home folder on a known drive gives a DOS path, and
 * otherwise the host path is returned.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/HeadlessTest.h"
#include "platform/core/HostSettings.h"
#include "platform/files/Volumes.h"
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

class ModuleFile : public Module {
protected:
    void TearDown() override {
        // The volume table is shared by the whole process, so the volumes set by a test must not
        // stay for the next one.
        win::VolumeTable::Get().Reload();
        Module::TearDown();
    }
    static std::string FileName() {
        char buf[512];
        const win::DWORD n = win::GetModuleFileNameA(nullptr, buf, sizeof buf);
        // On success the returned length leaves out the ending null.
        EXPECT_EQ(n, std::strlen(buf));
        return buf;
    }
};

TEST_F(ModuleFile, IsTheProgramInTheHomeFolderInDosFormWhenADriveHoldsIt) {
    win::Volume games;
    games.letter = 'D';
    games.root = HomeDir();
    win::VolumeTable::Get().SetVolumes({games});
    EXPECT_EQ(FileName(), "D:\\qz32.exe");
}

TEST_F(ModuleFile, IsAHostPathWhenNoDriveHoldsTheHomeFolder) {
    win::Volume cd;
    cd.letter = 'E';
    cd.type = 5;
    cd.root = "/nonexistent/qz32-cd";
    win::VolumeTable::Get().SetVolumes({cd});
    EXPECT_EQ(FileName(), HomeDir() + "/qz32.exe");
}

TEST_F(ModuleFile, CutNameReturnsTheBufferSize) {
    win::VolumeTable::Get().SetVolumes({});
    const std::string expected = HomeDir() + "/qz32.exe";
    char small[6];
    std::memset(small, 'x', sizeof small);
    // A size of 5 leaves room for four characters and the null, yet 5 is returned. The sixth byte
    // must keep its 'x', which shows that nothing is written past the given size.
    EXPECT_EQ(win::GetModuleFileNameA(nullptr, small, 5), 5u);
    EXPECT_EQ(std::string(small), expected.substr(0, 4));
    EXPECT_EQ(small[5], 'x');
    char other;
    char buf[64];
    // The address of a local variable is no module's handle, so the call must fail with 0.
    EXPECT_EQ(win::GetModuleFileNameA(reinterpret_cast<win::HMODULE>(&other), buf, sizeof buf), 0u);
}

TEST_F(ModuleFile, CommandLineFollowsTheHostSettings) {
    win::VolumeTable::Get().SetVolumes({});
    win::HostSettings s = win::GetHostSettings();
    s.home = "/opt/my games";
    s.arguments = {"/START=3", "two words"};
    win::SetHostSettings(s);
    // Only parts with a space are quoted: the program path and "two words", but not /START=3.
    EXPECT_STREQ(win::GetCommandLineA(), "\"/opt/my games/qz32.exe\" /START=3 \"two words\"");
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "/START=3 \"two words\"");
    // The program lower-cases its command line in place.
    win::LPSTR args = win::GetCommandLineArgumentsA();
    // Writes into the returned buffer itself. The next call must show the change, so the text may
    // not be rebuilt on each call.
    args[1] = 's';
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "/sTART=3 \"two words\"");
    s.arguments.clear();
    // New settings replace the edited text.
    win::SetHostSettings(s);
    EXPECT_STREQ(win::GetCommandLineArgumentsA(), "");
}

}  // namespace
