// Tests of see-through and popup panels: a room page (reference 0, panel id 1 over the main
// window) and a popup (reference 1, a child page at kPopupX, kPopupY, panel id 2) whose panel
// keywords and objects a test chooses, on the edit-box tests' fixture. Probe objects stand for
// the title's hotspot keywords and a probe panel for the ScrollyPanel keyword.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EditBoxFixture.h"
#include "engine/VQCTitleServices.h"
#include "tools/titlewriter/TitleRecords.h"

namespace twopage {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr int kPopupX = 300;
constexpr int kPopupY = 200;
constexpr int kPopupW = 100;
constexpr int kPopupH = 80;
constexpr std::uint8_t kOpaque = 40;

// One panel of a page: its keyword, objects and bindings.
struct PanelSpec {
    std::int16_t type = kw::Display;
    std::vector<tw::ObjectRecord> objects;
    std::vector<tw::BindingRecord> bindings;
};

class TwoPageTest : public edittest::EditBoxTest {
protected:
    void SetUp() override;

    // The 4 x 4 backdrop "hole" (a Bitmap, id 1, at the panel's corner): opaque kOpaque with
    // the transparent index in its middle 2 x 2 pixels, which content points (2, 2) to (3, 3)
    // show.
    tw::ObjectRecord HoleBackdrop();
    // A probe object of a keyword at a rectangle.
    static tw::ObjectRecord Probe(std::int16_t type, std::int32_t id, int l, int t, int r, int b,
                                  std::uint32_t flags = 0);
    // Writes the title, starts the engine on the room (with `context` as its title context
    // when given) and shows it.
    std::int16_t StartPages(const PanelSpec& room, const PanelSpec& popup = {}, VQCTitleServices* context = nullptr);
    VQCPage* OpenPopup();
    VQCPage* Room();
    VQCPage* Popup();
    VQCGraphic* PanelOf(VQCPage* page);
    // Press and release at a client point of a page, without serving what they queue.
    void ClickOn(VQCPage* page, int x, int y);
    // A key record as the main window builds it, handed to the panel.
    std::int16_t KeyTo(VQCGraphic* panel, std::int32_t message, int key);
    int CountQueued(VQCTypeId type);
    bool Logged(const std::string& entry);

    std::uint32_t m_PopupRef = 0;
};

}  // namespace twopage
