/*
 * Drives two kinds of page through a running engine and its windows: a viewer that shows part of a
 * map page enlarged and is dragged over it, and a see-through child page that lets mouse releases
 * fall to the page below. Templates are registered in SetUp, pages are added next, and Start must
 * follow before a test opens pages by the ids AddPage returned. The viewer tests compare window
 * rectangles and scroll positions around a drag. The see-through test reads the fixture's log and
 * last point to learn which page got a release.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScrollyPanel.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCViewerPopup.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

// In screen coordinates, like the viewer's map rectangle and drag bounds, so the tests compare
// them without converting.
VQCRect WindowRect(VQCPage* page) {
    win::RECT r{};
    win::GetWindowRect(page->GetHwnd(), &r);
    return VQCRect(r);
}

// A map: a scrolling panel at (100, 100) whose content is 100 by 100; the places viewer: a
// 100 by 100 page at (110, 110) whose scrolling view panel at (10, 10) is 80 by 80 onto
// content of 400 by 400 (scale 4).
class Viewer : public PageTest {
protected:
    // The templates fix the panels, while m_Map and m_View hold their content and are put to use
    // later, in Pages. Template 3 has a display panel in place of the scrolling one, so a viewer
    // made from it has no view to scroll. The scale is the content's 400 over the map's 100.
    void SetUp() override {
        PageTest::SetUp();
        auto& base = Template(1, kw::BASE_PAGE);
        base.panels = {PanelDef(kw::ScrollyPanel, 1, 100, 100, 100, 100)};
        auto& places = Template(2, kw::PLACES_PAGE);
        places.width = places.height = 100;
        places.position = {{110, 110}};
        places.panels = {PanelDef(kw::ScrollyPanel, 1, 10, 10, 80, 80)};
        auto& blind = Template(3, kw::PLACES_PAGE);
        blind.width = blind.height = 100;
        blind.panels = {PanelDef(kw::Display, 1, 0, 0, 100, 100)};
        Template(4, kw::CHILD_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 10, 10)};
        m_Map.panelId = 1;
        m_Map.objects = {ProbeAt(1, 0, 0, 100, 100, 2)};
        m_View.panelId = 1;
        m_View.objects = {ProbeAt(2, 0, 0, 400, 400, 3)};
    }
    // Kept out of SetUp so that a test can change the records first: the empty-map test clears
    // m_Map's objects before it calls this.
    void Pages() {
        AddPage(1, kw::BASE_PAGE, "map", {{kw::ScrollyPanel, m_Map}});
        m_Places = AddPage(2, kw::PLACES_PAGE, "places", {{kw::ScrollyPanel, m_View}});
        m_Blind = AddPage(3, kw::PLACES_PAGE, "blind");
        m_Child = AddPage(4, kw::CHILD_PAGE, "child");
    }
    // Null when the page did not open or is not a viewer, so callers assert on the result before
    // using it.
    VQCViewerPopup* OpenViewer() { return dynamic_cast<VQCViewerPopup*>(Open(m_Places)); }
    // Presses at a client point of the viewer, moves the cursor by an offset and releases.
    // The window's rectangle while the mouse is still down.
    VQCRect Drag(VQCViewerPopup* viewer, const VQCPoint& at, const VQCPoint& by) {
        win::POINT pt{at.x, at.y};
        win::ClientToScreen(viewer->GetHwnd(), &pt);
        // Press, move and release are handed the same client point, so the window's travel has to
        // come from the cursor's screen position. The cursor must stand at the press point before
        // OnMouseDown and be shifted before OnMouseMove.
        win::SetCursorPos(pt.x, pt.y);
        viewer->OnMouseDown(at);
        win::SetCursorPos(pt.x + by.x, pt.y + by.y);
        viewer->OnMouseMove(at);
        // Read before the release, because the release may move the window once more, from the
        // widened bounds back into the drag bounds.
        const VQCRect moved = WindowRect(viewer);
        viewer->OnMouseUp(at);
        return moved;
    }
    PanelRecord m_Map, m_View;
    std::uint32_t m_Places = 0, m_Blind = 0, m_Child = 0;
};

TEST_F(Viewer, TheViewMayOverhangTheMapByTheViewsShareOfItsScale) {
    Pages();
    ASSERT_EQ(Start(), 1);
    VQCViewerPopup* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    VQCRect map = viewer->GetMapRect();
    EXPECT_EQ(map.GetWidth(), 100);
    VQCRect bounds = map;
    bounds.Inflate(30, 30);  // 80 x (4 - 1) / (2 x 4)
    EXPECT_EQ(viewer->GetDragBounds(), bounds);
    // The page is 100 wide and high and the view covers 10 to 90, which leaves 10 on every side.
    EXPECT_EQ(viewer->GetMargins(), VQCRect(10, 10, 10, 10));
    // With the window's corner on the map's corner the view centres on content (200, 200).
    win::POINT corner{map.left, map.top};
    // The map rectangle is in screen coordinates, but SetWindowPos places a child window in its
    // parent's client coordinates.
    win::ScreenToClient(VQGetMainWindow(), &corner);
    win::SetWindowPos(viewer->GetHwnd(), nullptr, corner.x, corner.y, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER);
    // SetWindowPos is no drag, so the view is told to follow. Its centre lies at 10 + 40 = 50 on
    // the map, which is 200 on the content at scale 4.
    viewer->UpdateView();
    EXPECT_EQ(viewer->GetViewPanel()->GetScrollPos(), VQCPoint(200 - 40, 200 - 40));
}

TEST_F(Viewer, DraggingMovesTheWindowWithinTheBoundsWidenedByTheMargins) {
    Pages();
    ASSERT_EQ(Start(), 1);
    VQCViewerPopup* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    // The cases share one viewer and run in order, each starting where the last one left the
    // window. Measured from the map's left edge the window opens at 10, and the first case takes
    // it to 15. The second aims for 15 - 60 = -45, but the bound is -30, widened by the margin of
    // 10 to -40: the window stops at -40 and the release brings it to -30.
    struct Case {
        const char* name;
        VQCPoint by;
        bool moves;
    } cases[] = {
        {"a small move follows the mouse", VQCPoint(5, 0), true},
        {"past the edge stops at the bound", VQCPoint(-60, 0), true},
        {"off the map does not move", VQCPoint(-400, -400), false},
        {"ending where it started does not move", VQCPoint(0, 0), false},
    };
    for (const Case& c : cases) {
        const VQCRect before = WindowRect(viewer);
        const VQCRect during = Drag(viewer, VQCPoint(50, 50), c.by);
        const VQCRect after = WindowRect(viewer);
        EXPECT_EQ(viewer->IsDragging(), 0) << c.name;
        if (!c.moves) {
            EXPECT_EQ(after, before) << c.name;
        } else if (c.by.x == -60) {
            EXPECT_EQ(during.left, viewer->GetDragBounds().left - viewer->GetMargins().left) << c.name;
            EXPECT_EQ(after.left, viewer->GetDragBounds().left) << "the release moves it into the bounds themselves";
        } else {
            EXPECT_EQ(after.left, before.left + c.by.x) << c.name;
        }
    }
}

TEST_F(Viewer, APressWhileAnotherPageLiesAboveStartsNoDrag) {
    Pages();
    ASSERT_EQ(Start(), 1);
    VQCViewerPopup* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    // The base page is made active before the child page opens, so the viewer is neither the
    // active page nor the newest one when the press comes.
    Engine()->SetActivePage(Engine()->GetFirstOpenPage());
    ASSERT_NE(Open(m_Child), nullptr);
    viewer->OnMouseDown(VQCPoint(50, 50));
    EXPECT_EQ(viewer->IsDragging(), 0);
}

// A page change may replace the map's panel while a persistent viewer stays open (set aside
// by the panel that goes): the viewer forgets the panel, and a drag still moves the window but
// no longer scrolls the view.
TEST_F(Viewer, AMapPanelThatGoesIsForgottenAndTheDragNoLongerScrollsTheView) {
    Pages();
    ASSERT_EQ(Start(), 1);
    VQCViewerPopup* viewer = OpenViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->SetPersistent();
    VQCPanelList& panels = Engine()->GetFirstOpenPage()->GetPageDefinition()->GetPanels();
    // Makes sure the panel about to be removed is the one the viewer holds; otherwise the rest
    // would prove nothing.
    ASSERT_EQ(panels.First(), viewer->GetMapPanel());
    panels.Remove(panels.First());
    // Taken after the removal, so a difference at the end could come from the drag alone.
    const VQCPoint scroll = viewer->GetViewPanel()->GetScrollPos();
    const VQCRect before = WindowRect(viewer);
    Drag(viewer, VQCPoint(50, 50), VQCPoint(5, 0));
    EXPECT_EQ(WindowRect(viewer).left, before.left + 5);
    EXPECT_EQ(viewer->GetMapPanel(), nullptr);
    EXPECT_EQ(viewer->GetViewPanel()->GetScrollPos(), scroll);
}

TEST_F(Viewer, AViewerWithoutItsPanelsOrWithAnEmptyMapDoesNotOpen) {
    struct Case {
        const char* name;
        bool emptyMap;
        bool blind;
    } cases[] = {{"no view panel", false, true}, {"a map without content", true, false}};
    // Each case has one thing wrong: a page without a view panel over a full map, or a good view
    // page over a map without objects. Title and engine are built anew, so pages from one case do
    // not reach the next.
    for (const Case& c : cases) {
        m_Title = titlewriter::TitleWriter();
        m_Map.objects.clear();
        if (!c.emptyMap) m_Map.objects = {ProbeAt(1, 0, 0, 100, 100, 2)};
        Pages();
        ASSERT_EQ(Start(), 1) << c.name;
        // OpenPage is called directly for its result, 0 for a page that did not open. The one page
        // counted is the start page.
        EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(c.blind ? m_Blind : m_Places), 0, 1), 0) << c.name;
        EXPECT_EQ(PageCount(), 1) << c.name;
        // The global pointer is cleared before the delete so that it does not dangle, and m_Engine
        // is nulled so that the same engine is not deleted twice.
        VQSetEngine(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
    }
}

TEST_F(Viewer, AViewerOverAPageWithoutAMapDoesNotOpen) {
    // Template 4 has a display panel and no scrolling one, so this start page offers no map. Pages
    // is not called, as it would add the base page that has one.
    AddPage(4, kw::CHILD_PAGE, "nomap");
    m_Places = AddPage(2, kw::PLACES_PAGE, "places", {{kw::ScrollyPanel, m_View}});
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(m_Places), 0, 1), 0);
    EXPECT_EQ(PageCount(), 1);
}

// A see-through child page at (50, 50) over a base page with a probe panel; its first object's
// picture is transparent (index 255) but for its top-left 100 by 100 pixels.
class SeeThrough : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 640, 460)};
        auto& glass = Template(2, kw::CHILD_PAGE);
        glass.width = glass.height = 300;
        glass.panels = {PanelDef(kw::TransparentPanel, 1, 0, 0, 300, 300)};
        PanelRecord pane;
        pane.panelId = 1;
        pane.objects = {ProbeAt(9, 0, 0, 300, 300, 4)};
        AddPage(1, kw::BASE_PAGE, "start");
        m_Glass = AddPage(2, kw::CHILD_PAGE, "glass", {{kw::TransparentPanel, pane}}, 50, 50);
        // The callback captures nothing and reads the static member, which holds a null picture
        // until MakePicture fills it.
        VQSetObjectPictureQuery([](VQCDisplayObject*) { return s_Picture; });
    }
    // The picture, once the engine's palette exists.
    void MakePicture() {
        win::HDC screen = win::GetDC(nullptr);
        std::uint8_t* bits = nullptr;
        // The negative height makes the rows run top-down, so row y starts at y * 300; a width of
        // 300 is a multiple of 4 and needs no padding.
        m_Picture = VQCDib::CreateSection(screen, VQGetPalette(), 300, -300, &bits);
        win::ReleaseDC(nullptr, screen);
        ASSERT_NE(bits, nullptr);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) bits[y * 300 + x] = x < 100 && y < 100 ? 4 : 255;
        s_Picture = m_Picture;
    }
    void TearDown() override {
        // The query goes first and the bitmap last, so closing pages cannot ask for a picture
        // whose handle is already deleted. The static copy outlives the test and is reset for the
        // next one.
        VQSetObjectPictureQuery(nullptr);
        PageTest::TearDown();
        if (!m_Picture.IsNull()) win::DeleteObject(m_Picture.GetHandle());
        s_Picture = VQCDib();
    }
    static inline VQCDib s_Picture;
    VQCDib m_Picture;
    std::uint32_t m_Glass = 0;
};

TEST_F(SeeThrough, AReleaseOverATransparentPixelReachesThePageBelowAtTheSameScreenPoint) {
    ASSERT_EQ(Start(), 1);
    // After Start, which brings the palette, and before the page opens, since the object's
    // transparency is settled at its open.
    MakePicture();
    VQCPage* glass = Open(m_Glass);
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->FindPanel(1)->GetChildren().First()->GetTransparent(), 1) << "made transparent at its open";
    Log().clear();
    glass->OnMouseUp(VQCPoint(200, 200));
    EXPECT_EQ(Log(), (std::vector<std::string>{"p1:up"}));
    EXPECT_EQ(LastPoint(), VQCPoint(250, 250)) << "the base page's client point under the release";
    ASSERT_EQ(PageCount(), 1) << "a release on the base page closes its transient child pages";
    // The release closed the first glass page, so its pointer is stale and the page is opened
    // again.
    glass = Open(m_Glass);
    ASSERT_NE(glass, nullptr);
    Log().clear();
    glass->OnMouseUp(VQCPoint(60, 60));
    EXPECT_TRUE(Log().empty()) << "an opaque pixel keeps the release";
    EXPECT_EQ(PageCount(), 2);
    // The corner point reads the pixel one up and one left of it, outside the picture.
    EXPECT_EQ(glass->FindPanel(1)->GetChildren().First()->IsTransparentAt(m_Picture, VQCPoint(0, 0)), 1);
    EXPECT_EQ(glass->FindPanel(1)->GetChildren().First()->IsTransparentAt(m_Picture, VQCPoint(1, 1)), 0);
    // Without a picture the point counts as opaque, although (150, 150) would be transparent in
    // the test picture.
    EXPECT_EQ(glass->FindPanel(1)->GetChildren().First()->IsTransparentAt(VQCDib(), VQCPoint(150, 150)), 0);
}

}  // namespace
}  // namespace pagetest
