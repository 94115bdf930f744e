/*
 * Covers sort keys compared through a policy, and characters measured and mapped through character
 * sets. A policy has a comparator and may also have a key builder and a nested policy: keys are
 * derived first, the nested policy is asked next, and the policy's own comparator serves when that
 * does not decide. The test comparator leaves its call count and last arguments in globals, which
 * show what really reached it. The character set tests use the global language maps or tables of
 * their own, and end with a map saved to a stream, loaded again and refused when malformed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "LanguageFixture.h"
#include "foundation/VQCCharSet.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCOutStream.h"
#include "foundation/VQCSortPolicy.h"

namespace {

// Set-up clears the count but not the two strings, so those mean something only after a comparison
// in the same test.
int g_Calls = 0;
std::string g_LastA;
std::string g_LastB;

int FirstByteDifference(const char* a, const char* b) {
    ++g_Calls;
    g_LastA = a;
    g_LastB = b;
    // The casts keep bytes from 0x80 up above ASCII even where char is signed. Only the first byte
    // counts, which makes apple and avocado equal.
    return static_cast<unsigned char>(a[0]) - static_cast<unsigned char>(b[0]);
}

class SortPolicyTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls = 0; }
};

TEST_F(SortPolicyTest, PlainFunctionOrdersByItsResult) {
    VQCSortPolicy policy(FirstByteDifference);
    VQCSortKey apple("apple");
    VQCSortKey avocado("avocado");
    VQCSortKey banana("banana");
    EXPECT_LT(policy.Compare(apple, banana), 0);
    EXPECT_GT(policy.Compare(banana, avocado), 0);
    EXPECT_EQ(policy.Compare(apple, avocado), 0);
    EXPECT_EQ(apple.GetDerived(), nullptr);  // no key builder: nothing derived
}

TEST_F(SortPolicyTest, KeyAgainstItselfCallsTheComparatorOnce) {
    VQCSortPolicy policy(FirstByteDifference);
    VQCSortKey key("globe");
    EXPECT_EQ(policy.Compare(key, key), 0);
    // There is no shortcut for a key compared with itself: the comparator still runs, and exactly
    // once.
    EXPECT_EQ(g_Calls, 1);
    EXPECT_EQ(g_LastA, "globe");
    EXPECT_EQ(g_LastB, "globe");
}

TEST_F(SortPolicyTest, AssignedPoliciesShareTheComparator) {
    // Held by pointer so that the first policy can be destroyed while the second lives on. The
    // shared comparator's count goes from 2 to 1 and it stays usable.
    auto first = std::make_unique<VQCSortPolicy>(FirstByteDifference);
    VQCSortPolicy second;
    second = *first;
    EXPECT_EQ(second.GetComparator(), first->GetComparator());
    EXPECT_EQ(second.GetComparator().Get()->GetRefCount(), 2);
    first.reset();
    EXPECT_EQ(second.GetComparator().Get()->GetRefCount(), 1);
    VQCSortKey a("a");
    VQCSortKey b("b");
    EXPECT_LT(second.Compare(a, b), 0);
    EXPECT_EQ(g_Calls, 1);
}

TEST_F(SortPolicyTest, DefaultComparatorIsCaseSensitive) {
    VQCSortPolicy policy;
    VQCSortKey upper("Zebra");
    VQCSortKey lower("apple");
    // Capitals come before small letters by byte value, so Zebra sorts before apple. A null text
    // compares as equal.
    EXPECT_LT(policy.Compare(upper, lower), 0);
    EXPECT_EQ(VQDefaultTextCompare(nullptr, "x"), 0);
}

TEST_F(SortPolicyTest, KeyBuilderDerivesKeysOnceAndNestedPolicyDecidesFirst) {
    // A zero entry drops the character from the derived key. With letters folded and everything
    // else dropped, B-52 becomes b and b52x becomes bx, which the first-byte comparator finds
    // equal.
    std::uint8_t table[256] = {};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c + 32);  // fold case, drop the rest
    VQCTableKeyBuilder builder(table);
    VQCSortPolicy policy(builder, FirstByteDifference);
    VQCSortKey a("B-52");
    VQCSortKey b("b52x");
    EXPECT_EQ(policy.Compare(a, b), 0);
    ASSERT_NE(a.GetDerived(), nullptr);
    EXPECT_STREQ(a.GetDerived()->GetText().GetText(), "b");
    EXPECT_EQ(g_LastA, "b");
    EXPECT_EQ(g_LastB, "bx");
    const VQCSortKey* derived = a.GetDerived();
    policy.Compare(a, b);
    EXPECT_EQ(a.GetDerived(), derived);  // the same builder does not derive again

    // A nested policy compares the derived keys first.
    VQCSortPolicy nested(FirstByteDifference);
    // The outer comparator returns 0 for everything, so the negative result below must come from
    // the nested policy. That policy has no builder, and still sees alpha in small letters,
    // because it is given the derived keys.
    VQCSortPolicy outer(builder, [](const char*, const char*) { return 0; });
    outer.SetNested(nested);
    VQCSortKey c("Alpha");
    VQCSortKey d("beta");
    EXPECT_LT(outer.Compare(c, d), 0);
    EXPECT_EQ(g_LastA, "alpha");

    // Copies carry the derived key.
    VQCSortKey copy(a);
    ASSERT_NE(copy.GetDerived(), nullptr);
    EXPECT_STREQ(copy.GetDerived()->GetText().GetText(), "b");
}

class CharSetTest : public LanguageFixture {};

TEST_F(CharSetTest, DoubleByteSetKnowsItsLeadBytes) {
    VQCDbcsCharSet sjis(932);
    // The literal is split because a hexadecimal escape takes as many digits as follow, and the a
    // would otherwise be read as part of it. The bytes are 82 A0 61 and a final zero, hence
    // lengths of 2, 1 and 0.
    char text[] = "\x82\xA0" "a";
    EXPECT_EQ(sjis.CharLength(text), 2);
    EXPECT_EQ(sjis.CharLength(text + 2), 1);
    EXPECT_EQ(sjis.CharLength(text + 3), 0);
    sjis.ToUpper(text);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x82);  // two-byte characters keep their case
    sjis.ToUpper(text + 2);
    EXPECT_EQ(text[2], 'A');
    char lone[] = "\x82";
    EXPECT_EQ(sjis.CharLength(lone), 1);  // a lead byte at the end stands alone
    // 1252 has no lead bytes, so the same 0x82 counts as a character by itself.
    VQCDbcsCharSet plain(1252);
    EXPECT_EQ(plain.CharLength(text), 1);
}

TEST_F(CharSetTest, SingleByteSetUsesTheLanguageMaps) {
    UseLanguage(1049, 1251);
    VQCSingleByteCharSet set;
    char c[] = "\xE0";
    set.ToUpper(c);
    EXPECT_EQ(static_cast<unsigned char>(c[0]), 0xC0);
    set.ToLower(c);
    EXPECT_EQ(static_cast<unsigned char>(c[0]), 0xE0);
    VQCHandle handle;
    set.MakeHandle(handle);
    EXPECT_NE(handle.Get(), &set);  // a stack object is shared as an owned clone
    EXPECT_NE(handle.Get()->QueryCharSet(), nullptr);
}

TEST_F(CharSetTest, CodePageMapEntriesCasePairsAndStream) {
    VQCCodePageMap map(2);
    map.SetEntry(0, 0x41, 'A', false);
    map.SetEntry(1, 0x10, 'A', false);
    map.SetEntry(1, 0x11, 'A', false);  // already held: ignored
    EXPECT_EQ(map.GetEntry(1, 0x11), 0);
    // The last argument lets a table hold the same character at a second place.
    map.SetEntry(1, 0x11, 'A', true);
    EXPECT_EQ(map.GetEntry(1, 0x11), 'A');
    EXPECT_EQ(map.Map('A', 1), 0);  // A sits at 0x10 in table 1; the current table has nothing there
    map.SetEntry(0, 0x10, 'Q', false);
    // Map finds the byte of the character in the given table, then reads that byte in the current
    // one. A is found at 0x10 in table 1, ahead of 0x11, and the current table now has Q there. A
    // character that is not found gives the current table's entry 0.
    EXPECT_EQ(map.Map('A', 1), 'Q');
    EXPECT_EQ(map.Map('Z', 1), map.GetEntry(0, 0));
    map.SetEntry(5, 0, 'x', false);  // no such table: nothing
    map.SetEntry(0, 300, 'x', false);

    map.SetCasePair(0, 'a', 'A');
    map.SetCasePair(1, 'b', 'B');  // not the current table: nothing
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    // Either half of a pair finds it, and the small letter comes back first. An unknown character
    // sets the first result to 0.
    map.GetCasePair('A', first, second);
    EXPECT_EQ(first, 'a');
    map.GetCasePair('a', first, second);
    EXPECT_EQ(second, 'A');
    map.GetCasePair('B', first, second);
    EXPECT_EQ(first, 0);
    // The call succeeds only with a known name and an existing table. This one is also what sets
    // the Unicode table to 1, which is checked again after loading.
    EXPECT_EQ(map.SelectTable("Unicode", 1), 1);
    EXPECT_EQ(map.GetUnicodeTable(), 1);
    EXPECT_EQ(map.SelectTable("Klingon", 1), 0);
    EXPECT_EQ(map.SelectTable("Windows", 7), 0);

    char path[] = "/tmp/qz32-cpmap-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the unique name is needed, since the stream opens the file by its path.
    close(fd);
    {
        // The inner scope ends the output stream before the file is opened for reading.
        VQCOutStream out(path);
        map.Save(out);
    }
    VQCCodePageMap loaded;
    {
        VQCInStream in(0, path);
        ASSERT_TRUE(in.IsOpen());
        EXPECT_EQ(loaded.Load(in), 1);
    }
    std::remove(path);
    EXPECT_EQ(loaded.IsLoaded(), 1);
    EXPECT_EQ(loaded.GetTableCount(), 2);
    EXPECT_EQ(loaded.GetUnicodeTable(), 1);
    EXPECT_EQ(loaded.GetEntry(0, 0x10), 'Q');
    EXPECT_EQ(loaded.GetEntry(1, 0x10), 'A');
    char text[] = "a";
    // The pair set before saving came back with the tables, so case mapping works on the loaded
    // map.
    loaded.ToUpper(text);
    EXPECT_EQ(text[0], 'A');
    loaded.ToLower(text);
    EXPECT_EQ(text[0], 'a');
}

TEST_F(CharSetTest, MalformedMapStreamsFailToLoad) {
    // The first 16-bit value is the current table and the third the table count, with the high
    // byte first: FF FF is -1 and 7F FF is 32767. In the fourth input, table 5 is asked for where
    // there are 2.
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},                                    // nothing
        {0, 0, 0, 0, 0xFF, 0xFF},              // negative table count
        {0, 0, 0, 0, 0x7F, 0xFF},              // far too many tables
        {0, 5, 0, 0, 0, 2},                    // current table out of range
        {0, 0, 0, 0, 0, 1, 0, 0x41},           // cut short
    };
    for (const auto& bytes : inputs) {
        VQCInStream in(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        // Each input gets a fresh map. After a failed load it stays unloaded, and case mapping
        // then leaves the text as it was.
        VQCCodePageMap map;
        EXPECT_EQ(map.Load(in), 0);
        EXPECT_EQ(map.IsLoaded(), 0);
        char text[] = "a";
        map.ToUpper(text);
        EXPECT_EQ(text[0], 'a');
    }
}

}  // namespace
