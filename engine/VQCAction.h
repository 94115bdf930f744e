// Actions: typed, loadable commands of the title data. Event bindings own lists of them;
// posting an action puts a clone on the engine's action queue, which runs it later.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/VQCTypeId.h"
#include "foundation/VQCList.h"
#include "foundation/VQCObject.h"
#include "foundation/VQCString.h"

class VQCEventObject;
class VQCHook;
class VQCHookList;
class VQCInStream;
class VQCOutStream;
class VQCResource;

class VQCAction : public VQCObject {
public:
    VQCAction();
    VQCAction(const VQCAction&) = delete;
    VQCAction& operator=(const VQCAction&) = delete;
    ~VQCAction() override;

    // The copy a clone is made with: the base fields, then (in classes that have them) the
    // class's own loaded parameters. `source` is of this class or of one it copies as.
    virtual void CopyFrom(const VQCAction& source);

    // Reads the action's own fields after its type id; the base reads nothing.
    virtual std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    virtual std::int16_t ReservedWithArg(std::int32_t arg);
    virtual void Write(VQCOutStream& stream);
    virtual std::int16_t Execute() = 0;
    virtual std::int16_t ReservedNoArg();
    virtual std::int16_t Advance(const VQCMessageRecord& message);
    virtual std::int32_t GetLength();
    virtual std::int16_t Enqueue(std::int16_t copy);
    virtual std::int16_t Post();
    virtual std::int16_t Resume();
    virtual void OnCancel();
    virtual std::int16_t OnResourceReset();
    virtual std::int16_t OnResourceDone();
    virtual std::int16_t Finish();
    virtual std::int32_t GetPosition();
    virtual std::int16_t IsRunning();
    virtual std::int16_t IsPaused();
    virtual std::int16_t IsFinished();
    virtual std::int16_t IsBlocking();
    // Whether this action must wait while an action of that type and kind runs.
    virtual std::int16_t Blocks(VQCTypeId runningType, VQCTypeId runningKind);
    virtual void SetFinished(std::int16_t flag);
    virtual std::int16_t Rewind(std::int16_t flag);
    virtual std::int16_t AttachPlayer(VQCBase* player);
    virtual std::int16_t DetachPlayer(VQCBase* player);
    virtual std::int16_t Step(const VQCMessageRecord& message);
    virtual std::int16_t Describe(VQCString& text);
    virtual std::int16_t SetFromText(const VQCStringBase& text);
    virtual std::int16_t UsesOwner();
    virtual VQCBase* GetResource();

    // Called by the queue only: start hooks, Execute, and the finish when it is not running on.
    std::int16_t Run();

    void SetType(VQCTypeId type) { m_Type = type; }
    VQCTypeId GetType() const { return m_Type; }
    VQCTypeId GetResourceKind() const { return m_Kind; }
    std::int16_t IsOwnedByQueue() const { return m_OwnedByQueue; }
    void SetOwnedByQueue(std::int16_t flag) { m_OwnedByQueue = flag; }
    std::int16_t HasFailed() const { return m_Failed; }
    std::int16_t IsOwnerRelative() const { return m_OwnerRelative; }
    void SetOwnerRelative(std::int16_t flag) { m_OwnerRelative = flag; }
    void SetOwnerIndependent(std::int16_t flag) { m_OwnerIndependent = flag; }
    void SetOwner(VQCEventObject* owner) { m_Owner = owner; }
    VQCEventObject* GetOwner() const { return m_Owner; }
    void ClearOwner() { m_Owner = nullptr; }
    void SetBlocking(std::int16_t flag) { m_Blocking = flag; }
    std::int16_t GetReserved() const { return m_Reserved; }
    // The player of a media action; owned, deleted with the action.
    VQCBase* GetPlayer() const { return m_Player; }

    // Registers `target` to hear this action's finish (start) through the action hook table;
    // 0 for a null target or when the hook cannot be made, 1 otherwise (also when present).
    std::int16_t AddFinishListener(VQCObject* target);
    std::int16_t AddStartListener(VQCObject* target);
    // Registers every listener of `other` again for this action.
    void CopyListeners(const VQCAction& other);
    std::int32_t CountFinishListeners() const { return static_cast<std::int32_t>(m_FinishListeners.size()); }
    std::int32_t CountStartListeners() const { return static_cast<std::int32_t>(m_StartListeners.size()); }

    // Whether the owner is still there to play for; clears it when it is not.
    std::int16_t IsOwnerValid();

    // The shared resource of that kind and name, created and loaded on first use, with this
    // action as one more user; null when it cannot be had. The owner is read from the action.
    VQCResource* AcquireResource(VQCTypeId kind, const VQCStringBase& name, VQCEventObject* owner,
                                 std::int32_t initValue);
    // A new resource of the kind's class; null (message 1125) for a kind without one.
    VQCResource* CreateResource(VQCTypeId kind);
    // Detaches this action's player and stops being a user; 1 when the resource had no user
    // left and was dropped from the registry.
    std::int16_t ReleaseResource(VQCResource* resource);

protected:
    void SetResourceKind(VQCTypeId kind) { m_Kind = kind; }
    void SetPlayer(VQCBase* player);
    // Copies only the base fields; CopyFrom overrides call it first.
    void CopyBaseFields(const VQCAction& source);
    // Queues `copy` (a new action the caller set up) with this action's listeners, past the
    // disable table, and schedules the queue; the copy is deleted when it cannot be queued.
    std::int16_t QueueFreshCopy(VQCAction* copy);

private:
    // A listener's hook and the serial it was made with, so that a hook the tables have
    // already dropped is never touched.
    using Listener = std::pair<VQCHook*, std::uint64_t>;
    std::int16_t AddListener(std::vector<Listener>& list, VQCObject* target, bool finish);
    void DropListeners(std::vector<Listener>& list);

    VQCTypeId m_Type;
    VQCTypeId m_Kind;
    std::int16_t m_Reserved = 0;
    std::int16_t m_OwnerIndependent = 1;
    VQCEventObject* m_Owner = nullptr;
    std::int16_t m_OwnerRelative = 1;
    std::int16_t m_Finished = 0;
    std::int16_t m_Running = 0;
    std::int16_t m_Failed = 0;
    std::int16_t m_Blocking = 1;
    std::int16_t m_OwnedByQueue = 0;
    VQCBase* m_Player = nullptr;
    std::vector<Listener> m_FinishListeners;
    std::vector<Listener> m_StartListeners;
};

// The owned actions of one event binding, in file order.
class VQCActionList : public VQCTypedList<VQCAction> {
public:
    // BE int32 count, then per action a BE int16 type and the action's own record. Records
    // carry no length, so reading stops at the first type without a class or action that
    // fails to load, and the load answers 0.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    std::int16_t Append(VQCAction* action) { return AddItem(action); }
    std::int16_t Prepend(VQCAction* action) { return AddHeadItem(action); }
    std::int16_t Remove(VQCAction* action) { return RemoveItem(action); }
};

// A new action of the class of `type` with that type stored; null for a type without a class.
VQCAction* CreateAction(VQCTypeId type);
// A new action of the same type, copied from `action`; null when it cannot be made.
VQCAction* CloneAction(const VQCAction& action);
