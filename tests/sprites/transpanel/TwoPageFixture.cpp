/*
 * Builds a two-page title from the panel specs a test gives, writes it out and runs the engine on
 * it. SetUp registers the probe classes, so it has to run before StartPages starts the engine.
 * StartPages also keeps the popup's page reference, which OpenPopup and Popup use later. The input
 * helpers call the page and panel handlers directly, and the query helpers look at the queued
 * actions and the probe log.
 */
#include "TwoPageFixture.h"

#include <algorithm>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeRegistry.h"
#include "platform/core/Window.h"
#include "shell/VQCKeyMessage.h"

namespace twopage {

namespace {

// The panel keywords whose record is the panel record alone; the others add a text count.
bool HasPlainRecord(std::int16_t type) {
    return type == kw::ScrollyPanel || type == kw::SpritePanel || type == kw::TransSpritePanel;
}

}  // namespace

void TwoPageTest::SetUp() {
    EditBoxTest::SetUp();
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::ScrollyPanel, []() -> VQCPanel* { return new pagetest::ProbePanel; }));
    // A failed ASSERT_TRUE returns from SetUp at once, leaving the remaining keywords
    // unregistered.
    for (VQCTypeId type : {VQObj::NoCloseHotspot, VQObj::NavBarHotspot, VQObj::PlacesSwitch})
        ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(type, []() -> VQCDisplayObject* { return new pagetest::ProbeObject; }));
}

tw::ObjectRecord TwoPageTest::HoleBackdrop() {
    // With rows of four pixels, y * 4 + x for x and y from 1 to 2 gives indices 5, 6, 9 and 10.
    // Those four become 255 and the other twelve stay kOpaque.
    std::vector<std::uint8_t> pixels(16, kOpaque);
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 2; ++x) pixels[static_cast<std::size_t>(y * 4 + x)] = 255;
    Picture("hole", 4, 4, pixels);
    tw::ObjectBaseRecord base;
    base.id = 1;
    base.rect = {0, 0, 4, 4};
    return tw::BitmapObject(base, Str("hole"));
}

tw::ObjectRecord TwoPageTest::Probe(std::int16_t type, std::int32_t id, int l, int t, int r, int b, std::uint32_t flags) {
    tw::ObjectRecord o = pagetest::ProbeAt(id, l, t, r, b, 0, 0, flags);
    // Replaced after ProbeAt has filled the record, so the object keeps the probe's layout but
    // carries the keyword under test.
    o.type = type;
    return o;
}

std::int16_t TwoPageTest::StartPages(const PanelSpec& room, const PanelSpec& popup, VQCTitleServices* context) {
    // The template's panel must agree with the panel the page adds below, so both take their
    // keyword from the same spec and use the same id: 1 for the room, 2 for the popup.
    Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(room.type, 1, 0, 0, 640, 460)};
    auto& child = Template(2, kw::CHILD_PAGE);
    child.width = kPopupW;
    child.height = kPopupH;
    child.panels = {pagetest::PanelDef(popup.type, 2, 0, 0, kPopupW, kPopupH)};
    const auto add = [&](std::uint32_t templateId, std::int16_t pageType, const PanelSpec& spec, std::uint32_t id,
                         std::int16_t x, std::int16_t y) {
        tw::DisplayPanelRecord record;
        record.panel.panelId = id;
        record.panel.objects = spec.objects;
        record.panel.bindings = spec.bindings;
        tw::PageRecord page;
        page.pageType = pageType;
        page.templateId = templateId;
        page.name = m_Title.Str("\\room\\");
        page.x = x;
        page.y = y;
        // Objects and bindings were put in record.panel, so both branches carry the same content
        // and differ only in the record around it.
        if (HasPlainRecord(spec.type))
            page.AddPanel(spec.type, record.panel);
        else
            page.AddPanel(spec.type, record);
        return m_Title.AddPage(page.Bytes());
    };
    // The room goes in first because Room() looks it up as reference 0; the popup's reference is
    // kept from its own call.
    add(1, kw::BASE_PAGE, room, 1, 0, 0);
    m_PopupRef = add(2, kw::CHILD_PAGE, popup, 2, kPopupX, kPopupY);
    // The definitions and both pages have to be in m_Title before WriteTitle, and the title has to
    // be written before the engine starts on it.
    m_Store.WriteTo(m_Title.Definitions());
    WriteTitle(m_Title);
    if ((context != nullptr ? StartEngineWith(context) : StartEngine()) == 0) return 0;
    win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
    win::UpdateWindow(VQGetMainWindow());
    Pump();
    // The result is 1 only if the engine started and the room has a panel; a failed start has
    // already returned 0.
    return PanelOf(Room()) != nullptr ? 1 : 0;
}

VQCPage* TwoPageTest::OpenPopup() { return Open(m_PopupRef); }
VQCPage* TwoPageTest::Room() { return Engine()->FindOpenPage(0); }
VQCPage* TwoPageTest::Popup() { return Engine()->FindOpenPage(static_cast<std::int32_t>(m_PopupRef)); }

VQCGraphic* TwoPageTest::PanelOf(VQCPage* page) {
    // A null page or a page without a definition gives null, so callers can pass a lookup result
    // straight in.
    VQCPageDefinition* definition = page != nullptr ? page->GetPageDefinition() : nullptr;
    return definition != nullptr ? definition->GetPanels().First() : nullptr;
}

void TwoPageTest::ClickOn(VQCPage* page, int x, int y) {
    // The page must not be null. Nothing is pumped here, unlike in KeyTo, so a test can count the
    // queued actions first.
    page->OnMouseDown(VQCPoint(x, y));
    page->OnMouseUp(VQCPoint(x, y));
}

std::int16_t TwoPageTest::KeyTo(VQCGraphic* panel, std::int32_t message, int key) {
    VQCKeyMessage record;
    record.m_Message = message;
    record.m_Key = static_cast<std::int16_t>(key);
    // Only kChar clears the flag; any other message value sets it to 1.
    record.m_KeyDown = message == edittest::kChar ? 0 : 1;
    // The panel's own answer is kept before Pump runs, so serving the queue does not change what
    // is returned.
    const std::int16_t result = panel->OnKey(record);
    Pump();
    return result;
}

int TwoPageTest::CountQueued(VQCTypeId type) {
    const std::vector<VQCAction*> queued = QueuedActions();
    return static_cast<int>(std::count_if(queued.begin(), queued.end(), [&](VQCAction* a) { return a->GetType() == type; }));
}

bool TwoPageTest::Logged(const std::string& entry) {
    // An entry has to match in full; part of a logged line does not count.
    return std::find(pagetest::Log().begin(), pagetest::Log().end(), entry) != pagetest::Log().end();
}

}  // namespace twopage
