// Fuzz target: the bytes are the record of a "SpritePanel" (panel id, objects, bindings, scope
// block). The panel is loaded for the page the engine shows on the headless host, realized and
// opened, then run for 200 idle passes with the mouse moving, pressing and releasing over it,
// under a script statement budget, and deleted.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCInStream.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Host.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Screenshot.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCSpritePanel.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

namespace {

constexpr int kPasses = 200;
constexpr std::int64_t kStatementBudget = 20000;

class Setup {
public:
    Setup() : m_Home("fuzz_sprite_panel"), m_Dir(m_Home.Dir()) {
        VQCScriptScopeList::Get();
        win::Volume c;
        c.letter = 'C';
        c.type = 3;
        c.root = m_Dir;
        win::VolumeTable::Get().SetVolumes({c}, 'C');
        VQRegisterObjectClasses();
        VQRegisterSpriteClasses();
        VQInstallScriptSystem();
        VQCStartupInfo info{nullptr, nullptr, nullptr};
        VQRegisterWindowClasses(info);
        for (std::int16_t t = 1; t < VQAct::LAST_ACT.GetValue(); ++t) DisableActionType(VQCTypeId(t));
        std::filesystem::create_directories(m_Dir + "/data/fuzz");
        VQWriteDataPath("C:\\data");
        fuzzseeds::DisplayObjectFuzzTitle().WriteFile(m_Dir + "/qz32.png");
        for (const char* folder : {"/data/", "/data/fuzz/"}) {
            WriteBandedPicture(m_Dir + folder + "back.png", 64, 48);
            for (const char* frame : {"kite0001.png", "kite0002.png", "kite0003.png"})
                WriteBandedPicture(m_Dir + folder + frame, 12, 10);
        }
        m_Engine = StartShownEngine();
        if (!m_Engine) return;
        m_Page = m_Engine->GetFirstOpenPage();
        m_Host = dynamic_cast<win::HeadlessHost*>(&win::GetHost());
    }
    ~Setup() {
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    static void Pump() { PumpEngineMessages(); }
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

Setup& Once() {
    static Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Once();
    VQCPage* page = setup.Page();
    if (page == nullptr || page->GetPageDefinition() == nullptr) return 0;
    VQSetScriptStatementBudget(kStatementBudget);
    auto panel = std::make_unique<VQCSpritePanel>();
    VQCInStream stream(data, static_cast<std::int32_t>(size));
    if (panel->Load(stream, page->GetPageDefinition()) != 0) {
        panel->SetPage(page);
        panel->Realize();
        panel->Open();
        for (int i = 0; i < kPasses; ++i) {
            const VQCPoint at(static_cast<std::int16_t>((i * 37) % 200), static_cast<std::int16_t>((i * 23) % 150));
            if (i % 50 == 10) panel->OnMouseDown(at);
            panel->OnMouseMove(at);
            if (i % 50 == 30) panel->OnMouseUp(at);
            setup.Advance(25);
            panel->OnIdle(i % 40);
        }
        panel->OnMouseUp(VQCPoint(0, 0));
        panel->Unrealize();
    }
    panel.reset();
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    Setup::Pump();
    VQSetScriptStatementBudget(-1);
    return 0;
}
