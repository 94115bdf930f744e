/*
 * Exercises case conversion, composition and classification of 16-bit characters, a registry of
 * counted names, and holders for callbacks. The character tests wrap a code, apply one operation
 * and compare the resulting code. One registry test uses the instance shared by the program and
 * ends its registrations by leaving scopes, while the other works on a local list. The callback
 * tests follow whether pairs and triples share a holder or own a copy of it, and then how stored
 * callbacks receive their data.
 */
#include <gtest/gtest.h>

#include "foundation/VQCCallbackHolder.h"
#include "foundation/VQCNameRegistry.h"
#include "foundation/VQCUnicodeChar.h"

namespace {

std::uint16_t Up(std::uint16_t c) { return VQCUnicodeChar(c).ToUpper().GetCode(); }
std::uint16_t Down(std::uint16_t c) { return VQCUnicodeChar(c).ToLower().GetCode(); }

// The pairs come from Latin, Greek and Cyrillic, with different distances between the cases: 0x20
// for a and A, but 1 for 0x107 and 0x106.
TEST(UnicodeCharTest, CaseConversion) {
    const struct {
        std::uint16_t lower, upper;
    } pairs[] = {{'a', 'A'}, {0xE9, 0xC9}, {0x107, 0x106}, {0x3B1, 0x391}, {0x3C9, 0x3A9}, {0x430, 0x410}, {0x44F, 0x42F}};
    for (const auto& p : pairs) {
        EXPECT_EQ(Up(p.lower), p.upper) << std::hex << p.lower;
        EXPECT_EQ(Down(p.upper), p.lower) << std::hex << p.upper;
    }
    EXPECT_EQ(Up(0x3C2), 0x3A3);   // final sigma
    // This is the place that final sigma would reach by subtracting the usual 0x20, since 0x3C2 -
    // 0x20 is 0x3A2, so it needs a rule of its own.
    EXPECT_EQ(Down(0x3A2), 0x3A2);  // unassigned, unchanged
    EXPECT_EQ(Up(0xDF), 0xDF);     // sharp s has no one-letter capital
    // The capital of 0xFF lies outside the Latin-1 range, so the result does not fit in one byte.
    EXPECT_EQ(Up(0xFF), 0x178);
    EXPECT_EQ(Up('1'), '1');
    EXPECT_EQ(Up(0x4E00), 0x4E00);
}

// Compose joins a base letter and a combining mark, and returns the base unchanged when there is
// no such letter. Decompose goes the other way: it returns the base and writes the mark to its
// argument.
TEST(UnicodeCharTest, ComposeAndDecompose) {
    EXPECT_EQ(VQCUnicodeChar('e').Compose(0x301).GetCode(), 0xE9);
    EXPECT_EQ(VQCUnicodeChar('A').Compose(0x30A).GetCode(), 0xC5);
    EXPECT_EQ(VQCUnicodeChar('z').Compose(0x30C).GetCode(), 0x17E);
    EXPECT_EQ(VQCUnicodeChar('q').Compose(0x301).GetCode(), 'q');   // no such letter
    EXPECT_EQ(VQCUnicodeChar('e').Compose(0x41).GetCode(), 'e');    // not a combining mark
    std::uint16_t accent = 0;
    EXPECT_EQ(VQCUnicodeChar(0xE9).Decompose(accent).GetCode(), 'e');
    EXPECT_EQ(accent, 0x301);
    EXPECT_EQ(VQCUnicodeChar(0x1F0).Decompose(accent).GetCode(), 'j');
    EXPECT_EQ(accent, 0x30C);
    EXPECT_EQ(VQCUnicodeChar(0xC6).Decompose(accent).GetCode(), 0xC6);  // AE is no composition
    // The argument is written on failure too. It still held 0x30C from the call before, and 0xFFFF
    // now says that there was no mark.
    EXPECT_EQ(accent, 0xFFFF);
    EXPECT_EQ(VQCUnicodeChar(0x1F1).Decompose(accent).GetCode(), 0x1F1);
    EXPECT_EQ(accent, 0xFFFF);
}

TEST(UnicodeCharTest, LettersMarksAndScripts) {
    EXPECT_TRUE(VQCUnicodeChar('q').IsLetter());
    EXPECT_TRUE(VQCUnicodeChar(0x1F0).IsLetter());
    EXPECT_FALSE(VQCUnicodeChar(0xD7).IsLetter());
    // Unlike 0x1F0 just before it, this code is one character that stands for two letters, and it
    // does not count as a letter.
    EXPECT_FALSE(VQCUnicodeChar(0x1F1).IsLetter());
    EXPECT_FALSE(VQCUnicodeChar('5').IsLetter());
    EXPECT_TRUE(VQCUnicodeChar(0x341).IsCombiningMark());
    // The accepted marks end at 0x341.
    EXPECT_FALSE(VQCUnicodeChar(0x342).IsCombiningMark());
    const struct {
        std::uint16_t code;
        int script;
    } scripts[] = {{'A', 1},     {0x2100, 1},  {0x3A9, 2},  {0x416, 3},  {0x531, 4},  {0x5D0, 5},  {0xFE80, 6},
                   {0x905, 7},   {0x985, 8},   {0xA05, 9},  {0xA85, 10}, {0xC85, 14}, {0xD05, 15}, {0xE01, 16},
                   {0xE81, 17},  {0x1000, 18}, {0x10D0, 19}, {0x3042, 20}, {0x30A2, 21}, {0x3105, 22},
                   {0x3001, 23}, {0x3131, 24}, {0x4E00, 25}, {0x9000, 0}, {0xFFFF, 0}, {0x0700, 0}};
    // Script returns a small number for the range a code falls in, and 0 when no range matches, as
    // for 0xFFFF.
    for (const auto& s : scripts) EXPECT_EQ(VQCUnicodeChar(s.code).Script(), s.script) << std::hex << s.code;
}

// Names match without regard to case, so GLOBE joins the entry of Globe: the count rises to 2 and
// the value stays 7 instead of becoming 9. Each registered name gives up its count when its scope
// ends, and the entry disappears with the last one. The braces are therefore part of the test.
TEST(NameRegistryTest, CountsRegistrationsAndKeepsTheFirstValue) {
    VQCNameRegistry& registry = VQCNameRegistry::Global();
    {
        VQCRegisteredName first("Globe", 7);
        {
            VQCRegisteredName second("GLOBE", 9);
            ASSERT_NE(registry.Find("globe"), nullptr);
            EXPECT_EQ(registry.Find("globe")->m_Count, 2);
            EXPECT_EQ(registry.Lookup("globe"), 7);
        }
        EXPECT_EQ(registry.Find("Globe")->m_Count, 1);
        EXPECT_EQ(registry.Lookup("Globe"), 7);
    }
    EXPECT_EQ(registry.Find("Globe"), nullptr);
    EXPECT_EQ(registry.Lookup("Globe"), 0);
    EXPECT_EQ(registry.Remove("Globe"), 0);
}

// Removes from the middle, then the head, then the last node left, which are the different ways to
// unlink from a list. Adding d afterwards shows that the emptied list can be used again.
TEST(NameRegistryTest, RemovesNodesInAnyPosition) {
    VQCNameRegistry registry;
    registry.Add("a", 1);
    registry.Add("b", 2);
    registry.Add("c", 3);  // list: c b a
    EXPECT_EQ(registry.Remove("b"), 1);
    EXPECT_EQ(registry.Lookup("a"), 1);
    EXPECT_EQ(registry.Lookup("c"), 3);
    EXPECT_EQ(registry.Remove("c"), 1);
    EXPECT_EQ(registry.Remove("a"), 1);
    EXPECT_EQ(registry.Find("a"), nullptr);
    registry.Add("d", 4);
    EXPECT_EQ(registry.Lookup("D"), 4);
}

int ReturnSeven() { return 7; }
int AddWithData(int a, void* data) { return a + *static_cast<int*>(data); }
int SubWithData(int a, int b, void* data) { return a - b + *static_cast<int*>(data); }

// A shared holder is passed on by pointer, while any other is cloned, so each pair or triple has a
// holder that does not depend on the one it was made from.
TEST(CallbackHolderTest, SharedHoldersAreSharedAndOthersCopied) {
    EXPECT_EQ(VQCCallbackHolder::Less().Call(), -1);
    EXPECT_EQ(VQCCallbackHolder::Equal().Call(), 0);
    EXPECT_EQ(VQCCallbackHolder::Greater().Call(), 1);
    EXPECT_TRUE(VQCCallbackHolder::Less().IsShared());

    VQCCallbackHolder own(ReturnSeven);
    EXPECT_FALSE(own.IsShared());
    EXPECT_EQ(own.GetLink(), &VQCCallbackHolder::Equal());

    VQCCallbackPair sharedPair(3, VQCCallbackHolder::Greater());
    EXPECT_EQ(sharedPair.GetHolder(), &VQCCallbackHolder::Greater());
    VQCCallbackPair copy = sharedPair;
    EXPECT_EQ(copy.GetHolder(), &VQCCallbackHolder::Greater());

    VQCCallbackPair ownPair(4, own);
    EXPECT_NE(ownPair.GetHolder(), &own);
    EXPECT_EQ(ownPair.GetHolder()->Call(), 7);
    VQCCallbackPair ownCopy = ownPair;
    EXPECT_NE(ownCopy.GetHolder(), ownPair.GetHolder());
    EXPECT_EQ(ownCopy.GetHolder()->Call(), 7);
    // Assignment replaces the cloned holder by the shared one and takes over the value 3 as well.
    ownCopy = sharedPair;
    EXPECT_EQ(ownCopy.GetHolder(), &VQCCallbackHolder::Greater());
    EXPECT_EQ(ownCopy.m_Value, 3);

    VQCCallbackHolder chained(ReturnSeven);
    // The link leads to a holder that is not shared, so copying the triple has to clone the link
    // too and not just the first holder.
    chained.SetLink(&own);
    VQCCallbackTriple triple(1, 2, 3, chained);
    VQCCallbackTriple tripleCopy = triple;
    ASSERT_NE(tripleCopy.GetHolder()->GetLink(), nullptr);
    EXPECT_NE(tripleCopy.GetHolder()->GetLink(), triple.GetHolder()->GetLink());
    EXPECT_EQ(tripleCopy.GetHolder()->GetLink()->Call(), 7);
    EXPECT_EQ(tripleCopy.m_Values[2], 3);
}

// The user data arrives as the last argument: 5 + 100 gives 105, and 5 - 2 + 100 gives 103. A
// stored callback without a function gives 0.
TEST(CallbackHolderTest, StoredCallbacksGetTheirUserDataLast) {
    int data = 100;
    EXPECT_EQ(VQInvokeCallback(VQCStoredCallback1{AddWithData, &data}, 5), 105);
    EXPECT_EQ(VQInvokeCallback(VQCStoredCallback2{SubWithData, &data}, 5, 2), 103);
    EXPECT_EQ(VQInvokeCallback(VQCStoredCallback1{}, 5), 0);
}

}  // namespace
