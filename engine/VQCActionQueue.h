// The action queue: runs posted actions later, one start per step, when the main window gets
// the WM_USER the queue posts. A blocking action that keeps running holds everything behind
// it; it gets a sub-queue of its own on top, so actions posted while it runs are served
// before the older ones queued behind it.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCList.h"

class VQCAction;

// The actions of one level. Removing an action deletes it when the queue owns it and only
// unlinks it otherwise.
class VQCActionSubQueue : public VQCTypedList<VQCAction> {
public:
    // Empties itself while its own ownership rule still applies.
    ~VQCActionSubQueue() override { RemoveAll(); }
    std::int16_t Append(VQCAction* action) { return AddItem(action); }
    std::int16_t Prepend(VQCAction* action) { return AddHeadItem(action); }
    std::int16_t Remove(VQCAction* action) { return RemoveItem(action); }
    // Unlinks without deleting, even an owned action.
    std::int16_t Detach(VQCAction* action);
    std::int16_t Contains(const VQCAction* action) const;
    // Removes every finished action; returns how many are left.
    std::int32_t RemoveFinished();

protected:
    void DeleteItem(void* item) override;
};

class VQCActionSubQueueList : public VQCTypedList<VQCActionSubQueue> {};

class VQCActionQueue : public VQCEventObject {
public:
    VQCActionQueue();
    ~VQCActionQueue() override;

    // The queue hears the finish of every action it starts.
    void OnHookAfter(VQCHook* hook, VQHookParam param) override;
    // One pass; a pass already under way makes a nested call do nothing.
    virtual std::int16_t Process();
    // Finishes and drops the queued actions of a resource kind (every kind for VQRes::ALL);
    // the action being started survives.
    virtual std::int16_t Cancel(std::int16_t ignored, VQCTypeId kind);

    void Enqueue(VQCAction* action);
    void EnqueueFront(VQCAction* action);
    // Posts WM_USER to the main window unless one is outstanding.
    void Schedule();
    std::int16_t IsCurrent(const VQCAction* action) const;
    std::int32_t CountPending();
    std::int16_t IsPosted() const { return m_Posted; }
    std::int32_t CountSubQueues() const { return m_SubQueues.GetCount(); }
    // Bottom first.
    VQCActionSubQueue* GetSubQueue(std::int32_t index) const { return m_SubQueues.ItemAt(index); }
    // Unlinks an action that is being deleted by its creator, wherever it waits.
    void Forget(const VQCAction* action);

private:
    std::int16_t SelectSubQueue();
    std::int16_t IsBlocked(VQCAction* candidate);
    std::int16_t Start(VQCAction* action);
    VQCActionSubQueue* Top() { return m_SubQueues.Last(); }
    VQCActionSubQueue* Bottom() { return m_SubQueues.First(); }

    VQCActionSubQueueList m_SubQueues;
    VQCAction* m_CurrentAction = nullptr;
    VQCActionSubQueue* m_CurrentSubQueue = nullptr;
    std::int16_t m_Posted = 0;
    std::int16_t m_Cancelling = 0;
};

// Cancels the queued actions of `kind`, clears the wave-done target and stops the shared
// resources of the registry; 1 when something stopped. A call from within a running StopMedia
// answers 0.
std::int16_t StopMedia(std::int16_t rewind, VQCTypeId kind);
std::int16_t StopPlayingMedia();
void CancelAllActions();
std::int16_t IsMediaPlaying();
