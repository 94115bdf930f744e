// The edit text model: caret moves, replacing the selection, the limit and text changes.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "graphics/VQCEditText.h"

namespace {

// The two offsets are not ordered. A caret below the anchor, such as (4, 1), is a selection made
// backwards, so code that needs a range has to sort them first.
struct Selection {
    std::int32_t anchor, caret;
    bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Selection& s) { return os << "(" << s.anchor << ", " << s.caret << ")"; }

// The text must be set first, because the setters cut an offset to the current length. On a new,
// empty text both would end up at 0.
void Fill(VQCEditText& t, const char* text, std::int32_t anchor, std::int32_t caret) {
    t.SetText(text);
    t.SetAnchor(anchor);
    t.SetCaret(caret);
}

TEST(EditText, MoveCaretCommands) {
    // Commands 1 to 6 drop the selection by moving the anchor to the new caret: 1 stays, 2 and 4
    // go one right, 3 goes one left, 5 goes to the start, 6 to the end. Commands 7 to 10 move the
    // caret alone: one left, one right, start, end. From (4, 1), command 2 steps from the caret
    // and gives (2, 2). Only 0 returns 0; the unknown 11 and -1 return 1 and move nothing.
    struct Case {
        std::int32_t command;
        Selection from;
        Selection to;
        std::int16_t result;
    };
    // The text is "hello" (L = 5).
    const Case cases[] = {
        {1, {3, 3}, {3, 3}, 1},  {1, {4, 1}, {1, 1}, 1},  {2, {2, 2}, {3, 3}, 1},  {2, {5, 5}, {5, 5}, 1},
        {2, {4, 1}, {2, 2}, 1},  {3, {2, 4}, {3, 3}, 1},  {3, {0, 0}, {0, 0}, 1},  {4, {4, 1}, {2, 2}, 1},
        {4, {5, 5}, {5, 5}, 1},  {5, {2, 3}, {0, 0}, 1},  {6, {2, 3}, {5, 5}, 1},  {7, {2, 3}, {2, 2}, 1},
        {7, {2, 0}, {2, 0}, 1},  {8, {2, 3}, {2, 4}, 1},  {8, {1, 5}, {1, 5}, 1},  {9, {2, 3}, {2, 0}, 1},
        {10, {2, 3}, {2, 5}, 1}, {0, {2, 3}, {2, 3}, 0},  {11, {2, 3}, {2, 3}, 1}, {-1, {2, 3}, {2, 3}, 1},
    };
    for (const Case& c : cases) {
        VQCEditText t;
        Fill(t, "hello", c.from.anchor, c.from.caret);
        EXPECT_EQ(t.MoveCaret(c.command), c.result) << "command " << c.command;
        EXPECT_EQ((Selection{t.GetAnchor(), t.GetCaret()}), c.to) << "command " << c.command << " from " << c.from;
    }
}

TEST(EditText, ReplaceTheSelection) {
    struct Case {
        const char* what;
        Selection selection;
        const char* text;
        std::int16_t limit;
        std::int16_t keep;
        std::int16_t result;
        const char* after;
        Selection selectionAfter;
    };
    // The range is sorted before the cut: (4, 1) with "a" removes offsets 1 to 3 of "hello", gives
    // "hao" and puts the caret at 1 + 1 = 2. The limit works as a switch, not as a maximum length:
    // when it is on, the new text may not be longer than the selection. A refused text changes
    // neither the text nor the offsets.
    const Case cases[] = {
        {"insert at the caret", {2, 2}, "XY", 0, 0, 1, "heXYllo", {4, 4}},
        {"replace a backward selection", {4, 1}, "a", 0, 0, 1, "hao", {2, 2}},
        {"empty text deletes the selection", {1, 3}, "", 0, 0, 1, "hlo", {1, 1}},
        {"null text deletes too", {0, 5}, nullptr, 0, 0, 1, "", {0, 0}},
        {"nothing selected, nothing inserted", {2, 2}, "", 0, 0, 0, "hello", {2, 2}},
        {"keep leaves anchor and caret", {1, 3}, "ZZZZ", 0, 1, 1, "hZZZZlo", {1, 3}},
        {"limit: a shorter text is taken", {1, 4}, "ab", 1, 0, 1, "habo", {3, 3}},
        {"limit: a text as long is taken", {1, 3}, "ab", 1, 0, 1, "hablo", {3, 3}},
        {"limit: a longer text is refused", {1, 2}, "ab", 1, 0, 0, "hello", {1, 2}},
        {"limit: inserting is refused", {5, 5}, "!", 1, 0, 0, "hello", {5, 5}},
    };
    for (const Case& c : cases) {
        VQCEditText t;
        Fill(t, "hello", c.selection.anchor, c.selection.caret);
        t.SetLimit(c.limit);
        EXPECT_EQ(t.Replace(c.text, c.keep), c.result) << c.what;
        EXPECT_STREQ(t.GetText().GetText(), c.after) << c.what;
        // The length has to follow each edit, including those that shrink the text.
        EXPECT_EQ(t.GetLength(), static_cast<std::int32_t>(std::strlen(c.after))) << c.what;
        EXPECT_EQ((Selection{t.GetAnchor(), t.GetCaret()}), c.selectionAfter) << c.what;
    }
}

TEST(EditText, OffsetsAreCutToTheText) {
    VQCEditText t;
    t.SetText("abc");
    // Each setter returns the offset it really stored, so -3 comes back as 0 and 8 as 3, the
    // length of the text.
    EXPECT_EQ(t.SetCaret(-3), 0);
    EXPECT_EQ(t.SetCaret(8), 3);
    EXPECT_EQ(t.SetAnchor(2), 2);
    EXPECT_EQ(t.IsSelectionEmpty(), 0);
    // SetLimit returns the setting it replaces: 0 for a new object, then the 1 set just before.
    EXPECT_EQ(t.SetLimit(1), 0);
    EXPECT_EQ(t.SetLimit(0), 1);
}

TEST(EditText, AShorterTextCutsAnchorAndCaretSoReplaceStaysInside) {
    VQCEditText t;
    // The text has 17 characters, so 9 and 15 are valid until "tiny" cuts both to 4. Without the
    // cut, Replace would work beyond the end of the text.
    Fill(t, "a long first text", 9, 15);
    ASSERT_EQ(t.SetText("tiny"), 1);
    EXPECT_EQ(t.GetAnchor(), 4);
    EXPECT_EQ(t.GetCaret(), 4);
    EXPECT_EQ(t.Replace("!", 0), 1);
    EXPECT_STREQ(t.GetText().GetText(), "tiny!");
    // A longer text keeps them where they were.
    t.SetAnchor(1);
    t.SetCaret(3);
    t.SetText("much longer");
    EXPECT_EQ(t.GetAnchor(), 1);
    EXPECT_EQ(t.GetCaret(), 3);
}

TEST(EditText, ANullTextFailsAndLeavesItEmpty) {
    VQCEditText t;
    Fill(t, "abc", 1, 2);
    // The old text is dropped even though the call fails, and the caret goes from 2 to 0 with it.
    EXPECT_EQ(t.SetText(nullptr), 0);
    EXPECT_STREQ(t.GetText().GetText(), "");
    EXPECT_EQ(t.GetCaret(), 0);
    // Assign still works after the failed SetText and hands back the text object itself.
    EXPECT_STREQ(t.Assign("xyz").GetText(), "xyz");
    EXPECT_STREQ(VQCEditText().GetText().GetText(), "");
}

}  // namespace
