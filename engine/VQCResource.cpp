/*
 * Keeps the list of actions that use a shared media object and tells them when its playback is
 * reset or ends. Init makes the list, so AddUser has no effect before it; the playback methods
 * here give neutral answers for the concrete kinds to replace. Both notify methods share one walk,
 * during which a process-wide depth count stays above zero. The resource registry reads that count
 * to hold back deletions while a callback may still return into this object.
 */
#include "engine/VQCResource.h"

#include <new>

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPlayer.h"

namespace {
std::int32_t g_NotifyDepth = 0;

// Users told of a reset or an end may let the resource go; it is then deleted only once no
// notification is under way (see VQCAction::ReleaseResource).
struct NotifyScope {
    NotifyScope() { ++g_NotifyDepth; }
    ~NotifyScope() { --g_NotifyDepth; }
    NotifyScope(const NotifyScope&) = delete;
    NotifyScope& operator=(const NotifyScope&) = delete;
};
}  // namespace

std::int32_t VQResourceNotifyDepth() { return g_NotifyDepth; }

VQCResource::VQCResource(VQCTypeId kind) : m_Kind(kind) {}

VQCResource::~VQCResource() {
    if (m_Users) m_Users->RemoveAll();
    m_CurrentUser = nullptr;
}

std::int16_t VQCResource::Init(const VQCStringBase& name, std::int32_t initValue, VQCAction*) {
    m_Name = name;
    m_InitValue = initValue;
    m_Users.reset(new (std::nothrow) VQCActionList);
    if (!m_Users) return 0;
    // The list points at actions it does not own; emptying it in the destructor must leave them
    // alive.
    m_Users->SetDeleteItems(0);
    return 1;
}

std::int16_t VQCResource::CanPlay() { return 1; }
std::int16_t VQCResource::Play(VQCAction*) { return 1; }
std::int16_t VQCResource::Stop() { return 1; }
std::int16_t VQCResource::Rewind(std::int16_t) { return 1; }
std::int16_t VQCResource::AttachPlayer(VQCPlayer*) { return 0; }
std::int16_t VQCResource::DetachPlayer(VQCPlayer*) { return 0; }
std::int32_t VQCResource::Length() { return 0; }
std::int32_t VQCResource::Position() { return 0; }
std::int16_t VQCResource::IsPlaying() { return 0; }
std::int16_t VQCResource::IsPaused() { return 0; }
std::int16_t VQCResource::IsAtStart() { return 0; }
std::int16_t VQCResource::IsAtEnd() { return 0; }
// StopRegisteredMedia skips a resource that answers 0 here and AcquireResource loads it again, so
// a kind that can be unloaded has to override this.
std::int16_t VQCResource::IsLoaded() { return 1; }

std::int16_t VQCResource::HasUsers() const { return m_Users && m_Users->GetCount() > 0 ? 1 : 0; }
std::int32_t VQCResource::CountUsers() const { return m_Users ? m_Users->GetCount() : 0; }

std::int16_t VQCResource::IsUser(const VQCAction* action) const {
    if (!m_Users || action == nullptr) return 0;
    for (std::int32_t i = 0; i < m_Users->GetCount(); ++i)
        if (m_Users->ItemAt(i) == action) return 1;
    return 0;
}

void VQCResource::AddUser(VQCAction* action) {
    if (m_Users && action != nullptr) m_Users->Append(action);
}

void VQCResource::RemoveUser(VQCAction* action) {
    if (!m_Users || IsUser(action) == 0) return;
    m_Users->Remove(action);
    // Notify calls through this pointer, so it must not outlast the user's place in the list; with
    // no user left it becomes null.
    if (m_CurrentUser == action) m_CurrentUser = m_Users->First();
}

std::int16_t VQCResource::Notify(std::int16_t (VQCAction::*tell)()) {
    // The count nests: a reset sent from within an end takes it from 1 to 2 and back to 1, which
    // still holds deletions until the outer walk returns.
    NotifyScope scope;
    if (m_CurrentUser != nullptr) {
        (m_CurrentUser->*tell)();
    } else if (m_Users) {
        // A user told may let the resource go: walk on only while the next one is still a user.
        for (VQCAction* a = m_Users->First(); a != nullptr;) {
            // Fetched before the call, because `a` may have left the list by the time it returns.
            VQCAction* next = m_Users->Next(a);
            (a->*tell)();
            a = IsUser(next) != 0 ? next : nullptr;
        }
    }
    return 1;
}

std::int16_t VQCResource::NotifyUsersReset() { return Notify(&VQCAction::OnResourceReset); }
std::int16_t VQCResource::NotifyUsersDone() { return Notify(&VQCAction::OnResourceDone); }

std::int16_t VQCResource::AttachToEngine(VQCPlayer* player) {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    engine->SetWaveDoneTarget(player);
    return 1;
}

std::int16_t VQCResource::DetachFromEngine(VQCPlayer* player) {
    VQCEngine* engine = VQGetEngine();
    // With no engine there is no target to clear, which counts as success, whereas attaching
    // without one fails.
    return engine != nullptr ? engine->ClearWaveDoneTarget(player) : 1;
}

void VQCResource::DropNamePrefix() {
    if (m_Name.GetLength() > 0) m_Name = m_Name.Mid(1);
}
