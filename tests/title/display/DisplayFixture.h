// Display panel tests: the two-page tests' room and popup, with the title's classes, a
// postcard panel whose leave answer the test sets, and the title's own context with the text
// hooks left to the glyph fixture.
#pragma once

#include <cstdint>

#include "TwoPageFixture.h"
#include "title/VQCDisplayPanel.h"
#include "title/VQCTitleContext.h"

namespace displaytest {

using namespace twopage;

class PostcardPanel : public VQCDisplayPanel {
public:
    static std::int16_t leave;
    static int asked;
    std::int16_t CanLeave() override {
        ++asked;
        return leave;
    }
};

class TestContext : public VQCTitleContext {
public:
    std::int16_t Initialise() override { return 1; }
};

class DisplayTest : public TwoPageTest {
protected:
    void SetUp() override;

    // The pages with the title's context.
    std::int16_t StartPages(const PanelSpec& room, const PanelSpec& popup = {});
    VQCDisplayPanel* RoomPanel() { return dynamic_cast<VQCDisplayPanel*>(PanelOf(Room())); }
    VQCDisplayPanel* PopupPanel() { return dynamic_cast<VQCDisplayPanel*>(PanelOf(Popup())); }
    VQCTitleContext* Title() { return m_TitleContext; }

    TestContext* m_TitleContext = nullptr;
};

}  // namespace displaytest
