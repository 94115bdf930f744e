// What start-up connects: the file chooser, the data path written back while the title runs,
// the first click after start-up, and the picture archive.
#include "StartupFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCTemplateStore.h"
#include "platform/core/Input.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQDataLocation.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQSettings.h"

namespace {

// A 2 x 2 picture of 8 bits per pixel, a grey ramp for its colours.
std::string SmallBmp() {
    std::string b;
    // Appends the low byte first, the order BMP fields use: le(0x0201, 2) adds 01, then 02.
    auto le = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // The offset of the pixels: a file header of 14 bytes, an info header of 40 and 256 colours of
    // 4 bytes make 1078. Two rows of 4 bytes bring the whole file to 1086.
    const std::uint32_t bits = 14 + 40 + 256 * 4;
    b += "BM";
    le(bits + 8, 4), le(0, 4), le(bits, 4);
    // The info header in field order: its size, width, height, planes, bits per pixel, no
    // compression, 8 bytes of pixels. The zero for the number of colours means all 256.
    le(40, 4), le(2, 4), le(2, 4), le(1, 2), le(8, 2), le(0, 4), le(8, 4), le(0, 4), le(0, 4), le(0, 4), le(0, 4);
    for (int i = 0; i < 256; ++i) le(static_cast<std::uint32_t>(i * 0x010101), 4);
    // BMP rows are padded to 4 bytes, so two pixels are followed by two zeros. Row 0 is 01 02 00
    // 00; row 1 adds 0x0202 and becomes 03 04 00 00.
    for (int row = 0; row < 2; ++row) le(0x00000201u + static_cast<std::uint32_t>(row) * 0x0202u, 4);
    return b;
}

class StartupWiring : public TitleStartup {
protected:
    void SetUp() override {
        TitleStartup::SetUp();
        // Turns the home folder into drive C, so a file written as DATA1/OLD.BMP is
        // C:\DATA1\OLD.BMP to the program.
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
        WriteHomeFile("DATA1/OLD.BMP", SmallBmp());
        WriteHomeFile("DATA2/PIC.BMP", SmallBmp());
        // Takes the place of the base fixture's INI file, whose data path is the home folder
        // itself.
        WriteHomeFile("qz32.ini", "[Directory]\r\nNetWork=1\r\nData=C:\\DATA1\r\n");
    }
    void Start() {
        VQCStartupInfo info = Info();
        ASSERT_EQ(m_App.Init(info), 1);
        ASSERT_NE(VQGetEngine(), nullptr);
    }
    // Handles what is queued and returns, where RunStep would wait for a message once the queue is
    // empty.
    static void Pump() {
        win::MSG msg;
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }
    // An empty result means either that there is no store or that it has no path. The engine must
    // exist.
    static std::string TemplateDataPath() {
        VQCTemplateStore* store = VQGetEngine()->GetTemplateStore();
        return store != nullptr && store->GetDataPath().GetText() ? store->GetDataPath().GetText() : "";
    }

    // As a member, the application is made before SetUp and destroyed after TearDown, so it
    // outlasts the clean-up there.
    VQCTitleApplication m_App{VQSetUpLibraries};
};

TEST_F(StartupWiring, TheFileChooserIsTheLayersDialog) {
    Start();
    WriteHomeFile("DATA2/BROWSER.EXE", "x");
    // The script has to be set before the call, because the dialog opens and closes inside
    // VQChooseFileToOpen.
    Script("dialog OpenFile text 1152 BROWSER.EXE; click 1");
    VQCString path("");
    EXPECT_EQ(VQChooseFileToOpen(path, "C:\\DATA2", "Locate", "Programs|*.exe|"), 1);
    EXPECT_STREQ(path.GetText(), "C:\\DATA2\\BROWSER.EXE");

    Script("dialog OpenFile cancel");
    VQCString kept("C:\\OLD.EXE");
    EXPECT_EQ(VQChooseFileToOpen(kept, "C:\\DATA2", "Locate", "Programs|*.exe|"), 0);
    EXPECT_STREQ(kept.GetText(), "C:\\OLD.EXE");
}

TEST_F(StartupWiring, ADataPathChosenWhileTheTitleRunsReachesTheTemplates) {
    Start();
    ASSERT_EQ(TemplateDataPath(), "C:\\DATA1");
    // The dialog's folder list is counted from the root: entry 0 is the root, 1 is DATA1 and 2 is
    // DATA2, the one the script selects.
    ASSERT_EQ(win::_chdir("C:\\"), 0);
    // The directory list holds the root, then DATA1 and DATA2: enter DATA2 and take it.
    Script("dialog 1010 select 1101 2; click 1");
    ASSERT_EQ(VQChooseDrive(kVQDrivesAndFolders), 1);
    EXPECT_STREQ(GetDataPath().GetText(), "C:\\DATA2");
    // The template store has its own path, and it must follow the program's; if it did not,
    // pictures would still be looked for in DATA1.
    EXPECT_EQ(TemplateDataPath(), "C:\\DATA2");

    VQCEventObject object;
    const VQCDib picture = object.LoadPicture((TemplateDataPath() + "\\PIC.BMP").c_str());
    ASSERT_FALSE(picture.IsNull()) << "the picture is found in the new place";
    EXPECT_EQ(picture.Width(), 2);
    win::DeleteObject(picture.GetHandle());
}

TEST_F(StartupWiring, TheFirstClickAfterStartUpReachesThePage) {
    win::InputAppActivate(true);  // the program's window has the desktop's focus as it starts
    Start();
    // Handles the messages left over from start-up first, so that the click is tested on its own.
    Pump();
    win::HWND main = VQGetMainWindow();
    win::POINT at{40, 30};
    // The input layer takes screen positions and the engine reports page positions, so 40, 30 must
    // come back unchanged after the way there and back.
    win::ClientToScreen(main, &at);
    win::InputMouseButton(win::MouseButton::Left, true, at.x, at.y);
    Pump();
    const VQCPoint pressed = VQGetEngine()->GetLastClickPoint();
    EXPECT_EQ(pressed.x, 40) << "the press was delivered";
    EXPECT_EQ(pressed.y, 30);
    win::InputMouseButton(win::MouseButton::Left, false, at.x, at.y);
    Pump();
    EXPECT_EQ(VQGetMainWindowState().m_ActivationClick, 0);
}

struct ArchiveCase {
    const char* name;
    const char* bytes;  // the archive file; null: there is none
    // Given separately because the bytes contain zeros, at which a plain C string would end.
    std::size_t size;
    std::int16_t started;
    int damagedBoxes;
};

class StartupArchive : public StartupWiring, public ::testing::WithParamInterface<ArchiveCase> {};

// Both damaged rows must give one box and still start. Only the missing file, once ignored, makes
// Init return 0, and that must not be reported as damage.
TEST_P(StartupArchive, ADamagedArchiveIsReportedOnceAndTheTitleStarts) {
    const ArchiveCase& c = GetParam();
    // The fixture's INI file with MungedSprites added, which brings the archive into start-up.
    WriteHomeFile("qz32.ini", "[Directory]\r\nNetWork=1\r\nData=C:\\DATA1\r\nMungedSprites=1\r\n");
    if (c.bytes != nullptr) WriteHomeFile("qz.mng", std::string(c.bytes, c.size));
    // A missing archive is first looked for on the data disc, then reported: go on without it.
    AnswerNextBox(win::IDOK);
    AnswerNextBox(win::IDIGNORE);
    VQCStartupInfo info = Info();
    EXPECT_EQ(m_App.Init(info), c.started);
    int damaged = 0;
    for (const auto& box : Boxes())
        if (box.text.find("qz.mng is damaged") != std::string::npos) ++damaged;
    EXPECT_EQ(damaged, c.damagedBoxes);
    // An archive object is expected even when its file is damaged.
    if (c.started != 0) {
        EXPECT_NE(VQGetEngine()->GetArchive(), nullptr);
    }
}

// Count, then the directory's offset (0: the directory opens the file).
INSTANTIATE_TEST_SUITE_P(Table, StartupArchive,
                         ::testing::Values(ArchiveCase{"Empty", "\0\0\0\0\0\0\0\0", 8, 1, 0},
                                           ArchiveCase{"CountPastTheEnd", "\0\0\0\5\0\0\0\0", 8, 1, 1},
                                           ArchiveCase{"NoDirectory", "\0\0", 2, 1, 1},
                                           ArchiveCase{"Missing", nullptr, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });

}  // namespace
