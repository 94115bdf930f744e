/*
 * Checks the containers: growing pointer arrays, value arrays, the string table, the named record
 * table and the keyed string array. The pointer arrays hold items by address and have a capacity
 * that grows in widening steps, while the value arrays store elements in place and fill gaps with
 * zero. Stream tests lay out big-endian bytes by hand, starting with a four-byte count, and then
 * compare what Load builds. Allocation failures come from a shared injection counter, and name
 * lookup goes through the shared hooks, so tests that use these depend on that global state being
 * left clean.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQCNamedRecordTable.h"
#include "foundation/VQCPtrArray.h"
#include "foundation/VQCTableString.h"
#include "foundation/VQCValueArrays.h"
#include "foundation/VQFoundationHooks.h"

namespace {

// Capacities after each reallocation while adding `n` items one at a time.
std::vector<std::int32_t> Growth(VQCPtrArray& a, VQCIntPtrArray& typed, int n) {
    // Callers pass one array as both arguments: items go in through the typed reference and the
    // capacity is read through the base one. Sampling after the Add means the list holds only
    // capacities that really changed.
    std::vector<std::int32_t> caps;
    std::int32_t last = a.GetCapacity();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(typed.Add(nullptr), i);
        if (a.GetCapacity() != last) caps.push_back(last = a.GetCapacity());
    }
    return caps;
}

}  // namespace

TEST(VQCPtrArrayTest, GrowthFromDefaultConstruction) {
    VQCIntPtrArray a;
    EXPECT_EQ(a.GetResizeFactor(), 16);
    EXPECT_EQ(a.GetResizeCount(), 0);
    std::vector<std::int32_t> caps = Growth(a, a, 800);
    // The first item takes a capacity of 1. After that the steps are 64, 64, 128, 128, 128, 256
    // and 256, so the step widens as the array fills, and 1025 is the first capacity that holds
    // 800 items.
    EXPECT_EQ(caps, (std::vector<std::int32_t>{1, 65, 129, 257, 385, 513, 769, 1025}));
    EXPECT_EQ(a.GetCount(), 800);
}

TEST(VQCPtrArrayTest, GrowthFromFourSixteen) {
    VQCIntPtrArray a(4, 16);
    EXPECT_EQ(a.GetCapacity(), 4);
    EXPECT_EQ(a.GetResizeCount(), 4);
    EXPECT_EQ(a.GetCountdown(), 4);
    std::vector<std::int32_t> caps = Growth(a, a, 213);
    // From 4 the capacity rises three times by 16, five times by 32 and once by 64. The 213th item
    // is the first that does not fit in 212, which forces the last step and leaves the factor at
    // 64.
    EXPECT_EQ(caps, (std::vector<std::int32_t>{20, 36, 52, 84, 116, 148, 180, 212, 276}));
    EXPECT_EQ(a.GetResizeFactor(), 64);
}

TEST(VQCPtrArrayTest, ResizeFactorHalvings) {
    // The count is how often the factor can be halved, dropping remainders, before it reaches 1.
    // For 63 that runs 31, 15, 7, 3, 1, which makes 5, the same as for 32.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{16, 4}, {32, 5}, {63, 5}, {1, 0}, {2, 1}};
    for (auto [factor, count] : cases) {
        // A start value of 7 matches none of the cases, so the setter has a real change to make in
        // each round.
        VQCIntPtrArray a(0, 7);
        a.SetResizeFactor(factor);
        EXPECT_EQ(a.GetResizeCount(), count) << factor;
        EXPECT_EQ(a.GetCountdown(), count) << factor;
    }
    VQCIntPtrArray d;
    d.SetResizeFactor(16);  // already 16: nothing changes
    // A recalculation for 16 would give 4, as the first case above shows, so 0 proves that setting
    // an equal factor skips it.
    EXPECT_EQ(d.GetResizeCount(), 0);
}

TEST(VQCPtrArrayTest, DoublingStopsBeforeOverflow) {
    VQCIntPtrArray a(0, 16384);
    // One more doubling of 16384 would give 32768, which a signed 16-bit number cannot hold, so
    // the factor has to stay put however often this is called.
    for (int i = 0; i < 40; ++i) a.UpdateResizeCount();
    EXPECT_EQ(a.GetResizeFactor(), 16384);
}

TEST(VQCPtrArrayTest, SetSizeAndRemoveAt) {
    VQCIntCopyArray a;
    for (int v : {1, 2, 3, 4}) a.AddCopy(v);
    const std::int32_t cap = a.GetCapacity();
    // Index 2 plus 3 items ends at 5, beyond the count of 4. The request is refused whole; it is
    // not cut down to the two items that exist.
    a.RemoveAt(2, 3);  // runs past the count: nothing
    EXPECT_EQ(a.GetCount(), 4);
    // The pointers are saved first because RemoveAt only drops them from the array, and without
    // these copies the three integers could no longer be freed.
    std::int32_t* removed[3] = {a.GetAt(1), a.GetAt(2), a.GetAt(3)};
    a.RemoveAt(1, 3);  // unlinks without deleting
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(*removed[2], 4);
    for (auto* p : removed) delete p;
    EXPECT_EQ(*a.GetAt(0), 1);
    // The capacity now equals the count, so the Add below cannot use a spare slot and must
    // reallocate.
    a.SetSize(1, 16);  // lowers the capacity only
    EXPECT_EQ(a.GetCapacity(), 1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_LE(a.GetCapacity(), cap);
    EXPECT_EQ(a.Add(new std::int32_t(5)), 1);  // grows again from the lowered capacity
    EXPECT_EQ(*a.GetAt(1), 5);
    EXPECT_EQ(a.GetSlotAddress(-1), nullptr);
    a.SetSize(0);
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(a.GetCapacity(), 0);
}

TEST(VQCPtrArrayTest, FailedGrowthLeavesArrayAsItWas) {
    // With no new handler installed, an injected failure comes straight back to the caller and is
    // not handed to a handler that could try again.
    std::set_new_handler(nullptr);
    VQCIntCopyArray a;
    a.AddCopy(1);
    // One failure is armed. The next AddCopy uses it up and returns -1, so the same call repeated
    // at the end succeeds and gets index 1.
    VQInjectAllocationFailures(1);
    EXPECT_EQ(a.AddCopy(2), -1);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_EQ(*a.GetAt(0), 1);
    EXPECT_EQ(a.AddCopy(2), 1);
}

TEST(VQCPtrArrayTest, StringsFindIgnoringCaseAndOwnership) {
    VQCStringCopyArray owning;
    owning.AddCopy(VQCStringBase("ABC"));
    owning.AddCopy(VQCStringBase("def"));
    EXPECT_EQ(owning.FindString(VQCStringBase("abc")), 0);
    EXPECT_EQ(owning.FindString(VQCStringBase("DEF")), 1);
    EXPECT_EQ(owning.FindString(VQCStringBase("x")), -1);
    VQCStringPtrArray none;
    EXPECT_EQ(none.FindString(VQCStringBase("")), -1);

    VQCStringCopyArray copy(owning);
    ASSERT_EQ(copy.GetCount(), 2);
    // The copy holds its own string objects. If two owning arrays shared pointers, both would
    // delete the same strings.
    EXPECT_NE(copy.GetAt(0), owning.GetAt(0));
    EXPECT_STREQ(copy.GetAt(1)->GetText(), "def");
    // Assigning through a reference to the same array covers self-assignment, where releasing the
    // old items before copying would lose the source.
    VQCStringCopyArray& alias = copy;
    copy = alias;
    EXPECT_EQ(copy.GetCount(), 2);
    VQCStringCopyArray assigned;
    // The target starts with one item, so a final count of 2 and not 3 shows that assignment
    // replaces the contents and does not append.
    assigned.AddCopy(VQCStringBase("gone"));
    assigned = owning;
    EXPECT_EQ(assigned.GetCount(), 2);

    // A non-owning array leaves its items alive.
    VQCStringObj alive("alive");
    {
        // The string is a local variable, so an array that deleted it at the end of this block
        // would free memory that never came from new.
        VQCStringPtrArray refs;
        refs.Add(&alive);
    }
    EXPECT_STREQ(alive.GetText(), "alive");
}

TEST(VQCPtrArrayTest, LoadsFromStream) {
    // The layout is a four-byte count of 2, then for each string a two-byte length followed by its
    // characters, with no terminator in the stream.
    const std::uint8_t strings[] = {0, 0, 0, 2, 0, 2, 'h', 'i', 0, 1, 'x'};
    VQCInStream s(strings, sizeof strings);
    VQCStringPtrArray a;
    // Nothing else holds the strings that LoadStrings creates, so the array is told to own them
    // and delete them.
    a.SetOwnsElements(1);
    EXPECT_EQ(a.LoadStrings(s), 1);
    ASSERT_EQ(a.GetCount(), 2);
    EXPECT_STREQ(a.GetAt(1)->GetText(), "x");

    const std::uint8_t ints[] = {0, 0, 0, 2, 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF};
    VQCInStream t(ints, sizeof ints);
    VQCLongCopyArray b;
    EXPECT_EQ(b.Load(t), 1);
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_EQ(*b.GetAt(1), -1);

    // The count field has all bits set but only four bytes follow. Load must reject it with 0 and
    // leave the array empty, without trying to make room for that many items.
    const std::uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1};
    VQCInStream u(huge, sizeof huge);
    VQCIntCopyArray c;
    EXPECT_EQ(c.Load(u), 0);
    EXPECT_EQ(c.GetCount(), 0);
}

TEST(VQCValueArrayTest, SetAtGrowAndInsertAt) {
    VQCLongArray a;
    // Writing at index 5 of an empty array raises the size to 6 and zeroes the five elements
    // skipped over.
    a.SetAtGrow(5, 7);
    ASSERT_EQ(a.GetSize(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.GetAt(i), 0);
    EXPECT_EQ(a.GetAt(5), 7);

    VQCLongArray b;
    for (int v : {1, 2, 3}) b.SetAtGrow(b.GetSize(), v);
    // The arguments are index, value and repeat count. The elements 2 and 3 move up two places,
    // from indexes 1 and 2 to 3 and 4, to make room for the two nines.
    b.InsertAt(1, 9, 2);
    ASSERT_EQ(b.GetSize(), 5);
    const int expected[] = {1, 9, 9, 2, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.GetAt(i), expected[i]);

    VQCLongArray c;
    for (int v : {1, 2, 3}) c.SetAtGrow(c.GetSize(), v);
    // Index 10 lies beyond the size of 3, so elements 3 to 9 are filled with zeros first, and the
    // two nines then bring the size to 12.
    c.InsertAt(10, 9, 2);
    ASSERT_EQ(c.GetSize(), 12);
    for (int i = 3; i < 10; ++i) EXPECT_EQ(c.GetAt(i), 0);
    EXPECT_EQ(c.GetAt(10), 9);
    EXPECT_EQ(c.GetAt(11), 9);
    c.InsertAt(0, 4, 0);  // a count of 0 stores nothing
    EXPECT_EQ(c.GetSize(), 12);
}

TEST(VQCValueArrayTest, RemoveFreeExtraCopyAndEquality) {
    VQCPointArray a;
    a.InsertAt(0, VQCPoint(1, 1), 3);
    a.SetAt(1, VQCPoint(2, 2));
    // The array holds (1,1), (2,2), (1,1) at this point, so dropping the first element puts (2,2)
    // at index 0.
    a.RemoveAt(0, 1);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(0), VQCPoint(2, 2));
    a.RemoveAt(1, 5);  // past the size: nothing
    EXPECT_EQ(a.GetSize(), 2);
    a.SetSize(10, 8);
    EXPECT_EQ(a.GetAt(9), VQCPoint());
    a.SetSize(2);
    // FreeExtra gives up the room left over from the size of 10, making the capacity equal to the
    // size.
    a.FreeExtra();
    EXPECT_EQ(a.GetCapacity(), 2);

    VQCPointArray b;
    b.Copy(a);
    EXPECT_TRUE(b == a);
    // Only one coordinate differs from the original. The inequality also shows that Copy made
    // separate storage, since a shared block would have changed both arrays.
    b.SetAt(0, VQCPoint(0, 2));
    EXPECT_FALSE(b == a);
    VQCPointArray c;
    c.Copy(a);
    // The first two elements still match and only a zero element is added, so this comparison
    // fails on size alone.
    c.SetSize(3);
    EXPECT_FALSE(c == a);
    EXPECT_EQ(a.GetAt(7), VQCPoint());  // outside the size: a zero element
}

TEST(VQCValueArrayTest, LoadsEveryElementType) {
    const std::uint8_t longs[] = {0, 0, 0, 2, 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF};
    VQCInStream s(longs, sizeof longs);
    VQCLongArray a;
    EXPECT_EQ(a.Load(s), 1);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetAt(0), 5);
    EXPECT_EQ(a.GetAt(1), -1);

    // The two bytes are read as a signed 16-bit number, so 0xFFFE becomes -2 and not 65534.
    const std::uint8_t shorts[] = {0, 0, 0, 1, 0xFF, 0xFE};
    VQCInStream t(shorts, sizeof shorts);
    VQCShortArray b;
    b.Load(t);
    EXPECT_EQ(b.GetAt(0), -2);

    // A rectangle takes four two-byte numbers, in the same order as the constructor arguments.
    const std::uint8_t rects[] = {0, 0, 0, 1, 0, 1, 0, 2, 0, 3, 0, 4};
    VQCInStream u(rects, sizeof rects);
    VQCRectArray c;
    c.Load(u);
    EXPECT_EQ(c.GetAt(0), VQCRect(1, 2, 3, 4));

    // A real is an eight-byte IEEE double with its highest byte first.
    const std::uint8_t reals[] = {0, 0, 0, 1, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18};
    VQCInStream v(reals, sizeof reals);
    VQCRealArray d;
    d.Load(v);
    EXPECT_DOUBLE_EQ(d.GetAt(0), 3.141592653589793);

    const std::uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4};
    VQCInStream w(huge, sizeof huge);
    VQCIntArray e;
    // The array has four elements before the bad load, so a size of 0 afterwards shows that a
    // failed Load also discards the old contents.
    e.SetAtGrow(3, 1);
    EXPECT_EQ(e.Load(w), 0);
    EXPECT_EQ(e.GetSize(), 0);
}

TEST(VQCValueArrayTest, AllocationFailureLeavesEmpty) {
    std::set_new_handler(nullptr);
    VQCShortArray a;
    a.SetAtGrow(2, 1);
    VQInjectAllocationFailures(1);
    // A value array that cannot grow drops everything, including the three elements it had. This
    // differs from the pointer array, which keeps its items when growth fails.
    a.SetAtGrow(10, 1);
    EXPECT_EQ(a.GetSize(), 0);
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(VQCTableStringTest, ListModeAndCompiledMode) {
    VQCTableString t;
    t.add(VQCStringBase("One"));
    t.add(VQCStringBase("Two"));
    t.add(VQCStringBase("Three"));
    std::int32_t pos = 0;
    // Find ignores case, returns the stored spelling and writes the index to pos. A miss gives an
    // empty string and sets pos to -1.
    EXPECT_STREQ(t.Find(VQCStringBase("two"), pos).GetText(), "Two");
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(t.Find(VQCStringBase("four"), pos).GetLength(), 0);
    EXPECT_EQ(pos, -1);
    EXPECT_STREQ(t.First().GetText(), "One");
    // Next and Prev take a text, look it up ignoring case and return its neighbour. At the end of
    // the table the result is an empty string.
    EXPECT_STREQ(t.Next(VQCStringBase("ONE")).GetText(), "Two");
    EXPECT_STREQ(t.Prev(VQCStringBase("three")).GetText(), "Two");
    EXPECT_EQ(t.Next(VQCStringBase("three")).GetLength(), 0);
    EXPECT_EQ(t.RemoveString(VQCStringBase("TWO")), 1);
    EXPECT_STREQ(t.GetAt(1).GetText(), "Three");

    const char pool[] = "alphabetagamma";
    VQCStringBase entries[3];
    entries[0] = VQCStringBase(pool);
    // Views of exact lengths into one block, as the string pool keeps them.
    struct View : VQCStringBase {
        // The members are set directly so that the string points into the pool and copies nothing.
        // The pieces have no terminator between them, so only the length marks where one ends.
        View(const char* p, int n) { m_Text = const_cast<char*>(p); m_Length = n; }
    };
    entries[0] = View(pool, 5);
    entries[1] = View(pool + 5, 4);
    entries[2] = View(pool + 9, 5);
    // From here the table answers from these entries and no longer from the added strings: index 1
    // was Three and is now the second pool piece.
    t.SetCompiledEntries(entries, 3);
    // Addresses are compared, not text, because the text at this address runs on into the next
    // piece. Equality proves the table returned the pool's own characters, so the pool has to
    // outlive their use.
    EXPECT_EQ(t.GetAt(1).GetText(), pool + 5);
    EXPECT_EQ(t.GetAt(3).GetLength(), 0);
    EXPECT_EQ(t.First().GetText(), pool);
    EXPECT_EQ(t.Next(entries[1]).GetText(), pool + 9);
    EXPECT_EQ(t.Next(entries[2]).GetLength(), 0);
    // The comparison ignores case and respects the length of 4; otherwise the characters that
    // follow in the pool would make it fail.
    EXPECT_TRUE(t.GetAt(1) == VQCStringBase("BETA"));
}

TEST(VQCNamedRecordTableTest, LoadsRecordsAndResolvesNames) {
    VQGetFoundationHooks().ResolveStringRef = [](std::uint32_t ref) {
        static const char* names[] = {"first", "second"};
        // References count from 1, so 1 gives names[0]. Any other value, including 0, resolves to
        // an empty string.
        return ref >= 1 && ref <= 2 ? VQCStringBase(names[ref - 1]) : VQCStringBase();
    };
    const std::uint8_t data[] = {0, 0, 0, 2,                                      // two records
                                 0, 0, 0, 2, 0, 0, 0, 10, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 3,
                                 0, 0, 0, 0, 0, 0, 0, 1,  0, 0, 0, 2,             0, 0, 0, 4};
    VQCInStream s(data, sizeof data);
    VQCNamedRecordTable table;
    EXPECT_EQ(table.Load(s), 1);
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_STREQ(table.GetAt(0)->m_Name.GetText(), "second");
    EXPECT_EQ(table.GetAt(0)->m_First, 10);
    EXPECT_EQ(table.GetAt(0)->m_Second, -1);
    EXPECT_EQ(table.GetAt(0)->m_PageRef, 3);
    EXPECT_EQ(table.GetAt(1)->m_Name.GetLength(), 0);
    EXPECT_EQ(table.GetAt(2), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    // Append returns the new count, 3, whereas Add on a pointer array returns the index of the new
    // item.
    EXPECT_EQ(table.Append(new VQCNamedRecord), 3);
    // The hooks are global, so the resolver is removed before other tests run.
    VQGetFoundationHooks() = VQFoundationHooks{};

    // This count is the largest positive 32-bit number and no record follows it, so a check for
    // negative counts alone would not stop it.
    const std::uint8_t huge[] = {0x7F, 0xFF, 0xFF, 0xFF};
    VQCInStream h(huge, sizeof huge);
    VQCNamedRecordTable none;
    EXPECT_EQ(none.Load(h), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(VQCKeyedStringArrayTest, LoadAndFind) {
    const std::uint8_t data[] = {0, 0, 0, 2, 0, 3, 'C', 'a', 't', 0, 3, 'D', 'o', 'g'};
    VQCInStream s(data, sizeof data);
    VQCKeyedStringArray a;
    EXPECT_EQ(a.Load(s), 1);
    ASSERT_EQ(a.GetCount(), 2);
    // The stream carries only texts, so a loaded item keeps -1 as its key.
    EXPECT_EQ(a.GetAt(0)->m_Key, -1);
    EXPECT_EQ(a.Find(VQCStringBase("DOG")), 1);
    EXPECT_EQ(a.Find(*a.GetAt(0)), 0);
    EXPECT_EQ(a.Find(VQCStringBase("cow")), -1);
    VQCKeyedStringArray empty;
    EXPECT_EQ(empty.Find(VQCStringBase("")), -1);
}
