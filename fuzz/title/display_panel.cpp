// Fuzz target: the first byte picks the panel keyword (Display, NavPanel or TransSpritePanel,
// by its value modulo 3), the next bytes are that panel's record (for the first two with its
// text count and text), and the bytes after the record are input, two at a time: the kind in
// the low two bits of the first (0 a key-down, 1 a character, 2 a press and release, 3 a move)
// and the key, character or point (x = 3 times the byte, y = 2 times) in the second. The panel
// is loaded for the page the engine shows on the headless host, its edit boxes put in its tab
// order (every other one flowing), realized and opened; after the input it is redrawn, run for
// a few idle passes with its sprite redraws deferred and let go, unrealized and deleted.
#include <cstdint>
#include <memory>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "fuzz/sprites/SpritePanelFuzzSetup.h"
#include "objects/VQCEditBox.h"
#include "shell/VQCKeyMessage.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCTransSpritePanel.h"
#include "title/VQCDisplayPanel.h"
#include "title/VQCNavPanel.h"
#include "title/VQTitleRegistration.h"

namespace {

constexpr std::int64_t kStatementBudget = 20000;
constexpr std::size_t kMaxInputs = 400;
constexpr int kIdlePasses = 20;

SpritePanelFuzzSetup& Once() {
    static SpritePanelFuzzSetup setup("fuzz_display_panel", VQRegisterTitleClasses);
    return setup;
}

std::unique_ptr<VQCSpritePanel> MakePanel(std::uint8_t choice) {
    switch (choice % 3) {
        case 0: return std::make_unique<VQCDisplayPanel>();
        case 1: return std::make_unique<VQCNavPanel>();
        default: return std::make_unique<VQCTransSpritePanel>();
    }
}

void Play(VQCSpritePanel& panel, const std::uint8_t* input, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size && i / 2 < kMaxInputs; i += 2) {
        const int kind = input[i] & 3;
        const std::uint8_t value = input[i + 1];
        const VQCPoint at(static_cast<std::int16_t>(value * 3), static_cast<std::int16_t>(value * 2));
        if (kind == 2) {
            panel.OnMouseDown(at);
            panel.OnMouseUp(at);
        } else if (kind == 3) {
            panel.OnMouseMove(at);
        } else {
            VQCKeyMessage key;
            key.m_Message = kind == 0 ? 0x100 : 0x102;
            key.m_Key = value;
            key.m_KeyDown = kind == 0 ? 1 : 0;
            panel.OnKey(key);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SpritePanelFuzzSetup& setup = Once();
    VQCPage* page = setup.Page();
    if (page == nullptr || page->GetPageDefinition() == nullptr || size == 0) return 0;
    VQSetScriptStatementBudget(kStatementBudget);
    std::unique_ptr<VQCSpritePanel> panel = MakePanel(data[0]);
    VQCInStream stream(data + 1, static_cast<std::int32_t>(size - 1));
    if (panel->Load(stream, page->GetPageDefinition()) != 0) {
        const auto used = static_cast<std::size_t>(stream.fail() ? static_cast<std::int32_t>(size - 1) : stream.Tell());
        panel->SetPage(page);
        auto* display = dynamic_cast<VQCDisplayPanel*>(panel.get());
        if (display != nullptr) {
            std::int16_t flow = 0;
            VQCDisplayObjectList& objects = display->GetChildren();
            for (VQCDisplayObject* o = objects.First(); o != nullptr; o = objects.Next(o))
                if (auto* box = dynamic_cast<VQCEditBox*>(o)) {
                    display->AddTabStop(box, flow);
                    flow = static_cast<std::int16_t>(1 - flow);
                }
        }
        panel->Realize();
        panel->Open();
        if (display != nullptr)
            if (VQCDisplayObject* first = display->GetChildren().First()) first->GainFocus();
        Play(*panel, data + 1 + used, size - 1 - used);
        panel->Redraw(nullptr, nullptr, 1);
        if (display != nullptr) display->SetDeferredUpdate(1);
        for (int i = 0; i < kIdlePasses; ++i) {
            setup.Advance(25);
            panel->OnIdle(i);
        }
        if (display != nullptr) display->SetDeferredUpdate(0);
        panel->OnMouseUp(VQCPoint(0, 0));
        panel->Unrealize();
    }
    panel.reset();
    SpritePanelFuzzSetup::EndInput();
    return 0;
}
