/*
 * Implements the common part of an action's life: loading, cloning, queueing, running and
 * finishing. Enqueue and Post hand an action or its clone to the engine's queue, which later calls
 * Run; Run fires the start hooks, calls the class's Execute and finishes the action unless it
 * reports that it is still running. SetFinished fires the finish hooks, through which listeners
 * and the queue itself learn of the end. Those hooks may delete the action, so code here that
 * finishes one touches no member afterwards.
 */
#include "engine/VQCAction.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"

VQCAction::VQCAction() {
    // A class that reports running from construction on is not blocking by default.
    m_Blocking = 1;
}

VQCAction::~VQCAction() {
    // An action its creator deletes may still wait in the queue.
    if (VQCEngine* engine = VQGetEngine())
        if (VQCActionQueue* queue = engine->GetActionQueue()) queue->Forget(this);
    DropListeners(m_FinishListeners);
    DropListeners(m_StartListeners);
    delete m_Player;
    m_Player = nullptr;
}

// The running and failed flags, queue ownership, the player and the listeners are not copied, as
// they belong to one instance. m_Finished is copied, but the queue's Enqueue and EnqueueFront
// reset it.
void VQCAction::CopyBaseFields(const VQCAction& source) {
    m_Type = source.m_Type;
    m_Kind = source.m_Kind;
    m_Reserved = source.m_Reserved;
    m_Owner = source.m_Owner;
    m_Blocking = source.m_Blocking;
    m_Finished = source.m_Finished;
    m_OwnerRelative = source.m_OwnerRelative;
}

void VQCAction::CopyFrom(const VQCAction& source) { CopyBaseFields(source); }

std::int16_t VQCAction::Load(VQCInStream&, VQCEventObject*) { return 1; }
std::int16_t VQCAction::ReservedWithArg(std::int32_t) { return 0; }
void VQCAction::Write(VQCOutStream&) {}
std::int16_t VQCAction::ReservedNoArg() { return 0; }
std::int16_t VQCAction::Advance(const VQCMessageRecord&) { return 0; }
std::int32_t VQCAction::GetLength() { return 0; }

std::int16_t VQCAction::Enqueue(std::int16_t copy) {
    // A disabled type counts as handled: the caller gets 1 although nothing was queued.
    if (IsActionTypeDisabled(m_Type) != 0) return 1;
    if (copy != 0) return Post();
    // Without a copy this very object is queued and its ownership flag stays as it was. If that
    // flag is 0, the queue will unlink the action but not delete it.
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || engine->QueueAction(this) == 0) return 0;
    engine->ScheduleActions();
    return 1;
}

std::int16_t VQCAction::Post() {
    if (IsActionTypeDisabled(m_Type) != 0) return 1;
    // Without a queue nobody would own the clone: it is deleted then.
    return QueueFreshCopy(CloneAction(*this));
}

// Takes ownership of `copy` in all cases. The listeners are added first, so that they are in place
// however soon the copy runs; if queueing fails, the destructor removes those hooks again.
std::int16_t VQCAction::QueueFreshCopy(VQCAction* copy) {
    if (copy == nullptr) return 0;
    copy->CopyListeners(*this);
    copy->SetOwnedByQueue(1);
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || engine->QueueAction(copy) == 0) {
        delete copy;
        return 0;
    }
    engine->ScheduleActions();
    return 1;
}

std::int16_t VQCAction::Resume() { return 0; }
void VQCAction::OnCancel() {}
std::int16_t VQCAction::OnResourceReset() { return 1; }
std::int16_t VQCAction::OnResourceDone() { return 1; }

std::int16_t VQCAction::Finish() {
    SetFinished(1);
    return 1;
}

std::int32_t VQCAction::GetPosition() { return 0; }
// True only while Run is inside Execute. A class whose work goes on after Execute has to override
// this, or Run finishes it at once.
std::int16_t VQCAction::IsRunning() { return m_Running; }
std::int16_t VQCAction::IsPaused() { return 0; }
std::int16_t VQCAction::IsFinished() { return m_Finished; }
std::int16_t VQCAction::IsBlocking() { return m_Blocking; }
// VQCActionQueue::IsBlocked asks this of a waiting action, so with 0 here a class that does not
// override it is not held back that way.
std::int16_t VQCAction::Blocks(VQCTypeId, VQCTypeId) { return 0; }

// Clearing the flag fires no hooks and makes the action ready for another run. Setting it fires
// them on the change from 0 alone.
void VQCAction::SetFinished(std::int16_t flag) {
    if (flag == 0) {
        m_Finished = 0;
        return;
    }
    if (m_Finished != 0) return;
    // Set before the hooks run, so a second finish from inside a hook returns above and does not
    // fire them again.
    m_Finished = flag;
    // A finish hook may delete this action: nothing of it is touched afterwards.
    VQRunActionHooksFinish(m_Type, m_Kind.GetValue(), reinterpret_cast<VQHookParam>(this));
}

std::int16_t VQCAction::Rewind(std::int16_t) { return 0; }
std::int16_t VQCAction::AttachPlayer(VQCBase*) { return 0; }
std::int16_t VQCAction::DetachPlayer(VQCBase*) { return 1; }
std::int16_t VQCAction::Step(const VQCMessageRecord&) { return 1; }
std::int16_t VQCAction::Describe(VQCString&) { return 1; }
std::int16_t VQCAction::SetFromText(const VQCStringBase&) { return 1; }
std::int16_t VQCAction::UsesOwner() { return 0; }
VQCBase* VQCAction::GetResource() { return nullptr; }

void VQCAction::SetPlayer(VQCBase* player) {
    // Setting the same player again must not delete it.
    if (player == m_Player) return;
    delete m_Player;
    m_Player = player;
}

std::int16_t VQCAction::Run() {
    VQRunActionHooksStart(m_Type, m_Kind.GetValue(), reinterpret_cast<VQHookParam>(this));
    m_Failed = 0;
    m_Running = 1;
    const std::int16_t result = Execute();
    // Cleared before IsRunning is asked, so the base class answers 0 and only an override can
    // still say that work continues.
    m_Running = 0;
    const bool failed = result == 0;
    if (failed) m_Failed = 1;
    // m_Failed is already set, so finish listeners can ask HasFailed. The return value uses a
    // local because the action may be gone after this call.
    if (failed || IsRunning() == 0) SetFinished(1);
    return failed ? 0 : 1;
}

std::int16_t VQCAction::AddListener(std::vector<Listener>& list, VQCObject* target, bool finish) {
    if (target == nullptr) return 0;
    // One hook per target. The registration test comes first, since GetTarget may not be called on
    // a hook that was dropped.
    for (const auto& [hook, serial] : list)
        if (VQIsHookRegistered(hook, serial) && hook->GetTarget() == target) return 1;
    const auto self = reinterpret_cast<VQHookParam>(this);
    VQCHook* hook = finish ? VQAddActionHookFinish(target, m_Type, m_Kind.GetValue(), self)
                           : VQAddActionHookStart(target, m_Type, m_Kind.GetValue(), self);
    if (hook == nullptr) return 0;
    list.emplace_back(hook, hook->GetSerial());
    return 1;
}

std::int16_t VQCAction::AddFinishListener(VQCObject* target) { return AddListener(m_FinishListeners, target, true); }
std::int16_t VQCAction::AddStartListener(VQCObject* target) { return AddListener(m_StartListeners, target, false); }

void VQCAction::CopyListeners(const VQCAction& other) {
    // New hooks are made for this action, because a hook is tied to the address of the action it
    // listens to.
    for (const auto& [hook, serial] : other.m_FinishListeners)
        if (VQIsHookRegistered(hook, serial)) AddFinishListener(hook->GetTarget());
    for (const auto& [hook, serial] : other.m_StartListeners)
        if (VQIsHookRegistered(hook, serial)) AddStartListener(hook->GetTarget());
}

void VQCAction::DropListeners(std::vector<Listener>& list) {
    for (const auto& [hook, serial] : list)
        if (VQIsHookRegistered(hook, serial)) VQRemoveHook(hook);
    list.clear();
}

std::int16_t VQCAction::IsOwnerValid() {
    if (UsesOwner() == 0 || m_Owner == nullptr) {
        ClearOwner();
        return 0;
    }
    // The engine is asked only after SetOwnerIndependent(0); until then a non-null owner is
    // accepted as it is. Without an engine a dependent owner counts as gone.
    if (m_OwnerIndependent != 0) return 1;
    if (VQCEngine* engine = VQGetEngine()) {
        if (engine->IsObjectOpen(m_Owner) != 0 || engine->IsPanelOpen(m_Owner) != 0 ||
            engine->IsPageOpen(m_Owner) != 0)
            return 1;
    }
    ClearOwner();
    return 0;
}

std::int16_t VQCActionList::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 2)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int16_t type = 0;
        ReadActionType(stream, type);
        if (stream.fail()) return 0;
        VQCAction* action = CreateAction(VQCTypeId(type));
        if (action == nullptr) return 0;
        // Append is the last test, so an action that fails here is not in the list and can be
        // deleted. Actions read earlier stay: with three records and an unknown type in the
        // second, the list keeps one action and the answer is 0.
        if (action->Load(stream, owner) == 0 || stream.fail() || Append(action) == 0) {
            delete action;
            return 0;
        }
    }
    return 1;
}

VQCAction* CreateAction(VQCTypeId type) {
    VQCAction* action = VQCTypeRegistry::CreateAction(type);
    // CloneAction finds the class through GetType, so an action without its type stored could not
    // be cloned.
    if (action != nullptr) action->SetType(type);
    return action;
}

VQCAction* CloneAction(const VQCAction& action) { return VQCTypeRegistry::CopyAction(action.GetType(), action); }
