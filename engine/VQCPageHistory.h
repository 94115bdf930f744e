// The page history: the pages shown in the base page window, oldest first, at most 32, so
// that a back command can return to an earlier page.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCList.h"

// An item of a history: it names a place and can go there.
class VQCHistoryItem : public VQCBase {
public:
    virtual void CopyFrom(const VQCHistoryItem& other) = 0;
    virtual std::int16_t IsSamePage(const VQCHistoryItem& other) const = 0;
    // Shows `to`, leaving `from`; 1 when done.
    virtual std::int16_t GoTo(VQCHistoryItem* from, VQCHistoryItem* to) = 0;
};

class VQCPageHistoryEntry : public VQCHistoryItem {
public:
    std::int16_t SetPage(std::int32_t pageRef) {
        m_PageRef = pageRef;
        return 1;
    }
    std::int32_t GetPageRef() const { return m_PageRef; }
    void CopyFrom(const VQCHistoryItem& other) override;
    std::int16_t IsSamePage(const VQCHistoryItem& other) const override;
    // Changes to the page of `to` with no transition.
    std::int16_t GoTo(VQCHistoryItem* from, VQCHistoryItem* to) override;

private:
    std::int32_t m_PageRef = 0;
};

class VQCPageHistory : public VQCTypedList<VQCPageHistoryEntry> {
public:
    static constexpr std::int32_t kMaxEntries = 32;

    VQCPageHistory() { SetDeleteItems(0); }
    ~VQCPageHistory() override;

    // 1 when stored; 0 when the newest entry has the same page (the caller deletes it then).
    std::int16_t Push(VQCPageHistoryEntry* entry);
    // Adds at the newest end; past 32 entries the oldest is deleted. 0 when it could not be
    // added (the caller keeps it).
    std::int16_t Append(VQCPageHistoryEntry* entry);
    // Drops the entry of the shown page and the n - 1 before it and shows the next one, which
    // leaves the history too; 1 then. With no more than n entries it ends the engine's busy
    // state and answers 0.
    std::int16_t GoBack(std::int32_t n);
    VQCPageHistoryEntry* GetLast() { return Last(); }
    // Unlinks the newest entry; the caller owns it.
    VQCPageHistoryEntry* PopLast();
    std::int16_t Remove(VQCPageHistoryEntry* entry) { return RemoveItem(entry); }
};
