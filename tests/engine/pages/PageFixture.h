// Page tests: an engine started on a title the test composes from templates, page records and
// panels, with probe classes registered for one panel and one display-object keyword, so that
// the routing of paints, presses, releases, moves and keys can be watched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPanel.h"
#include "tools/titlewriter/Keywords.h"

namespace pagetest {

namespace kw = titlewriter::keyword;

// What the probes saw, in order: "<name>:<event>".
std::vector<std::string>& Log();
// The point of the latest press, release or move that reached a probe panel.
VQCPoint& LastPoint();

// A display object (registered for "Hotspot") that logs its events and fills what it draws
// with the palette index of its link id. Its name is its object id.
class ProbeObject : public VQCDisplayObject {
public:
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnRollOn() override;
    std::int16_t OnRollOff() override;
    std::int16_t OnOpen() override;
    std::int16_t OnKey(VQCKeyMessage& key) override;
    std::string Name() const { return "o" + std::to_string(GetId()); }
    int draws = 0;
};

// A panel (registered for "Display") that logs what reaches it and then does what a panel does.
// Its name is its panel id.
class ProbePanel : public VQCPanel {
public:
    std::int16_t Redraw(VQCPort* surface, const VQCRect* rect, std::int16_t flag) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t OnMouseMove(const VQCPoint& point) override;
    std::int16_t OnRollOn() override;
    std::int16_t OnRollOff() override;
    std::int16_t OnKey(VQCKeyMessage& key) override;
    std::string Name() const { return "p" + std::to_string(GetPanelId()); }
};


// A template panel definition.
titlewriter::PanelDefRecord PanelDef(std::int16_t type, std::uint32_t id, int x, int y, int w, int h,
                                     std::array<std::uint8_t, 3> colour = {0, 0, 128});
// A probe object's base block at a rectangle; `colour` is the palette index it draws with.
titlewriter::ObjectRecord ProbeAt(std::int32_t id, int l, int t, int r, int b, std::int32_t colour = 0,
                                  std::int32_t z = 0, std::uint32_t flags = 0);

class PageTest : public enginetest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template with that id, added when missing.
    titlewriter::TemplateRecord& Template(std::uint32_t id, std::int16_t pageType);
    // Template 1, a base page with one Display panel over the client area, and template 2, a
    // 50 x 50 child page with one Display panel; answers template 2.
    titlewriter::TemplateRecord& BaseAndSmallChildTemplates();
    // A page record of template `templateId` named "\\<name>\\" with these panels; its reference.
    std::uint32_t AddPage(std::uint32_t templateId, std::int16_t pageType, const std::string& name,
                          const std::vector<std::pair<std::int16_t, titlewriter::PanelRecord>>& panels = {},
                          std::int16_t x = 0, std::int16_t y = 0);
    // Writes the title (start page: reference 0 unless set), starts the engine, shows the main
    // window and lets the first page open.
    std::int16_t Start();
    // Dispatches what is waiting in the queue, without waiting.
    void Pump();
    // Opens a page as OPENPAGE does, and lets it paint and open.
    VQCPage* Open(std::uint32_t reference, std::int32_t effect = 0);
    VQCPage* TopPage();
    std::int32_t PageCount() { return Engine()->GetOpenPageCount(); }
    // Whether OhNoItsAnError reported message `id` (the fixture logs its reports).
    bool Reported(std::int32_t id);
    // The screen pixel at a point of the main window's client area.
    std::uint8_t ScreenAt(int x, int y);
    // Plays headless input (main window client coordinates) and serves the messages it makes.
    void Play(const std::string& script);

    titlewriter::TitleWriter m_Title;
    titlewriter::TemplateStoreRecord m_Store;
};

}  // namespace pagetest
