// The demo title's counter: the generated title, started as the program starts it, counts the
// clicks on its button in its digit and in "demo.ini", and reads the count back when it opens.
#include <fstream>
#include <sstream>
#include <string>

#include "DemoEngineTest.h"
#include "DemoFiles.h"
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

class CounterDemo : public demotest::DemoEngineTest {
protected:
    // Starts the title and lets its opening narration and animation end: until then they hold
    // the actions behind them.
    void Start() {
        ASSERT_EQ(StartTitle(), 1);
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        win::UpdateWindow(VQGetMainWindow());
        PlayScript("wait 3000\n");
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
    EXPECT_EQ(origin.x, demotest::kClientLeft);
    EXPECT_EQ(origin.y, demotest::kClientTop);
    EXPECT_EQ(client.right, demotest::kClientWidth);
    EXPECT_EQ(client.bottom, demotest::kClientHeight);
    qz32test::ExpectGoldenPicture("samples/counter3", demotest::CounterOnScreen(win::CaptureScreen()));
    // Started again, the title finds the count where it left it.
    VQSetEngine(nullptr);
    delete m_Engine;
    m_Engine = nullptr;
    Start();
    EXPECT_EQ(DigitFile(), "digit3");
    ClickButton();
    EXPECT_NE(Ini().find("Count=4"), std::string::npos) << Ini();
}

}  // namespace
