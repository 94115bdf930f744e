// The demo title's counter: the generated title, started as the program starts it, counts the
// clicks on its button in its digit and in "demo.ini", and reads the count back when it opens.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "platform/gdi/Screenshot.h"
#include "support/GoldenPicture.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace {

constexpr std::int32_t kCounterPanel = 300;
constexpr std::int32_t kDigit = 301;
constexpr std::int32_t kButton = 303;
constexpr std::int32_t kFileProperty = 24;

class CounterDemo : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VQRegisterObjectClasses();
        VQRegisterSpriteClasses();
        VQRegisterScreenClasses();
        VQInstallScriptSystem();
        // The demo's data path is the program directory.
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
        VQWriteDataPath("C:\\");
        const std::filesystem::path demo = std::filesystem::path(QZ32_BINARY_DIR) / "samples" / "demo";
        for (const auto& entry : std::filesystem::directory_iterator(demo))
            if (entry.path().extension() == ".dib" || entry.path().filename() == "qz32.png")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(HomeDir()) / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
    }
    void Start() {
        ASSERT_EQ(StartEngine(), 1);
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        win::UpdateWindow(VQGetMainWindow());
        PlayScript("");
        ASSERT_NE(Panel(), nullptr);
    }
    VQCGraphic* Panel() {
        VQCPage* page = Engine()->GetFirstOpenPage();
        return page != nullptr ? page->FindPanel(kCounterPanel) : nullptr;
    }
    std::string DigitFile() {
        VQCStringObj file;
        Panel()->FindObject(kDigit)->GetStringProperty(kFileProperty, &file);
        return file.GetText() != nullptr ? file.GetText() : "";
    }
    // A click of the user's on the button (the host's clicks are in main-window coordinates),
    // and a pause longer than the double-click time, so that the next one is a click again.
    void ClickButton() {
        VQCGraphic* panel = Panel();
        const VQCRect button = panel->FindObject(kButton)->GetObjectRect();
        const VQCRect at = panel->GetRect();
        PlayScript("click " + std::to_string(at.left + button.left + 5) + " " + std::to_string(at.top + button.top + 5) +
             "\nwait 600\n");
    }
    std::string Ini() {
        std::ifstream in(HomeDir() + "/demo.ini");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// Where the program puts its main window's client area on the 640 x 480 headless screen, and
// what of the counter's panel (page y 140 on) it shows.
constexpr int kClientLeft = 3;
constexpr int kClientTop = 22;
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 454;
constexpr int kCounterTop = 140;

win::IndexedPicture CounterOnScreen(const win::IndexedPicture& screen) {
    return qz32test::CropPicture(screen, kClientLeft, kClientTop + kCounterTop, kClientLeft + kClientWidth,
                                 kClientTop + kClientHeight);
}

TEST_F(CounterDemo, CountsClicksInItsDigitAndItsIniFileAndReadsTheCountBackWhenItOpens) {
    Start();
    EXPECT_EQ(DigitFile(), "digit0") << "no count yet";
    for (int i = 1; i <= 3; ++i) {
        ClickButton();
        EXPECT_EQ(DigitFile(), "digit" + std::to_string(i));
    }
    EXPECT_NE(Ini().find("Count=3"), std::string::npos) << Ini();
    win::RECT client{};
    win::GetClientRect(VQGetMainWindow(), &client);
    win::POINT origin{0, 0};
    win::ClientToScreen(VQGetMainWindow(), &origin);
    EXPECT_EQ(origin.x, kClientLeft);
    EXPECT_EQ(origin.y, kClientTop);
    EXPECT_EQ(client.right, kClientWidth);
    EXPECT_EQ(client.bottom, kClientHeight);
    qz32test::ExpectGoldenPicture("samples/counter3", CounterOnScreen(win::CaptureScreen()));
    // Started again, the title finds the count where it left it.
    VQSetEngine(nullptr);
    delete m_Engine;
    m_Engine = nullptr;
    Start();
    EXPECT_EQ(DigitFile(), "digit3");
    ClickButton();
    EXPECT_NE(Ini().find("Count=4"), std::string::npos) << Ini();
}

// The program itself on the demo title, played by the headless tour.
TEST(CounterDemoTour, ThreeClicksShowThreeAndLeaveTheCountInTheIniFile) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("qz32-tour-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::filesystem::path demo = std::filesystem::path(QZ32_BINARY_DIR) / "samples" / "demo";
    for (const auto& entry : std::filesystem::directory_iterator(demo))
        if (entry.path().extension() == ".dib" || entry.path().filename() == "qz32.png")
            std::filesystem::copy_file(entry.path(), home / entry.path().filename());
    std::ofstream(home / "qz32.ini") << "[Directory]\r\nNetWork=1\r\nData=" << home.string() << "\r\n";
    // The tour also prints: its page stays in this folder.
    std::ofstream(home / "win.ini") << "[Print]\r\nFolder=" << (home / "print").string() << "\r\n";
    const std::string command = "cd '" + home.string() + "' && QZ32_HOST=headless QZ32_SYSTEM_INI='" +
                                (home / "win.ini").string() + "' QZ32_HOME='" + home.string() +
                                "' QZ32_SCRIPT='" + QZ32_SOURCE_DIR + "/samples/demo/headless-tour.txt' '" +
                                QZ32_BINARY_DIR + "/qz32' > program.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream ini(home / "demo.ini");
    std::stringstream all;
    all << ini.rdbuf();
    EXPECT_NE(all.str().find("Count=3"), std::string::npos) << all.str();
    win::IndexedPicture screen;
    ASSERT_TRUE(win::ReadIndexedPng((home / "counter.png").string(), &screen));
    qz32test::ExpectGoldenPicture("samples/counter3", CounterOnScreen(screen));
    std::filesystem::remove_all(home);
}

}  // namespace
