/*
 * Checks how a see-through popup panel treats a mouse release: it keeps the release where an
 * opaque pixel or a visible object covers the point and passes it to the page below where nothing
 * does. Two pages are opened from panel specs, and a shared log records which page or object got
 * the release. The log is cleared after the pages are open, so it holds only what came later.
 */
#include <gtest/gtest.h>

#include <string>

#include "PageFixture.h"
#include "TwoPageFixture.h"
#include "engine/VQCPage.h"
#include "sprites/VQCTransSpritePanel.h"
#include "sprites/VQSpritesRegistration.h"

namespace twopage {
namespace {

class TransSpriteTest : public TwoPageTest {
protected:
    // The sprite classes are registered before any pages start, so that a page can create the
    // panel kind under test.
    void SetUp() override {
        TwoPageTest::SetUp();
        VQRegisterSpriteClasses();
    }
    VQCTransSpritePanel* PanelAt(VQCPage* page) { return dynamic_cast<VQCTransSpritePanel*>(PanelOf(page)); }
};

struct SeeThroughCase {
    const char* name;
    int x, y;        // popup client point of the press and release
    bool passes;     // the room's panel receives the release
    int objectFlags; // -1: no object; else a probe (id 5) at 40,40 - 60,60 with these flags
    bool hidden;     // the probe's Visible word is 0
    bool captured;   // the probe is captured when the release comes
};

class SeeThrough : public TransSpriteTest, public ::testing::WithParamInterface<SeeThroughCase> {};

TEST_P(SeeThrough, AReleaseOnThePopup) {
    const SeeThroughCase& c = GetParam();
    PanelSpec room;
    room.type = kw::ScrollyPanel;
    PanelSpec popup;
    popup.type = kw::TransSpritePanel;
    popup.objects = {HoleBackdrop()};
    if (c.objectFlags >= 0)
        popup.objects.push_back(Probe(kw::Hotspot, 5, 40, 40, 60, 60, static_cast<std::uint32_t>(c.objectFlags)));
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    VQCTransSpritePanel* panel = PanelAt(Popup());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetChildren().First()->GetTransparent(), 1) << "the backdrop is drawn see-through";
    VQCDisplayObject* probe = panel->FindObject(5);
    if (probe != nullptr && c.hidden) probe->SetVisible(0);
    pagetest::Log().clear();
    // Capture decides ahead of the picture: at (70, 30), outside it, a captured object with flag
    // 0x2 takes the click, while one without it loses the capture and the release passes down.
    if (probe != nullptr && c.captured) panel->CaptureObject(probe);
    Popup()->OnMouseUp(VQCPoint(c.x, c.y));
    EXPECT_EQ(Logged("p1:up"), c.passes);
    if (c.passes) {
        // The room gets the point in its own coordinates, so the popup's place is added: (2, 2)
        // arrives as (kPopupX + 2, kPopupY + 2).
        EXPECT_EQ(pagetest::LastPoint().x, kPopupX + c.x);
        EXPECT_EQ(pagetest::LastPoint().y, kPopupY + c.y);
    }
    if (c.captured) {
        EXPECT_EQ(Logged("o5:click"), (c.objectFlags & 0x2) != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeeThrough,
    ::testing::Values(SeeThroughCase{"TransparentPixelPasses", 2, 2, true, -1, false, false},
                      SeeThroughCase{"OpaquePixelStays", 1, 1, false, -1, false, false},
                      SeeThroughCase{"OutsideThePicturePasses", 70, 30, true, -1, false, false},
                      SeeThroughCase{"AnObjectInTheWayStays", 50, 50, false, 0, false, false},
                      SeeThroughCase{"AnInvisibleObjectIsIgnored", 50, 50, true, 0, true, false},
                      SeeThroughCase{"AnOwnCaptureObjectCapturedTakesTheClick", 70, 30, false, 0x2, false, true},
                      SeeThroughCase{"AnotherCapturedObjectIsReleased", 70, 30, true, 0, false, true}),
    [](const ::testing::TestParamInfo<SeeThroughCase>& info) { return std::string(info.param.name); });

TEST_F(TransSpriteTest, OnlyPagesBelowAreSearchedAndWithoutOneTheReleaseIsDropped) {
    PanelSpec room;
    // The roles are swapped here: the see-through panel is on the lowest page, so it has no page
    // to pass the release to and answers 0.
    room.type = kw::TransSpritePanel;
    room.objects = {HoleBackdrop()};
    PanelSpec popup;
    popup.type = kw::ScrollyPanel;
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    pagetest::Log().clear();
    // The popup above holds the point, but only pages below the room count.
    EXPECT_EQ(PanelAt(Room())->OnMouseUp(VQCPoint(kPopupX + 10, kPopupY + 10)), 0);
    EXPECT_FALSE(Logged("p2:up"));
}

}  // namespace
}  // namespace twopage
