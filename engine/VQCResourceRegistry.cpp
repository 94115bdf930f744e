/*
 * Shares media between actions and decides when it is deleted. AcquireResource hands out the
 * listed resource of a kind and name, or creates, loads and lists a new one; ReleaseResource takes
 * the action off its users and drops the resource once none remain. A dropped resource leaves the
 * registry at once but waits in a second list while a notification is under way, until
 * DeleteDropped runs with none in progress. The stop and rewind pass depends on this too, as its
 * rewinds can make users release what it is walking over.
 */
#include "engine/VQCResourceRegistry.h"

#include <vector>

#include "engine/VQCAction.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCPlayer.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"

namespace {


std::vector<VQCResource*>& Dropped() {
    // Held by a pointer that is never freed, so the list can still be used while statics are
    // destroyed at exit.
    static auto* dropped = new std::vector<VQCResource*>;
    return *dropped;
}

std::vector<VQCResource*> Snapshot(VQCResourceRegistry& registry) {
    std::vector<VQCResource*> all;
    for (VQCResource* r = registry.First(); r != nullptr; r = registry.Next(r)) all.push_back(r);
    return all;
}

}  // namespace

VQCResourceRegistry& GetResourceRegistry() {
    // Never destroyed: an engine that outlives the statics still finds it; the engine's end
    // empties it while the platform exists.
    static VQCResourceRegistry* registry = new VQCResourceRegistry;
    return *registry;
}

VQCResourceRegistry::~VQCResourceRegistry() { Clear(); }

VQCResource* VQCResourceRegistry::Find(VQCTypeId kind, const VQCStringBase& name) {
    for (VQCResource* r = First(); r != nullptr; r = Next(r))
        if (r->GetKind() == kind && VQCStringBase(r->GetNameText()) == name) return r;
    return nullptr;
}

std::int16_t VQCResourceRegistry::Contains(const VQCResource* resource) const {
    if (resource == nullptr) return 0;
    for (std::int32_t i = 0; i < GetCount(); ++i)
        if (ItemAt(i) == resource) return 1;
    return 0;
}

void VQCResourceRegistry::Drop(VQCResource* resource) {
    if (Contains(resource) == 0) return;
    // With the flag on, RemoveItem would delete the resource, but one of its own methods may still
    // be running further up the call stack. The flag goes back on because Clear relies on it.
    SetDeleteItems(0);
    RemoveItem(resource);
    SetDeleteItems(1);
    Dropped().push_back(resource);
    if (VQResourceNotifyDepth() == 0) DeleteDropped();
}

void VQCResourceRegistry::DeleteDropped() {
    if (VQResourceNotifyDepth() != 0) return;
    while (!Dropped().empty()) {
        // Taken off the list before the delete, so a destructor that leads back here cannot meet
        // the same pointer again.
        VQCResource* r = Dropped().back();
        Dropped().pop_back();
        delete r;
    }
}

void VQCResourceRegistry::Clear() {
    RemoveAll();
    while (!Dropped().empty()) {
        delete Dropped().back();
        Dropped().pop_back();
    }
}

std::int16_t IsMediaPlaying() {
    VQCResourceRegistry& registry = GetResourceRegistry();
    for (VQCResource* r = registry.First(); r != nullptr; r = registry.Next(r))
        if (r->IsPlaying() != 0) return 1;
    return 0;
}

std::int16_t StopRegisteredMedia(std::int16_t rewindFlag, bool rewind) {
    VQCResourceRegistry& registry = GetResourceRegistry();
    bool stopped = false;
    // A rewind tells users, who may let their resource go: walk a snapshot.
    for (VQCResource* r : Snapshot(registry)) {
        // Contains compares addresses without touching the resource, so it has to come before any
        // call on `r`: an earlier rewind may have led to its deletion.
        if (registry.Contains(r) == 0 || r->IsLoaded() == 0) continue;
        if (r->IsPlaying() != 0) {
            r->Stop();
            stopped = true;
            if (rewind && registry.Contains(r) != 0 && r->HasUsers() != 0) r->Rewind(0);
        } else if (!rewind) {
            continue;
        } else if (rewindFlag != 0 || (r->IsAtStart() == 0 && r->IsAtEnd() == 0)) {
            // A sound paused midway is rewound even with `rewindFlag` 0; one at its start or end
            // is rewound only when the flag is set.
            r->Rewind(0);
        }
    }
    registry.DeleteDropped();
    return stopped ? 1 : 0;
}

VQCResource* VQCAction::AcquireResource(VQCTypeId kind, const VQCStringBase& name, VQCEventObject*,
                                        std::int32_t initValue) {
    VQCResourceRegistry& registry = GetResourceRegistry();
    registry.DeleteDropped();
    if (VQCResource* found = registry.Find(kind, name)) {
        if (found->IsLoaded() == 0) found->Load(this);
        found->AddUser(this);
        return found;
    }
    VQCResource* made = CreateResource(kind);
    if (made == nullptr) return nullptr;
    // Listed only after both steps succeed, so a failed resource can be deleted here and no later
    // Find returns it.
    if (made->Init(name, initValue, this) == 0 || made->Load(this) == 0) {
        delete made;
        return nullptr;
    }
    made->AddUser(this);
    registry.Add(made);
    return made;
}

VQCResource* VQCAction::CreateResource(VQCTypeId kind) {
    VQCBase* made = VQCTypeRegistry::CreateResource(kind);
    auto* resource = dynamic_cast<VQCResource*>(made);
    if (resource == nullptr) {
        // An object of another class is destroyed here; for null the delete does nothing and the
        // error is still raised.
        delete made;
        OhNoItsAnError(kMsgInvalidResource);
    }
    return resource;
}

std::int16_t VQCAction::ReleaseResource(VQCResource* resource) {
    VQCResourceRegistry& registry = GetResourceRegistry();
    // A resource the registry no longer holds is gone (or never was): nothing to touch.
    if (resource == nullptr || registry.Contains(resource) == 0) return 0;
    if (auto* player = dynamic_cast<VQCPlayer*>(GetPlayer())) player->Detach();
    resource->RemoveUser(this);
    // With two users, the first release stops here and answers 0; the second finds no user left,
    // drops the resource and answers 1.
    if (registry.GetCount() == 0 || resource->HasUsers() != 0) return 0;
    registry.Drop(resource);
    return 1;
}
