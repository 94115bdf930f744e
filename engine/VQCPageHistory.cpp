/*
 * Keeps page references in the order they were shown and steps back through them. Push turns away
 * a repeat of the newest page, Append trims the old end, and GoBack pops the shown page and its
 * target before asking the engine to change page. The list is set not to delete its items, so
 * whoever unlinks an entry must also delete it.
 */
#include "engine/VQCPageHistory.h"

#include <memory>

#include "engine/VQCEngine.h"

void VQCPageHistoryEntry::CopyFrom(const VQCHistoryItem& other) {
    if (const auto* entry = dynamic_cast<const VQCPageHistoryEntry*>(&other)) m_PageRef = entry->m_PageRef;
}

std::int16_t VQCPageHistoryEntry::IsSamePage(const VQCHistoryItem& other) const {
    const auto* entry = dynamic_cast<const VQCPageHistoryEntry*>(&other);
    return entry != nullptr && entry->m_PageRef == m_PageRef ? 1 : 0;
}

std::int16_t VQCPageHistoryEntry::GoTo(VQCHistoryItem*, VQCHistoryItem* to) {
    const auto* entry = dynamic_cast<const VQCPageHistoryEntry*>(to);
    VQCEngine* engine = VQGetEngine();
    if (entry != nullptr && engine != nullptr) engine->GoToPage(entry->m_PageRef, 0);
    return 1;
}

VQCPageHistory::~VQCPageHistory() {
    while (VQCPageHistoryEntry* entry = PopLast()) delete entry;
}

std::int16_t VQCPageHistory::Push(VQCPageHistoryEntry* entry) {
    if (entry == nullptr) return 0;
    // Only the newest entry is compared, so pages 5, 7, 5 are stored as three entries.
    if (VQCPageHistoryEntry* newest = Last(); newest != nullptr && newest->IsSamePage(*entry) != 0) return 0;
    return Append(entry);
}

std::int16_t VQCPageHistory::Append(VQCPageHistoryEntry* entry) {
    if (AddItem(entry) == 0) return 0;
    while (GetCount() > kMaxEntries) {
        VQCPageHistoryEntry* oldest = First();
        RemoveItem(oldest);
        delete oldest;
    }
    return 1;
}

VQCPageHistoryEntry* VQCPageHistory::PopLast() {
    VQCPageHistoryEntry* newest = Last();
    if (newest != nullptr) RemoveItem(newest);
    return newest;
}

std::int16_t VQCPageHistory::GoBack(std::int32_t n) {
    // Going back fewer than one page would leave no target.
    if (n < 1) n = 1;
    // Going back n pages takes n entries to drop plus one target. With three entries, n = 2 pops
    // all three and shows the oldest; n = 3 is refused and the history stays as it was.
    if (GetCount() <= n) {
        if (VQCEngine* engine = VQGetEngine()) engine->EndBusy();
        return 0;
    }
    std::unique_ptr<VQCPageHistoryEntry> newest(PopLast());
    for (std::int32_t i = 1; i < n; ++i) delete PopLast();
    // The target is unlinked before GoTo, so an entry pushed during the page change lands on an
    // already trimmed history.
    std::unique_ptr<VQCPageHistoryEntry> target(PopLast());
    newest->GoTo(newest.get(), target.get());
    return 1;
}
