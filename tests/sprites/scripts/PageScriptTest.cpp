/*
 * Runs scripts against an open page to check how names with panel and page filters find variables,
 * objects and their properties. The fixture writes a title in which the same variable id and the
 * same object id occur in several places with different values, starts the engine on it and keeps
 * the page and the two panels it opened. Each lookup starts from a context object, normally object
 * 41 of panel 7, and the value that comes back tells which scope or object answered.
 */
#include "ScriptFixture.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptScope.h"
#include "tools/titlewriter/Keywords.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;
namespace kw = titlewriter::keyword;

// Holds 1 globally, 70 in panel 7 and 80 in panel 8, so the number read identifies the scope.
constexpr std::int32_t kShared = 5;     // defined globally and in both panels
constexpr std::int32_t kToEight = 6;    // object 40 of panel 8 on the context's page
constexpr std::int32_t kToSeven = 9;    // object 40 of panel 7 on page 0
constexpr std::int32_t kToClosed = 10;  // object 40 of panel 7 on page 1, which is not open

// The rectangle is given as left, top, right, bottom. Object ids need to be unique within a panel
// only, which is why both panels can have an object 40.
tw::ObjectRecord Object(std::int32_t id, std::array<std::int16_t, 4> rect) {
    tw::ObjectRecord o;
    o.type = kw::Hotspot;
    o.base.id = id;
    o.base.rect = rect;
    return o;
}

// Page 0 holds panels 7 and 8, each with an object 40 (and panel 7 an object 41) and a scope
// of its own that defines the shared variable again. Plain panels and display objects stand
// for the title's own classes.
class PageScripts : public ScriptTest {
protected:
    // The steps depend on their order: the classes are registered before the engine starts and
    // creates panels and objects, and the title is written completely before the engine opens it.
    void SetUp() override {
        ScriptTest::SetUp();
        VQCTypeRegistry::SetPanelClass(VQPnl::Display, []() -> VQCPanel* { return new VQCPanel; });
        VQCTypeRegistry::SetDisplayObjectClass(VQObj::Hotspot, []() -> VQCDisplayObject* { return new VQCDisplayObject; });

        tw::TemplateStoreRecord store;
        tw::TitleWriter title = BasicTitle(&store);
        store.globals.globalVariables = {Var::Number(kShared, 1), Var::Object(kToEight, 40, 8, -1),
                                         Var::Object(kToSeven, 40, 7, 0), Var::Object(kToClosed, 40, 7, 1)};
        tw::PanelRecord seven;
        seven.panelId = 7;
        seven.objects = {Object(40, {10, 10, 50, 50}), Object(41, {60, 10, 70, 20})};
        seven.scope = tw::ScriptScopeRecord{{Var::Number(kShared, 70)}, {}};
        tw::PanelRecord eight;
        eight.panelId = 8;
        eight.objects = {Object(40, {100, 100, 120, 130})};
        eight.scope = tw::ScriptScopeRecord{{Var::Number(kShared, 80)}, {}};
        // Page data: page 0, page 1, then the records of panels 7 and 8.
        tw::TemplateRecord& base = store.templates[0];
        for (std::uint32_t id : {7u, 8u}) {
            tw::PanelDefRecord def;
            def.panelType = kw::Display;
            def.panelId = id;
            // Points to the panel's record in the page list, which starts at 0: panel 7 gets 2 and
            // panel 8 gets 3, right after the two pages. Adding a page before them means changing
            // the 5.
            def.pageData = id - 5;
            def.width = 640;
            def.height = 460;
            base.panels.push_back(def);
            base.panelIds.push_back(id);
        }
        // Comes after all changes to the store, because the title receives the definitions as they
        // stand at this call.
        store.WriteTo(title.Definitions());
        for (int i = 0; i < 2; ++i) {
            tw::PageRecord page;
            page.pageType = kw::BASE_PAGE;
            page.templateId = 1;
            title.AddPage(page.Bytes());
        }
        title.AddPage(tw::PanelDataRecord(kw::Display, seven));
        title.AddPage(tw::PanelDataRecord(kw::Display, eight));
        WriteTitle(title);
        ASSERT_EQ(StartEngine(), 1);
        m_Page = Engine()->FindOpenPage(0);
        ASSERT_NE(m_Page, nullptr);
        m_Seven = m_Page->FindPanel(7);
        m_Eight = m_Page->FindPanel(8);
        ASSERT_TRUE(m_Seven && m_Eight);
    }
    // The registrations are not tied to the fixture object, so they are taken back here and do not
    // reach tests that run later.
    void TearDown() override {
        ScriptTest::TearDown();
        VQCTypeRegistry::SetPanelClass(VQPnl::Display, nullptr);
        VQCTypeRegistry::SetDisplayObjectClass(VQObj::Hotspot, nullptr);
    }
    VQCDisplayObject* In(VQCGraphic* panel, std::int32_t id) { return panel->FindObject(id); }
    // Loads the value from its stored bytes and asks it for a number directly, without an
    // expression or the stack. The stream is given a pointer into the vector, so the vector has to
    // stay alive while the value loads.
    std::int32_t Read(V value, VQCEventObject* context) {
        const std::vector<std::uint8_t> bytes = BytesOf(value);
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCScriptValue v;
        v.Load(s);
        return v.GetNumber(context);
    }

    VQCPage* m_Page = nullptr;
    VQCGraphic* m_Seven = nullptr;
    VQCGraphic* m_Eight = nullptr;
};

// A filter of -1 leaves that part open. Panel 8 was set up after panel 7, so without filters its
// scope is found first and gives 80. Where no panel scope fits, the search ends at the global
// variable, as for panel 9, which does not exist, and for panel 7 on page 1.
TEST_F(PageScripts, PanelFiltersAcceptOnlyTheScopeOfThePanelTheyName) {
    const struct {
        std::int32_t panel;
        std::int32_t page;
        std::int32_t value;
    } cases[] = {
        {-1, -1, 80},  // the newest scope
        {7, -1, 70},
        {8, -1, 80},
        {7, 0, 70},
        {7, 1, 1},  // panel 7 is not on page 1: the global one
        {9, -1, 1},
        {-1, 0, 1},  // only a page window's own scope would answer a page filter alone
    };
    for (const auto& c : cases) {
        VQCScriptVariable* v = VQFindScriptVariable(kShared, c.panel, c.page);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetNumber(), c.value) << c.panel << "," << c.page;
    }
}

// The second argument selects a property of the object: 1 gives its left edge and 3 its width.
TEST_F(PageScripts, ObjectNamesAreLookedForOnTheContextsPanelOrTheOneTheFiltersName) {
    VQCEventObject* context = In(m_Seven, 41);
    ASSERT_NE(context, nullptr);
    V left = V::Object(40, 1, code::kNumber);
    EXPECT_EQ(Read(left, context), 10) << "object 40 of the context's own panel";
    // The context stays in panel 7, so the filter alone moves the lookup from the left edge 10 to
    // the 100 of the other object 40.
    left.panelFilter = 8;
    EXPECT_EQ(Read(left, context), 100) << "the panel filter names panel 8 of the same page";
    left.pageFilter = 1;
    EXPECT_EQ(Read(left, context), 0) << "page 1 is not open";
    // The id -1 stands for the context object itself, here 41, whose width is 70 - 60 = 10.
    V self = V::Object(-1, 3, code::kNumber);
    EXPECT_EQ(Read(self, context), 10) << "the context's own Width";
    // Neither panel has an object 99, and a name that finds nothing reads as 0.
    V missing = V::Object(99, 1, code::kNumber);
    EXPECT_EQ(Read(missing, context), 0);
}

// A reference variable carries an object id, a panel and a page, and a property asked of the
// variable is read from the object it names. kToEight leaves its page open and uses the context's,
// so it finds the left edge 100.
TEST_F(PageScripts, ObjectReferenceVariablesNameObjectsByTheirThreeParts) {
    VQCEventObject* context = In(m_Seven, 41);
    const struct {
        std::int32_t variable;
        std::int32_t value;
    } cases[] = {{kToEight, 100}, {kToSeven, 10}, {kToClosed, 0}};
    for (const auto& c : cases) {
        VQCScriptValue v = Evaluate(tw::Expr(V::Name(c.variable, 1)), nullptr, context);
        EXPECT_EQ(Show(v), "number " + std::to_string(c.value)) << c.variable;
    }
    // A part of an object names a property, whose description gives its type.
    const std::vector<std::uint8_t> bytes = BytesOf(V::Name(kToEight, 4));
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCScriptValue height;
    height.Load(s);
    EXPECT_EQ(height.GetType(context), code::kNumber);
    // Object 40 of panel 8 reaches from 100 to 130, so its height is 30.
    EXPECT_EQ(height.GetNumber(context), 30);
    // Without a property the result is the object reference itself, filled with all three parts of
    // the variable.
    VQCScriptValue rect = Evaluate(tw::Expr(V::Name(kToSeven)), nullptr, context);
    EXPECT_EQ(rect.GetKind(), code::kDisplayObject) << "resolved to the element's object";
    EXPECT_EQ(rect.GetId(), 40);
    EXPECT_EQ(rect.GetPanelFilter(), 7);
    EXPECT_EQ(rect.GetPageFilter(), 0);
}

TEST_F(PageScripts, AssignmentsSetPropertiesOfTheObjectsTheyName) {
    VQCEventObject* context = In(m_Seven, 41);
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Name(kToEight, 1)), tw::Expr(V::Number(105)));
    // No filter is given, so the context decides, and object 40 of panel 7 is moved while the one
    // in panel 8 keeps its top.
    a.Assign(tw::Expr(V::Object(40, 2, code::kNumber)), tw::Expr(V::Number(12)));
    a.Finish();
    EXPECT_EQ(Run(p, context), 1);
    EXPECT_EQ(In(m_Eight, 40)->GetObjectRect().left, 105);
    EXPECT_EQ(In(m_Seven, 40)->GetObjectRect().top, 12);
    // The failing assignment gets a procedure of its own, so its 0 cannot be confused with the
    // answer of the two that work.
    tw::ScriptProcedureRecord closed;
    tw::ScriptAssembler b(closed);
    b.Assign(tw::Expr(V::Name(kToClosed, 1)), tw::Expr(V::Number(3)));
    b.Finish();
    EXPECT_EQ(Run(closed, context), 0) << "an object on a page that is not open takes nothing";
}

TEST_F(PageScripts, PointInObjectAsksTheObjectsHitTest) {
    LoadGlobals({}, {tw::ScriptFunctionRecord::Builtin(5, {code::kObject, code::kPoint}, 500)});
    // The function record alone is not enough for a built-in; this entry ties function id 5 to
    // built-in code 5.
    VQCScriptBuiltinTable::Get().Add(5, 5);
    VQCEventObject* context = In(m_Seven, 41);
    // Pushes the object before the point, in the order of the declared parameter types. The
    // object's rectangle is 10,10,50,50, so (20, 20) hits it and (60, 60) does not.
    auto inside = [&](std::int16_t x, std::int16_t y) {
        tw::ScriptExpressionRecord e;
        e.Push(V::Name(kToSeven)).Push(V::Point(x, y)).Call(5);
        VQCScriptValue v = Evaluate(e, nullptr, context);
        return Show(v);
    };
    EXPECT_EQ(inside(20, 20), "logical 1");
    EXPECT_EQ(inside(60, 60), "logical 0");
}

TEST_F(PageScripts, APanelsScopeLeavesTheListWithThePanel) {
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    ASSERT_NE(m_Seven->GetScope(), nullptr);
    const std::int32_t before = list.GetCount();
    // Closing the page takes both panels with it, so two scopes leave the list. The checks after
    // it use the list and the global variable, not the page and panel pointers of the fixture.
    Engine()->GetOpenPages().ClosePage(m_Page);
    EXPECT_EQ(list.GetCount(), before - 2);
    // With the scopes that gave 70 and 80 gone, the same id reaches the global variable again.
    EXPECT_EQ(Global(kShared)->GetNumber(), 1);
}

}  // namespace
}  // namespace scripttest
