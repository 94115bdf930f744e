/*
 * Checks reference-counted objects held through handles, spans built from two points, and the
 * sorted list that holds such spans. The counting tests watch one shared destructor counter, which
 * each resets at its start because it outlives a test. Handles live in inner blocks so that their
 * releases have happened before the counter is read.
 */
#include <gtest/gtest.h>

#include "foundation/VQCRefCounted.h"
#include "foundation/VQCSpan.h"

namespace {

int g_Deleted = 0;

class Shared : public VQCRefCounted {
public:
    Shared() = default;
    Shared(const Shared& other) : VQCRefCounted(other) {}
    ~Shared() override { ++g_Deleted; }
    // The copy is marked as owned because the handle receiving it has the only pointer to it, so
    // the last release must delete it.
    VQCRefCounted* Clone() const override {
        auto* copy = new Shared(*this);
        copy->SetOwned(1);
        return copy;
    }
};

}  // namespace

TEST(VQCRefCountedTest, OwnedObjectSharedByTwoHandlesIsDeletedOnce) {
    g_Deleted = 0;
    auto* obj = new Shared;
    obj->SetOwned(1);
    {
        VQCHandle a, b;
        obj->MakeHandle(a);
        obj->MakeHandle(b);
        EXPECT_EQ(a.Get(), obj);
        EXPECT_EQ(b.Get(), obj);
        EXPECT_EQ(obj->GetRefCount(), 2);
        EXPECT_TRUE(a == b);
    }
    // The count went 2, 1, 0 as the handles ended, and only the step to 0 deletes.
    EXPECT_EQ(g_Deleted, 1);
}

TEST(VQCRefCountedTest, StackObjectHandsOutAnOwnedClone) {
    g_Deleted = 0;
    {
        Shared onStack;
        VQCHandle h;
        onStack.MakeHandle(h);
        ASSERT_NE(h.Get(), nullptr);
        EXPECT_NE(h.Get(), &onStack);
        EXPECT_EQ(h.Get()->IsOwned(), 1);
        EXPECT_EQ(h.Get()->GetRefCount(), 1);
        // The handle counts the clone, so the stack object stays at 0 and no release can delete
        // it.
        EXPECT_EQ(onStack.GetRefCount(), 0);
        // Copying a handle shares the clone and raises its count to 2; it does not clone again.
        VQCHandle copy(h);
        EXPECT_EQ(h.Get()->GetRefCount(), 2);
    }
    EXPECT_EQ(g_Deleted, 2);  // the clone once, then the stack object
}

TEST(VQCRefCountedTest, NotShareableGivesItselfUncounted) {
    g_Deleted = 0;
    Shared obj;
    obj.SetShareable(0);
    {
        VQCHandle h;
        obj.MakeHandle(h);
        EXPECT_EQ(h.Get(), &obj);
        // The handle points at the object without counting it, so the end of the handle must leave
        // this stack object alone.
        EXPECT_EQ(obj.GetRefCount(), 0);
    }
    EXPECT_EQ(g_Deleted, 0);
    // With the count already at 0, a release reports no deletion and does not go below 0.
    EXPECT_FALSE(obj.ReleaseAndTest());
    EXPECT_EQ(obj.GetRefCount(), 0);
}

TEST(VQCRefCountedTest, ReassignmentReleasesTheOldObject) {
    g_Deleted = 0;
    auto* first = new Shared;
    first->SetOwned(1);
    auto* second = new Shared;
    second->SetOwned(1);
    {
        VQCHandle a(first);
        VQCHandle b(second);
        // The old object drops from 1 to 0 and is deleted at once, while the second is now counted
        // by both handles.
        a = b;
        EXPECT_EQ(g_Deleted, 1);
        EXPECT_EQ(second->GetRefCount(), 2);
        a = b;  // same object: nothing
        EXPECT_EQ(second->GetRefCount(), 2);
    }
    EXPECT_EQ(g_Deleted, 2);
    VQCRefCounted base;
    VQCHandle none;
    base.MakeHandle(none);  // the base cannot clone
    EXPECT_EQ(none.Get(), nullptr);
}

TEST(VQCSpanTest, SpanFromPoints) {
    // With true the span runs along y, after division by 10: y 4 and 0 give start 0 and length 4 -
    // 0 + 1 = 5. The position is x at the start, 30 / 10 = 3, and the change is 1 - 3 = -2.
    VQCSpan s(VQCPoint(10, 40), VQCPoint(30, 0), true, 10);
    EXPECT_EQ(s.m_Start, 0);
    EXPECT_EQ(s.m_Position, 3);
    EXPECT_EQ(s.m_Length, 5);
    EXPECT_EQ(s.m_Change, -2);
    EXPECT_TRUE(s.Covers(0));
    EXPECT_TRUE(s.Covers(4));
    EXPECT_FALSE(s.Covers(5));
    EXPECT_FALSE(s.Covers(-1));
    EXPECT_DOUBLE_EQ(s.ValueAt(0), 3.0);
    EXPECT_DOUBLE_EQ(s.ValueAt(4), 1.0);
    EXPECT_DOUBLE_EQ(s.ValueAt(2), 2.0);

    // With false the span runs along x: 0 to 20 is 21 cells, and y goes from 9 to 5.
    VQCSpan h(VQCPoint(20, 5), VQCPoint(0, 9), false, 1);
    EXPECT_EQ(h.m_Start, 0);
    EXPECT_EQ(h.m_Position, 9);
    EXPECT_EQ(h.m_Length, 21);
    EXPECT_EQ(h.m_Change, -4);

    // Both points fall into cell 0, so there is no slope and any index gives the position.
    VQCSpan one(VQCPoint(3, 3), VQCPoint(4, 3), true, 10);
    EXPECT_EQ(one.m_Length, 1);
    EXPECT_DOUBLE_EQ(one.ValueAt(7), one.m_Position);
    VQCSpan zero(VQCPoint(3, 3), VQCPoint(4, 3), true, 0);  // a divisor of 0 counts as 1
    EXPECT_EQ(zero.m_Start, 3);
}

TEST(VQCSpanListTest, SortedInsertMoveUpCopyAndDelete) {
    VQCSpanList list;
    auto* a = new VQCSpan;
    a->m_Start = 5;
    auto* b = new VQCSpan;
    b->m_Start = 1;
    auto* c = new VQCSpan;
    c->m_Start = 5;
    // Ties with a on the start; the lower position sorts it first.
    c->m_Position = -1;
    auto* d = new VQCSpan;
    d->m_Start = 5;  // equal keys keep their order
    list.InsertSorted(a);
    list.InsertSorted(b);
    list.InsertSorted(c);
    list.InsertSorted(d);
    EXPECT_EQ(list.ItemAt(0), b);
    EXPECT_EQ(list.ItemAt(1), c);
    EXPECT_EQ(list.ItemAt(2), a);
    EXPECT_EQ(list.ItemAt(3), d);
    EXPECT_EQ(list.MoveUp(b), 0);
    // MoveUp returns the new index: a goes from 2 to 1 and changes places with c.
    EXPECT_EQ(list.MoveUp(a), 1);
    EXPECT_EQ(list.ItemAt(1), a);

    VQCSpanList copy(list);
    EXPECT_TRUE(copy == list);
    EXPECT_NE(copy.ItemAt(0), list.ItemAt(0));
    copy.ItemAt(3)->m_Change = 9;
    EXPECT_FALSE(copy == list);
    VQCSpanList assigned;
    assigned = list;
    EXPECT_TRUE(assigned == list);

    list.RemoveItem(b);  // removal leaves the span alive
    EXPECT_EQ(b->m_Start, 1);
    delete b;
    // The copies hold spans of their own, so each list deletes its own set; b has left this list
    // and is not deleted twice.
    list.DeleteAll();
    copy.DeleteAll();
    assigned.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetDeleteItems(), 0);
}
