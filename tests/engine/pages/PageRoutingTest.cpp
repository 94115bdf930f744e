/*
 * Follows presses, releases, moves and keys from a page to its panels and objects, and checks what
 * open child pages change about that. Input is given straight to the base page's handlers, and the
 * shared probe log shows who received it and in what order. A press chooses a capture panel, which
 * the release then goes to; a move keeps a roll-over panel until another panel takes over. The
 * last tests deal with child pages that are set aside and with a first paint that has to be
 * repeated.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeRegistry.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "shell/VQCKeyMessage.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;
using Events = std::vector<std::string>;

// A base page with two overlapping panels p1 (0,0)-(100,100) and p2 (50,50)-(150,150), each with
// one probe object covering it, and a child page template (2) for child pages.
class PageRouting : public PageTest {
protected:
    // Leaves Start to the tests, so one of them can still replace the whole title before it is
    // written.
    void SetUp() override {
        PageTest::SetUp();
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 100, 100, {0, 0, 128}),
                                             PanelDef(kw::Display, 2, 50, 50, 100, 100, {128, 0, 0})};
        auto& child = Template(2, kw::CHILD_PAGE);
        child.width = 40;
        child.height = 40;
        child.position = {{300, 300}};
        child.panels = {PanelDef(kw::Display, 1, 0, 0, 40, 40)};
        PanelRecord one, two;
        one.panelId = 1;
        // Object rectangles are relative to their panel, so 0 to 100 covers each panel fully, also
        // the second one, which begins at (50, 50).
        one.objects = {ProbeAt(11, 0, 0, 100, 100, 1)};
        two.panelId = 2;
        two.objects = {ProbeAt(21, 0, 0, 100, 100, 2)};
        AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, one}, {kw::Display, two}});
        m_Child = AddPage(2, kw::CHILD_PAGE, "child");
        m_Child2 = AddPage(2, kw::CHILD_PAGE, "child2");
    }
    VQCPage* Base() { return Engine()->GetFirstOpenPage(); }
    std::uint32_t m_Child = 0;
    std::uint32_t m_Child2 = 0;
};

TEST_F(PageRouting, APressPaintsAPendingUpdateFirstAndGoesToTheEarlierOfOverlappingPanels) {
    ASSERT_EQ(Start(), 1);
    // The probes draw their link id as colour: 1 in the first panel, 2 in the second. (25, 25)
    // lies in the first only, (75, 75) in both.
    EXPECT_EQ(ScreenAt(25, 25), 1);
    EXPECT_EQ(ScreenAt(75, 75), 2) << "the later panel is drawn on top";
    // Only marks the window as needing paint and serves no messages, so the redraws logged below
    // must come from the press itself.
    win::InvalidateRect(VQGetMainWindow(), nullptr, win::FALSE);
    Log().clear();
    Base()->OnMouseDown(VQCPoint(75, 75));
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "p1:redraw");
    EXPECT_EQ(Log()[1], "p2:redraw");
    EXPECT_EQ(Log()[2], "p1:down") << "a press lands on what is shown, in the earlier panel";
    EXPECT_EQ(Log().back(), "o11:down");
    Log().clear();
    Base()->OnMouseUp(VQCPoint(75, 75));
    EXPECT_EQ(Log(), (Events{"p1:up", "o11:click"})) << "the capture panel takes the release";
}

TEST_F(PageRouting, RollingFromPanelToPanelRollsOffBeforeRollingOnAndAnEmptySpotOnlySetsTheArrow) {
    ASSERT_EQ(Start(), 1);
    Log().clear();
    // (10, 10) lies only in the first panel and (140, 140) only in the second, so the overlap
    // plays no part in who gets the move.
    Base()->OnMouseMove(VQCPoint(10, 10));
    Base()->OnMouseMove(VQCPoint(140, 140));
    EXPECT_EQ(Log(), (Events{"p1:rollon", "p1:move", "o11:rollon", "p1:rolloff", "o11:rolloff", "p2:rollon",
                             "p2:move", "o21:rollon"}));
    Log().clear();
    // Another cursor is set first, so finding the arrow afterwards shows that the move over the
    // empty spot changed it.
    Engine()->GetCursorManager().SetCursor("hand");
    Base()->OnMouseMove(VQCPoint(400, 400));
    EXPECT_TRUE(Log().empty());
    ASSERT_NE(Engine()->GetCursorManager().GetCurrent(), nullptr);
    EXPECT_EQ(Engine()->GetCursorManager().GetCurrent()->m_Name, "Arrow");
    Base()->OnMouseMove(VQCPoint(140, 140));
    EXPECT_EQ(Log(), (Events{"p2:move"})) << "the roll-over panel was kept";
    Log().clear();
    Base()->ClearRollover();
    EXPECT_EQ(Log(), (Events{"p2:rolloff", "o21:rolloff"}));
}

TEST_F(PageRouting, AClosingPanelStopsMovesAndKeysAtItself) {
    ASSERT_EQ(Start(), 1);
    VQCKeyMessage key;
    Log().clear();
    Base()->OnKey(key);
    EXPECT_EQ(Log(), (Events{"p1:key", "o11:key", "p2:key", "o21:key"}));
    // Keys otherwise run through both panels in order. With the first one closing, the walk ends
    // there, so the second gets neither the key nor the move, although (140, 140) lies in it
    // alone.
    Base()->FindPanel(1)->SetClosing();
    Log().clear();
    Base()->OnKey(key);
    Base()->OnMouseMove(VQCPoint(140, 140));
    EXPECT_TRUE(Log().empty());
}

TEST_F(PageRouting, AReleaseOverAnotherObjectClicksNothingUnlessTheCapturedObjectOwnsItsCapture) {
    ASSERT_EQ(Start(), 1);
    struct Case {
        std::uint32_t flags;
        Events expected;
    } cases[] = {{0, {"p1:up"}}, {0x2, {"p1:up", "o11:click"}}};
    for (const Case& c : cases) {
        VQCDisplayObject* o11 = Base()->FindPanel(1)->FindObject(11);
        // Both cases use the same object, so the flag is cleared before the case's own value is
        // set.
        o11->ClearFlags(0x2);
        o11->SetFlags(c.flags);
        // Shrunk so that the press at (10, 10) hits the object, while the release at (45, 45) is
        // outside it but still inside the panel.
        o11->GetObjectRect() = VQCRect(0, 0, 40, 40);
        Base()->OnMouseDown(VQCPoint(10, 10));
        EXPECT_EQ(Base()->GetCapturePanel() != nullptr, c.flags == 0) << "an own-capture object is not captured";
        // An own-capture object takes the capture itself when it wants it.
        if (c.flags != 0) Base()->FindPanel(1)->CaptureObject(o11);
        Log().clear();
        Base()->OnMouseUp(VQCPoint(45, 45));
        EXPECT_EQ(Log(), c.expected) << c.flags;
    }
}

TEST_F(PageRouting, ACollagePressWhileATransientChildIsOpenCapturesNothingAndTheReleaseOnlyClosesIt) {
    // Collage objects become probes too, so their presses and clicks reach the log; this has to
    // happen before Start builds the page.
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(VQObj::Collage,
                                                       []() -> VQCDisplayObject* { return new ProbeObject; }));
    // Drops what SetUp composed. The new store has lost the start page along with the templates,
    // so both are set again.
    m_Title = titlewriter::TitleWriter();
    m_Store = titlewriter::TemplateStoreRecord();
    m_Store.startPages = {0};
    Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 200, 200)};
    auto& child = Template(2, kw::CHILD_PAGE);
    child.width = child.height = 20;
    child.position = {{300, 300}};
    child.panels = {PanelDef(kw::Display, 1, 0, 0, 20, 20)};
    PanelRecord panel;
    panel.panelId = 1;
    auto collage = ProbeAt(5, 0, 0, 100, 100);
    collage.type = kw::Collage;
    panel.objects = {collage};
    AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, panel}});
    const std::uint32_t child2 = AddPage(2, kw::CHILD_PAGE, "child");
    ASSERT_EQ(Start(), 1);
    ASSERT_NE(Open(child2), nullptr);
    ASSERT_EQ(Base()->HasTransientChildPage(), 1);
    Log().clear();
    // The panel logs the press but the collage does not, and no capture panel is set, so the
    // release has nothing to click.
    Base()->OnMouseDown(VQCPoint(10, 10));
    EXPECT_EQ(Base()->GetCapturePanel(), nullptr);
    Base()->OnMouseUp(VQCPoint(10, 10));
    EXPECT_EQ(PageCount(), 1) << "the release closed the child page";
    EXPECT_EQ(Log(), (Events{"p1:down", "p1:up"})) << "and clicked nothing";
    Log().clear();
    // With the child page gone, the same press and release now reach the collage as usual.
    Base()->OnMouseDown(VQCPoint(10, 10));
    Base()->OnMouseUp(VQCPoint(10, 10));
    EXPECT_EQ(Log(), (Events{"p1:down", "o5:down", "p1:up", "o5:click"}));
}

TEST_F(PageRouting, APersistentChildIsSetAsideInsteadOfClosedAndTheBasePageClosesItAtTheEnd) {
    ASSERT_EQ(Start(), 1);
    VQCPage* held = Open(m_Child);
    ASSERT_NE(held, nullptr);
    held->SetPersistent();
    // The held page is both persistent and active here. It does not become the parent of the next
    // page; that page goes under the held page's own parent, the base page.
    Engine()->SetActivePage(held);
    VQCPage* grandchild = Open(m_Child2);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->GetParentPage(), Base()) << "a persistent active page gives its parent to new pages";
    Engine()->SetActivePage(Base());
    // The two children part ways: the transient one is closed, while the persistent one leaves the
    // base page's children, joins the engine's held pages and stays open.
    Base()->CloseChildPages(0);
    EXPECT_EQ(Engine()->FindOpenPage(static_cast<std::int32_t>(m_Child)), held) << "still open";
    EXPECT_EQ(Engine()->FindOpenPage(static_cast<std::int32_t>(m_Child2)), nullptr) << "a transient child closed";
    EXPECT_EQ(Engine()->GetHeldPages().Contains(held), 1);
    EXPECT_EQ(Base()->HasChildPage(held), 0);
    // The base page's destruction adopts the held page and closes it with the others.
    VQSetEngine(nullptr);
    // The global engine is cleared before the delete and the member after it, so neither is left
    // pointing at the destroyed engine.
    delete m_Engine;
    m_Engine = nullptr;
}

TEST_F(PageRouting, AFirstPaintWhoseOpenRequestCannotBePostedPaintsNothingAndIsTriedAgain) {
    ASSERT_EQ(Start(), 1);
    VQCPage* child = nullptr;
    {
        // A full queue: the open request of the new page cannot be posted.
        win::SetMessageQueue(24);
        // The 64 attempts are more than the 24 places asked for, and the loop stops at the first
        // post that is refused, which means the queue is full.
        for (int i = 0; i < 64 && win::PostMessageA(VQGetMainWindow(), win::WM_NULL, 0, 0); ++i) {
        }
        // Begun by hand, so that the end of the test can show the delivered open request ending
        // it.
        Engine()->BeginBusy();
        ASSERT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(m_Child), 0, 1), 1);
        child = Engine()->FindOpenPage(static_cast<std::int32_t>(m_Child));
        ASSERT_NE(child, nullptr);
        Log().clear();
        // The refused post makes Refresh answer 0 and leaves the first paint pending, which is
        // what lets a later paint try again.
        EXPECT_EQ(child->Refresh(), 0);
        EXPECT_TRUE(Log().empty()) << "nothing painted";
        EXPECT_EQ(child->IsFirstPaintPending(), 1);
    }
    // Takes the filler messages out of the queue, which makes room for the open request.
    Pump();
    win::InvalidateRect(child->GetHwnd(), nullptr, win::FALSE);
    Log().clear();
    EXPECT_EQ(child->Refresh(), 1);
    EXPECT_EQ(child->IsFirstPaintPending(), 0);
    EXPECT_EQ(Log().front(), "p1:redraw");
    Pump();
    EXPECT_EQ(Engine()->IsBusy(), 0) << "the open request came through and ended the busy state";
}

}  // namespace
}  // namespace pagetest
