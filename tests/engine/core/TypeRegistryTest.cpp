/*
 * Checks the keyword tables that give types their numbers, and the registry that turns a number
 * into an object. A type number is a position in its own table, with the entry at 0 building
 * nothing, and title files store these numbers, so the order of the tables is part of the file
 * format. The registry works between Init and Shutdown: creators, disable flags and hook lists are
 * used in that span, and registration outside it is refused. A creator set for a keyword replaces
 * the engine's own choice, and a null creator brings that choice back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/VQCAction.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCBasePage.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCClosePageAction.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPageStandIns.h"
#include "engine/VQCPopupPage.h"
#include "engine/VQCScrollyPanel.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCViewerPopup.h"
#include "engine/VQCTypeRegistry.h"
#include "tools/titlewriter/Keywords.h"

namespace {

// Init and Shutdown surround each test, so a type disabled in one is not still disabled in the
// next. A test that calls Shutdown itself calls Init again before it ends.
class TypeRegistry : public ::testing::Test {
protected:
    void SetUp() override { VQCTypeRegistry::Init(); }
    void TearDown() override { VQCTypeRegistry::Shutdown(); }
};

struct TableCase {
    VQKeywordKind kind;
    const char* first;
    const char* last;
    std::int32_t count;
};

// The expected count includes the closing entries. With 39 actions, NULL_ACT is 0, LAST_ACT is 38
// and the real types are 1 to 37. The resource table has no closing entry: its last position, 2,
// is ANIMATION itself.
class KeywordTables : public TypeRegistry, public ::testing::WithParamInterface<TableCase> {};

TEST_P(KeywordTables, NumbersAreTablePositionsFromNullToLast) {
    std::int32_t count = 0;
    const VQCKeyword* table = VQGetKeywordTable(GetParam().kind, count);
    ASSERT_EQ(count, GetParam().count);
    EXPECT_STREQ(table[0].m_Keyword, GetParam().first);
    EXPECT_STREQ(table[count - 1].m_Keyword, GetParam().last);
    // Holds the constants to the table order. A keyword put in the middle would shift the number
    // of every later one and with it the meaning of existing title data, even if the count above
    // were adjusted.
    for (std::int32_t i = 0; i < count; ++i) EXPECT_EQ(table[i].m_Constant->GetValue(), i) << table[i].m_Keyword;
}

INSTANTIATE_TEST_SUITE_P(Table, KeywordTables,
                         ::testing::Values(TableCase{VQKeywordKind::Action, "NULL_ACT", "LAST_ACT", 39},
                                           TableCase{VQKeywordKind::Event, "NULL_EVT", "LAST_EVT", 14},
                                           TableCase{VQKeywordKind::Object, "NULL_OBJ", "LAST_OBJ", 41},
                                           TableCase{VQKeywordKind::Panel, "NULL_PANEL", "LAST_PANEL", 21},
                                           TableCase{VQKeywordKind::Page, "NULL_PAGE", "LAST_PAGE", 8},
                                           TableCase{VQKeywordKind::Resource, "NONE", "ANIMATION", 3}));

// The writer keeps its own copies of the numbers. If the two sides drifted apart, a title would
// still be written, but the engine would build other types from it.
TEST_F(TypeRegistry, TheNumbersTheTitleDataUsesAreTheKeywordPositions) {
    // Positions the title data depends on, and the writer's copies of them.
    namespace kw = titlewriter::keyword;
    EXPECT_EQ(VQAct::CHANGEPAGE.GetValue(), kw::CHANGEPAGE);
    EXPECT_EQ(VQAct::OPENPAGE.GetValue(), kw::OPENPAGE);
    EXPECT_EQ(VQAct::PLAYWAVE.GetValue(), kw::PLAYWAVE);
    EXPECT_EQ(VQAct::Wait.GetValue(), kw::Wait);
    EXPECT_EQ(VQAct::ClosePage.GetValue(), kw::ClosePage);
    EXPECT_EQ(VQAct::Quit.GetValue(), kw::Quit);
    EXPECT_EQ(VQAct::PlayStickerNarration.GetValue(), kw::PlayStickerNarration);
    EXPECT_EQ(VQAct::ONLINE_SETUP.GetValue(), kw::ONLINE_SETUP);
    EXPECT_EQ(VQAct::LAST_ACT.GetValue(), kw::LAST_ACT);
    EXPECT_EQ(VQEvt::on_open.GetValue(), kw::on_open);
    EXPECT_EQ(VQEvt::on_close.GetValue(), kw::on_close);
    EXPECT_EQ(VQEvt::on_click.GetValue(), kw::on_click);
    EXPECT_EQ(VQEvt::LAST_EVT.GetValue(), kw::LAST_EVT);
    EXPECT_EQ(VQPnl::Display.GetValue(), kw::Display);
    EXPECT_EQ(VQPnl::LAST_PANEL.GetValue(), kw::LAST_PANEL);
    EXPECT_EQ(VQPg::BASE_PAGE.GetValue(), kw::BASE_PAGE);
    EXPECT_EQ(VQPg::CHILD_PAGE.GetValue(), kw::CHILD_PAGE);
    EXPECT_EQ(VQPg::POPUP_PAGE.GetValue(), kw::POPUP_PAGE);
    EXPECT_EQ(VQPg::LAST_PAGE.GetValue(), kw::LAST_PAGE);
    // The two tables that share a keyword number it each in its own table.
    EXPECT_EQ(VQObj::Locator.GetValue(), 7);
    EXPECT_EQ(VQPnl::Locator.GetValue(), 4);
    EXPECT_EQ(VQObj::Include.GetValue(), 39);
    // Not a table position: the resource table ends at 2. ALL stands for a request about the kinds
    // together, so no object can be built from it.
    EXPECT_EQ(VQRes::ALL.GetValue(), 701);
}

// For actions, 0 and 38 are the two closing entries, -1 lies before the table, 39 is the first
// number after it and 500 is far outside. The registry must check the range before it uses the
// number as an index, since the number can come from a file.
TEST_F(TypeRegistry, NullLastAndOutOfTableNumbersBuildNothing) {
    for (std::int16_t t : {std::int16_t{0}, std::int16_t{38}, std::int16_t{-1}, std::int16_t{39}, std::int16_t{500}})
        EXPECT_EQ(VQCTypeRegistry::CreateAction(VQCTypeId(t)), nullptr) << t;
    for (std::int16_t t : {std::int16_t{0}, std::int16_t{40}, std::int16_t{-3}})
        EXPECT_EQ(VQCTypeRegistry::CreateDisplayObject(VQCTypeId(t)), nullptr) << t;
    // The panel table has 21 entries, so 20 is LAST_PANEL and 21 the first number past it. The
    // pages below follow the same pattern with 7 and 8.
    for (std::int16_t t : {std::int16_t{0}, std::int16_t{20}, std::int16_t{21}})
        EXPECT_EQ(VQCTypeRegistry::CreatePanel(VQCTypeId(t)), nullptr) << t;
    for (std::int16_t t : {std::int16_t{0}, std::int16_t{7}, std::int16_t{8}})
        EXPECT_EQ(VQCTypeRegistry::CreatePage(VQCTypeId(t)), nullptr) << t;
    EXPECT_EQ(VQCTypeRegistry::CreateResource(VQRes::NONE), nullptr);
    EXPECT_EQ(VQCTypeRegistry::CreateResource(VQRes::ALL), nullptr);
}

TEST_F(TypeRegistry, EveryRealTypeOfEachTableBuildsAnObjectOfItsKind) {
    for (std::int16_t t = 1; t < VQAct::LAST_ACT.GetValue(); ++t) {
        std::unique_ptr<VQCAction> a(CreateAction(VQCTypeId(t)));
        ASSERT_NE(a, nullptr) << t;
        EXPECT_EQ(a->GetType().GetValue(), t);
    }
    for (std::int16_t t = 1; t < VQObj::LAST_OBJ.GetValue(); ++t) {
        std::unique_ptr<VQCEventObject> o(VQCTypeRegistry::CreateDisplayObject(VQCTypeId(t)));
        ASSERT_NE(o, nullptr) << t;
        EXPECT_EQ(o->GetObjectKind(), kObjectKindDisplayObject);
    }
    for (std::int16_t t = 1; t < VQPnl::LAST_PANEL.GetValue(); ++t) {
        std::unique_ptr<VQCEventObject> p(VQCTypeRegistry::CreatePanel(VQCTypeId(t)));
        ASSERT_NE(p, nullptr) << t;
        EXPECT_EQ(p->GetObjectKind(), kObjectKindPanel);
    }
    for (std::int16_t t = 1; t < VQPg::LAST_PAGE.GetValue(); ++t) {
        std::unique_ptr<VQCPage> p(VQCTypeRegistry::CreatePage(VQCTypeId(t)));
        ASSERT_NE(p, nullptr) << t;
        EXPECT_EQ(p->GetObjectKind(), kObjectKindPageWindow);
    }
}

class WaveLike : public VQCAction {
public:
    std::int16_t Execute() override { return 1; }
    // CloneAction relies on this to carry parameters over. The base part is copied first; volume
    // follows only if the source is a WaveLike too, and otherwise keeps its value.
    void CopyFrom(const VQCAction& source) override {
        VQCAction::CopyFrom(source);
        if (const auto* w = dynamic_cast<const WaveLike*>(&source)) volume = w->volume;
    }
    int volume = 0;
};

TEST_F(TypeRegistry, AClassRegisteredForTwoKeywordsKeepsTheRequestedTypeAndCopiesItsParameters) {
    // One creator serves both keywords and is not told which one was asked for. The type therefore
    // has to be put on the object after it is made, or the narration could not be told from
    // PLAYWAVE.
    VQActionCreator make = []() -> VQCAction* { return new WaveLike; };
    VQCTypeRegistry::SetActionClass(VQAct::PLAYWAVE, make);
    VQCTypeRegistry::SetActionClass(VQAct::PlayStickerNarration, make);
    std::unique_ptr<VQCAction> narration(CreateAction(VQAct::PlayStickerNarration));
    ASSERT_NE(dynamic_cast<WaveLike*>(narration.get()), nullptr);
    EXPECT_EQ(narration->GetType(), VQAct::PlayStickerNarration);
    // The volume differs from the default 0, so the 7 found in the clone below can only come from
    // CopyFrom.
    static_cast<WaveLike*>(narration.get())->volume = 7;
    std::unique_ptr<VQCAction> clone(CloneAction(*narration));
    ASSERT_NE(dynamic_cast<WaveLike*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetType(), VQAct::PlayStickerNarration);
    EXPECT_EQ(static_cast<WaveLike*>(clone.get())->volume, 7);
    VQCTypeRegistry::SetActionClass(VQAct::PLAYWAVE, nullptr);
    VQCTypeRegistry::SetActionClass(VQAct::PlayStickerNarration, nullptr);
    std::unique_ptr<VQCAction> standIn(CreateAction(VQAct::PLAYWAVE));
    EXPECT_NE(dynamic_cast<VQCStandInAction*>(standIn.get()), nullptr);
}

TEST_F(TypeRegistry, DisableTablesAreSeparatePerTypeAndIgnoreNumbersOutsideThem) {
    DisableActionType(VQAct::PlayStickerNarration);
    EXPECT_EQ(IsActionTypeDisabled(VQAct::PlayStickerNarration), 1);
    EXPECT_EQ(IsActionTypeDisabled(VQAct::PLAYWAVE), 0) << "narration is told apart from PLAYWAVE";
    EnableActionType(VQAct::PlayStickerNarration);
    EXPECT_EQ(IsActionTypeDisabled(VQAct::PlayStickerNarration), 0);
    DisableObjectType(VQObj::NavBarHotspot);
    EXPECT_EQ(IsObjectTypeDisabled(VQObj::NavBarHotspot), 1);
    EXPECT_EQ(IsObjectTypeDisabled(VQObj::Hotspot), 0);
    EnableObjectType(VQObj::NavBarHotspot);
    EXPECT_EQ(IsObjectTypeDisabled(VQObj::NavBarHotspot), 0);
    // 38 is LAST_ACT, the first number that is not a real action. Disabling such a number must do
    // nothing, and asking about it gives 0, so neither call may index the table unchecked. For
    // objects the same border is 40.
    for (std::int16_t t : {std::int16_t{-1}, std::int16_t{38}, std::int16_t{1000}}) {
        DisableActionType(VQCTypeId(t));
        EXPECT_EQ(IsActionTypeDisabled(VQCTypeId(t)), 0) << t;
    }
    for (std::int16_t t : {std::int16_t{-1}, std::int16_t{40}, std::int16_t{1000}}) {
        DisableObjectType(VQCTypeId(t));
        EXPECT_EQ(IsObjectTypeDisabled(VQCTypeId(t)), 0) << t;
    }
}

TEST_F(TypeRegistry, ShutdownReleasesTheHookTablesAndInitStartsClear) {
    // Set before the Shutdown so that the last check means something: the flag reads 0 there only
    // if the restart cleared it.
    DisableActionType(VQAct::Wait);
    ASSERT_NE(VQCTypeRegistry::GetHookList(VQHookTable::ActionFinish, VQAct::Wait), nullptr);
    EXPECT_EQ(VQCTypeRegistry::GetHookList(VQHookTable::ActionFinish, VQAct::LAST_ACT), nullptr);
    EXPECT_EQ(VQCTypeRegistry::GetHookList(VQHookTable::EventBefore, VQEvt::LAST_EVT), nullptr);
    VQCTypeRegistry::Shutdown();
    // After Shutdown a list that existed a moment ago is reported as null, and adding a hook gives
    // null too. Callers must be ready for both.
    EXPECT_EQ(VQCTypeRegistry::GetHookList(VQHookTable::ActionFinish, VQAct::Wait), nullptr);
    EXPECT_EQ(VQAddEventHookBefore(nullptr, VQEvt::on_click, 0, 0), nullptr);
    // Needed for the check that follows and to hand the fixture an initialised registry for its
    // own Shutdown.
    VQCTypeRegistry::Init();
    EXPECT_EQ(IsActionTypeDisabled(VQAct::Wait), 0);
}

// Adds nothing to its base. It exists to be a distinct type, so that a dynamic_cast can tell a
// registered class from the engine's own.
class OwnPanel : public VQCPanel {};
class OwnPageDef : public VQCPageDefinition {};

// Whether the factory made an object of class Want; the object is deleted.
template <class Want, class Made>
bool Is(Made* made) {
    // Owned before the cast, so the object is freed when the class does not match as well. A null
    // from the factory gives false, which makes a keyword that builds nothing a failed row instead
    // of a crash.
    const std::unique_ptr<Made> own(made);
    return dynamic_cast<Want*>(own.get()) != nullptr;
}

TEST_F(TypeRegistry, TheEngineBuildsItsOwnKeywordsAsTheirClassesAndStandsInForTheRest) {
    struct Case {
        const char* name;
        bool built;
    };
    // The rows are evaluated while the array is filled, and each object is gone again before the
    // next is made. A derived class would pass too, as the check is a dynamic_cast. The three
    // popup keywords share one class, and so differ only in the type they were asked for.
    const Case cases[] = {
        {"OPENPAGE", Is<VQCOpenPageAction>(CreateAction(VQAct::OPENPAGE))},
        {"OpenAsChildOfPrev", Is<VQCOpenAsChildOfPrevAction>(CreateAction(VQAct::OpenAsChildOfPrev))},
        {"CHANGEPAGE", Is<VQCChangePageAction>(CreateAction(VQAct::CHANGEPAGE))},
        {"Quit", Is<VQCQuitAction>(CreateAction(VQAct::Quit))},
        {"CloseAllPopups", Is<VQCStandInAction>(CreateAction(VQAct::CloseAllPopups))},
        {"Bitmap", Is<VQCStandInDisplayObject>(VQCTypeRegistry::CreateDisplayObject(VQObj::Bitmap))},
        {"ScrollyPanel", Is<VQCScrollyPanel>(VQCTypeRegistry::CreatePanel(VQPnl::ScrollyPanel))},
        {"TransparentPanel", Is<VQCTransparentPanel>(VQCTypeRegistry::CreatePanel(VQPnl::TransparentPanel))},
        {"Display", Is<VQCStandInPanel>(VQCTypeRegistry::CreatePanel(VQPnl::Display))},
        {"BASE_PAGE", Is<VQCBasePage>(VQCTypeRegistry::CreatePage(VQPg::BASE_PAGE))},
        {"CHILD_PAGE", Is<VQCChildPage>(VQCTypeRegistry::CreatePage(VQPg::CHILD_PAGE))},
        {"PLACES_PAGE", Is<VQCViewerPopup>(VQCTypeRegistry::CreatePage(VQPg::PLACES_PAGE))},
        {"POPUP_PAGE", Is<VQCPopupKindsPage>(VQCTypeRegistry::CreatePage(VQPg::POPUP_PAGE))},
        {"TRANSPOPUP_PAGE", Is<VQCPopupKindsPage>(VQCTypeRegistry::CreatePage(VQPg::TRANSPOPUP_PAGE))},
        {"SPECIAL_POPUP_PAGE", Is<VQCPopupKindsPage>(VQCTypeRegistry::CreatePage(VQPg::SPECIAL_POPUP_PAGE))},
        {"page definition", Is<VQCPageDefinition>(VQCTypeRegistry::CreatePageDefinition())},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.built) << c.name;
}

TEST_F(TypeRegistry, ARegisteredClassIsBuiltAsItselfAndANullCreatorPutsTheEnginesBack) {
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::ScrollyPanel, []() -> VQCPanel* { return new OwnPanel; }));
    ASSERT_TRUE(VQCTypeRegistry::SetPageDefinitionClass([]() -> VQCPageDefinition* { return new OwnPageDef; }));
    std::unique_ptr<VQCPanel> panel(VQCTypeRegistry::CreatePanel(VQPnl::ScrollyPanel));
    EXPECT_NE(dynamic_cast<OwnPanel*>(panel.get()), nullptr);
    std::unique_ptr<VQCPageDefinition> definition(VQCTypeRegistry::CreatePageDefinition());
    EXPECT_NE(dynamic_cast<OwnPageDef*>(definition.get()), nullptr);
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::ScrollyPanel, nullptr));
    // The new panel comes from the engine's own class again, although the registry itself was not
    // restarted.
    panel.reset(VQCTypeRegistry::CreatePanel(VQPnl::ScrollyPanel));
    EXPECT_NE(dynamic_cast<VQCScrollyPanel*>(panel.get()), nullptr);
}

TEST_F(TypeRegistry, RegistrationBeforeInitIsRefusedAloudAndLeavesNoSlotFilled) {
    // Undoes the Init of SetUp to get the state in which registration must be refused.
    VQCTypeRegistry::Shutdown();
    VQActionCreator held = []() -> VQCAction* { return new VQCStandInAction; };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(VQCTypeRegistry::SetActionClass(VQAct::OPENPAGE, held));
    EXPECT_FALSE(VQCTypeRegistry::SetPanelClass(VQPnl::Display, []() -> VQCPanel* { return new OwnPanel; }));
    EXPECT_FALSE(VQCTypeRegistry::SetPageDefinitionClass([]() -> VQCPageDefinition* { return new OwnPageDef; }));
    // Reading the capture also ends it, which must happen before the second capture below: Google
    // Test allows one at a time. The search shows that at least one of the three refusals was
    // reported.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not initialised"), std::string::npos) << said;
    VQCTypeRegistry::Init();
    std::unique_ptr<VQCAction> open(CreateAction(VQAct::OPENPAGE));
    EXPECT_NE(dynamic_cast<VQCOpenPageAction*>(open.get()), nullptr) << "the refused class is not in the table";
    std::unique_ptr<VQCPanel> display(VQCTypeRegistry::CreatePanel(VQPnl::Display));
    EXPECT_EQ(dynamic_cast<OwnPanel*>(display.get()), nullptr);
    testing::internal::CaptureStderr();
    // The closing entries are refused even while the registry is initialised, because a class
    // stored there could not be built: creation gives null for both numbers. The refusal again has
    // to be reported on stderr.
    EXPECT_FALSE(VQCTypeRegistry::SetPanelClass(VQPnl::NULL_PANEL, []() -> VQCPanel* { return new OwnPanel; }));
    EXPECT_FALSE(VQCTypeRegistry::SetPanelClass(VQPnl::LAST_PANEL, []() -> VQCPanel* { return new OwnPanel; }));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

}  // namespace
