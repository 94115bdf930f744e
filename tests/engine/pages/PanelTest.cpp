/*
 * Exercises a panel and its display objects on a real opened page: property codes and bounds, hit
 * testing, Z order, scrolling, redraw with a caret, and loading an object from bytes. The fixture
 * describes a template and one page, starts the engine, and the tests then fetch panels and
 * objects through the first open page. Setters answer 0 on success and another code on refusal, so
 * the tests read the rectangle or value back after the code to see what was kept. Most tests reuse
 * one object through several steps, so the order of those steps matters.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "engine/VQCCaret.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScrollyPanel.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCShapeMask.h"
#include "platform/core/Window.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

// A base page with panel 1 at (100, 100), 100 by 100, navy (index 4), holding probe objects
// o1 (10,10)-(20,20) maroon (index 1) and o2 (30,30)-(40,40) green (index 2) at Z order 5.
class Panels : public PageTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the template and the page, and Start last, because
        // Start opens what has been described by then. A failed assertion here keeps the test body
        // from running, so the bodies use the panels without null checks.
        PageTest::SetUp();
        // Panel 2 is given no width or height on purpose: its size has to come from its objects.
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 100, 100, 100, 100, {0, 0, 128}),
                                             PanelDef(kw::Display, 2, 0, 300, 0, 0)};
        PanelRecord one, grow;
        one.panelId = 1;
        one.objects = {ProbeAt(1, 10, 10, 20, 20, 1), ProbeAt(2, 30, 30, 40, 40, 2, 5)};
        grow.panelId = 2;
        // The union of 60 by 10 and 10 by 25 is 60 by 25, larger than either object alone, so
        // growing to just one of them would be noticed.
        grow.objects = {ProbeAt(3, 0, 0, 60, 10, 3), ProbeAt(4, 0, 0, 10, 25, 3)};
        AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, one}, {kw::Display, grow}});
        ASSERT_EQ(Start(), 1);
    }
    // Looks the panel up anew on each call and hands out a pointer the page still owns. An unknown
    // id is not guarded against here.
    VQCPanel* Panel(std::int32_t id) { return Engine()->GetFirstOpenPage()->FindPanel(id); }
    VQCDisplayObject* Object(std::int32_t id) { return Panel(1)->FindObject(id); }
};

// The cases run on one object and build on each other: each "after" rectangle is the start of the
// next case. Left keeps the width, so 95 on a 10 wide object would end at 105 in a 100 wide panel
// and is refused. Height 31 from top 70 would end at 101 and is refused as well, while 5 gives a
// bottom of 75.
TEST_F(Panels, ObjectPropertiesAnswerTheirCodesAndKeepTheObjectWhenRefused) {
    struct Case {
        const char* name;
        std::int32_t id;
        std::int32_t value;
        std::int16_t code;
        VQCRect after;
    } cases[] = {
        {"Left -1", 1, -1, 3, VQCRect(10, 10, 20, 20)},
        {"Left past the panel", 1, 95, 3, VQCRect(10, 10, 20, 20)},
        {"Left the same", 1, 10, 0, VQCRect(10, 10, 20, 20)},
        {"Left moves", 1, 50, 0, VQCRect(50, 10, 60, 20)},
        {"Top moves", 2, 70, 0, VQCRect(50, 70, 60, 80)},
        {"Width moves the right edge", 3, 30, 0, VQCRect(50, 70, 80, 80)},
        {"Height past the panel", 4, 31, 3, VQCRect(50, 70, 80, 80)},
        {"Height moves the bottom edge", 4, 5, 0, VQCRect(50, 70, 80, 75)},
    };
    VQCDisplayObject* o = Object(1);
    for (const Case& c : cases) {
        // Code and rectangle are checked together, since a refusal must leave the rectangle of the
        // preceding case untouched.
        EXPECT_EQ(o->SetIntProperty(c.id, c.value), c.code) << c.name;
        EXPECT_EQ(o->GetObjectRect(), c.after) << c.name;
    }
    std::int32_t z = 0;
    // Z order is accepted from -30000 to 30000, and one step past either end answers 2.
    EXPECT_EQ(o->SetIntProperty(29, 30001), 2);
    EXPECT_EQ(o->SetIntProperty(29, -30001), 2);
    EXPECT_EQ(o->SetIntProperty(29, 30000), 0);
    EXPECT_EQ(o->GetIntProperty(29, &z), 0);
    EXPECT_EQ(z, 30000);
    // The child list runs from back to front, so the last entry is the one nearest the viewer.
    EXPECT_EQ(Panel(1)->GetChildren().Last(), o) << "re-sorted in front of the object of Z order 5";
    EXPECT_EQ(o->SetIntProperty(29, 5), 0);
    EXPECT_EQ(Panel(1)->GetChildren().Last(), o) << "an equal Z order goes behind what was there: stays last";
    EXPECT_EQ(o->GetIntProperty(1, nullptr), 2) << "no place for the value";
    EXPECT_EQ(o->GetIntProperty(5, &z), 1) << "no such property";
}

TEST_F(Panels, ObjectFlagNameCursorAndShapeProperties) {
    VQCDisplayObject* o = Object(1);
    // Starts at a value no flag has, so a getter that writes nothing cannot pass for a cleared
    // flag.
    std::int16_t b = -1;
    EXPECT_EQ(o->SetBoolProperty(8, 1), 0);
    EXPECT_EQ(o->HitTest(VQCPoint(15, 15)), 0) << "Disabled refuses every point";
    EXPECT_EQ(o->SetBoolProperty(8, 2), 0) << "any value but 1 clears";
    EXPECT_EQ(o->HitTest(VQCPoint(15, 15)), 1);
    // The object spans (10,10)-(20,20), so this is its right and bottom edge. The hit rectangle is
    // closed, unlike a drawn rectangle that stops one pixel short.
    EXPECT_EQ(o->HitTest(VQCPoint(20, 20)), 1) << "edges count as inside";
    EXPECT_EQ(o->SetBoolProperty(12, 1), 0);
    EXPECT_EQ(o->TestFlags(0x2), 1) << "OwnCapture is flag bit 0x2";
    // The setter answers 0 although the flag does not take, so only reading it back tells whether
    // it is set.
    EXPECT_EQ(o->SetBoolProperty(27, 1), 0);
    EXPECT_EQ(o->GetBoolProperty(27, &b), 0);
    EXPECT_EQ(b, 0) << "PolyRegion without a mask stays clear";
    EXPECT_EQ(o->GetBoolProperty(30, &b), 0);
    EXPECT_EQ(b, 1) << "visible from construction";
    VQCStringObj text;
    EXPECT_EQ(o->GetStringProperty(23, &text), 0);
    EXPECT_EQ(text, "m_Name");
    EXPECT_EQ(o->SetStringProperty(23, "other"), 5);
    // An unknown cursor also answers 0, so the code does not reveal that the name was ignored.
    EXPECT_EQ(o->SetStringProperty(33, "NoSuchCursor"), 0);
    EXPECT_EQ(o->GetCursorName().GetLength(), 0) << "the old (empty) cursor name stays";
    // A known name is matched without regard to case and kept in capitals.
    EXPECT_EQ(o->SetStringProperty(33, "hand"), 0);
    EXPECT_EQ(o->GetCursorName(), "HAND");
    EXPECT_EQ(o->SetStringProperty(1, "x"), 7) << "Left is no string";
    std::int32_t nameId = 0;
    // The answer is the kind of property: 1 for the integer Left, 3 for the string cursor name, 0
    // for one that is not described. The name's id comes back through the pointer.
    EXPECT_EQ(o->DescribeProperty(1, &nameId), 1);
    EXPECT_EQ(nameId, 1300);
    EXPECT_EQ(o->DescribeProperty(26, &nameId), 0) << "Transparent is not described by the base";
    EXPECT_EQ(o->DescribeProperty(33, &nameId), 3);
}

// Panels answer to the same property ids as objects, but their bound is the page rather than a
// panel.
TEST_F(Panels, PanelPropertiesAndTheirBound) {
    VQCPanel* p = Panel(1);
    std::int32_t v = 0;
    std::int16_t b = -1;
    EXPECT_EQ(p->SetIntProperty(1, -1), 3);
    EXPECT_EQ(p->GetRect(), VQCRect(100, 100, 200, 200));
    // The panel is 100 wide, so this would put its right edge at 700.
    EXPECT_EQ(p->SetIntProperty(1, 600), 3) << "past the page's width";
    // Width moves the right edge alone, from 200 to 150; the height read next is still 100.
    EXPECT_EQ(p->SetIntProperty(3, 50), 0);
    EXPECT_EQ(p->GetRect(), VQCRect(100, 100, 150, 200));
    EXPECT_EQ(p->GetIntProperty(4, &v), 0);
    EXPECT_EQ(v, 100);
    VQCStringObj name;
    EXPECT_EQ(p->GetStringProperty(23, &name), 0);
    EXPECT_EQ(name, "m_Name");
    EXPECT_EQ(p->SetStringProperty(23, "x"), 5);
    // Clearing with 2 and then setting with 1 shows both states, so neither check can pass on the
    // initial value alone.
    EXPECT_EQ(p->SetBoolProperty(22, 2), 0);
    EXPECT_EQ(p->GetBoolProperty(22, &b), 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(p->SetBoolProperty(22, 1), 0);
    EXPECT_EQ(p->GetPageCloseIfClicked(), 1);
    EXPECT_EQ(p->GetIntProperty(23, &v), 1) << "Name is no integer";
}

// After scrolling by 30, a content x of 35 lies 5 pixels inside the panel: page x 105 at first,
// and 305 once the panel's left edge is 300. The y of 135 is the panel's top of 100 plus 35,
// within o2's 30 to 40.
TEST_F(Panels, AMovedScrolledPanelDrawsItsContentAtItsNewPlace) {
    VQCPanel* p = Panel(1);
    ASSERT_EQ(p->SetIntProperty(6, 30), 0);  // scrolled 30 to the right
    EXPECT_EQ(ScreenAt(100 + 35 - 30, 135), 2) << "o2 (content 30..40) shows at page x 100..110";
    ASSERT_EQ(p->SetIntProperty(1, 300), 0);
    EXPECT_EQ(ScreenAt(300 + 35 - 30, 135), 2) << "drawn in content coordinates at the new place";
    // Page x 350 is content x 80, where no object lies, so the panel's own navy must be there.
    EXPECT_EQ(ScreenAt(300 + 50, 150), 4) << "the background too";
}

TEST_F(Panels, AZeroSizedDefinitionGrowsToItsContentAndEveryRedrawShowsTheCaretAgain) {
    EXPECT_EQ(Panel(2)->GetRect(), VQCRect(0, 300, 60, 325));
    EXPECT_EQ(Panel(2)->GetExtent().width, 60);
    VQCCaret* caret = Engine()->GetCaret();
    ASSERT_NE(caret, nullptr);
    // The caret belongs to an object of panel 1, so each redraw of that panel has to hide it while
    // drawing and bring it back afterwards.
    caret->Create(Object(1), VQCPoint(2, 2), 8);
    ASSERT_EQ(caret->Show(Object(1)), 1);
    // An empty rectangle over the caret's object, one outside the panel, and the whole panel.
    const VQCRect empty(15, 5, 15, 50);
    const VQCRect outside(500, 500, 600, 600);
    // The cast gives all three entries one pointer type, without which the list's type cannot be
    // deduced. A null rectangle stands for the whole panel.
    for (const VQCRect* rect : {&empty, &outside, static_cast<const VQCRect*>(nullptr)}) {
        EXPECT_EQ(Panel(1)->Redraw(nullptr, rect, 1), 1);
        EXPECT_EQ(caret->IsHiddenForDrawing(), 0) << "shown again on every way out";
        EXPECT_EQ(caret->IsShown(), 1);
    }
    // Gives the caret up while the object that owns it still exists.
    caret->ReleaseOwner(Object(1));
}

TEST_F(Panels, ObjectsStayInZOrderAndTheFrontMostHitsFirst) {
    VQCDisplayObjectList& objects = Panel(1)->GetChildren();
    // Writes through the returned reference, past the checks of the property setter. Object 1 now
    // covers (35,35) too, so both objects compete for that point.
    Object(1)->GetObjectRect() = VQCRect(0, 0, 50, 50);
    EXPECT_EQ(Panel(1)->ObjectAt(VQCPoint(35, 35)), Object(2)) << "Z order 5 lies in front";
    // State bit 0x1 makes object 2 refuse the point, and the search goes on to the object behind
    // it. The list order does not change.
    Object(2)->SetStateFlags(0x1);
    EXPECT_EQ(Panel(1)->ObjectAt(VQCPoint(35, 35)), Object(1));
    EXPECT_EQ(objects.First(), Object(1));
    EXPECT_EQ(Panel(1)->FindObject(-1), nullptr);
}

// The base block: "NoRectScrunge" leaves the rectangle out, "FixedPosition" keeps it as the
// home rectangle, "PolyRegion" reads a mask (one without runs is dropped).
TEST_F(Panels, TheBaseBlockReadsWhatItsFlagsSay) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::vector<std::uint32_t> runs;
        VQCRect rect;
        bool hasMask;
    } cases[] = {
        {"plain", 0, {}, VQCRect(1, 2, 3, 4), false},
        {"NoRectScrunge", titlewriter::kObjectNoRectScrunge, {}, VQCRect(), false},
        {"PolyRegion", titlewriter::kObjectPolyRegion, {VQCShapeMask::MakeRun(0, 4, 0)}, VQCRect(1, 2, 3, 4), true},
        {"empty mask", titlewriter::kObjectPolyRegion, {}, VQCRect(1, 2, 3, 4), false},
    };
    // Each record is written to bytes and loaded into a fresh probe. The stream must end exactly
    // at the last byte: a field read or skipped wrongly for some flag would shift everything after
    // it.
    for (const Case& c : cases) {
        titlewriter::ObjectRecord r = ProbeAt(9, 1, 2, 3, 4, 0, 0, c.flags);
        r.base.cursor = m_Title.Str("\\start\\");  // a text already in the pool
        // The row count is 1 in all cases, so the two PolyRegion cases differ only in whether
        // there are runs.
        r.base.mask.rowCount = 1;
        r.base.mask.runs = c.runs;
        titlewriter::ByteWriter w;
        r.base.WriteTo(w);
        const std::vector<std::uint8_t> bytes = w.Take();
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        ProbeObject o;
        ASSERT_EQ(o.Load(s, Panel(1), VQObj::Hotspot), 1) << c.name;
        EXPECT_EQ(s.Tell(), static_cast<std::int32_t>(bytes.size())) << c.name;
        EXPECT_EQ(o.GetObjectRect(), c.rect) << c.name;
        EXPECT_EQ(o.GetShapeMask() != nullptr, c.hasMask) << c.name;
        EXPECT_EQ(o.GetCursorName(), "\\start\\") << c.name << ": the field after the rectangle";
    }
}

// The panels here are built straight from panel definition 1 and are not part of the page. The
// first has content no larger than its view, so ScrollTo succeeds and leaves it at (0,0).
TEST_F(Panels, AScrollingPanelThatFitsNeverMovesAndOneThatDoesNotStopsAtItsEnd) {
    VQCScrollyPanel fits;
    ASSERT_EQ(fits.InitFromTemplate(1, Engine()->GetFirstOpenPage()->GetPageDefinition()), 1);
    ASSERT_EQ(fits.Realize(), 1);
    EXPECT_EQ(fits.CanScroll(), 0);
    EXPECT_EQ(fits.ScrollTo(50, 50, 1), 1);
    EXPECT_EQ(fits.GetScrollPos(), VQCPoint(0, 0));
    // Makes the protected GrowExtent callable, so the content can be made larger than the 100 by
    // 100 view without adding objects.
    struct Wide : VQCScrollyPanel {
        void Grow() { GrowExtent(VQCRect(0, 0, 400, 150)); }
    } wide;
    ASSERT_EQ(wide.InitFromTemplate(1, Engine()->GetFirstOpenPage()->GetPageDefinition()), 1);
    wide.Grow();
    ASSERT_EQ(wide.Realize(), 1);
    EXPECT_EQ(wide.CanScroll(), 1);
    // The furthest position is extent less view: 400 - 100 = 300 across and 150 - 100 = 50 down.
    // So 1000 stops at 300, while 20 is within range and stays.
    EXPECT_EQ(wide.ScrollTo(1000, 20, 0), 0) << "no redraw asked";
    EXPECT_EQ(wide.GetScrollPos(), VQCPoint(300, 20)) << "extent 400 less view 100";
    // Only the far end is limited: 70 is cut to 50, but -5 goes through unchanged.
    EXPECT_EQ(wide.ScrollTo(-5, 70, 0), 0);
    EXPECT_EQ(wide.GetScrollPos(), VQCPoint(-5, 50)) << "a negative value is kept";
}

}  // namespace
}  // namespace pagetest
