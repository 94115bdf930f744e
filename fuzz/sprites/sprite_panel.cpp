// Fuzz target: the bytes are the record of a "SpritePanel" (panel id, objects, bindings, scope
// block). The panel is loaded for the page the engine shows on the headless host, realized and
// opened, then run for 200 idle passes with the mouse moving, pressing and releasing over it,
// under a script statement budget, and deleted.
#include <cstdint>
#include <memory>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "foundation/VQCInStream.h"
#include "fuzz/sprites/SpritePanelFuzzSetup.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCSpritePanel.h"

namespace {

constexpr int kPasses = 200;
constexpr std::int64_t kStatementBudget = 20000;

SpritePanelFuzzSetup& Once() {
    static SpritePanelFuzzSetup setup("fuzz_sprite_panel", nullptr);
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SpritePanelFuzzSetup& setup = Once();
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
    SpritePanelFuzzSetup::EndInput();
    return 0;
}
