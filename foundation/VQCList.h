// The owning doubly linked list of the engine. By default it deletes its items when they
// leave the list or the list dies; a cursor on the node returned last makes first/next
// iteration cost one step per item.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"

class VQCListNode : public VQCBase {
public:
    VQCListNode* m_Next = nullptr;
    VQCListNode* m_Prev = nullptr;
    void* m_Item = nullptr;  // never touched by the node's destructor
};

// Items that the list can sort derive from this.
class VQCSortItem : public VQCBase {
public:
    virtual std::int16_t SortsAfter(const VQCSortItem* other) const = 0;
    virtual std::int16_t SortsBefore(const VQCSortItem* other) const = 0;
};

class VQCList : public VQCBase {
public:
    VQCList() = default;
    VQCList(const VQCList&) = delete;
    VQCList& operator=(const VQCList&) = delete;
    ~VQCList() override;

    void SetDeleteItems(std::int16_t flag) { m_DeleteItems = flag; }
    std::int16_t GetDeleteItems() const { return m_DeleteItems; }

    std::int16_t Add(VQCBase* item) { return AddPtr(item); }
    std::int16_t AddHead(VQCBase* item) { return AddHeadPtr(item); }
    std::int16_t InsertBefore(const VQCBase* existing, VQCBase* item) { return InsertBeforePtr(existing, item); }
    std::int16_t Remove(const VQCBase* item) { return RemovePtr(item); }
    void RemoveAll();

    VQCBase* GetFirst() { return static_cast<VQCBase*>(FirstPtr()); }
    VQCBase* GetLast() { return static_cast<VQCBase*>(LastPtr()); }
    VQCBase* GetNext(const VQCBase* item) { return static_cast<VQCBase*>(NextPtr(item)); }
    VQCBase* GetPrev(const VQCBase* item) { return static_cast<VQCBase*>(PrevPtr(item)); }
    VQCBase* GetAt(std::int32_t index) const { return static_cast<VQCBase*>(AtPtr(index)); }

    std::int32_t GetCount() const { return m_Count; }
    std::int16_t IsEmpty() const { return m_Count == 0 ? 1 : 0; }

    // Node-level moves between lists without reallocating.
    std::int16_t ContainsNode(const VQCListNode* node) const;
    std::int16_t RemoveNode(VQCListNode* node);
    void AddNode(VQCListNode* node);
    VQCListNode* GetNodeAt(std::int32_t index) const;

    std::int16_t SwapItems(std::int32_t a, std::int32_t b);
    // Ascending quicksort of the items between two indexes, both inclusive, by the items'
    // own VQCSortItem comparisons.
    void Sort(std::int32_t low, std::int32_t high);

protected:
    // Untyped core shared by the typed lists, some of whose items are plain storage.
    std::int16_t AddPtr(void* item);
    std::int16_t AddHeadPtr(void* item);
    std::int16_t InsertBeforePtr(const void* existing, void* item);
    std::int16_t RemovePtr(const void* item);
    void* FirstPtr();
    void* LastPtr();
    void* NextPtr(const void* item);
    void* PrevPtr(const void* item);
    void* AtPtr(std::int32_t index) const;
    VQCListNode* FindNode(const void* item) const;

    // Deletes one item that leaves the list while the delete-items flag is set. Typed lists of
    // plain storage override it and call RemoveAll from their own destructor.
    virtual void DeleteItem(void* item);

private:
    void Unlink(VQCListNode* node);
    VQCSortItem* SortItemAt(std::int32_t index) const;

    VQCListNode* m_Head = nullptr;
    VQCListNode* m_Tail = nullptr;
    std::int32_t m_Count = 0;
    std::int16_t m_DeleteItems = 1;
    VQCListNode* m_Cursor = nullptr;
};

// A list with its item type fixed; adds no state.
template <class T>
class VQCTypedList : public VQCList {
public:
    std::int16_t AddItem(T* item) { return AddPtr(ToPtr(item)); }
    std::int16_t AddHeadItem(T* item) { return AddHeadPtr(ToPtr(item)); }
    std::int16_t InsertItemBefore(const T* existing, T* item) { return InsertBeforePtr(ToPtr(existing), ToPtr(item)); }
    std::int16_t RemoveItem(const T* item) { return RemovePtr(ToPtr(item)); }
    T* First() { return FromPtr(FirstPtr()); }
    T* Last() { return FromPtr(LastPtr()); }
    T* Next(const T* item) { return FromPtr(NextPtr(ToPtr(item))); }
    T* Prev(const T* item) { return FromPtr(PrevPtr(ToPtr(item))); }
    T* ItemAt(std::int32_t index) const { return FromPtr(AtPtr(index)); }

private:
    // Items are kept as VQCBase addresses so that the base list deletes them correctly.
    static void* ToPtr(const T* item) {
        return const_cast<void*>(static_cast<const void*>(static_cast<const VQCBase*>(item)));
    }
    static T* FromPtr(void* p) { return static_cast<T*>(static_cast<VQCBase*>(p)); }
};
