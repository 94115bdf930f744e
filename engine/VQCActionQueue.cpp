/*
 * Runs queued actions in order on a stack of sub-queues, called levels here. Schedule posts one
 * window message for a pass, and Process then works on the top level until an action blocks or
 * nothing is left to start. A blocking action gets a level of its own, so whatever it queues while
 * running comes before the actions waiting below; a non-blocking one moves to the bottom level and
 * runs beside the others. A finished action reports through OnHookAfter, which schedules the next
 * pass. Hooks may delete or queue actions at many points, so the code unlinks before it finishes
 * and reads ownership beforehand.
 */
#include "engine/VQCActionQueue.h"

#include <new>
#include <vector>

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTypeRegistry.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace {

bool IsActive(VQCAction* a) { return a->IsRunning() != 0 || a->IsPaused() != 0; }

bool g_InStopMedia = false;

}  // namespace

// Switches the list's deletion off for one removal and then restores it, so the caller still has a
// live action to move, finish or delete.
std::int16_t VQCActionSubQueue::Detach(VQCAction* action) {
    const std::int16_t owning = GetDeleteItems();
    SetDeleteItems(0);
    const std::int16_t removed = RemoveItem(action);
    SetDeleteItems(owning);
    return removed;
}

// Compares addresses and never looks into the action, so Cancel can ask about a pointer whose
// action may already be deleted.
std::int16_t VQCActionSubQueue::Contains(const VQCAction* action) const {
    for (std::int32_t i = 0; i < GetCount(); ++i)
        if (ItemAt(i) == action) return 1;
    return 0;
}

std::int32_t VQCActionSubQueue::RemoveFinished() {
    for (VQCAction* a = First(); a != nullptr;) {
        // Fetched first, because Remove may delete `a`.
        VQCAction* next = Next(a);
        if (a->IsFinished() != 0) Remove(a);
        a = next;
    }
    return GetCount();
}

// Goes back through VQCBase, the type the list stores, before the cast to VQCAction. An action of
// its creator is merely unlinked.
void VQCActionSubQueue::DeleteItem(void* item) {
    auto* action = static_cast<VQCAction*>(static_cast<VQCBase*>(item));
    if (action->IsOwnedByQueue() != 0) delete action;
}

// There is one level from the start. If it cannot be made, Top() stays null and Enqueue and
// EnqueueFront do nothing.
VQCActionQueue::VQCActionQueue() {
    auto* first = new (std::nothrow) VQCActionSubQueue;
    if (first != nullptr && m_SubQueues.AddItem(first) == 0) delete first;
}

VQCActionQueue::~VQCActionQueue() {
    m_CurrentAction = nullptr;
    m_CurrentSubQueue = nullptr;
    m_SubQueues.RemoveAll();
    // Start made this queue a finish listener of the actions it ran, and some of these may outlive
    // it.
    VQRemoveHooksOfTarget(this);
}

void VQCActionQueue::Enqueue(VQCAction* action) {
    if (action == nullptr || Top() == nullptr) return;
    // An action queued a second time may still be marked finished, and RemoveFinished would drop
    // it before it ran.
    action->SetFinished(0);
    Top()->Append(action);
}

void VQCActionQueue::EnqueueFront(VQCAction* action) {
    if (action == nullptr || Top() == nullptr) return;
    action->SetFinished(0);
    Top()->Prepend(action);
}

void VQCActionQueue::Schedule() {
    // At most one pass is outstanding; Process and Cancel clear the flag.
    if (m_Posted != 0) return;
    // A main window already destroyed (the program is ending) takes no post.
    win::HWND main = VQGetMainWindow();
    if (main == nullptr || win::IsWindow(main) == 0) return;
    const auto self = reinterpret_cast<win::LPARAM>(this);
    if (win::PostMessageA(main, win::WM_USER, 0, self) == 0) {
        // The thread's queue is full: empty it once, then try again. A quit request stays.
        win::MSG msg{};
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE) != 0) {
            if (msg.message == win::WM_QUIT) {
                // PM_REMOVE took the quit message out of the queue, so it is posted again for the
                // main loop.
                win::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
        if (m_Posted != 0) return;  // a dispatched message scheduled meanwhile
        if (win::PostMessageA(main, win::WM_USER, 0, self) == 0) return;
    }
    // Set only after a successful post, so a failed one leaves the next Schedule free to try.
    m_Posted = 1;
}

std::int16_t VQCActionQueue::IsCurrent(const VQCAction* action) const {
    return m_CurrentAction != nullptr && m_CurrentAction == action ? 1 : 0;
}

std::int32_t VQCActionQueue::CountPending() {
    std::int32_t n = 0;
    for (VQCActionSubQueue* q = m_SubQueues.First(); q != nullptr; q = m_SubQueues.Next(q))
        for (std::int32_t i = 0; i < q->GetCount(); ++i)
            if (q->ItemAt(i)->IsFinished() == 0) ++n;
    return n;
}

// Called from VQCAction's destructor. Detach keeps the list from deleting the action a second
// time, and a pass in progress loses its current action.
void VQCActionQueue::Forget(const VQCAction* action) {
    if (action == nullptr) return;
    if (m_CurrentAction == action) m_CurrentAction = nullptr;
    for (VQCActionSubQueue* q = m_SubQueues.First(); q != nullptr; q = m_SubQueues.Next(q))
        if (q->Contains(action) != 0) q->Detach(const_cast<VQCAction*>(action));
}

// Drops finished actions and pops emptied levels until a level with work or the last one remains.
// With one action left at the bottom and two empty levels above, it pops both, selects the bottom
// and answers 1. The bottom is swept as well, since non-blocking actions finish there. Popped
// levels are gone, so callers read m_CurrentSubQueue again.
std::int16_t VQCActionQueue::SelectSubQueue() {
    for (;;) {
        m_CurrentSubQueue = Top();
        if (m_CurrentSubQueue == nullptr) return 0;
        const std::int32_t left = m_CurrentSubQueue->RemoveFinished();
        if (left > 0 || m_SubQueues.GetCount() == 1) break;
        m_SubQueues.RemoveItem(m_CurrentSubQueue);
    }
    if (Bottom() != nullptr) Bottom()->RemoveFinished();
    return m_CurrentSubQueue->GetCount() > 0 ? 1 : 0;
}

std::int16_t VQCActionQueue::IsBlocked(VQCAction* candidate) {
    if (m_CurrentSubQueue == nullptr || candidate == nullptr) return 0;
    for (VQCActionSubQueue* q = m_SubQueues.Last(); q != nullptr; q = m_SubQueues.Prev(q))
        for (VQCAction* a = q->Last(); a != nullptr; a = q->Prev(a))
            if (a != candidate && IsActive(a) && candidate->Blocks(a->GetType(), a->GetResourceKind()) != 0)
                return 1;
    return 0;
}

std::int16_t VQCActionQueue::Start(VQCAction* action) {
    if (IsActionTypeDisabled(action->GetType()) != 0) return 0;
    // Registered before Run, since an action may finish inside Execute. Starting the same action
    // again adds no second hook.
    action->AddFinishListener(this);
    return action->Run();
}

std::int16_t VQCActionQueue::Process() {
    // A pass is already under way, for instance when Execute dispatches messages. The outer pass
    // carries on with whatever was queued.
    if (m_CurrentAction != nullptr) return 0;
    bool done = false;
    while (!done && SelectSubQueue() != 0) {
        VQCActionSubQueue* sub = m_CurrentSubQueue;
        m_CurrentAction = sub->First();
        while (m_CurrentAction != nullptr) {
            VQCAction* a = m_CurrentAction;
            if (a->IsFinished() != 0) {
                sub->Remove(a);
                m_CurrentAction = sub->First();
                continue;
            }
            if (IsActive(a)) {
                // A blocking action that still runs ends the pass; a non-blocking one is stepped
                // over. If the level holds nothing but the latter, the pass ends too.
                if (a->IsBlocking() != 0) {
                    done = true;
                    break;
                }
                m_CurrentAction = sub->Next(a);
                if (m_CurrentAction == nullptr) done = true;
                continue;
            }
            // Later actions are not tried in its place, which keeps the queue order.
            if (IsBlocked(a) != 0) {
                done = true;
                break;
            }
            if (IsActionTypeDisabled(a->GetType()) != 0) {
                // Disabled after it was queued: it will never start, so finish and drop it as
                // posting would have dropped it.
                const bool owned = a->IsOwnedByQueue() != 0;
                sub->Detach(a);
                a->SetFinished(1);
                if (owned) delete a;
                m_CurrentAction = sub->First();
                continue;
            }
            // With A and B, both non-blocking, on the bottom level, A moves behind B and starts.
            // The next round finds B first, so both get going in one pass.
            if (a->IsBlocking() == 0) {
                sub->Detach(a);
                if (Bottom() != nullptr) Bottom()->Append(a);
            } else {
                auto* level = new (std::nothrow) VQCActionSubQueue;
                if (level != nullptr && m_SubQueues.AddItem(level) != 0) {
                    sub->Detach(a);
                    level->Prepend(a);
                    // With A and B queued and A blocking, A moves up and B stays here until A's
                    // level is empty. If A was alone, its old level is dropped at once, so chains
                    // of actions do not pile up empty levels.
                    if (sub->RemoveFinished() == 0) m_SubQueues.RemoveItem(sub);
                } else {
                    delete level;  // started where it stands
                }
            }
            // A finish hook may have deleted `a` by the time this returns. The inner loop is left
            // so that the level is selected afresh.
            Start(a);
            break;
        }
        m_CurrentAction = nullptr;
    }
    m_Posted = 0;
    return 1;
}

std::int16_t VQCActionQueue::Cancel(std::int16_t, VQCTypeId kind) {
    // A cancel reached from a finish inside this one would free the level being walked.
    if (m_Cancelling != 0) return 0;
    VQCAction* current = m_CurrentAction;
    bool metCurrent = false;
    std::int32_t kept = 0;
    m_Cancelling = 1;
    for (;;) {
        SelectSubQueue();
        VQCActionSubQueue* sub = m_CurrentSubQueue;
        if (sub == nullptr) break;
        // Finish hooks may delete or queue actions: walk a snapshot.
        std::vector<VQCAction*> snapshot;
        for (VQCAction* a = sub->First(); a != nullptr; a = sub->Next(a)) snapshot.push_back(a);
        for (VQCAction* a : snapshot) {
            // A hook of an earlier entry may have removed or deleted this one.
            if (sub->Contains(a) == 0) continue;
            if (current != nullptr && a == current) {
                metCurrent = true;
                // The current action is still inside its Execute: it is set aside unfinished and
                // put back after the loop.
                sub->Detach(a);
            } else if (kind == VQRes::ALL || a->GetResourceKind() == kind) {
                // A finish hook may delete an action of its creator: look at ownership first.
                const bool owned = a->IsOwnedByQueue() != 0;
                sub->Detach(a);
                a->SetFinished(1);
                if (owned) delete a;
            } else {
                ++kept;
            }
        }
        // With ALL, `kept` stays 0 and the walk ends when one level is left: three levels take
        // three rounds, with the emptied one popped at the start of the next.
        if (m_SubQueues.GetCount() <= kept + 1) break;
    }
    if (metCurrent && m_CurrentSubQueue != nullptr) m_CurrentSubQueue->Append(current);
    m_Cancelling = 0;
    m_Posted = 0;
    return 1;
}

// Posts the next pass instead of calling Process, so new actions do not start inside the finish of
// the old one.
void VQCActionQueue::OnHookAfter(VQCHook* hook, VQHookParam param) {
    if (hook == nullptr || hook->IsActionHook() == 0) return;
    auto* action = reinterpret_cast<VQCAction*>(param);
    // An action of its creator is unlinked at once; an owned one is still inside its own
    // finish and is deleted by the next pass.
    if (m_Cancelling == 0 && action != nullptr && action->IsOwnedByQueue() == 0 && m_CurrentAction == nullptr)
        SelectSubQueue();
    Schedule();
}

std::int16_t StopMedia(std::int16_t rewind, VQCTypeId kind) {
    VQCEngine* engine = VQGetEngine();
    if (g_InStopMedia || engine == nullptr) return 0;
    g_InStopMedia = true;
    // Actions are cancelled before the media stops, and their finish hooks may call back here; the
    // flag turns such a call into a 0.
    engine->CancelActions(0, kind);
    engine->ClearWaveDoneTarget(nullptr);
    const bool stopped = StopRegisteredMedia(rewind, true) != 0;
    if (stopped) engine->EndBusy();
    g_InStopMedia = false;
    return stopped ? 1 : 0;
}

std::int16_t StopPlayingMedia() {
    // Under StopMedia's guard: a finish or an error box inside the cancel may stop media again.
    if (g_InStopMedia) return 0;
    g_InStopMedia = true;
    // The media is stopped even without an engine. Unlike StopMedia, this leaves the wave-done
    // target and the busy state alone.
    if (VQCEngine* engine = VQGetEngine()) engine->CancelActions(0, VQRes::ALL);
    const std::int16_t stopped = StopRegisteredMedia(0, false);
    g_InStopMedia = false;
    return stopped;
}

void CancelAllActions() {
    if (VQCEngine* engine = VQGetEngine()) engine->CancelActions(0, VQRes::ALL);
}
