/*
 * Checks the string classes: cutting out parts, comparing, appending, assigning, searching and
 * overwriting. Two points run through the tests: whether a string shares its text or has its own
 * copy, and what happens with null text, empty text and positions out of range. Pointers returned
 * by GetText are compared where ownership matters, contents elsewhere.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/VQCString.h"

namespace {
// Null text and empty text both become an empty std::string here, so tests that must tell them
// apart look at GetText itself.
std::string S(const VQCStringBase& s) { return s.GetText() ? std::string(s.GetText(), s.GetLength()) : std::string(); }
}  // namespace

// Both ends of Mid are inclusive and are pulled into the text: -3 to 2 gives indexes 0 to 2,
// "abc". A range that starts past the end, or whose first lies after its last, is empty.
TEST(VQCStringTest, SubstringTable) {
    struct Case {
        const char* text;
        int first, last;
        const char* expected;
    } cases[] = {
        {"abcdef", -3, 2, "abc"}, {"abcdef", 2, 100, "cdef"}, {"abcdef", 4, 3, ""},
        {"abcdef", 9, 12, ""},    {"abcdef", 0, 0, "a"},      {"", 0, 5, ""},
    };
    for (const auto& c : cases) {
        VQCString s(c.text);
        EXPECT_EQ(S(s.Mid(c.first, c.last)), c.expected) << c.text << " " << c.first << "," << c.last;
        EXPECT_EQ(S(s), c.text);  // source unchanged
    }
    // The argument is the last index kept, so 7 keeps eight characters.
    EXPECT_EQ(S(VQCString("ABCDEFGHIJ").LeftInclusive(7)), "ABCDEFGH");
    EXPECT_EQ(S(VQCString("ABC").LeftInclusive(7)), "ABC");
    EXPECT_EQ(S(VQCString("abcdef").Mid(2)), "cdef");
}

TEST(VQCStringTest, UpToFromAndPointerForms) {
    VQCString s("hello world");
    EXPECT_EQ(S(s.UpTo(5)), "hello");
    // Out-of-range arguments differ by direction: UpTo falls back to the whole text, From to
    // nothing. The pointer forms below treat null in the same way.
    EXPECT_EQ(S(s.UpTo(-1)), "hello world");
    EXPECT_EQ(S(s.UpTo(50)), "hello world");
    EXPECT_EQ(S(s.From(6)), "world");
    EXPECT_EQ(S(s.From(-1)), "");
    EXPECT_EQ(S(s.From(11)), "");
    const char* space = s.Find(" ");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(S(s.UpToPointer(space)), "hello");
    EXPECT_EQ(S(s.UpToPointer(nullptr)), "hello world");
    EXPECT_EQ(S(s.FromPointer(space)), " world");
    EXPECT_EQ(S(s.FromPointer(nullptr)), "");
    EXPECT_EQ(S(VQCString().UpToPointer(nullptr)), "");
    // A pointer outside the text is not followed.
    const char other[] = "zz";
    EXPECT_EQ(S(s.FromPointer(other)), "");
}

TEST(VQCStringTest, EqualityIgnoresCaseOfLettersOnly) {
    EXPECT_TRUE(VQCString("ABC") == VQCString("abc"));
    // A string without text equals an empty one.
    EXPECT_TRUE(VQCString() == VQCString(""));
    EXPECT_FALSE(VQCString("a") == VQCString(""));
    EXPECT_FALSE(VQCString("") == VQCString("a"));
    EXPECT_TRUE(VQCString("ab") != VQCString("abc"));
    EXPECT_TRUE(VQCString("\xC4") != VQCString("\xE4"));  // only A-Z fold
    EXPECT_TRUE(VQCStringBase("Name") == "NAME");
    EXPECT_TRUE("name" == VQCStringObj("NaMe"));
}

TEST(VQCStringTest, LessFoldsToLowerCase) {
    // '_' (0x5F) lies between 'A' (0x41) and 'a' (0x61). Folding to lower case puts it before
    // both; folding to upper case would put it after them and change the sort order.
    EXPECT_TRUE(VQCString("_x") < VQCString("A"));
    EXPECT_TRUE(VQCString("_x") < VQCString("a"));
    EXPECT_FALSE(VQCString("b") < VQCString("A"));
    EXPECT_TRUE(VQCString("ab") < VQCString("abc"));  // ends first
    EXPECT_TRUE(VQCString("\x7F") < VQCString("\x80"));  // unsigned bytes
    VQCString s("same");
    EXPECT_FALSE(s < s);
    // The view and the string hold the same characters, so neither is less, whatever their types.
    VQCStringBase view(s);
    EXPECT_FALSE(view < s);
}

TEST(VQCStringTest, AppendAndConcatenate) {
    VQCString none;
    none += VQCString("xyz");
    EXPECT_EQ(S(none), "xyz");
    VQCString s("ab");
    s += VQCString();  // nothing to append
    EXPECT_EQ(S(s), "ab");
    s += "cd";
    EXPECT_EQ(S(s), "abcd");
    EXPECT_EQ(s.GetLength(), 4);
    // The text to append is also the text being extended, so it must still be readable while the
    // longer one is built.
    s += s;  // appending itself
    EXPECT_EQ(S(s), "abcdabcd");
    VQCString joined = VQCString("x") + "y" + VQCStringBase("z");
    EXPECT_EQ(S(joined), "xyz");
}

TEST(VQCStringTest, AssignmentCopiesAndSkipsOwnText) {
    VQCString s("text");
    const char* before = s.GetText();
    s = s.GetText();  // the very text it holds: nothing happens
    EXPECT_EQ(s.GetText(), before);
    VQCString& alias = s;
    s = alias;
    EXPECT_EQ(s.GetText(), before);
    s = before + 2;  // points into its own text: copied before the old block goes
    EXPECT_EQ(S(s), "xt");
    VQCString t;
    t = s;
    EXPECT_NE(t.GetText(), s.GetText());
    EXPECT_EQ(S(t), "xt");
    // A number is stored as its decimal text, with the sign.
    t = -305;
    EXPECT_EQ(S(t), "-305");
    t.AssignInt(0);
    EXPECT_EQ(S(t), "0");
    // Assigning null leaves no text at all, not an empty one.
    t = static_cast<const char*>(nullptr);
    EXPECT_EQ(t.GetText(), nullptr);
    EXPECT_EQ(t.GetLength(), 0);
}

TEST(VQCStringTest, ViewSharesTextAndCapacityConstructor) {
    char buf[] = "shared";
    VQCStringBase v(buf);
    // A view keeps the caller's pointer, and so does a copy of the view, so the buffer must
    // outlive both.
    EXPECT_EQ(v.GetText(), buf);
    EXPECT_EQ(v.GetLength(), 6);
    VQCStringBase w(v);
    EXPECT_EQ(w.GetText(), buf);
    VQCStringBase none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.GetLength(), 0);
    EXPECT_EQ(none.IsEmpty(), 1);

    // An int asks for room, not for digits: the text exists but is empty.
    VQCStringObj cap(20);
    ASSERT_NE(cap.GetText(), nullptr);
    EXPECT_EQ(cap.GetLength(), 0);
    EXPECT_STREQ(cap.GetText(), "");
}

TEST(VQCStringTest, FindAndFindOneOf) {
    VQCString s("a.b,c");
    // An empty pattern is found at the start, except in an empty text, where the result is null.
    EXPECT_EQ(s.Find(""), s.GetText());
    EXPECT_EQ(VQCString("").Find(""), nullptr);
    EXPECT_EQ(VQCString().Find("a"), nullptr);
    EXPECT_EQ(s.Find("B"), nullptr);  // case-sensitive
    EXPECT_EQ(s.Find(",c"), s.GetText() + 3);
    // The first match in the text counts, not the order of the set: '.' at 1 comes before ',' at
    // 3.
    EXPECT_EQ(s.FindOneOf(",."), s.GetText() + 1);
    EXPECT_EQ(s.FindOneOf("xyz"), nullptr);
}

TEST(VQCStringTest, SetAtOverwritesInsideOnly) {
    VQCString s("abc");
    s.SetAt(1, 'X');
    s.SetAt(3, 'Y');  // the terminator stays
    EXPECT_EQ(S(s), "aXc");
    EXPECT_EQ(std::strlen(s.GetText()), 3u);
}

TEST(VQCStringTest, MakeStringAndConstants) {
    VQCStringObj s = MakeString("Arrow");
    EXPECT_TRUE(s == g_ArrowCursorName);
    // The result has text of its own and does not point at the constant's.
    EXPECT_NE(s.GetText(), g_ArrowCursorName.GetText());
    EXPECT_EQ(S(g_PathSeparator), "\\");
    EXPECT_EQ(S(g_AniExtension), ".ani");
}
