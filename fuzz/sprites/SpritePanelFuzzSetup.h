// What the fuzz targets of sprite panels and the panels built on them share: an engine shown
// on the headless host with the objects' and sprites' classes and the script system, on the
// display-object fuzz title, with a backdrop and a three-frame sprite written to the data
// folder and the page's folder, every action type disabled, and the virtual clock to move.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCScriptScopes.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Host.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

// Everything before the engine starts, in the home `dir`: the C: volume on it, the objects' and
// sprites' classes and then the caller's own (`registerMore`, may be null), the script system,
// the window classes, every action type disabled, the data folder, the title and the backdrop
// and sprite frames in the data folder and the page's folder.
inline void PrepareSpriteFuzzHome(const std::string& dir, void (*registerMore)()) {
    // Made before the caller's set-up is complete, the scope list is destroyed after it at
    // exit: the engine's template store removes its scopes from the list when it goes.
    VQCScriptScopeList::Get();
    win::Volume c;
    c.letter = 'C';
    c.type = 3;  // fixed
    c.root = dir;
    win::VolumeTable::Get().SetVolumes({c}, 'C');
    VQRegisterObjectClasses();
    VQRegisterSpriteClasses();
    if (registerMore != nullptr) registerMore();
    VQInstallScriptSystem();
    VQCStartupInfo info{nullptr, nullptr, nullptr};
    VQRegisterWindowClasses(info);
    // Bindings stay loaded but post nothing: the targets are about the objects.
    for (std::int16_t t = 1; t < VQAct::LAST_ACT.GetValue(); ++t) DisableActionType(VQCTypeId(t));
    std::filesystem::create_directories(dir + "/data/fuzz");
    VQWriteDataPath("C:\\data");
    fuzzseeds::DisplayObjectFuzzTitle().WriteFile(dir + "/qz32.png");
    for (const char* folder : {"/data/", "/data/fuzz/"}) {
        WriteBandedPicture(dir + folder + "back.png", 64, 48);
        for (const char* frame : {"kite0001.png", "kite0002.png", "kite0003.png"})
            WriteBandedPicture(dir + folder + frame, 12, 10);
    }
}

class SpritePanelFuzzSetup {
public:
    // `name` names the temporary home; `registerMore` registers the target's own classes.
    SpritePanelFuzzSetup(const char* name, void (*registerMore)()) : m_Home(name), m_Dir(m_Home.Dir()) {
        PrepareSpriteFuzzHome(m_Dir, registerMore);
        m_Engine = StartShownEngine();
        if (!m_Engine) return;
        m_Page = m_Engine->GetFirstOpenPage();
        m_Host = dynamic_cast<win::HeadlessHost*>(&win::GetHost());
    }
    ~SpritePanelFuzzSetup() {
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    SpritePanelFuzzSetup(const SpritePanelFuzzSetup&) = delete;
    SpritePanelFuzzSetup& operator=(const SpritePanelFuzzSetup&) = delete;

    // The end of one input: the capture let go, the queue served, the statement budget off.
    static void EndInput() {
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
        PumpEngineMessages();
        VQSetScriptStatementBudget(-1);
    }
    VQCPage* Page() const { return m_Page; }
    void Advance(std::uint32_t ms) {
        if (m_Host != nullptr) m_Host->Advance(ms);
    }

private:
    EngineFuzzHome m_Home;
    std::string m_Dir;
    std::unique_ptr<VQCEngine> m_Engine;
    VQCPage* m_Page = nullptr;
    win::HeadlessHost* m_Host = nullptr;
};
