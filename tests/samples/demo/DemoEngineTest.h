// An engine test on the generated demo title: the engine's media classes, the libraries'
// classes and the script system installed, drive C: the test's folder holding the title, the
// data path its root.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "DemoFiles.h"
#include "EngineFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQMediaClasses.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Window.h"
#include "platform/files/Volumes.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQSettings.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "title/VQCTitleContext.h"
#include "title/VQTitleRegistration.h"

namespace demotest {

class DemoEngineTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VQRegisterMediaClasses();
        VQRegisterObjectClasses();
        VQRegisterSpriteClasses();
        VQRegisterScreenClasses();
        VQRegisterTitleClasses();
        VQInstallScriptSystem();
        // The demo's data path is the program directory.
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
        VQWriteDataPath("C:\\");
        CopyDemoTitle(HomeDir());
    }
    // Starts the engine as the program does, with the title's own context (its style table
    // and glyph fonts: the name box cannot be realized without its character style).
    std::int16_t StartTitle() { return StartEngineWith(new VQCTitleContext); }
    // Starts the title so, shows its main window and lets the opening narration and animation
    // end (until then they hold the actions behind them).
    void OpenTitle() {
        ASSERT_EQ(StartTitle(), 1);
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        win::UpdateWindow(VQGetMainWindow());
        PlayScript("wait 3000\n");
    }
};

// The middle of a rectangle (left, top, right, bottom) as a script's point.
inline std::string Centre(const std::array<std::int16_t, 4>& r) {
    return std::to_string((r[0] + r[2]) / 2) + " " + std::to_string((r[1] + r[3]) / 2);
}

}  // namespace demotest
