/*
 * Drives the action queue of a started engine by calling Process by hand, then compares which
 * actions started, finished or stayed queued. The queue gets raw pointers to actions that the
 * test's holders own, so an action can still be completed and inspected after the queue has
 * dropped it. A held action keeps running until Complete is called, while one with holdOnRun
 * cleared finishes within the pass that starts it. Several tests call back into the queue or
 * StopMedia from a running action, a finish or a stop, where a nested call could disturb the walk
 * in progress.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCHook.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace enginetest {
namespace {

// A held action of a chosen kind.
class KindAction : public HeldAction {
public:
    explicit KindAction(VQCTypeId kind = VQRes::NONE) { SetResourceKind(kind); }
};

// Counts finishes it hears.
class FinishCounter : public VQCObject {
public:
    // The hook is ignored, so one counter can listen to several actions and gives their total.
    void OnHookAfter(VQCHook*, VQHookParam) override { ++finishes; }
    int finishes = 0;
};

class ActionQueue : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteTitle(BasicTitle());
        // GoogleTest skips the test body after a fatal failure in SetUp, so the tests use queue
        // without checking it for null.
        ASSERT_EQ(StartEngine(), 1);
        queue = Engine()->GetActionQueue();
        ASSERT_NE(queue, nullptr);
        // Whatever the start page queued is cancelled here, so the counts in a test cover the
        // actions it adds itself.
        Engine()->CancelActions(0, VQRes::ALL);
        PendingQueueMessages();
    }
    // Makes an action of `type` owned by the test, queued as is.
    HeldAction* Queue(std::unique_ptr<HeldAction>& holder, VQCTypeId type, std::int16_t blocking, int tag) {
        // Assigning to the holder destroys the action it held before, so give each queued action a
        // holder of its own. The kind stays NONE; a test that cancels by kind has to build its
        // action itself.
        holder = std::make_unique<KindAction>();
        holder->SetType(type);
        holder->SetBlocking(blocking);
        holder->tag = tag;
        EXPECT_EQ(holder->Enqueue(0), 1);
        return holder.get();
    }
    // Tags come back in starting order and are read through the recorded pointers, so the holders
    // should still be alive at the call.
    std::vector<int> StartedTags() {
        std::vector<int> tags;
        for (const HeldAction* a : HeldAction::started) tags.push_back(a->tag);
        return tags;
    }
    VQCActionQueue* queue = nullptr;
};

TEST_F(ActionQueue, PostingClonesOntoTheQueueWithOneQueueMessageOutstanding) {
    // With KindAction registered for Wait, the posted clones are KindActions too, which the
    // static_cast to HeldAction below relies on.
    VQCTypeRegistry::SetActionClass(VQAct::Wait, []() -> VQCAction* { return new KindAction; });
    KindAction original;
    original.SetType(VQAct::Wait);
    original.tag = 3;
    FinishCounter listener;
    ASSERT_EQ(original.AddFinishListener(&listener), 1);
    EXPECT_EQ(original.AddFinishListener(&listener), 1) << "already there";
    EXPECT_EQ(original.CountFinishListeners(), 1);
    ASSERT_EQ(original.Post(), 1);
    ASSERT_EQ(original.Post(), 1);
    const std::vector<VQCAction*> queued = QueuedActions();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_NE(queued[0], &original);
    EXPECT_NE(queued[0], queued[1]);
    EXPECT_EQ(queued[0]->IsOwnedByQueue(), 1);
    EXPECT_EQ(static_cast<HeldAction*>(queued[0])->tag, 3);
    EXPECT_EQ(original.IsOwnedByQueue(), 0);
    EXPECT_EQ(PendingQueueMessages(), 1);
    // Each clone's finish reaches the listener of the action they were posted from.
    queue->Process();
    // The first pass starts one clone, because the other waits behind it. Completing the first
    // lets the next pass start the second, and the last pass clears the queue.
    ASSERT_EQ(HeldAction::started.size(), 1u);
    const_cast<HeldAction*>(HeldAction::started[0])->Complete();
    queue->Process();
    ASSERT_EQ(HeldAction::started.size(), 2u);
    const_cast<HeldAction*>(HeldAction::started[1])->Complete();
    queue->Process();
    EXPECT_EQ(listener.finishes, 2);
    EXPECT_TRUE(QueuedActions().empty());
}

TEST_F(ActionQueue, ADisabledTypeIsNeitherPostedNorEnqueued) {
    DisableActionType(VQAct::Wait);
    KindAction a;
    a.SetType(VQAct::Wait);
    // Both calls report success for a disabled type, so a caller can't learn from the result that
    // nothing was queued.
    EXPECT_EQ(a.Post(), 1);
    EXPECT_EQ(a.Enqueue(0), 1);
    EXPECT_TRUE(QueuedActions().empty());
    EXPECT_EQ(PendingQueueMessages(), 0);
}

TEST_F(ActionQueue, ABlockingActionThatKeepsRunningHoldsEverythingBehindIt) {
    std::unique_ptr<HeldAction> a, b;
    Queue(a, VQAct::Wait, 1, 1);
    Queue(b, VQAct::Wait, 1, 2);
    queue->Process();
    EXPECT_EQ(StartedTags(), std::vector<int>{1});
    // A second pass must neither start the running action again nor step past it.
    queue->Process();
    EXPECT_EQ(StartedTags(), std::vector<int>{1});
    // Queueing has scheduled a pass of its own, so the check compares with the count before the
    // finish rather than with a fixed number.
    const int before = PendingQueueMessages();
    a->Complete();
    EXPECT_EQ(PendingQueueMessages(), before + 1) << "the finish schedules the next pass";
    queue->Process();
    EXPECT_EQ(StartedTags(), (std::vector<int>{1, 2}));
}

TEST_F(ActionQueue, ANonBlockingActionRunsAlongsideTheNextOne) {
    std::unique_ptr<HeldAction> sound, change;
    Queue(sound, VQAct::PLAYWAVE, 0, 1);
    Queue(change, VQAct::CHANGEPAGE, 1, 2);
    // The page change ends within the pass while the sound is still held, so one pass leaves one
    // action running and one finished.
    change->holdOnRun = 0;
    queue->Process();
    EXPECT_EQ(StartedTags(), (std::vector<int>{1, 2}));
    EXPECT_EQ(sound->IsRunning(), 1);
    EXPECT_EQ(change->IsFinished(), 1);
}

TEST_F(ActionQueue, AnActionBlockedByARunningOneWaitsWithEverythingBehindIt) {
    std::unique_ptr<HeldAction> sound, picture, after;
    Queue(sound, VQAct::PLAYWAVE, 0, 1);
    Queue(picture, VQAct::PLAYPICS, 1, 2);
    // The sound doesn't block by itself; this makes the picture refuse to start while a PLAYWAVE
    // runs. The action behind must wait as well, or the order 1, 2, 3 would become 1, 3, 2.
    picture->blockedBy = VQAct::PLAYWAVE;
    Queue(after, VQAct::Quit, 1, 3);
    queue->Process();
    EXPECT_EQ(StartedTags(), std::vector<int>{1});
    sound->Complete();
    picture->holdOnRun = 0;
    after->holdOnRun = 0;
    queue->Process();
    EXPECT_EQ(StartedTags(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ActionQueue, ActionsPostedWhileABlockingOneRunsGoBeforeTheOlderOnesBehindIt) {
    std::unique_ptr<HeldAction> sound, older, posted;
    Queue(sound, VQAct::PLAYWAVE, 1, 1);
    Queue(older, VQAct::Quit, 1, 2);
    older->holdOnRun = 0;
    queue->Process();
    EXPECT_EQ(queue->CountSubQueues(), 2) << "the running blocking action has a level of its own";
    // The new action joins the level of the running sound, above the level where the older one
    // waits. Levels empty from the top, so the sound's finish gives 1, 3, 2, and the emptied level
    // is then dropped.
    Queue(posted, VQAct::CHANGEPAGE, 1, 3);
    posted->holdOnRun = 0;
    sound->Complete();
    queue->Process();
    EXPECT_EQ(StartedTags(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(queue->CountSubQueues(), 1);
}

class CancellingAction : public HeldAction {
public:
    std::int16_t Execute() override {
        // The base call comes first so that the start is recorded before the cancel, which is
        // issued while the queue is still in the middle of its pass.
        HeldAction::Execute();
        VQGetEngine()->CancelActions(0, VQRes::ALL);
        return 1;
    }
};

TEST_F(ActionQueue, CancellingEverythingWhileAnActionExecutesKeepsOnlyThatAction) {
    std::unique_ptr<HeldAction> first, second, third;
    Queue(first, VQAct::PLAYWAVE, 1, 1);
    queue->Process();  // first runs on a level of its own
    Queue(second, VQAct::Quit, 1, 2);
    auto canceller = std::make_unique<CancellingAction>();
    canceller->SetType(VQAct::Command);
    canceller->tag = 9;
    ASSERT_EQ(canceller->Enqueue(0), 1);
    // The level of the running first action now holds first, second, canceller and third, in that
    // order. The cancel therefore meets an action that is executing and one that hasn't started.
    Queue(third, VQAct::Wait, 1, 3);
    first->Complete();
    second->holdOnRun = 0;
    queue->Process();  // second finishes, then the canceller runs and cancels the rest
    EXPECT_EQ(StartedTags(), (std::vector<int>{1, 2, 9}));
    // A cancelled action is marked finished although it never started: tag 3 is missing from the
    // started list above.
    EXPECT_EQ(third->IsFinished(), 1);
    const std::vector<VQCAction*> left = QueuedActions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], canceller.get());
    EXPECT_EQ(queue->CountSubQueues(), 1);
}

TEST_F(ActionQueue, CancellingAKindStopsAtALevelThatKeepsARunningAction) {
    std::unique_ptr<HeldAction> wait, sound;
    Queue(wait, VQAct::Wait, 1, 1);
    // Built by hand because Queue would give it the kind NONE, and the cancel below selects by the
    // kind WAVE.
    sound = std::make_unique<KindAction>(VQRes::WAVE);
    sound->SetType(VQAct::PLAYWAVE);
    ASSERT_EQ(sound->Enqueue(0), 1);
    queue->Process();
    ASSERT_EQ(queue->CountSubQueues(), 2);
    // The cancel begins at the top level, where the running wait is of another kind and stays. It
    // goes no deeper, so the matching sound on the level below survives and both actions remain
    // queued.
    Engine()->CancelActions(0, VQRes::WAVE);
    EXPECT_EQ(sound->IsFinished(), 0) << "the queued sound below stays";
    EXPECT_EQ(QueuedActions().size(), 2u);
    EXPECT_EQ(wait->IsFinished(), 0);
}

TEST_F(ActionQueue, AnActionWhoseTypeIsDisabledAfterItWasQueuedIsFinishedAndDropped) {
    std::unique_ptr<HeldAction> a, b;
    Queue(a, VQAct::PlayRandomWave, 1, 1);
    Queue(b, VQAct::Quit, 1, 2);
    b->holdOnRun = 0;
    // The type is disabled after queueing, so the check made when enqueuing has already passed and
    // the queue has to look again before it starts the action. Tag 1 never starts, yet the action
    // is finished and doesn't hold up the one behind it.
    DisableActionType(VQAct::PlayRandomWave);
    queue->Process();
    EXPECT_EQ(StartedTags(), std::vector<int>{2});
    EXPECT_EQ(a->IsFinished(), 1);
    EXPECT_TRUE(QueuedActions().empty());
}

class DeletingListener : public VQCObject {
public:
    // Destroys the action while its own finish is still being reported, so neither the action nor
    // the queue may touch it once the hook returns.
    void OnHookAfter(VQCHook*, VQHookParam) override { held.reset(); }
    std::unique_ptr<HeldAction> held;
};

TEST_F(ActionQueue, ACreatorMayDeleteItsActionInTheFinishHook) {
    DeletingListener creator;
    Queue(creator.held, VQAct::Wait, 1, 1);
    creator.held->holdOnRun = 0;
    ASSERT_EQ(creator.held->AddFinishListener(&creator), 1);
    queue->Process();
    EXPECT_EQ(creator.held, nullptr);
    EXPECT_TRUE(QueuedActions().empty());
    // A further pass would run into the deleted action if the queue had kept its pointer.
    queue->Process();
}

TEST_F(ActionQueue, AFailedExecuteFinishesTheActionAndTellsItsListeners) {
    class Failing : public HeldAction {
    public:
        std::int16_t Execute() override { return 0; }
    };
    auto a = std::make_unique<Failing>();
    a->SetType(VQAct::Wait);
    FinishCounter listener;
    a->AddFinishListener(&listener);
    a->Enqueue(0);
    queue->Process();
    EXPECT_EQ(a->HasFailed(), 1);
    EXPECT_EQ(a->IsFinished(), 1);
    EXPECT_EQ(listener.finishes, 1);
    // Listeners hear the change from unfinished to finished, not the call itself. Setting 1 again
    // leaves the count at 1; going back to 0 and then to 1 raises it to 2.
    a->SetFinished(1);
    EXPECT_EQ(listener.finishes, 1) << "no second finish";
    a->SetFinished(0);
    a->SetFinished(1);
    EXPECT_EQ(listener.finishes, 2) << "re-armed";
}

// A playing sound whose stop calls StopMedia again, as a message pumped inside it would.
class ReenteringResource : public VQCResource {
public:
    ReenteringResource() : VQCResource(VQRes::WAVE) {}
    std::int16_t Load(VQCAction*) override { return 1; }
    std::int16_t Advance(const VQCMessageRecord&, VQCAction*) override { return 1; }
    std::int16_t IsPlaying() override { return m_Playing; }
    std::int16_t Stop() override {
        // The nested call is made while m_Playing is still 1, so its 0 means that the re-entry was
        // refused and not that nothing was playing. The -1 marks the first stop and keeps the call
        // from recursing without end.
        if (innerResult == -1) innerResult = StopMedia(0, VQRes::ALL);
        m_Playing = 0;
        return 1;
    }
    std::int16_t innerResult = -1;

private:
    std::int16_t m_Playing = 1;
};

TEST_F(ActionQueue, StopMediaCancelsClearsTheWaveTargetAndIgnoresAReentrantCall) {
    std::unique_ptr<HeldAction> a;
    Queue(a, VQAct::Wait, 1, 1);
    FinishCounter target;
    // The wave target, the resource and the busy state are set up so that there is something for
    // StopMedia to clear, stop and end.
    Engine()->SetWaveDoneTarget(&target);
    auto* sound = new ReenteringResource;
    ASSERT_EQ(sound->Init("sound", 0, nullptr), 1);
    GetResourceRegistry().Add(sound);
    Engine()->BeginBusy();
    EXPECT_EQ(IsMediaPlaying(), 1);
    EXPECT_EQ(StopMedia(0, VQRes::ALL), 1);
    EXPECT_EQ(sound->innerResult, 0);
    EXPECT_EQ(IsMediaPlaying(), 0);
    EXPECT_EQ(a->IsFinished(), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(StopMedia(0, VQRes::ALL), 0) << "nothing plays";
    GetResourceRegistry().Clear();
}


// A finish listener that stops the media and cancels, as an error box shown from a finish would.
class StoppingListener : public VQCObject {
public:
    void OnHookAfter(VQCHook*, VQHookParam) override {
        // Runs once; -1 means not called yet, so a recorded 0 proves that the nested call was made
        // and refused.
        if (innerResult != -1) return;
        innerResult = StopMedia(0, VQRes::ALL);
        // Calls the queue directly, because the refused StopMedia never gets as far as the queue's
        // own guard against nesting.
        if (queue != nullptr) innerCancel = queue->Cancel(0, VQRes::ALL);
    }
    VQCActionQueue* queue = nullptr;
    std::int16_t innerResult = -1;
    std::int16_t innerCancel = -1;
};

TEST_F(ActionQueue, StopPlayingMediaIgnoresAStopMediaFromTheFinishOfAnActionItCancels) {
    // A running non-blocking action below a running blocking one on a level of its own, with
    // one queued behind that: a nested cancel would empty and free the level the outer cancel
    // walks.
    std::unique_ptr<HeldAction> alongside;
    std::unique_ptr<HeldAction> running;
    std::unique_ptr<HeldAction> behind;
    Queue(alongside, VQAct::Wait, 0, 1);
    Queue(running, VQAct::Wait, 1, 2);
    queue->Process();
    queue->Process();
    ASSERT_EQ(StartedTags(), (std::vector<int>{1, 2}));
    Queue(behind, VQAct::Wait, 1, 3);
    StoppingListener listener;
    listener.queue = queue;
    // The listener sits on the running action with another queued behind it, so the nested calls
    // arrive while the outer cancel still has work left on that level.
    ASSERT_EQ(running->AddFinishListener(&listener), 1);
    auto* sound = new ReenteringResource;
    ASSERT_EQ(sound->Init("sound", 0, nullptr), 1);
    GetResourceRegistry().Add(sound);
    EXPECT_EQ(StopPlayingMedia(), 1);
    EXPECT_EQ(listener.innerResult, 0) << "the nested StopMedia does nothing";
    EXPECT_EQ(listener.innerCancel, 0) << "so does a nested cancel";
    EXPECT_EQ(sound->innerResult, 0);
    // Refusing the nested calls must not cut the outer one short: all three actions still end up
    // finished.
    EXPECT_EQ(alongside->IsFinished(), 1);
    EXPECT_EQ(running->IsFinished(), 1);
    EXPECT_EQ(behind->IsFinished(), 1);
    EXPECT_EQ(queue->CountPending(), 0);
    EXPECT_EQ(IsMediaPlaying(), 0);
    GetResourceRegistry().Clear();
}


constexpr win::UINT kCounted = win::WM_USER + 100;
int g_Dispatched = 0;

// The window procedure is a plain function without a test object to write to, hence the global
// counter, which the test resets before use.
win::LRESULT CountingProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == kCounted) ++g_Dispatched;
    return win::DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ActionQueue, SchedulingKeepsAWaitingQuitRequest) {
    std::unique_ptr<HeldAction> a;
    // A full message queue is emptied by dispatching before the post is tried again: the quit
    // request among the messages stays.
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "QueueCounting";
    ASSERT_NE(win::RegisterClassA(&wc), 0);
    win::HWND other = win::CreateWindowA("QueueCounting", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    g_Dispatched = 0;
    // Four places filled by four posts make the first attempt to schedule a pass fail. All four
    // counted messages must be dispatched to make room for the second.
    win::SetMessageQueue(4);
    for (int i = 0; i < 4; ++i) ASSERT_NE(win::PostMessageA(other, kCounted, 0, 0), 0);
    win::PostQuitMessage(7);
    Queue(a, VQAct::Wait, 1, 1);
    win::SetMessageQueue(10000);
    EXPECT_EQ(g_Dispatched, 4);
    EXPECT_EQ(PendingQueueMessages(), 1) << "posted on the second try";
    win::MSG msg{};
    // The filter admits WM_QUIT alone, so the scheduled queue message stays where it is. The 7
    // shows that the original request survived with its exit code.
    ASSERT_NE(win::PeekMessageA(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_REMOVE), 0);
    EXPECT_EQ(msg.wParam, 7u);
    // A main window already destroyed takes no post, and nothing is dispatched for it.
    a->Complete();
    queue->Process();
    win::PostQuitMessage(8);
    // Without a main window the post can't succeed however often it is tried. Treating that as a
    // full queue would dispatch messages for nothing and could lose the second quit request.
    win::DestroyWindow(VQGetMainWindow());
    std::unique_ptr<HeldAction> b;
    Queue(b, VQAct::Wait, 1, 2);
    ASSERT_NE(win::PeekMessageA(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE), 0);
    win::DestroyWindow(other);
}

}  // namespace
}  // namespace enginetest
