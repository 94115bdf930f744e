// An engine test on the generated demo title: the engine's media classes, the libraries'
// classes and the script system installed, drive C: the test's folder holding the title, the
// data path its root.
#pragma once

#include "DemoFiles.h"
#include "EngineFixture.h"
#include "engine/VQMediaClasses.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/files/Volumes.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQSettings.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "title/VQCTitleContext.h"

namespace demotest {

class DemoEngineTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VQRegisterMediaClasses();
        VQRegisterObjectClasses();
        VQRegisterSpriteClasses();
        VQRegisterScreenClasses();
        VQInstallScriptSystem();
        // The demo's data path is the program directory.
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
        VQWriteDataPath("C:\\");
        CopyDemoTitle(HomeDir());
    }
    // Starts the engine as the program does, with the title's own context (its style table
    // and glyph fonts: the name box cannot be realized without its character style).
    std::int16_t StartTitle() { return StartEngineWith(new VQCTitleContext); }
};

}  // namespace demotest
