// The caret of edit boxes: made for an owner in the active page window, shown only for the
// focus page window, remade when the focus leaves and comes back, kept over redraws away from
// its owner, forgotten with its window, and taken from one owner by another.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/VQCCaret.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "platform/core/Window.h"
#include "platform/gdi/Caret.h"
#include "shell/VQCEngineServices.h"
#include "tools/titlewriter/Keywords.h"

namespace {

namespace kw = titlewriter::keyword;

// The lost handler is a plain function without context, so it records into this global, which
// SetUp empties for each test.
std::vector<VQCDisplayObject*> g_Lost;

// An object of the panel that notes, each time it is drawn, whether the caret was hidden.
class Probe : public VQCDisplayObject {
public:
    std::int16_t Draw(VQCPort*, const VQCRect&) override {
        seen.push_back(VQGetEngine()->GetCaret()->IsHiddenForDrawing());
        return 1;
    }
    std::vector<int> seen;
};
void RecordLost(VQCDisplayObject* owner) { g_Lost.push_back(owner); }

// Starts an engine on a title with one Display panel, 7, at (40, 30), and places two edit boxes in
// it, a at (10, 20) and b at (10, 60). The expected caret positions add up the panel's place, the
// box's place, the point in the box and, for y, the caption height.
class Caret : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Lost.clear();
        VQSetCaretLostHandler(RecordLost);
        titlewriter::PanelDefRecord panel;
        panel.panelType = kw::Display;
        panel.panelId = 7;
        panel.x = 40;
        panel.y = 30;
        panel.width = 300;
        panel.height = 200;
        WriteTitle(PanelTitle(panel));
        ASSERT_EQ(StartEngine(), 1);
        page_ = Engine()->GetFirstOpenPage();
        ASSERT_NE(page_, nullptr);
        window = page_->GetHwnd();
        ASSERT_NE(window, nullptr);
        panel_ = page_->GetPageDefinition()->FindPanel(7);
        ASSERT_NE(panel_, nullptr);
        // Init ties the boxes to the panel, but they are not inserted among its children, so a
        // redraw of the panel does not reach them.
        for (VQCDisplayObject* box : {&a, &b}) box->Init(panel_, VQObj::EditBox);
        a.SetRect(VQCRect(10, 20, 110, 40));
        b.SetRect(VQCRect(10, 60, 110, 80));
        caret = Engine()->GetCaret();
        ASSERT_NE(caret, nullptr);
        caption = page_->GetCaptionHeight();
        // The caret shows only in the focus page window, so the tests need the focus there from
        // the start.
        win::SetFocus(window);
    }
    void TearDown() override {
        VQSetCaretLostHandler(nullptr);
        // GoogleTest runs TearDown even after a failed assertion in SetUp, and then the caret may
        // still be null. The boxes are released while the engine still exists.
        if (caret != nullptr) {
            caret->ReleaseOwner(&a);
            caret->ReleaseOwner(&b);
        }
        // The boxes are not the panel's: they must not reach back into it when they go.
        a.ForgetOwner();
        b.ForgetOwner();
        EngineTest::TearDown();
    }
    // The caret's top-left in the window's client coordinates, or (-1, -1) without one.
    win::POINT Where() const {
        // (-1, -1) lets a missing caret fail a position check instead of passing with a stale
        // point.
        win::POINT p{-1, -1};
        if (win::GetCaretInfo().exists) win::GetCaretPos(&p);
        return p;
    }
    static bool Visible() {
        const win::CaretInfo info = win::GetCaretInfo();
        // Hides of the system caret add up, so it is visible only at a count of 0.
        return info.exists && info.hideCount == 0;
    }

    VQCPage* page_ = nullptr;
    VQCPanel* panel_ = nullptr;
    win::HWND window = nullptr;
    VQCCaret* caret = nullptr;
    std::int32_t caption = 0;
    VQCDisplayObject a, b;
};

TEST_F(Caret, TheEngineMakesItAndAnswersTheShellsFocusCalls) {
    ASSERT_NE(VQGetEngineServices(), nullptr);
    EXPECT_TRUE(VQGetEngineServices()->HasCaret());
    EXPECT_EQ(caret->GetOwner(), nullptr);
    EXPECT_EQ(caret->GetHeight(), 10);
}

TEST_F(Caret, CreateShowsItAtTheOwnersPointInTheActivePageWindow) {
    caret->Create(&a, VQCPoint(3, 4), 14);
    EXPECT_EQ(caret->GetOwner(), &a);
    EXPECT_EQ(caret->GetWindow(), window);
    // The offset is the box's corner in the window, without the point (3, 4): x is 10 + 40 = 50,
    // and the caret itself stands at 53.
    EXPECT_EQ(caret->GetOffset().x, 10 + 40);
    EXPECT_EQ(caret->GetOffset().y, 20 + 30 + caption);
    const win::CaretInfo info = win::GetCaretInfo();
    ASSERT_TRUE(info.exists);
    EXPECT_EQ(info.window, window);
    EXPECT_EQ(info.screenRect.right - info.screenRect.left, 2);
    EXPECT_EQ(info.screenRect.bottom - info.screenRect.top, 14);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Where().x, 53);
    EXPECT_EQ(Where().y, 54 + caption);
    EXPECT_EQ(win::GetFocus(), window) << "the focus came back to the window";

    EXPECT_EQ(caret->SetPosition(&b, VQCPoint(9, 9)), 0) << "only the owner moves it";
    // The new point replaces the old one and is not added to it: x is 50 + 20 = 70 and y is 50 + 1
    // plus the caption.
    EXPECT_EQ(caret->SetPosition(&a, VQCPoint(20, 1)), 1);
    EXPECT_EQ(Where().x, 70);
    EXPECT_EQ(Where().y, 51 + caption);
    EXPECT_TRUE(Visible());
}

TEST_F(Caret, ShowIsOnlyForTheOwnerWhileItsWindowIsTheFocusPageWindow) {
    caret->Create(&a, VQCPoint(0, 0), 12);
    caret->Hide(&a);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(caret->Show(&b), 0);
    // Only the engine's focus page is cleared here, without a call to win::SetFocus, so the
    // refusal comes from the engine's own record of the focus.
    Engine()->SetFocusPage(nullptr);
    EXPECT_EQ(caret->Show(&a), 0);
    EXPECT_EQ(caret->IsShown(), 0);
    EXPECT_FALSE(Visible());
    Engine()->SetFocusPage(page_);
    EXPECT_EQ(caret->Show(&a), 1);
    EXPECT_TRUE(Visible());
}

TEST_F(Caret, LosingAndRegainingTheFocusRemakesItWhereItWas) {
    caret->Create(&a, VQCPoint(5, 6), 12);
    // The system caret goes but the owner stays, which is what lets the return of the focus remake
    // it at (50 + 5, 50 + 6 + caption) without another Create.
    win::SetFocus(nullptr);
    EXPECT_FALSE(win::GetCaretInfo().exists) << "a lost focus destroys the system caret";
    EXPECT_EQ(caret->GetOwner(), &a);
    win::SetFocus(window);
    ASSERT_TRUE(Visible());
    EXPECT_EQ(Where().x, 55);
    EXPECT_EQ(Where().y, 56 + caption);
    // OnActivate answers 1 for a window that is not the caret's and 0 for its own.
    EXPECT_EQ(caret->OnActivate(nullptr), 1) << "another window";
    EXPECT_EQ(caret->OnActivate(window), 0);
}

TEST_F(Caret, ARedrawAwayFromTheOwnerKeepsItAndOneOverItHidesItUntilDone) {
    auto* probe = new Probe;
    probe->Init(panel_, VQObj::Bitmap);
    // The probe covers the whole 300 by 200 panel, so both partial redraws below reach it and add
    // one entry each.
    probe->SetRect(VQCRect(0, 0, 300, 200));
    ASSERT_EQ(panel_->GetChildren().InsertByZOrder(probe), 1);
    caret->Create(&a, VQCPoint(0, 0), 12);
    // Content coordinates of the panel: right of a's rectangle (10, 20, 110, 40) in the window,
    // though not when the panel's place were left out.
    const VQCRect away(120, 20, 160, 40);
    // In the window this area runs from x = 160 to 200, while a ends at 150, so the caret stays
    // visible while the probe draws.
    panel_->Redraw(nullptr, &away, 1);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(probe->seen, std::vector<int>{0});

    const VQCRect over(0, 25, 40, 30);  // meets a's rectangle (10, 20, 110, 40)
    // Without a rectangle the whole window counts as redrawn, so the caret is hidden wherever it
    // stands.
    caret->HideForDrawing(window, nullptr);
    EXPECT_FALSE(Visible()) << "a redraw of the whole window";
    caret->ShowAfterDrawing();
    EXPECT_TRUE(Visible());
    VQCRect overInWindow = over;
    // HideForDrawing takes window coordinates. The area becomes x 40 to 80 and y 55 to 60 plus the
    // caption, which meets a at x 50 to 150 and y 50 to 70 plus the caption.
    overInWindow.Offset(40, 30 + caption);
    caret->HideForDrawing(window, &overInWindow);
    EXPECT_EQ(caret->IsHiddenForDrawing(), 1);
    EXPECT_FALSE(Visible());
    caret->ShowAfterDrawing();
    EXPECT_TRUE(Visible());
    // The direct calls above drew nothing, so the second entry in seen comes from this redraw,
    // which hides and shows the caret by itself.
    panel_->Redraw(nullptr, &over, 1);
    EXPECT_EQ(probe->seen, (std::vector<int>{0, 1})) << "hidden while the panel drew over it";
    EXPECT_TRUE(Visible()) << "and shown again after";
    EXPECT_EQ(caret->IsHiddenForDrawing(), 0);
}

TEST_F(Caret, AnotherOwnerTakesItAndTheFirstIsTold) {
    caret->Create(&a, VQCPoint(0, 0), 12);
    caret->Create(&b, VQCPoint(1, 2), 16);
    ASSERT_EQ(g_Lost.size(), 1u);
    EXPECT_EQ(g_Lost[0], &a);
    EXPECT_EQ(caret->GetOwner(), &b);
    // The point's y of 2 is added to b's top, 60, then the panel's 30 and the caption.
    EXPECT_EQ(Where().y, 62 + 30 + caption);
    EXPECT_TRUE(Visible());
    caret->Create(&b, VQCPoint(2, 2), 16);
    EXPECT_EQ(g_Lost.size(), 1u) << "the owner making it again is not told";
}

TEST_F(Caret, ReleaseOwnerHidesItAndForgetsOwnerAndWindow) {
    caret->Create(&a, VQCPoint(0, 0), 12);
    // A box that does not own the caret cannot release it, so a call for the wrong box leaves a as
    // the owner.
    EXPECT_EQ(caret->ReleaseOwner(&b), 0);
    EXPECT_EQ(caret->ReleaseOwner(&a), 1);
    EXPECT_EQ(caret->GetOwner(), nullptr);
    EXPECT_EQ(caret->GetWindow(), nullptr);
    EXPECT_TRUE(win::GetCaretInfo().exists) << "the system caret is not destroyed";
    EXPECT_FALSE(Visible());
}

TEST_F(Caret, ItsWindowGoingDestroysItAndForgetsTheOwner) {
    caret->Create(&a, VQCPoint(0, 0), 12);
    // The address of b serves only as a handle value that differs from the real window; it is not
    // a window.
    caret->OnWindowDestroyed(reinterpret_cast<win::HWND>(&b));
    EXPECT_EQ(caret->GetOwner(), &a) << "another window";
    // This call takes the route through the engine services instead of calling the caret directly,
    // so it also checks that the message is passed on.
    VQGetEngineServices()->CaretWindowDestroyed(window);
    EXPECT_EQ(caret->GetOwner(), nullptr);
    EXPECT_EQ(caret->GetWindow(), nullptr);
    EXPECT_FALSE(win::GetCaretInfo().exists);
}

}  // namespace
