/*
 * Opens popup pages over a striped base page and checks their window size, hit codes, placement,
 * look, closing by a click and moving to another parent. The fixture only describes the base page;
 * each test adds its popup pages and then calls Start, since the pages have to be described before
 * the engine opens the title. Expected positions are worked out from the template's numbers and
 * compared with the real window rectangle. With a caption the window is the page height plus
 * caption less 1, and a shadow adds its width to both sides' lengths.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPopupPage.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Screenshot.h"
#include "shell/VQCZoomBox.h"
#include "support/GoldenPicture.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

// The rectangle is in screen coordinates and covers the whole window, with caption and shadow.
VQCRect WindowRect(VQCPage* page) {
    win::RECT r{};
    win::GetWindowRect(page->GetHwnd(), &r);
    return VQCRect(r);
}

// A base page with a striped backdrop (so that shadows show what they darken) and a panel
// definition 2 at (200, 150), 120 by 80, that popups may be placed at.
class Popups : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // Panel 2 is defined in the template but the page has no objects for it. It serves as the
        // anchor area in the placement test.
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 640, 460, {0, 128, 128}),
                                             PanelDef(kw::Display, 2, 200, 150, 120, 80, {0, 128, 128})};
        PanelRecord stripes;
        stripes.panelId = 1;
        // Stripes 20 wide start every 40 pixels, from 0..20 to 600..620, leaving equal gaps of
        // backdrop between them.
        for (int i = 0; i < 16; ++i) stripes.objects.push_back(ProbeAt(100 + i, i * 40, 0, i * 40 + 20, 460, 249));
        AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, stripes}});
    }
    // A popup template of 100 by 60 with one panel, and a page of it; its page reference.
    std::uint32_t PopupPage(std::uint32_t id, std::uint32_t caption, std::uint32_t shadow,
                            const std::function<void(titlewriter::TemplateRecord&)>& more = {}) {
        // value4 is the caption height and flagWord the shadow width, as the window sizes in the
        // tests show.
        auto& t = Template(id, kw::POPUP_PAGE);
        t.width = 100;
        t.height = 60;
        t.value4 = caption;
        t.flagWord = shadow;
        t.panels = {PanelDef(kw::Display, 1, 0, 0, 100, 60, {255, 255, 0})};
        // Runs after the defaults are set, so a test can override any of them.
        if (more) more(t);
        return AddPage(id, kw::POPUP_PAGE, "popup" + std::to_string(id));
    }
    VQCRect ClientOnScreen() {
        VQCRect r;
        VQGetPageScreenRect(r);
        return r;
    }
};

TEST_F(Popups, CaptionAndShadowSetTheCloseBoxTheWindowSizeAndTheHitCodes) {
    // Code 3 is a point that closes the popup, 2 is the caption and 1 is anything else. With
    // caption 20 the close box covers x 0 to 19, so 19 answers 3 and 20 answers 2. The second
    // window is 100 + 8 wide and 60 + 19 + 8 = 87 high, which puts (104, 30) in the right shadow
    // and (20, 83) in the bottom one. With keepOpen set the same points answer 1.
    struct Case {
        std::uint32_t caption;
        std::uint32_t shadow;
        std::int16_t keepOpen;
        std::int32_t closeBox;
        int width;
        int height;
        // Hit codes at points relative to the window's top-left corner.
        std::vector<std::tuple<int, int, std::int32_t>> hits;
    } cases[] = {
        {5, 0, 0, 12, 100, 64, {{2, 2, 3}, {20, 2, 2}, {20, 10, 1}, {-1, 2, 1}}},
        {20, 8, 0, 20, 108, 87, {{2, 2, 3}, {19, 2, 3}, {20, 2, 2}, {20, 30, 1}, {104, 30, 3}, {20, 83, 3}}},
        {20, 8, 1, 20, 108, 87, {{104, 30, 1}, {20, 83, 1}}},
        {0, 8, 0, 0, 108, 68, {{2, 2, 1}, {50, 64, 3}}},
    };
    std::vector<std::uint32_t> pages;
    // All the pages are added before Start. The callback may hold the loop's variables by
    // reference, because PopupPage calls it before returning.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        pages.push_back(PopupPage(static_cast<std::uint32_t>(10 + i), c.caption, c.shadow, [&](auto& t) {
            t.position = {{10, 10}};
            t.pageWords[1] = c.keepOpen;
        }));
    }
    ASSERT_EQ(Start(), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* popup = dynamic_cast<VQCPopupPage*>(Open(pages[i]));
        ASSERT_NE(popup, nullptr) << i;
        EXPECT_EQ(popup->GetCloseBoxWidth(), c.closeBox) << i;
        const VQCRect w = WindowRect(popup);
        EXPECT_EQ(w.GetWidth(), c.width) << i;
        EXPECT_EQ(w.GetHeight(), c.height) << i;
        // HitTest takes screen points, so the offsets are added to the window's corner.
        for (const auto& [x, y, code] : c.hits)
            EXPECT_EQ(popup->HitTest(VQCPoint(w.left + x, w.top + y)), code) << i << " at " << x << "," << y;
        // Closed before the next round, so each popup opens over the base page alone.
        ClosePageWindow(popup);
    }
}

TEST_F(Popups, PlacementFollowsThePositionFlagElseTheRectangleElseTheAreaOfThePlacementBits) {
    struct Case {
        const char* name;
        std::function<void(titlewriter::TemplateRecord&)> setup;
        VQCPoint offset;  // the window's top-left from the base page's client corner
    };
    // The popup is 100 wide and 60 + 19 = 79 high in each case. In the rectangle 200 by 160 that
    // gives 100 + 50 = 150 and 100 + 81 / 2 = 140. In the anchor panel it gives 200 + 10 = 210 and
    // 150 + 1 / 2 = 150, as the division drops the fraction. An offset of (-1, -1) marks the case
    // whose place depends on the client area and is computed after Start.
    const std::vector<Case> cases = {
        {"the position flag wins over the placement bits",
         [](auto& t) {
             t.position = {{50, 40}};
             t.value3 = 0x2;
             t.value1 = 1;
         },
         VQCPoint(50, 40)},
        {"centred in the template's rectangle",
         [](auto& t) { t.rect = {{100, 100, 300, 260}}; }, VQCPoint(100 + 50, 100 + (160 - 60 - 19) / 2)},
        {"centred in the first page's client area", [](auto& t) { t.value1 = 1; }, VQCPoint(-1, -1)},
        {"centred in the anchor panel of the page below",
         [](auto& t) {
             // The same value1 as in the case before, so value3 and the anchor are what move the
             // popup from the client area to panel 2.
             t.value1 = 1;
             t.value3 = 0x101;
             t.anchor = {{1u, 2u}};
         },
         VQCPoint(200 + 10, 150 + (80 - 60 - 19) / 2)},
    };
    std::vector<std::uint32_t> pages;
    for (std::size_t i = 0; i < cases.size(); ++i)
        pages.push_back(PopupPage(static_cast<std::uint32_t>(20 + i), 20, 0, cases[i].setup));
    ASSERT_EQ(Start(), 1);
    // The client area can be measured only once the main window is up.
    const VQCRect client = ClientOnScreen();
    const VQCPoint centred((client.GetWidth() - 100) / 2, (client.GetHeight() - 60 - 19) / 2);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const VQCPoint expected = cases[i].offset.x < 0 ? centred : cases[i].offset;
        VQCPage* popup = Open(pages[i]);
        ASSERT_NE(popup, nullptr) << cases[i].name;
        const VQCRect w = WindowRect(popup);
        EXPECT_EQ(w.left - client.left, expected.x) << cases[i].name;
        EXPECT_EQ(w.top - client.top, expected.y) << cases[i].name;
        // The next popup must find the base page directly below it, because the anchor is looked
        // up there.
        ClosePageWindow(popup);
    }
}

TEST_F(Popups, ACaptionedPopupWithAShadowLooksAsItShould) {
    const std::uint32_t page = PopupPage(30, 20, 8, [](auto& t) { t.position = {{50, 40}}; });
    ASSERT_EQ(Start(), 1);
    ASSERT_NE(Open(page), nullptr);
    const VQCRect client = ClientOnScreen();
    const win::IndexedPicture screen = win::CaptureScreen();
    // The window covers (50, 40) to (158, 127) from the client corner, so the crop leaves at least
    // 10 pixels of backdrop on each side. That keeps the whole shadow, and the stripes it darkens,
    // in the picture.
    qz32test::ExpectGoldenPicture("engine/popup_caption20_shadow8",
                                  qz32test::CropPicture(screen, client.left + 40, client.top + 30, client.left + 170,
                                                        client.top + 140));
}

TEST_F(Popups, AClickInTheShadowClosesAPopupThatClosesWithItsParent) {
    const std::uint32_t page = PopupPage(31, 20, 8, [](auto& t) { t.position = {{50, 40}}; });
    ASSERT_EQ(Start(), 1);
    ASSERT_NE(Open(page), nullptr);
    ASSERT_EQ(PageCount(), 2);
    // The y of 80 is 40 below the window's top, clear of the caption, so the shadow alone can be
    // what closes the popup.
    Play("click 154 80\nwait 50\n");  // right shadow band: x 50+100..50+108
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(Popups, MovingUnderAnotherParentKeepsTheUsersNoTransitionsOption) {
    const std::uint32_t page = PopupPage(32, 20, 0, [](auto& t) { t.position = {{50, 40}}; });
    ASSERT_EQ(Start(), 1);
    auto* popup = dynamic_cast<VQCPopupPage*>(Open(page));
    ASSERT_NE(popup, nullptr);
    // Runs with the option off and then on: a Reparent that left it at one fixed value would fail
    // in one of the rounds.
    for (std::int16_t option : {std::int16_t{0}, std::int16_t{1}}) {
        // SetEffectsFlag turns transitions off and ClearEffectsFlag turns them on again, the
        // reverse of what the names suggest.
        if (option != 0)
            Engine()->SetEffectsFlag();
        else
            Engine()->ClearEffectsFlag();
        const VQCRect before = WindowRect(popup);
        // The parent is the page the popup already lies over, so its rectangle is expected to stay
        // the same.
        EXPECT_EQ(popup->Reparent(Engine()->GetFirstOpenPage()), 1);
        EXPECT_EQ(Engine()->GetNoTransitions(), option);
        EXPECT_EQ(WindowRect(popup), before) << "the new window takes the old one's place";
        EXPECT_NE(popup->GetHwnd(), nullptr);
    }
}

}  // namespace
}  // namespace pagetest
