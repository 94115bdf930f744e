/*
 * Keeps the hook registrations and calls them when an event or action of their type runs. The four
 * add functions pair a table with a kind and go through AddHook, which puts a new hook into one
 * list of the type registry; the four run functions go through RunHooks, which walks such a list.
 * Because a call may remove hooks, RunHooks and VQIsHookRegistered first match a hook by its
 * address and read its serial only once it is found in a list.
 */
#include "engine/VQCHook.h"

#include <new>
#include <utility>
#include <vector>

#include "engine/VQCTypeRegistry.h"

namespace {

std::uint64_t g_NextSerial = 1;

// Returns null when the type has no list in the table, memory runs out or the list does not take
// the hook. Adding the same target twice makes two separate hooks, to be removed one by one or by
// target.
VQCHook* AddHook(VQHookTable table, std::int32_t kind, VQCObject* target, VQCTypeId type, std::int16_t subId,
                 VQHookParam paramFilter) {
    VQCHookList* list = VQCTypeRegistry::GetHookList(table, type);
    if (list == nullptr) return nullptr;
    auto* hook = new (std::nothrow) VQCHook(kind, type, subId, target, paramFilter);
    if (hook == nullptr) return nullptr;
    if (list->AddItem(hook) == 0) {
        delete hook;
        return nullptr;
    }
    return hook;
}

void RunHooks(VQHookTable table, VQCTypeId type, std::int16_t subId, VQHookParam param) {
    VQCHookList* list = VQCTypeRegistry::GetHookList(table, type);
    if (list == nullptr || list->GetCount() == 0) return;
    // The calls may add and remove hooks of this very list: walk a snapshot and call a hook
    // only while it is still registered.
    std::vector<std::pair<VQCHook*, std::uint64_t>> snapshot;
    snapshot.reserve(static_cast<std::size_t>(list->GetCount()));
    for (VQCHook* h = list->First(); h != nullptr; h = list->Next(h)) snapshot.emplace_back(h, h->GetSerial());
    const bool before = table == VQHookTable::EventBefore || table == VQHookTable::ActionStart;
    for (auto [hook, serial] : snapshot) {
        list = VQCTypeRegistry::GetHookList(table, type);
        // A hook removed by an earlier call may already be deleted, so Contains, which compares
        // addresses only, must come before any read through the pointer. The serial then rules out
        // a new hook made at the same address.
        if (list == nullptr || list->Contains(hook) == 0 || hook->GetSerial() != serial) continue;
        // A filter of 0 lets every sub id through; a filter of 5 skips a run with sub id 7.
        if (hook->GetSubIdFilter() != 0 && hook->GetSubIdFilter() != subId) continue;
        // A callback replaces the target and is reached before the param filter is tested, so that
        // filter limits only hooks without a callback.
        if (hook->GetCallback() != nullptr) {
            hook->GetCallback()(hook, param);
            continue;
        }
        if (hook->GetParamFilter() != 0 && hook->GetParamFilter() != param) continue;
        if (hook->GetTarget() == nullptr) continue;
        if (before)
            hook->GetTarget()->OnHookBefore(hook, param);
        else
            hook->GetTarget()->OnHookAfter(hook, param);
    }
}

}  // namespace

VQCHook::VQCHook(std::int32_t kind, VQCTypeId type, std::int16_t subIdFilter, VQCObject* target,
                 VQHookParam paramFilter)
    : m_Kind(kind),
      m_Type(type),
      m_SubIdFilter(subIdFilter),
      m_Target(target),
      m_ParamFilter(paramFilter),
      m_Serial(g_NextSerial++) {}

// Removal from an owning list deletes the item, so the owning flag is cleared for this one call
// and then put back as it was.
std::int16_t VQCHookList::Detach(const VQCHook* hook) {
    const std::int16_t owning = GetDeleteItems();
    SetDeleteItems(0);
    const std::int16_t removed = RemoveItem(hook);
    SetDeleteItems(owning);
    return removed;
}

std::int16_t VQCHookList::Contains(const VQCHook* hook) const {
    for (std::int32_t i = 0; i < GetCount(); ++i)
        if (ItemAt(i) == hook) return 1;
    return 0;
}

// The kind must fit the table, because VQRemoveHook searches only the two tables that belong to
// the hook's kind.
VQCHook* VQAddEventHookBefore(VQCObject* target, VQCTypeId type, std::int16_t subId, VQHookParam paramFilter) {
    return AddHook(VQHookTable::EventBefore, VQCHook::kEventHook, target, type, subId, paramFilter);
}

VQCHook* VQAddEventHookAfter(VQCObject* target, VQCTypeId type, std::int16_t subId, VQHookParam paramFilter) {
    return AddHook(VQHookTable::EventAfter, VQCHook::kEventHook, target, type, subId, paramFilter);
}

VQCHook* VQAddActionHookStart(VQCObject* target, VQCTypeId type, std::int16_t subId, VQHookParam paramFilter) {
    return AddHook(VQHookTable::ActionStart, VQCHook::kActionHook, target, type, subId, paramFilter);
}

VQCHook* VQAddActionHookFinish(VQCObject* target, VQCTypeId type, std::int16_t subId, VQHookParam paramFilter) {
    return AddHook(VQHookTable::ActionFinish, VQCHook::kActionHook, target, type, subId, paramFilter);
}

void VQRemoveHook(VQCHook* hook) {
    if (hook == nullptr) return;
    const VQHookTable first = hook->IsEventHook() ? VQHookTable::EventBefore : VQHookTable::ActionStart;
    const VQHookTable second = hook->IsEventHook() ? VQHookTable::EventAfter : VQHookTable::ActionFinish;
    bool found = false;
    for (VQHookTable t : {first, second}) {
        VQCHookList* list = VQCTypeRegistry::GetHookList(t, hook->GetType());
        // Detach leaves the hook alive, which the next round needs in order to read its type for
        // the second list.
        if (list != nullptr && list->Detach(hook) != 0) found = true;
    }
    // Hooks are only ever made by the tables, so one that no list held is already gone.
    if (found) delete hook;
}

void VQRemoveHooksOfTarget(const VQCObject* target) {
    for (VQHookTable t : {VQHookTable::EventBefore, VQHookTable::EventAfter, VQHookTable::ActionStart,
                          VQHookTable::ActionFinish}) {
        const std::int32_t count = VQCTypeRegistry::GetHookListCount(t);
        for (std::int32_t i = 0; i < count; ++i) {
            VQCHookList* list = VQCTypeRegistry::GetHookList(t, VQCTypeId(static_cast<std::int16_t>(i)));
            if (list == nullptr) continue;
            for (VQCHook* h = list->First(); h != nullptr;) {
                // Fetched before the removal, since an owning list deletes h and nothing could be
                // reached from it afterwards.
                VQCHook* next = list->Next(h);
                if (h->GetTarget() == target) list->RemoveItem(h);
                h = next;
            }
        }
    }
}

bool VQIsHookRegistered(const VQCHook* hook, std::uint64_t serial) {
    if (hook == nullptr) return false;
    for (VQHookTable t : {VQHookTable::EventBefore, VQHookTable::EventAfter, VQHookTable::ActionStart,
                          VQHookTable::ActionFinish}) {
        const std::int32_t count = VQCTypeRegistry::GetHookListCount(t);
        for (std::int32_t i = 0; i < count; ++i) {
            const VQCHookList* list = VQCTypeRegistry::GetHookList(t, VQCTypeId(static_cast<std::int16_t>(i)));
            // AddHook puts a hook into one list only, so the first match settles it: a caller
            // holding serial 4 gets false when a hook with serial 9 now has that address.
            if (list != nullptr && list->Contains(hook) != 0) return hook->GetSerial() == serial;
        }
    }
    return false;
}

// Gives the first match in registration order; further hooks of the same target are not reported.
VQCHook* VQFindHookOfTarget(VQCHookList& list, const VQCObject* target) {
    for (VQCHook* h = list.First(); h != nullptr; h = list.Next(h))
        if (h->GetTarget() == target) return h;
    return nullptr;
}

void VQRunEventHooksBefore(VQCTypeId type, std::int16_t subId, VQHookParam param) {
    RunHooks(VQHookTable::EventBefore, type, subId, param);
}

void VQRunEventHooksAfter(VQCTypeId type, std::int16_t subId, VQHookParam param) {
    RunHooks(VQHookTable::EventAfter, type, subId, param);
}

void VQRunActionHooksStart(VQCTypeId type, std::int16_t subId, VQHookParam param) {
    RunHooks(VQHookTable::ActionStart, type, subId, param);
}

void VQRunActionHooksFinish(VQCTypeId type, std::int16_t subId, VQHookParam param) {
    RunHooks(VQHookTable::ActionFinish, type, subId, param);
}
