/*
 * Exercises the engine's own state from start to deletion: timers, idle passes, busy levels, the
 * wave-done target, interned strings, open pages and starts that fail. The EngineState tests begin
 * on an engine already running the basic title. Those of GoToPageTest and EngineLife write their
 * title and start the engine themselves, because they need another title or because the start or
 * the end is what they check. Small recording classes note what the engine calls and what it still
 * holds at that moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixture.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQTransitionTable.h"
#include "engine/VQCPageDefinition.h"
#include "graphics/VQCDCPool.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQSettings.h"
#include "tools/titlewriter/Keywords.h"

namespace enginetest {
namespace {

namespace kw = titlewriter::keyword;

// Records the calls it gets as timer owner, idle object or wave-done target. onIdle runs in the
// middle of the idle pass, after the count is noted, so a test can move the clock or change the
// idle list from there.
class Ticker : public VQCObject {
public:
    void OnTimer(const VQCMessageRecord& r) override { ticks.push_back(r.m_Param); }
    std::int16_t OnIdle(std::int32_t count) override {
        counts.push_back(count);
        if (onIdle) onIdle();
        return answer;
    }
    std::vector<std::int16_t> ticks;
    std::vector<std::int32_t> counts;
    std::int16_t answer = 0;
    std::function<void()> onIdle;
};

class EngineState : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteTitle(BasicTitle());
        ASSERT_EQ(StartEngine(), 1);
    }
};

TEST_F(EngineState, FifteenTimerSlotsAndTheSixteenthIsRefusedWithoutAMessage) {
    Ticker owners[16];
    for (int i = 0; i < 15; ++i) {
        std::int16_t index = -1;
        ASSERT_EQ(Engine()->SetTimer(&owners[i], &index, 50), 1) << i;
        EXPECT_EQ(index, i);
    }
    // Counted beforehand, so that the refusal can be shown to bring up no message box.
    const std::size_t boxes = Boxes().size();
    EXPECT_EQ(Engine()->SetTimer(&owners[15], nullptr, 50), 0);
    EXPECT_EQ(Boxes().size(), boxes);
    // An index of -1 lets the engine find the slot by its owner. This leaves slot 3 as the only
    // gap, which the owner refused before then gets.
    EXPECT_EQ(Engine()->KillTimer(&owners[3], -1), 1);
    std::int16_t reused = -1;
    EXPECT_EQ(Engine()->SetTimer(&owners[15], &reused, 50), 1);
    EXPECT_EQ(reused, 3) << "the first free slot";
}

TEST_F(EngineState, APeriodOfZeroGivesA100MsTimerAndExpiriesReachTheOwner) {
    Ticker owner;
    std::int16_t index = -1;
    ASSERT_EQ(Engine()->SetTimer(&owner, &index, 0), 1);
    const win::DWORD start = win::GetTickCount();
    win::MSG msg{};
    ASSERT_NE(win::GetMessageA(&msg, VQGetMainWindow(), win::WM_TIMER, win::WM_TIMER), 0);
    EXPECT_EQ(msg.wParam, static_cast<win::WPARAM>(index));
    // The message time is measured against the moment the timer was set, so this is the period
    // really used: 100 ms where 0 was asked for.
    EXPECT_EQ(msg.time - start, 100u);
    // The test passes the expiry on by hand. The message carries only the slot number, from which
    // the engine finds the owner.
    Engine()->OnTimer(VQCMessageRecord(static_cast<std::int16_t>(msg.wParam), 0));
    Engine()->OnTimer(VQCMessageRecord(14, 0));  // a slot nobody holds
    EXPECT_EQ(owner.ticks, std::vector<std::int16_t>{index});
}

TEST_F(EngineState, KillTimerNeedsTheOwnersSlot) {
    Ticker a, b;
    std::int16_t ia = -1;
    ASSERT_EQ(Engine()->SetTimer(&a, &ia, 10), 1);
    // A slot is given up only to its owner: b holds none for -1 to find, ia belongs to a, and 20
    // lies beyond the fifteen slots. The last call shows that a slot already freed is refused too.
    EXPECT_EQ(Engine()->KillTimer(&b, -1), 0);
    EXPECT_EQ(Engine()->KillTimer(&b, ia), 0);
    EXPECT_EQ(Engine()->KillTimer(&a, 20), 0);
    EXPECT_EQ(Engine()->KillTimer(&a, ia), 1);
    EXPECT_EQ(Engine()->GetTimerSlot(ia).m_InUse, 0);
    EXPECT_EQ(Engine()->KillTimer(&a, ia), 0);
}

TEST_F(EngineState, IdlePassOrsTheAnswersAndEndsOnceMoreThan500MsHavePassed) {
    // Idle objects are called only while the application is active, so the test has to set this
    // itself.
    VQGetMainWindowState().m_ApplicationActive = 1;
    Ticker first, slow, late;
    first.answer = 0;
    slow.answer = 1;
    // 501 is the first whole millisecond beyond the limit of 500.
    slow.onIdle = [this] { AdvanceClock(501); };
    Engine()->AddIdleObject(&first);
    Engine()->AddIdleObject(&slow);
    Engine()->AddIdleObject(&late);
    // The 0 of the first object and the 1 of the slow one combine to 1.
    EXPECT_EQ(Engine()->OnIdle(4), 1);
    EXPECT_EQ(first.counts, std::vector<std::int32_t>{4});
    EXPECT_EQ(slow.counts, std::vector<std::int32_t>{4});
    EXPECT_TRUE(late.counts.empty()) << "the pass ended after the slow object";
    // The object removes itself while the pass is walking the list. The walk has to survive that
    // and still reach the late object.
    slow.onIdle = [this, &slow] { Engine()->RemoveIdleObject(&slow); };
    EXPECT_EQ(Engine()->OnIdle(5), 1);
    EXPECT_EQ(late.counts, std::vector<std::int32_t>{5});
    VQGetMainWindowState().m_ApplicationActive = 0;  // as the main window procedure keeps it
    EXPECT_EQ(Engine()->OnIdle(6), 0);
    EXPECT_EQ(first.counts.size(), 2u) << "no idle time while inactive";
}

TEST_F(EngineState, BusyBitAndNestedLevelsCountApart) {
    ASSERT_EQ(Engine()->IsBusy(), 0);
    Engine()->BeginBusy();
    Engine()->BeginNestedBusy();
    // The busy bit counts 1 and a nested level 2, so both together give 3. EndBusy takes away only
    // the 1 and leaves 2, and ending the nested level brings that to 0.
    EXPECT_EQ(Engine()->GetBusyCount(), 3);
    Engine()->EndBusy();
    EXPECT_EQ(Engine()->GetBusyCount(), 2);
    EXPECT_EQ(Engine()->IsBusy(), 1);
    EXPECT_EQ(Engine()->EndNestedBusy(), 0);
    // Sets the counter directly. Taking a nested level's 2 from 1 would go below zero, so the
    // result is held at 0.
    Engine()->SetBusy(1);
    EXPECT_EQ(Engine()->EndNestedBusy(), 0) << "a counter of 1 reaches 0";
    // 6 stands for three nested levels, which EndHourglass ends in one call.
    Engine()->SetBusy(6);
    Engine()->EndHourglass();
    EXPECT_EQ(Engine()->IsBusy(), 0);
    Engine()->LockInput();
    EXPECT_EQ(Engine()->IsInputLocked(), 1);
    Engine()->UnlockInput();
    EXPECT_EQ(Engine()->IsInputLocked(), 0);
}

TEST_F(EngineState, WaveDoneTargetIsClearedOnlyByItselfOrByNone) {
    Ticker target, other;
    Engine()->SetWaveDoneTarget(&target);
    // A refused clear must leave the target in place, which the next message proves by still
    // arriving.
    EXPECT_EQ(Engine()->ClearWaveDoneTarget(&other), 0);
    // Wave-done messages reach the target through OnTimer, so the 7 appears among its ticks.
    Engine()->OnWaveDone(VQCMessageRecord(7, 0));
    EXPECT_EQ(target.ticks, std::vector<std::int16_t>{7});
    EXPECT_EQ(Engine()->ClearWaveDoneTarget(&target), 1);
    Engine()->OnWaveDone(VQCMessageRecord(8, 0));
    EXPECT_EQ(target.ticks.size(), 1u);
    Engine()->SetWaveDoneTarget(&other);
    // Null clears whichever target is set, here one that the caller does not name.
    EXPECT_EQ(Engine()->ClearWaveDoneTarget(nullptr), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
}

TEST_F(EngineState, InternStringKeepsOneCopyOfEachText) {
    const VQCStringBase a = Engine()->InternString("Hello");
    const VQCStringBase b = Engine()->InternString("Hello");
    const VQCStringBase c = Engine()->InternString("hello");
    // Compares addresses, not contents: equal pointers show that the second request got the copy
    // made by the first.
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_NE(a.GetText(), c.GetText()) << "byte for byte, not case-folded";
}

TEST_F(EngineState, TheStartPageIsOpenActiveAndFocusedAndTheWindowHasTheTitlesSize) {
    ASSERT_EQ(Engine()->GetOpenPageCount(), 1);
    VQCPage* page = Engine()->GetFirstOpenPage();
    EXPECT_EQ(Engine()->GetActivePage(), page);
    EXPECT_EQ(Engine()->GetFocusPage(), page);
    EXPECT_EQ(Engine()->FindOpenPage(0), page);
    // The basic title has only page 0, and a reference that is not open gives null.
    EXPECT_EQ(Engine()->FindOpenPage(1), nullptr);
    EXPECT_STREQ(page->GetPageDefinition()->GetName().GetText(), "\\start\\");
    EXPECT_EQ(page->GetPageDefinition()->GetPageType(), VQPg::BASE_PAGE);
    win::RECT rc{};
    win::GetWindowRect(VQGetMainWindow(), &rc);
    EXPECT_EQ(rc.right - rc.left, 640);
    // The start must have ended its own busy state by the time it returns.
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Context()->initialised, 1);
    EXPECT_NE(VQGetPalette(), nullptr);
    ASSERT_NE(Engine()->GetCursorManager().Find("watch"), nullptr);
    EXPECT_EQ(Engine()->GetCursorManager().GetCount(), 16);
}

class GoToPageTest : public EngineTest {};

TEST_F(GoToPageTest, ABasePagePostsAChangeAndAnyOtherPageAnOpen) {
    titlewriter::TemplateStoreRecord store;
    titlewriter::TitleWriter title = BasicTitle(&store);
    titlewriter::TemplateRecord popup;
    popup.pageType = kw::POPUP_PAGE;
    popup.templateId = 2;
    store.templates.push_back(popup);
    store.WriteTo(title.Definitions());
    // Both records say BASE_PAGE and differ only in their template. Page 1 is nevertheless opened
    // as a popup, so the template's type decides and not the page's. The order of adding gives
    // references 0 and 1.
    for (std::uint32_t t : {1u, 2u}) {
        titlewriter::PageRecord page;
        page.pageType = kw::BASE_PAGE;
        page.templateId = t;
        title.AddPage(page.Bytes());
    }
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);
    // The effect code 10 reaches the open action unchanged, while the 19 of the next call is
    // turned into a transition index. Neither call acts at once; both only queue an action, in the
    // order of the calls.
    Engine()->GoToPage(1, 10);
    Engine()->GoToPage(0, 19);
    const std::vector<VQCAction*> queued = QueuedActions();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0]->GetType(), VQAct::OPENPAGE);
    ASSERT_NE(dynamic_cast<VQCOpenPageAction*>(queued[0]), nullptr);
    EXPECT_EQ(static_cast<VQCOpenPageAction*>(queued[0])->GetPageRef(), 1);
    EXPECT_EQ(static_cast<VQCOpenPageAction*>(queued[0])->GetOpenEffect(), 10);
    EXPECT_EQ(queued[1]->GetType(), VQAct::CHANGEPAGE);
    const auto* change = dynamic_cast<VQCChangePageAction*>(queued[1]);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->GetPageRef(), 0);
    EXPECT_EQ(change->GetTransition(), TransitionIndexFromCode(19)) << "the code becomes its table index";
    // Made busy first, so that the failing GoToPage has a state to end.
    Engine()->BeginBusy();
    Engine()->GoToPage(7, 0);  // no such page: reported, which stops media and ends the busy state
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_TRUE(QueuedActions().empty()) << "stopping media leaves no queued action";
}

// Has no common start, because each test makes, starts or deletes the engine in its own way.
class EngineLife : public EngineTest {};

TEST_F(EngineLife, StartWithoutATitleContextFailsWithTheOutOfMemoryReport) {
    WriteTitle(BasicTitle());
    m_Engine = new VQCTitleEngine;
    VQSetEngine(m_Engine);
    // The box comes up inside Start, so its answer has to be lined up before the call.
    AnswerNextBox(win::IDOK);
    EXPECT_EQ(m_Engine->Start(), 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("[1063]"), std::string::npos);
    EXPECT_EQ(VQGetMainWindow(), nullptr);
}

TEST_F(EngineLife, AFailingTitleContextInitialisationStopsBeforeTheMainWindow) {
    WriteTitle(BasicTitle());
    m_Engine = new VQCTitleEngine;
    VQSetEngine(m_Engine);
    auto* context = new ProbeContext;
    // Makes Initialise answer 0 when Start calls it. The engine then gives up before creating the
    // window, but must still end its busy state.
    context->initResult = 0;
    m_Engine->SetTitleContext(context);
    EXPECT_EQ(m_Engine->Start(), 0);
    EXPECT_EQ(VQGetMainWindow(), nullptr);
    EXPECT_EQ(m_Engine->IsBusy(), 0);
}

// Looks at the engine from its destructor, as a page window or title object would.
class WatchingContext : public ProbeContext {
public:
    // Asks for the published engine, so it sees something only if the engine is still published
    // during its deletion. Without one the page count becomes -1, which the test can tell from the
    // expected 0.
    ~WatchingContext() override {
        VQCEngine* engine = VQGetEngine();
        queueWhenDeleted = engine != nullptr ? engine->GetActionQueue() : nullptr;
        pagesWhenDeleted = engine != nullptr ? engine->GetOpenPageCount() : -1;
    }
    // Static, because the test reads them after the context itself is gone.
    static VQCActionQueue* queueWhenDeleted;
    static std::int32_t pagesWhenDeleted;
};
VQCActionQueue* WatchingContext::queueWhenDeleted = nullptr;
std::int32_t WatchingContext::pagesWhenDeleted = -1;

TEST_F(EngineLife, DeletionClosesThePagesFirstAndLeavesNoDanglingQueue) {
    WriteTitle(BasicTitle());
    m_Engine = new VQCTitleEngine;
    VQSetEngine(m_Engine);
    m_Engine->SetCompiledData(1);
    m_Engine->SetTitleContext(new WatchingContext);
    ASSERT_EQ(m_Engine->Start(), 1);
    // An action its creator keeps, still queued when the engine goes.
    auto kept = std::make_unique<HeldAction>();
    kept->SetType(VQAct::Wait);
    ASSERT_EQ(kept->Enqueue(0), 1);
    // A mark that no engine would return. The null expected below can then come only from the
    // destructor having run, not from the initial value.
    WatchingContext::queueWhenDeleted = reinterpret_cast<VQCActionQueue*>(1);
    // The engine has to close its pages and clear its queue pointer before it deletes the title
    // context, whose destructor looks at both.
    delete m_Engine;  // still published, as at the application's exit
    m_Engine = nullptr;
    VQSetEngine(nullptr);
    EXPECT_EQ(WatchingContext::queueWhenDeleted, nullptr);
    EXPECT_EQ(WatchingContext::pagesWhenDeleted, 0);
    EXPECT_EQ(VQGetMainWindow(), nullptr);
    kept.reset();  // after the queue: nothing to unlink from
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(EngineLife, WithArchivesOnAMissingArchiveFailsTheStart) {
    WriteTitle(BasicTitle());
    // The file must be written before VQReadSettings, and the settings read before the engine
    // starts. Data points at the home directory, where the test has put no archive.
    WriteHomeFile("qz32.ini", "[Directory]\r\nMungedSprites=1\r\nNetWork=1\r\nData=" + HomeDir() + "\r\n");
    VQReadSettings();
    EXPECT_EQ(StartEngine(), 0);
    EXPECT_EQ(Engine()->GetArchive(), nullptr);
    EXPECT_EQ(Engine()->GetTemplateStore(), nullptr) << "the title data is not read";
    // Settings outlive the engine, so they are put back for the next test. The checks above are
    // not fatal, so this line is reached even when one fails.
    VQResetSettings();
}

TEST_F(EngineLife, TheStartSetsUpFourOffscreenContexts) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    EXPECT_EQ(VQCDCPool::Count(), 4);
}

}  // namespace
}  // namespace enginetest
