/*
 * Checks the linked list: adding, walking, removing, moving nodes, sorting and the typed wrapper.
 * Items log their value when destroyed, which lets the tests see exactly what the list deletes. A
 * list deletes its items by default on Remove, RemoveAll and destruction, and SetDeleteItems(0)
 * turns that off. Walking uses the item pointer as the position, backed by a cursor inside the
 * list, so several tests depend on where the last call left that cursor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/VQCList.h"

namespace {

// An item that records its own deletion.
class Tracked : public VQCSortItem {
public:
    // A null log switches recording off, which suits items that live on the stack and end with the
    // test.
    Tracked(int v, std::vector<int>* log) : value(v), deleted(log) {}
    ~Tracked() override {
        if (deleted) deleted->push_back(value);
    }
    // The cast assumes that the other item is a Tracked as well. Both comparisons are strict, so
    // equal values sort neither before nor after one another.
    std::int16_t SortsAfter(const VQCSortItem* o) const override {
        return value > static_cast<const Tracked*>(o)->value;
    }
    std::int16_t SortsBefore(const VQCSortItem* o) const override {
        return value < static_cast<const Tracked*>(o)->value;
    }
    int value;
    std::vector<int>* deleted;
};

class ListFixture : public ::testing::Test {
protected:
    // The caller must hand the item to an owning list or delete it.
    Tracked* Make(int v) { return new Tracked(v, &deleted); }
    std::vector<int> Values(VQCList& l) {
        std::vector<int> out;
        // The walk moves the list's cursor, so calling this between two steps of a test changes
        // where the list starts its next lookup.
        for (VQCBase* it = l.GetFirst(); it; it = l.GetNext(it)) out.push_back(static_cast<Tracked*>(it)->value);
        return out;
    }
    std::vector<int> deleted;
};

}  // namespace

TEST_F(ListFixture, AddHeadInsertAndIterateBothWays) {
    VQCList l;
    Tracked* a = Make(1);
    Tracked* b = Make(2);
    Tracked* c = Make(3);
    ASSERT_EQ(l.Add(b), 1);
    ASSERT_EQ(l.AddHead(a), 1);
    ASSERT_EQ(l.Add(c), 1);
    EXPECT_EQ(Values(l), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.GetLast(), c);
    EXPECT_EQ(l.GetPrev(c), b);
    EXPECT_EQ(l.GetPrev(a), nullptr);

    Tracked* d = Make(4);
    l.InsertBefore(a, d);  // becomes the head
    EXPECT_EQ(l.GetFirst(), d);
    Tracked* e = Make(5);
    // Only the address of this item matters: it is never added, so the search for it has to fail.
    Tracked outsider(99, nullptr);
    l.InsertBefore(&outsider, e);  // not in the list: appended
    EXPECT_EQ(l.GetLast(), e);
    EXPECT_EQ(Values(l), (std::vector<int>{4, 1, 2, 3, 5}));
    EXPECT_EQ(l.GetCount(), 5);
}

TEST_F(ListFixture, GetAtBounds) {
    VQCList l;
    l.Add(Make(1));
    l.Add(Make(2));
    EXPECT_EQ(static_cast<Tracked*>(l.GetAt(1))->value, 2);
    EXPECT_EQ(l.GetAt(2), nullptr);
    EXPECT_EQ(l.GetAt(-1), nullptr);
}

TEST_F(ListFixture, DeletionWhileIterating) {
    VQCList l;
    for (int i = 1; i <= 5; ++i) l.Add(Make(i));
    // Take the next item before removing the current one.
    for (VQCBase* it = l.GetFirst(); it;) {
        VQCBase* next = l.GetNext(it);
        if (static_cast<Tracked*>(it)->value % 2 == 0) l.Remove(it);
        it = next;
    }
    // Remove has destroyed these items, which is why the loop must not ask for the successor of an
    // item after removing it.
    EXPECT_EQ(deleted, (std::vector<int>{2, 4}));
    EXPECT_EQ(Values(l), (std::vector<int>{1, 3, 5}));
}

TEST_F(ListFixture, NextOfRemovedItemIsNone) {
    VQCList l;
    Tracked* a = Make(1);
    l.Add(a);
    l.Add(Make(2));
    l.Add(Make(3));
    VQCBase* second = l.GetNext(l.GetFirst());
    // With deletion off, the removed item stays alive, so its pointer can still be passed to the
    // list and is then deleted by hand.
    l.SetDeleteItems(0);
    ASSERT_EQ(l.Remove(second), 1);
    EXPECT_EQ(l.GetNext(second), nullptr);
    EXPECT_EQ(l.Remove(second), 0);
    delete second;
    // Deletion is turned on again so that the two remaining items are freed with the list.
    l.SetDeleteItems(1);
}

TEST_F(ListFixture, RemoveAllResetsEverything) {
    VQCList l;
    Tracked* a = Make(1);
    l.Add(a);
    l.Add(Make(2));
    // This puts the cursor on the first item, so RemoveAll has a cursor to reset and not only the
    // nodes.
    l.GetFirst();
    l.RemoveAll();
    EXPECT_EQ(deleted.size(), 2u);
    EXPECT_EQ(l.GetFirst(), nullptr);
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.IsEmpty(), 1);
    // `a` is gone; asking by its pointer must find nothing and touch nothing.
    EXPECT_EQ(l.GetNext(a), nullptr);
}

TEST_F(ListFixture, NonOwningListLeavesItemsAlive) {
    Tracked a(1, &deleted), b(2, &deleted), c(3, &deleted);
    {
        VQCList l;
        l.SetDeleteItems(0);
        l.Add(&a);
        l.Add(&b);
        l.Add(&c);
        l.Remove(&a);
        l.RemoveAll();
        // One item is added again so that the destructor, too, meets an item it must not delete.
        l.Add(&b);
    }
    // This is checked while the three locals still exist, because they log themselves when the
    // test ends.
    EXPECT_TRUE(deleted.empty());
}

TEST_F(ListFixture, OwningListDeletesOnDestruction) {
    {
        VQCList l;
        l.Add(Make(1));
        l.Add(Make(2));
        l.Add(nullptr);  // skipped when clearing
    }
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
}

TEST_F(ListFixture, DuplicatePointerFindsFirstUnlessCursorOnSecond) {
    VQCList l;
    l.SetDeleteItems(0);
    Tracked a(1, nullptr), b(2, nullptr), c(3, nullptr);
    l.Add(&a);
    l.Add(&b);
    l.Add(&a);
    l.Add(&c);
    // Cursor walks onto the second occurrence; next steps from it.
    EXPECT_EQ(l.GetNext(&b), &a);
    EXPECT_EQ(l.GetNext(&a), &c);
    // Cursor elsewhere: the walk finds the first occurrence.
    l.GetFirst();
    l.GetNext(&a);  // cursor on b
    // The last item has no successor. The lookup that follows no longer starts at the second
    // occurrence, so it finds the first one, whose successor is b.
    EXPECT_EQ(l.GetNext(&c), nullptr);
    EXPECT_EQ(l.GetNext(&a), &b);
}

TEST_F(ListFixture, NodesMoveBetweenLists) {
    VQCList from, to;
    from.Add(Make(1));
    from.Add(Make(2));
    VQCListNode* node = from.GetNodeAt(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(to.ContainsNode(node), 0);
    EXPECT_EQ(to.RemoveNode(node), 0);
    // The node leaves one list before the other takes it, and its item travels along undeleted.
    // The refusals above show that a list only removes nodes of its own.
    ASSERT_EQ(from.RemoveNode(node), 1);
    to.AddNode(node);
    EXPECT_EQ(from.GetCount(), 1);
    EXPECT_EQ(to.GetCount(), 1);
    EXPECT_EQ(Values(to), (std::vector<int>{1}));
    EXPECT_EQ(Values(from), (std::vector<int>{2}));
    EXPECT_TRUE(deleted.empty());
}

TEST_F(ListFixture, SortTable) {
    const std::vector<std::vector<int>> inputs = {
        {}, {1}, {2, 2}, {3, 2, 1}, {5, 1, 4, 2, 3}, {1, 2, 3, 4}, {4, 4, 1, 4, 0, 9, 4}, {7, 6, 5, 4, 3, 2, 1, 0},
    };
    for (const auto& in : inputs) {
        VQCList l;
        for (int v : in) l.Add(Make(v));
        // Both bounds are inclusive. For the empty input the range is 0 to -1, which has to do
        // nothing.
        l.Sort(0, l.GetCount() - 1);
        std::vector<int> expected = in;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Values(l), expected);
    }
}

TEST_F(ListFixture, SortSubRangeOnly) {
    VQCList l;
    for (int v : {9, 3, 2, 1, 0}) l.Add(Make(v));
    // Positions 1 to 3 are put in order while 9 and 0 stay at the ends, although they would move
    // in a full sort.
    l.Sort(1, 3);
    EXPECT_EQ(Values(l), (std::vector<int>{9, 1, 2, 3, 0}));
    EXPECT_EQ(l.SwapItems(0, 4), 1);
    // Index 5 is one past the last item, so the swap returns 0 and changes nothing.
    EXPECT_EQ(l.SwapItems(0, 5), 0);
    EXPECT_EQ(Values(l), (std::vector<int>{0, 1, 2, 3, 9}));
}

TEST_F(ListFixture, TypedListForwards) {
    // The wrapper returns Tracked pointers, so no casts are needed, and it deletes removed items
    // just as the plain list does.
    VQCTypedList<Tracked> l;
    Tracked* a = Make(1);
    Tracked* b = Make(2);
    l.AddItem(a);
    l.AddHeadItem(b);
    EXPECT_EQ(l.First(), b);
    EXPECT_EQ(l.Next(b), a);
    EXPECT_EQ(l.Last(), a);
    EXPECT_EQ(l.Prev(a), b);
    EXPECT_EQ(l.ItemAt(1), a);
    EXPECT_EQ(l.RemoveItem(a), 1);
    EXPECT_EQ(deleted, (std::vector<int>{1}));
}
