// CHANGEPAGE: the record, the table lookups behind it, and the page switch in the base page:
// panels kept, replaced and built, the same page, failures that end the busy state, popups
// that follow the change, and on_open after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "PageFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCModalPlayer.h"
#include "engine/VQMediaClasses.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQTransitionTable.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"
#include "foundation/VQCInStream.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "tools/titlewriter/ByteWriter.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

// Checks the table in both directions. An index off either end (-1, 12, 1000) answers code 0 and
// an empty name. Index 0 has code 0 too, so the code alone does not tell "none" from an index out
// of range; the name does.
TEST(TransitionTable, LookupsByIndexCodeAndName) {
    struct Case {
        std::int32_t index;
        std::int32_t code;
        const char* name;
    };
    const Case cases[] = {{-1, 0, ""},          {0, 0, "none"},         {1, 1, "zoom"},
                          {2, 10, "dissolve"},  {3, 6, "slidedown"},    {4, 7, "slideup"},
                          {5, 8, "slideright"}, {6, 19, "barndooropen"}, {7, 9, "slideleft"},
                          {8, 18, "@nswhsh1s"}, {11, 18, "@nspgtn1s"},  {12, 0, ""},
                          {1000, 0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TransitionCode(c.index), c.code) << c.index;
        EXPECT_STREQ(TransitionName(c.index), c.name) << c.index;
    }
    // Indexes 8 and 11 both hold code 18, so a code need not lead back to the index it came from;
    // the search answers the lowest one.
    EXPECT_EQ(TransitionIndexFromCode(18), 8) << "the first of the sound-only entries";
    EXPECT_EQ(TransitionIndexFromCode(19), 6);
    EXPECT_EQ(TransitionIndexFromCode(2), -1) << "the runner knows it, the table does not";
    EXPECT_EQ(TransitionIndexFromCode(100), -1) << "the end mark is no entry";
    // Case is ignored, and so is one leading @: "NSWHSH2S" is found at 9 and "@Dissolve" at 2,
    // while "@@zoom" still has an @ left after the drop and matches nothing.
    EXPECT_EQ(TransitionIndexFromName("NSWHSH2S"), 9);
    EXPECT_EQ(TransitionIndexFromName("@nsbdrm1s"), 10);
    EXPECT_EQ(TransitionIndexFromName("@Dissolve"), 2) << "one leading @ dropped from both";
    EXPECT_EQ(TransitionIndexFromName("@@zoom"), -1);
    EXPECT_EQ(TransitionIndexFromName("zoo"), -1);
    EXPECT_EQ(TransitionIndexFromName(nullptr), -1);
}

// Two base pages of template 1 (panel 1 from the page data, panel 2 from the template) and one
// of template 2, whose panel 2 is defined exactly as template 1's and panel 1 wider.
class ChangePage : public PageTest {
protected:
    // The last argument of each probe is its colour, and all three probes cover 10 to 20 both
    // ways. ScreenAt(15, 15) therefore tells which page is on screen: 1 for a, 2 for b, 3 for c. A
    // new page for these tests needs a colour of its own.
    void SetUp() override {
        PageTest::SetUp();
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 100, 100),
                                             PanelDef(kw::Display, 2, 200, 0, 50, 50, {0, 128, 0})};
        Template(2, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 150, 100),
                                             PanelDef(kw::Display, 2, 200, 0, 50, 50, {0, 128, 0})};
        auto& child = Template(3, kw::CHILD_PAGE);
        child.width = child.height = 40;
        child.panels = {PanelDef(kw::Display, 1, 0, 0, 40, 40)};
        auto& popup = Template(4, kw::POPUP_PAGE);
        popup.width = popup.height = 40;
        popup.panels = {PanelDef(kw::Display, 1, 0, 0, 40, 40)};
        PanelRecord a, b, c;
        // The panel id ties a page's record to the template's panel 1. No page brings a record for
        // panel 2, so that one is built from the template alone.
        a.panelId = b.panelId = c.panelId = 1;
        a.objects = {ProbeAt(1, 10, 10, 20, 20, 1)};
        b.objects = {ProbeAt(2, 10, 10, 20, 20, 2)};
        c.objects = {ProbeAt(3, 10, 10, 20, 20, 3)};
        m_A = AddPage(1, kw::BASE_PAGE, "a", {{kw::Display, a}});
        m_B = AddPage(1, kw::BASE_PAGE, "b", {{kw::Display, b}});
        m_C = AddPage(2, kw::BASE_PAGE, "c", {{kw::Display, c}});
        m_Child = AddPage(3, kw::CHILD_PAGE, "child");
        m_Popup = AddPage(4, kw::POPUP_PAGE, "popup");
        ASSERT_EQ(Start(), 1);
        // Opening the first page has logged redraws and opens of its own; they are dropped so that
        // Logged answers for the change under test.
        Log().clear();
    }
    // Runs the action directly, without the queue, and takes its result before Pump serves the
    // messages the change left behind. The default of -1 is an index outside the table, that is,
    // no transition.
    std::int16_t Change(std::uint32_t page, std::int32_t transition = -1) {
        VQCChangePageAction action;
        action.SetType(VQAct::CHANGEPAGE);
        action.Set(static_cast<std::int32_t>(page), transition);
        const std::int16_t result = action.Execute();
        Pump();
        return result;
    }
    // Looked up afresh on each call, because a change replaces panels: a pointer kept from before
    // it may be compared with a new one but no longer followed.
    VQCPage* Base() { return Engine()->GetFirstOpenPage(); }
    VQCPanel* PanelOf(std::int32_t id) { return Base()->FindPanel(id); }
    bool Logged(const std::string& entry) { return std::count(Log().begin(), Log().end(), entry) > 0; }

    std::uint32_t m_A = 0, m_B = 0, m_C = 0, m_Child = 0, m_Popup = 0;
};

TEST_F(ChangePage, TheRecordIsAPageAndAnIndexAndDescribesItsTransition) {
    titlewriter::ByteWriter w;
    // The record is two 32-bit values, the page and then the transition's index; index 2 is
    // "dissolve", which Describe puts after the comma.
    w.I32(3).I32(2);
    const std::vector<std::uint8_t> bytes = w.Take();
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    std::unique_ptr<VQCChangePageAction> a(dynamic_cast<VQCChangePageAction*>(CreateAction(VQAct::CHANGEPAGE)));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Load(s, nullptr), 1);
    EXPECT_EQ(a->GetPageRef(), 3);
    EXPECT_EQ(a->GetTransition(), 2);
    VQCString text;
    EXPECT_EQ(a->Describe(text), 0);
    EXPECT_EQ(text, "m_PageName, dissolve");
    EXPECT_EQ(a->SetFromText("x"), 5);
    // SetWithCode takes the runner's code, not the index, and stores the index found for it: code
    // 19 becomes 6.
    EXPECT_EQ(a->SetWithCode(1, 19, 1), 1);
    EXPECT_EQ(a->GetTransition(), 6);
    EXPECT_EQ(a->SetWithCode(1, 4), 1);
    EXPECT_EQ(a->GetTransition(), -1) << "a code no entry holds";
    // Set does no range check. The 40 is stored as given and copied as given by CopyFrom; it is
    // the lookup of the name that copes with it.
    a->Set(1, 40);
    EXPECT_EQ(a->Describe(text), 0);
    EXPECT_EQ(text, "m_PageName, ") << "an index past the table has no name";
    std::unique_ptr<VQCAction> copy(CreateAction(VQAct::CHANGEPAGE));
    copy->CopyFrom(*a);
    EXPECT_EQ(static_cast<VQCChangePageAction*>(copy.get())->GetTransition(), 40);
    // Three bytes do not even fill the first of the two values, so Load has to answer 0.
    const std::uint8_t shortRecord[3] = {0, 0, 0};
    VQCInStream bad(shortRecord, 3);
    EXPECT_EQ(a->Load(bad, nullptr), 0);
}

// Pages a and b share template 1, so panel 2 must be the very same object afterwards, while panel
// 1 hangs on the page's data and is built anew. The colour at 15, 15 going from 1 to 2 and the
// entry "o2:open" show the replacement.
TEST_F(ChangePage, TheDataPanelIsReplacedTheTemplatePanelKeptAndTheNewOneOpened) {
    VQCPanel* kept = PanelOf(2);
    VQCPanel* replaced = PanelOf(1);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(ScreenAt(15, 15), 1);
    struct OpenWatch : VQCObject {
        int opens = 0;
        void OnHookBefore(VQCHook*, VQHookParam) override { ++opens; }
    } watch;
    VQCHook* hook = VQAddEventHookBefore(&watch, VQEvt::on_open, 0, 0);
    EXPECT_EQ(Change(m_B), 1);
    // The hook was set with the address of watch, which lives on this stack frame, so it has to be
    // removed before the test returns.
    VQRemoveHook(hook);
    EXPECT_EQ(Base()->GetPageRef(), static_cast<std::int32_t>(m_B));
    EXPECT_EQ(PanelOf(2), kept) << "no template change: the template panel stays";
    EXPECT_NE(PanelOf(1), nullptr);
    EXPECT_EQ(ScreenAt(15, 15), 2) << "the new panel is on screen";
    EXPECT_TRUE(Logged("p1:redraw"));
    EXPECT_FALSE(Logged("p2:redraw"));
    EXPECT_TRUE(Logged("o2:open")) << "the new panel's objects open";
    EXPECT_GE(watch.opens, 1) << "on_open is raised on the new panel";
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Engine()->GetActivePage(), Base());
}

TEST_F(ChangePage, TheSamePageOnlyClosesChildPagesAndRedrawsNothing) {
    ASSERT_NE(Open(m_Child), nullptr);
    ASSERT_EQ(PageCount(), 2);
    Log().clear();
    VQCChangePageAction action;
    action.SetType(VQAct::CHANGEPAGE);
    action.Set(static_cast<std::int32_t>(m_A), TransitionIndexFromName("dissolve"));
    // Execute is called without the Pump that Change would add: serving the messages here would
    // let the repaint of the closed child's area into the log and spoil the two checks on redraws
    // below.
    EXPECT_EQ(action.Execute(), 1);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_FALSE(Logged("p1:redraw")) << "only the closed child's area repaints, later";
    EXPECT_FALSE(Logged("p2:redraw"));
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

// What counts is the panel's definition, not the template it comes from: panel 2 is the same in
// templates 1 and 2 and keeps its object, while panel 1 grows from 100 to 150 and is replaced.
TEST_F(ChangePage, AnEqualTemplatePanelSurvivesATemplateChangeUntouched) {
    VQCPanel* kept = PanelOf(2);
    EXPECT_EQ(Change(m_C), 1);
    EXPECT_EQ(Base()->GetPageDefinition()->GetTemplateId(), 2);
    EXPECT_EQ(PanelOf(2), kept);
    EXPECT_FALSE(Logged("p2:redraw"));
    EXPECT_EQ(PanelOf(1)->GetRect().GetWidth(), 150);
    EXPECT_EQ(ScreenAt(15, 15), 3);
}

// Both failures must come before anything on the base page is touched, which is why page and
// colour are still those of a at the end. The busy state is checked after each one, since an error
// path that kept it would leave the engine busy for good.
TEST_F(ChangePage, FailuresReturnZeroAndLeaveTheEngineNotBusy) {
    EXPECT_EQ(Change(99), 0) << "no such page";
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Change(m_Child), 0) << "no window of the child page type, and the focus page is a base page";
    EXPECT_TRUE(Reported(1013));
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Base()->GetPageRef(), static_cast<std::int32_t>(m_A)) << "nothing changed";
    EXPECT_EQ(ScreenAt(15, 15), 1);
}

TEST_F(ChangePage, PopupsFollowTheChangeAndStayChildrenOfTheBasePage) {
    VQCPage* popup = Open(m_Popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(Base()->HasChildPage(popup), 1);
    Engine()->SetActivePage(Base());
    Engine()->SetFocusPage(Base());
    // The order matters: only a popup already marked persistent is put on the held list by
    // CloseChildPages; the mark set afterwards would come too late.
    popup->SetPersistent();
    Base()->CloseChildPages(1);  // the persistent popup is held, not closed
    ASSERT_EQ(Engine()->GetHeldPages().Contains(popup), 1);
    EXPECT_EQ(Change(m_B), 1);
    ASSERT_EQ(Engine()->IsPageOpen(popup), 1);
    // After the change the popup must be in one place only: a child of the base page again, with
    // its parent set, and off the held list.
    EXPECT_EQ(Base()->HasChildPage(popup), 1) << "removed first, then added once";
    EXPECT_EQ(Engine()->GetHeldPages().Contains(popup), 0);
    EXPECT_EQ(popup->GetParentPage(), Base());
}

// A panel class whose realisation fails, for the Display keyword of one test.
class RefusingPanel : public ProbePanel {
public:
    // The condition groups as (id is 1 and s_Refuse) ? 0 : the probe's own result, so panel 2 is
    // realised even while the flag is set.
    std::int16_t Realize() override { return GetPanelId() == 1 && s_Refuse ? 0 : ProbePanel::Realize(); }
    // Static because the registry's maker creates the panels and the test has no pointer to them;
    // the one flag reaches all of them.
    static bool s_Refuse;
};
bool RefusingPanel::s_Refuse = false;

TEST_F(ChangePage, APanelThatCannotBeRealisedLeavesTheBasePageOpenAndEmpty) {
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::Display, []() -> VQCPanel* { return new RefusingPanel; }));
    RefusingPanel::s_Refuse = true;
    testing::internal::CaptureStderr();
    const std::int16_t result = Change(m_B);
    const std::string err = testing::internal::GetCapturedStderr();
    // Switched off before the first check, so that a failing ASSERT cannot leave it set. The class
    // stays registered, and with the flag off it acts as a plain probe, which lets the last change
    // succeed.
    RefusingPanel::s_Refuse = false;
    EXPECT_EQ(result, 0);
    EXPECT_NE(err.find("could not be shown"), std::string::npos) << err;
    ASSERT_EQ(PageCount(), 1) << "the main window stays";
    EXPECT_NE(VQGetMainWindow(), nullptr);
    // Not only the refused panel is gone: the definition holds no panel at all, so the next change
    // has to build both.
    EXPECT_EQ(Base()->GetPageDefinition()->GetPanels().GetCount(), 0);
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Change(m_A), 1) << "the next change fills it again";
    EXPECT_EQ(ScreenAt(15, 15), 1);
}

TEST_F(ChangePage, ASoundOnlyEntryQueuesItsSoundAheadOfTheChangeUnlessSwitchedOff) {
    VQRegisterMediaClasses();
    struct Case {
        bool transitionsOff, navSoundsOff;
        std::vector<VQCTypeId> queued;
    };
    // The sound goes in front only when both switches allow it; with either one off, the change is
    // queued alone and still takes place.
    const Case cases[] = {{false, false, {VQAct::PLAYWAVE, VQAct::CHANGEPAGE}},
                          {true, false, {VQAct::CHANGEPAGE}},
                          {false, true, {VQAct::CHANGEPAGE}}};
    for (const Case& c : cases) {
        if (c.transitionsOff) Engine()->SetEffectsFlag();
        if (c.navSoundsOff) Engine()->SetNavSoundsOff();
        VQCChangePageAction change;
        change.SetType(VQAct::CHANGEPAGE);
        change.Set(static_cast<std::int32_t>(m_B), TransitionIndexFromName("nswhsh2s"));
        EXPECT_EQ(change.Post(), 1);
        const std::vector<VQCAction*> queued = QueuedActions();
        // An ASSERT, because the loop below indexes the expected list by the length of the real
        // one.
        ASSERT_EQ(queued.size(), c.queued.size());
        for (std::size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(queued[i]->GetType(), c.queued[i]);
        if (queued.size() == 2) {
            EXPECT_EQ(queued[0]->IsBlocking(), 0) << "the sound plays on during the change";
        }
        Pump();
        EXPECT_EQ(Base()->GetPageRef(), static_cast<std::int32_t>(m_B));
        EXPECT_EQ(ScreenAt(15, 15), 2) << "the panel is copied in";
        EXPECT_EQ(Engine()->IsBusy(), 0);
        StopMedia(0, VQRes::ALL);  // the sound is still playing
        Pump();
        EXPECT_TRUE(QueuedActions().empty());
        // Each turn undoes its switches and goes back to page a. Without that, the next change to
        // b would meet the page already open and copy nothing in.
        Engine()->ClearEffectsFlag();
        Engine()->ClearNavSoundsOff();
        EXPECT_EQ(Change(m_A), 1);
    }
}

TEST_F(ChangePage, AModalPlayerOfAMissingSequencePlaysNothingAndTakesNoCapture) {
    VQRegisterMediaClasses();
    VQCModalPlayer player;
    // The answer is laid ready before Prepare, so that a message box about the missing sequence
    // does not wait for a user. After the failed Prepare, RunModal must return at once, just as
    // for a player never prepared.
    AnswerNextBox(win::IDOK);
    EXPECT_EQ(player.Prepare("NAV\\nosuch", PanelOf(1)), 0);
    EXPECT_EQ(player.RunModal(), 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    VQCModalPlayer unprepared;
    EXPECT_EQ(unprepared.RunModal(), 0);
}

// The tables lie beside the test program; each test removes what it made.
void RemoveCoverageTables() {
    const std::string dir = VQGetProgramPath().GetText();
    // The name is appended directly, so the program path has to end in a separator. Failed
    // deletions are ignored, which lets this run before a test as well as after it.
    for (const char* name : {"Coverage.dbf", "Offsets.dbf"}) win::DeleteFileA((dir + name).c_str());
}

TEST_F(ChangePage, TheCoverageLogCountsLoadsOfTheNamedPages) {
    RemoveCoverageTables();
    SetCoverageLogging(1);
    Engine()->OpenCoverageLog();
    ASSERT_EQ(IsCoverageLogging(), 1);
    // Gives the name "pageb" to the offset page b already has; loads are counted under that name.
    // Page a gets no name, so of the loads b, a, b two are counted, in a single record.
    Engine()->SetPageOffset("pageb", static_cast<std::int32_t>(Engine()->GetPageOffset(static_cast<std::int32_t>(m_B))));
    EXPECT_EQ(Change(m_B), 1);
    EXPECT_EQ(Change(m_A), 1);
    EXPECT_EQ(Change(m_B), 1);
    // The log is closed before its table is opened a second time for reading.
    Engine()->CloseCoverageLog();
    SetCoverageLogging(0);
    const std::string dir = VQGetProgramPath().GetText();
    VQCDbfKeyTable coverage;
    ASSERT_EQ(DbfOpenOrCreate(&coverage, (dir + "Coverage").c_str(), "PAGE:C8|ACCESSED:N10", 4096, 1), 0);
    std::int32_t loads = 0;
    EXPECT_EQ(DbfGetValue(&coverage, "pageb", &loads), 0);
    EXPECT_EQ(loads, 2) << "page b loaded twice; a page without an offset row is not counted";
    EXPECT_EQ(coverage.GetRecordCount(), 1u);
    DbfClose(&coverage, false);
    RemoveCoverageTables();
}

// Opening the log, naming a page and loading it must leave no table behind while the switch is
// off; an invalid attribute value means the file does not exist.
TEST_F(ChangePage, WithTheCoverageSwitchOffNothingIsLogged) {
    Engine()->OpenCoverageLog();
    Engine()->SetPageOffset("pageb", 1);
    EXPECT_EQ(Change(m_B), 1);
    Engine()->CloseCoverageLog();
    const std::string dir = VQGetProgramPath().GetText();
    const std::string file = dir + "Coverage.dbf";
    EXPECT_EQ(win::GetFileAttributesA(file.c_str()), win::INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace pagetest
