// The demo title's screens, opened from the range controls' help page: a Display panel over a
// backdrop whose hole passes clicks to the help page, the popup rule of its popup (a click
// beside it closes it, the lamp's NoCloseHotspot acts and leaves it open, the kite sign's
// NavBarHotspot closes it and then acts), and the see-through kite popup.
#include <array>
#include <string>

#include "DemoEngineTest.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "samples/demo/DisplayDemo.h"
#include "sprites/VQCTransSpritePanel.h"
#include "title/VQCDisplayPanel.h"

namespace {

constexpr std::int32_t kFileProperty = 24;
constexpr const char* kHelpPage = "\\rangehelp\\";
constexpr const char* kScreenPage = "\\screens\\";
constexpr const char* kPopupPage = "\\screenpopup\\";
constexpr const char* kKitePage = "\\kite\\";

// A point of a page placed at `page` on the client area, as a script's point.
std::string On(const std::array<std::int16_t, 4>& page, int x, int y) {
    return std::to_string(page[0] + x) + " " + std::to_string(page[1] + y);
}
std::string Middle(const std::array<std::int16_t, 4>& page, const std::array<std::int16_t, 4>& r) {
    return On(page, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
}

class DisplayDemo : public demotest::DemoEngineTest {
protected:
    // Starts the title, opens the help page with the "?" button on the rooms' strip and the
    // screen with the help page's screens button.
    void SetUp() override {
        DemoEngineTest::SetUp();
        OpenTitle();
        ClickAt("520 426", 500);
        ASSERT_NE(Page(kHelpPage), nullptr);
        ClickAt(Middle({0, 140, 640, 460}, demo::kScreensButtonRect), 500);
        ASSERT_NE(Page(kScreenPage), nullptr);
    }
    void ClickAt(const std::string& point, int waitMs) {
        PlayScript("click " + point + "\nwait " + std::to_string(waitMs) + "\n");
    }
    void ClickOnScreen(const std::array<std::int16_t, 4>& r) { ClickAt(Middle(demo::kScreensPageRect, r), 300); }
    void OpenPopup() {
        ClickOnScreen(demo::kPopupLinkRect);
        ASSERT_NE(Page(kPopupPage), nullptr);
    }
    // The open page of that name, or null.
    VQCPage* Page(const char* name) {
        VQCPageList& pages = Engine()->GetOpenPages();
        for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p))
            if (p->GetPageName().GetText() != nullptr && p->GetPageName().GetText() == std::string(name)) return p;
        return nullptr;
    }
    VQCDisplayPanel* Screen() {
        VQCPage* page = Page(kScreenPage);
        return page != nullptr ? dynamic_cast<VQCDisplayPanel*>(page->FindPanel(demo::kScreenPanelId)) : nullptr;
    }
    std::string LampFile() {
        VQCStringObj file;
        Screen()->FindObject(demo::kLampId)->GetStringProperty(kFileProperty, &file);
        return file.GetText() != nullptr ? file.GetText() : "";
    }
};

TEST_F(DisplayDemo, TheScreenIsADisplayPanelOverTheHelpPageWhoseBackdropHasAHole) {
    VQCDisplayPanel* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetPanelText(), nullptr);
    EXPECT_STREQ(screen->GetPanelText(), "Screens");
    EXPECT_EQ(Page(kScreenPage)->GetParentPage(), Page(kHelpPage));
    const auto& hole = demo::kScreensHoleRect;
    EXPECT_NE(screen->IsClickThroughAt(VQCPoint(hole[0] + 10, hole[1] + 10)), 0);
    EXPECT_EQ(screen->IsClickThroughAt(VQCPoint(demo::kScreensWallPoint[0], demo::kScreensWallPoint[1])), 0);
    EXPECT_EQ(LampFile(), "lampoff");
}

// The popup rule: a click on the screen outside the popup closes the popup and goes no further,
// even on the link that opened it (its click would open the popup again).
TEST_F(DisplayDemo, AClickOnTheScreenBesideThePopupOnlyClosesThePopup) {
    OpenPopup();
    EXPECT_EQ(Page(kPopupPage)->GetParentPage(), Page(kScreenPage));
    ClickAt(On(demo::kScreensPageRect, demo::kScreensWallPoint[0], demo::kScreensWallPoint[1]), 300);
    EXPECT_EQ(Page(kPopupPage), nullptr);
    EXPECT_NE(Page(kScreenPage), nullptr);

    OpenPopup();
    // Beside the press that opened the popup: one on the same spot would be a double click.
    ClickAt(On(demo::kScreensPageRect, demo::kPopupLinkRect[0] + 10, demo::kPopupLinkRect[1] + 10), 300);
    EXPECT_EQ(Page(kPopupPage), nullptr) << "the link's click did not open the popup again";
    EXPECT_NE(Page(kScreenPage), nullptr);
    // With no popup over it, the link works.
    OpenPopup();
}

TEST_F(DisplayDemo, TheLampsNoCloseHotspotLightsItAndThePopupStays) {
    OpenPopup();
    ClickOnScreen(demo::kLampRect);
    EXPECT_EQ(LampFile(), "lampon");
    EXPECT_NE(Page(kPopupPage), nullptr);
}

TEST_F(DisplayDemo, TheKiteSignsNavBarHotspotClosesThePopupThenOpensTheKite) {
    OpenPopup();
    ClickOnScreen(demo::kKiteSignRect);
    EXPECT_EQ(Page(kPopupPage), nullptr);
    VQCPage* kite = Page(kKitePage);
    ASSERT_NE(kite, nullptr);
    EXPECT_NE(dynamic_cast<VQCTransSpritePanel*>(kite->FindPanel(demo::kKitePanelId)), nullptr);
    EXPECT_EQ(LampFile(), "lampoff");
}

// The kite itself keeps a release; on the clear sky around it the release goes to the screen
// below, whose popup rule closes the kite.
TEST_F(DisplayDemo, TheKitesClearSkyPassesTheReleaseToTheScreenBelow) {
    ClickOnScreen(demo::kKiteSignRect);
    ASSERT_NE(Page(kKitePage), nullptr);
    ClickAt(Middle(demo::kKitePopupRect, demo::kKiteRect), 300);
    EXPECT_NE(Page(kKitePage), nullptr);
    ClickAt(On(demo::kKitePopupRect, demo::kKiteClearPoint[0], demo::kKiteClearPoint[1]), 300);
    EXPECT_EQ(Page(kKitePage), nullptr);
    EXPECT_NE(Page(kScreenPage), nullptr);
}

// A click on the wall stays with the screen; one in the window's hole reaches the help page,
// which closes the pages over it.
TEST_F(DisplayDemo, AClickInTheHoleReachesTheHelpPageWhichClosesTheScreen) {
    ClickAt(On(demo::kScreensPageRect, demo::kScreensWallPoint[0], demo::kScreensWallPoint[1]), 300);
    EXPECT_NE(Page(kScreenPage), nullptr);
    const auto& hole = demo::kScreensHoleRect;
    ClickAt(On(demo::kScreensPageRect, hole[0] + 20, hole[1] + 40), 300);
    EXPECT_EQ(Page(kScreenPage), nullptr);
    EXPECT_NE(Page(kHelpPage), nullptr);
}

}  // namespace
