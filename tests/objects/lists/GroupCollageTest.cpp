// The group collage with its partners: typing, clicking, keys, buttons, the scroll bar and the
// link, and partners that go first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListFixture.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "objects/VQCCollageButton.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCScrollBarBase.h"
#include "shell/VQCKeyMessage.h"

namespace listtest {
namespace {

using edittest::kChar;
using edittest::kKeyDown;

constexpr int kUp = 0x26;
constexpr int kDown = 0x28;
constexpr int kPageUp = 0x21;
constexpr int kPageDown = 0x22;
constexpr int kHome = 0x24;
constexpr int kEnd = 0x23;

// One-letter texts in ascending order, which the search by typed text relies on: Letters(10) gives
// "a" to "j", so "h" is item 7.
std::vector<std::string> Letters(int n) {
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(std::string(1, static_cast<char>('a' + i)));
    return texts;
}

class GroupTest : public ListTest {
protected:
    // The collage (three rows shown at 10 pixels), the edit box below it, the scroll bar, the
    // link and, when asked, buttons 40 (code 5) and 41 (code 6).
    std::int16_t StartGroup(bool buttons = true) {
        // The ids in these records are the ones Group() names, and the group itself is added last,
        // after its partners. A test must fill WordList before this call, because the source takes
        // its item count when it is built.
        std::vector<titlewriter::ObjectRecord> objects = {Collage(0, 0, 100, 30).Object(),
                                                          Box(kEditId, 0, 40, 100, 50).Object(), Bar().Object(), Link()};
        std::vector<std::int32_t> ids;
        if (buttons) {
            objects.push_back(CollageButton(40, 0, 60, 20, 70, 5).Object());
            objects.push_back(CollageButton(41, 30, 60, 50, 70, 6).Object());
            ids = {40, 41};
        }
        objects.push_back(Group(true, true, true, true, ids).Object());
        return Start(objects);
    }
    VQCGroupCollage* GroupObject() { return ObjectAs<VQCGroupCollage>(kGroupId); }
    ::VQCEditBox* Edit() { return BoxOf(kEditId); }
    VQCScrollBarBase* ScrollBar() { return ObjectAs<VQCScrollBarBase>(kBarId); }
    TestLink* LinkObject() { return ObjectAs<TestLink>(kLinkId); }
    std::string EditText() { return Edit()->GetText()->GetText(); }
    // Hands the key straight to the group, past the focus and the edit box. The answer is 1 when
    // the group took the key and 0 when it left it. Every message but kChar is marked as a key
    // down.
    std::int16_t KeyToGroup(std::int32_t message, int key) {
        VQCKeyMessage record;
        record.m_Message = message;
        record.m_Key = static_cast<std::int16_t>(key);
        record.m_KeyDown = message == kChar ? 0 : 1;
        return GroupObject()->OnKey(record);
    }
    bool EditHasFocus() { return Panel()->GetPage()->GetFocusObject() == Edit(); }
    // Destroys an object of the panel, as its page does (the panel's list deletes what it
    // removes).
    void Destroy(std::int32_t id) {
        // A failed ASSERT leaves only this function, not the calling test, and needs the void
        // return type. After RemoveItem the object is deleted, so a caller must not go on using a
        // pointer to it.
        VQCDisplayObject* object = Object(id);
        ASSERT_NE(object, nullptr);
        Panel()->GetChildren().RemoveItem(object);
    }
};

TEST_F(GroupTest, RealizeLinksEveryPartnerBack) {
    ASSERT_EQ(StartGroup(), 1);
    VQCGroupCollage* group = GroupObject();
    EXPECT_EQ(group->GetCollage(), CollageObject());
    EXPECT_EQ(CollageObject()->GetGroup(), group);
    EXPECT_EQ(Edit()->GetGroup(), group);
    EXPECT_EQ(ScrollBar()->GetNotifyTarget(), group);
    EXPECT_EQ(LinkObject()->GetGroup(), group);
    ASSERT_EQ(group->GetButtons().size(), 2u);
    for (VQCCollageButton* button : group->GetButtons()) EXPECT_EQ(button->GetGroup(), group);
}

TEST_F(GroupTest, TypingSelectsTheFirstItemNotBeforeTheTextWithoutRewritingIt) {
    ASSERT_EQ(StartGroup(), 1);
    Edit()->GainFocus();
    // Each step types on from the last: "b" finds "bee" (item 1), and "bz" sorts after "bee", so
    // it finds "cat" (item 2). Putting the item's text into the box here would spoil the next
    // letter.
    struct {
        const char* typed;
        const char* text;
        std::int32_t item;
    } const steps[] = {{"b", "b", 1}, {"z", "bz", 2}};
    for (const auto& s : steps) {
        Type(Edit(), s.typed);
        EXPECT_EQ(CollageObject()->GetCurrentItem(), s.item) << s.text;
        EXPECT_EQ(EditText(), s.text);
        // 7 is the reason the source hears for typing; the End key arrives as 8 and the page keys
        // as 9.
        EXPECT_EQ(WordList::notified.back(), std::make_pair(7, s.item));
    }
    for (VQCCollageButton* button : GroupObject()->GetButtons()) EXPECT_EQ(button->GetNotedItem(), 2);
}

TEST_F(GroupTest, TypingScrollsTheListAndTheBarAlong) {
    WordList::texts = Letters(10);
    ASSERT_EQ(StartGroup(), 1);
    Edit()->GainFocus();
    // Item 7 has to become visible in three rows, and the smallest scroll from row 0 puts it last:
    // 7 - 3 + 1 = top row 5. The bar takes the same value.
    Type(Edit(), "h");
    EXPECT_EQ(CollageObject()->GetCurrentItem(), 7);
    EXPECT_EQ(CollageObject()->GetTopRow(), 5);
    EXPECT_EQ(ScrollBar()->GetValue(), 5);
}

TEST_F(GroupTest, AClickPutsTheItemsTextSelectedWholeIntoTheFocusedEditBox) {
    ASSERT_EQ(StartGroup(), 1);
    // With 10-pixel rows, y 15 falls in row 1, "bee". The group's rectangle covers this point too,
    // in front of the collage, yet the click has to reach the collage.
    Press(50, 15);
    Release(50, 15);
    EXPECT_EQ(CollageObject()->GetCurrentItem(), 1);
    EXPECT_EQ(EditText(), "bee");
    std::int32_t caret = -1;
    std::int32_t anchor = -1;
    Edit()->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(anchor, 0);
    EXPECT_TRUE(EditHasFocus());
}

struct KeyCase {
    std::int32_t current;
    int key;
    std::int32_t item;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class GroupKeys : public GroupTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GroupKeys, MoveTheSelectionAsTheKeyTableSays) {
    ASSERT_EQ(StartGroup(), 1);
    if (GetParam().current != -1) CollageObject()->Select(GetParam().current, 0);
    // The group takes the key even where the selection stays put, as with Up on item 0.
    EXPECT_EQ(KeyToGroup(kKeyDown, GetParam().key), 1);
    EXPECT_EQ(CollageObject()->GetCurrentItem(), GetParam().item);
}

// Home and End work without a current item, while Up, Down and Page Down need one to start from
// and leave -1 alone. Up on the first item and Down on the last do not wrap round.
INSTANTIATE_TEST_SUITE_P(Table, GroupKeys,
                         ::testing::Values(KeyCase{-1, kHome, 0}, KeyCase{-1, kEnd, 2}, KeyCase{-1, kUp, -1},
                                           KeyCase{-1, kDown, -1}, KeyCase{-1, kPageDown, -1}, KeyCase{0, kUp, 0},
                                           KeyCase{2, kDown, 2}, KeyCase{0, kDown, 1}, KeyCase{2, kUp, 1},
                                           KeyCase{1, kHome, 0}, KeyCase{1, kEnd, 2}));

TEST_F(GroupTest, KeysTheTableDoesNotNameAreLeftToTheEditBox) {
    ASSERT_EQ(StartGroup(), 1);
    EXPECT_EQ(KeyToGroup(kKeyDown, 0x41), 0);
    EXPECT_EQ(KeyToGroup(kChar, 'a'), 0);
    EXPECT_EQ(KeyToGroup(0x10C, kDown), 0);  // an interim character is no arrow
    // Through the focused edit box: the group takes the arrow, the box the letter.
    Edit()->GainFocus();
    Key(Edit(), kKeyDown, kEnd);
    EXPECT_EQ(CollageObject()->GetCurrentItem(), 2);
    EXPECT_EQ(EditText(), "cat");
    EXPECT_EQ(WordList::notified.back(), std::make_pair(8, 2));
}

TEST_F(GroupTest, PageKeysMoveAboutAPageOrAtLeastOneItem) {
    WordList::texts = Letters(10);
    WordList::endRows = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};  // item 0 covers five rows
    ASSERT_EQ(StartGroup(), 1);
    // The moves amount to two rows, one less than the three shown: items 1, 3 and 5 stand at rows
    // 5, 7 and 9. Two rows on from the start of item 0 is still item 0, so that move is raised to
    // one item. Back from item 1, row 5 - 2 = 3 lies in item 0, and a further Page Up stays there.
    struct {
        int key;
        std::int32_t item;
    } const steps[] = {{kPageDown, 1}, {kPageDown, 3}, {kPageDown, 5}, {kPageUp, 3}, {kPageUp, 1},
                       {kPageUp, 0},   {kPageUp, 0}};
    CollageObject()->Select(0, 0);
    for (const auto& s : steps) {
        KeyToGroup(kKeyDown, s.key);
        EXPECT_EQ(CollageObject()->GetCurrentItem(), s.item) << s.key;
        EXPECT_EQ(WordList::notified.back().first, 9);
    }
}

class GroupEnter : public GroupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GroupEnter, ChoosesTheCurrentItemOnlyInAGroupWithButtons) {
    const bool buttons = GetParam();
    ASSERT_EQ(StartGroup(buttons), 1);
    EXPECT_EQ(KeyToGroup(kChar, 13), 1);  // no current item: nothing to choose
    CollageObject()->Select(1, 0);
    EXPECT_EQ(KeyToGroup(kChar, 13), 1);
    // Enter chooses with code 0, apart from the buttons' 5 and 6. Without buttons the key is still
    // taken, but the source is not asked.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected =
        buttons ? std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}}
                : std::vector<std::pair<std::int32_t, std::int32_t>>{};
    EXPECT_EQ(WordList::chosen, expected);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutButtons, GroupEnter, ::testing::Bool());

TEST_F(GroupTest, AButtonRaisesOnClickAndChoosesTheCurrentItemWithItsCode) {
    ASSERT_EQ(StartGroup(), 1);
    CollageObject()->Select(2, 0);
    // (40, 65) lies in button 41, so the chosen pair must carry code 6 and not the 5 of button 40.
    Press(40, 65);
    Release(40, 65);
    EXPECT_EQ(clicktest::SoundLikeAction::runs, 1);
    EXPECT_EQ(WordList::chosen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 6}}));
    // Released off the button: neither.
    Press(10, 65);
    Release(10, 90);
    EXPECT_EQ(clicktest::SoundLikeAction::runs, 1);
    EXPECT_EQ(WordList::chosen.size(), 1u);
}

TEST_F(GroupTest, AButtonOfAGroupWithoutACollageRaisesOnClickAndChoosesNothing) {
    auto group = Group(false, false, false, false, {40});
    ASSERT_EQ(Start({CollageButton(40, 0, 60, 20, 70, 5).Object(), group.Object()}), 1);
    Press(10, 65);
    Release(10, 65);
    EXPECT_EQ(clicktest::SoundLikeAction::runs, 1);
    EXPECT_TRUE(WordList::chosen.empty());
}

TEST_F(GroupTest, OneButtonGoneUnlinksAllOfThem) {
    ASSERT_EQ(StartGroup(), 1);
    auto* other = ObjectAs<VQCCollageButton>(41);
    Destroy(40);
    EXPECT_TRUE(GroupObject()->GetButtons().empty());
    // The ids are dropped along with the pointers, so from here on the group behaves as one that
    // was built without buttons.
    EXPECT_EQ(GroupObject()->GetButtonIdCount(), 0);
    EXPECT_EQ(other->GetGroup(), nullptr);
    // The group has no buttons now: Enter chooses nothing.
    CollageObject()->Select(1, 0);
    KeyToGroup(kChar, 13);
    EXPECT_TRUE(WordList::chosen.empty());
}

TEST_F(GroupTest, TheScrollBarMovesTheListTellsTheLinkAndFocusesTheEditBox) {
    WordList::texts = Letters(10);
    ASSERT_EQ(StartGroup(), 1);
    std::int32_t minimum = -1;
    std::int32_t maximum = -1;
    ScrollBar()->GetRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    // Ten rows less the three shown leave 7 as the last top row.
    EXPECT_EQ(maximum, 7);
    // Setting the value notifies the group, which scrolls the list, shows the link the new top row
    // and moves the focus.
    ScrollBar()->SetValue(4);
    EXPECT_EQ(CollageObject()->GetTopRow(), 4);
    EXPECT_EQ(LinkObject()->shown.back(), 4);
    EXPECT_TRUE(EditHasFocus());
    // And the list moves the bar.
    CollageObject()->SetTopRow(2, &VQCCollage::RedrawAll);
    EXPECT_EQ(ScrollBar()->GetValue(), 2);
}

TEST_F(GroupTest, TheLinksRowScrollsTheListAndTheBar) {
    WordList::texts = Letters(10);
    ASSERT_EQ(StartGroup(), 1);
    // The notification carries no row, as its other arguments are all 0: the group has to ask the
    // link for it. Row 5 is within the bar's 0 to 7.
    LinkObject()->linkedRow = 5;
    GroupObject()->Notify(VQCGroupCollage::kLinkChoseRow, 0, 0, 0);
    EXPECT_EQ(CollageObject()->GetTopRow(), 5);
    EXPECT_EQ(ScrollBar()->GetValue(), 5);
}

TEST_F(GroupTest, AScrollBarWithoutACollageKeepsItsLoadedRange) {
    auto bar = Bar();
    // With a collage the range is worked out from its rows; without one the 50 from the record has
    // to stay.
    bar.range.maximum = 50;
    ASSERT_EQ(Start({bar.Object(), Group(false, false, true, false, {}).Object()}), 1);
    std::int32_t minimum = -1;
    std::int32_t maximum = -1;
    ScrollBar()->GetRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 50);
    ScrollBar()->SetValue(10);  // tells the group, which has no list to move
    EXPECT_EQ(ScrollBar()->GetValue(), 10);
}

TEST_F(GroupTest, PartnersThatGoFirstAreForgotten) {
    // Each removal must leave the group with null in place of the partner, or the key sent further
    // down would reach a deleted object.
    ASSERT_EQ(StartGroup(), 1);
    Destroy(kCollageId);
    EXPECT_EQ(GroupObject()->GetCollage(), nullptr);
    Destroy(kLinkId);
    EXPECT_EQ(GroupObject()->GetLink(), nullptr);
    Destroy(kBarId);
    EXPECT_EQ(GroupObject()->GetScrollBar(), nullptr);
    Destroy(kEditId);
    EXPECT_EQ(GroupObject()->GetEditBox(), nullptr);
    EXPECT_EQ(KeyToGroup(kKeyDown, kHome), 1);  // nothing left to move
    Destroy(kGroupId);
    EXPECT_EQ(ObjectAs<VQCCollageButton>(40)->GetGroup(), nullptr);
}

TEST_F(GroupTest, DisablingTheGroupDisablesItsCollageAndEditBox) {
    ASSERT_EQ(StartGroup(), 1);
    GroupObject()->Disable(1);
    EXPECT_NE(CollageObject()->TestStateFlags(kObjStateDisabled), 0);
    EXPECT_NE(Edit()->TestStateFlags(kObjStateDisabled), 0);
    // Disabling passes to the collage and the edit box, but button 40 keeps its own state.
    EXPECT_EQ(ObjectAs<VQCCollageButton>(40)->TestStateFlags(kObjStateDisabled), 0);
    GroupObject()->Enable(1);
    EXPECT_EQ(CollageObject()->TestStateFlags(kObjStateDisabled), 0);
    EXPECT_EQ(Edit()->TestStateFlags(kObjStateDisabled), 0);
}

}  // namespace
}  // namespace listtest
