// The source and layout registries, the standard source callbacks and the Linear layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListFixture.h"
#include "objects/VQCLinearLayout.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCListRegistry.h"

namespace listtest {
namespace {

// Both make the same kind of source; the tests compare the functions' addresses to see which
// creator the registry kept.
VQCListData* MakeA() { return new WordSource; }
VQCListData* MakeB() { return new WordSource; }

TEST(ListRegistry, ADoubleRegistrationKeepsTheFirstCreatorAndNeedsTwoUnregistrations) {
    // Names match without regard to case, so these are two registrations of one name: the count is
    // 2 and MakeA stays. The first Unregister leaves the creator findable, the second removes the
    // entry, and a third finds nothing and answers 0.
    ASSERT_EQ(VQCListSourceRegistry::Register("Twice", MakeA), 1);
    ASSERT_EQ(VQCListSourceRegistry::Register("TWICE", MakeB), 1);
    EXPECT_EQ(VQCListSourceRegistry::Find("twice"), &MakeA);
    EXPECT_EQ(VQCListSourceRegistry::Unregister("Twice"), 1);
    EXPECT_EQ(VQCListSourceRegistry::Find("Twice"), &MakeA);
    EXPECT_EQ(VQCListSourceRegistry::Unregister("tWiCe"), 1);
    EXPECT_EQ(VQCListSourceRegistry::Find("Twice"), nullptr);
    EXPECT_EQ(VQCListSourceRegistry::Unregister("Twice"), 0);
}

TEST(ListRegistry, UnknownNamesAreNotFoundAndNewestComeFirst) {
    EXPECT_EQ(VQCListSourceRegistry::Find("Nobody"), nullptr);
    EXPECT_EQ(VQCListSourceRegistry::Unregister("Nobody"), 0);
    VQCListSourceRegistry::Register("First", MakeA);
    VQCListSourceRegistry::Register("Second", MakeB);
    // Unlinking the newest node keeps the older one reachable, and the other way round.
    VQCListSourceRegistry::Unregister("Second");
    EXPECT_EQ(VQCListSourceRegistry::Find("first"), &MakeA);
    VQCListSourceRegistry::Register("Second", MakeB);
    VQCListSourceRegistry::Unregister("First");
    EXPECT_EQ(VQCListSourceRegistry::Find("SECOND"), &MakeB);
    // The registry outlives the test, so each name registered here is taken out again.
    VQCListSourceRegistry::Unregister("Second");
    EXPECT_EQ(VQCListSourceRegistry::Find("Second"), nullptr);
}

TEST(ListRegistry, LinearIsRegisteredByItsOwnRegistrarAndASecondRegistrationOnlyCounts) {
    VQLinkLinearLayout();
    ASSERT_EQ(VQCListLayoutRegistry::Find("linear"), &CreateLinearLayout);
    EXPECT_EQ(VQCListLayoutRegistry::GetCount("Linear"), 1);
    // The null creator is not stored, since the entry already has one; only the count goes from 1
    // to 2. The Unregister below must bring it back to 1, as the registry is shared with the other
    // tests.
    VQCListLayoutRegistry::Register("Linear", nullptr);
    EXPECT_EQ(VQCListLayoutRegistry::GetCount("Linear"), 2);
    EXPECT_EQ(VQCListLayoutRegistry::Find("Linear"), &CreateLinearLayout);
    VQCListLayoutRegistry::Unregister("Linear");
    EXPECT_EQ(VQCListLayoutRegistry::Find("Linear"), &CreateLinearLayout);
    // The layout registry is apart from the source registry.
    EXPECT_EQ(VQCListSourceRegistry::Find("Linear"), nullptr);
}

struct TextCase {
    const char* typed;
    std::int32_t item;
};

class FindByText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FindByText, AnswersTheFirstItemNotBeforeTheTypedText) {
    WordList::Reset();
    WordList::texts = {"Ant", "Bee", "Cat"};
    WordSource source;
    EXPECT_EQ(FindListItemByText(&source, GetParam().typed), GetParam().item) << GetParam().typed;
}

// "Bz" sorts after "Bee", so the answer is "Cat"; "A" sorts before "Ant" and the empty text before
// everything, so both give 0. "Dog" is after all items and falls back to the last one, 2, not to
// -1.
INSTANTIATE_TEST_SUITE_P(AntBeeCat, FindByText,
                         ::testing::Values(TextCase{"B", 1}, TextCase{"Bee", 1}, TextCase{"Bz", 2}, TextCase{"Dog", 2},
                                           TextCase{"", 0}, TextCase{"Ant", 0}, TextCase{"A", 0},
                                           TextCase{"Be", 1}, TextCase{"Ca", 2}));

TEST(FindByTextEdges, NoItemsAnswerMinusOneAndADefaultSourceFindsNothing) {
    WordList::Reset();
    WordList::texts.clear();
    WordSource empty;
    EXPECT_EQ(FindListItemByText(&empty, "B"), -1);
    // This source has three items but no search callback, so -1 here does not mean that the list
    // is empty.
    VQCBasicListBox plain;
    plain.SetCount(3);
    EXPECT_EQ(plain.FindItem(VQCStringBase("B")), -1);
}

TEST(FindByTextEdges, ASourceWithItsOwnComparisonSortsByIt) {
    WordList::Reset();
    WordList::texts = {"cat", "bee", "ant"};  // descending
    WordSource source;
    // The comparison is turned round: it is positive when a sorts before b alphabetically. In this
    // order "cat" and "bee" both come before "b", so the answer is "ant", 2; "d" comes before all
    // three and gives 0.
    source.SetCompare([](const char* a, const char* b) { return std::string(b).compare(a); });
    EXPECT_EQ(FindListItemByText(&source, "b"), 2);
    EXPECT_EQ(FindListItemByText(&source, "bee"), 1);
    EXPECT_EQ(FindListItemByText(&source, "d"), 0);
}

struct RowCase {
    std::int32_t row;
    std::int32_t item;
};

class ItemAtRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ItemAtRow, AnswersTheFirstItemWhoseEndRowIsAfterTheRow) {
    WordList::Reset();
    WordList::endRows = {2, 5, 6};
    WordSource source;
    EXPECT_EQ(FindListItemAtRow(&source, GetParam().row), GetParam().item) << GetParam().row;
}

// The items cover rows 0 to 1, 2 to 4 and 5. An end row is not part of its item, so row 2 belongs
// to item 1 and row 6 to none. Rows past the end give -1, where a text past the end gives the last
// item; a negative row gives item 0, whose end row is after it.
INSTANTIATE_TEST_SUITE_P(EndRows256, ItemAtRow,
                         ::testing::Values(RowCase{-3, 0}, RowCase{0, 0}, RowCase{1, 0}, RowCase{2, 1}, RowCase{4, 1},
                                           RowCase{5, 2}, RowCase{6, -1}, RowCase{100, -1}));

TEST(ItemAtRowEdges, NoItemsAnswerMinusOne) {
    WordList::Reset();
    WordList::texts.clear();
    WordList::endRows = {2};
    WordSource source;
    EXPECT_EQ(FindListItemAtRow(&source, 0), -1);
}

TEST(ListDefaults, ASourceWithoutCallbacksShowsNothingAcceptsEverythingAndChoosesNothing) {
    VQCBasicListBox plain;
    plain.SetCount(2);
    VQCListCallContext context(&plain, 1, nullptr);
    EXPECT_EQ(context.Notify(3, 0), 1);
    EXPECT_EQ(context.Choose(5), 1);
    EXPECT_EQ(context.DrawItem(VQCRect(0, 0, 10, 10), nullptr, 1), 1);
    // (50, 50) is outside the rectangle and still counts as a hit: without a callback the
    // rectangle is not tested.
    EXPECT_EQ(context.HitItem(VQCRect(0, 0, 10, 10), VQCPoint(50, 50)), 1);
    EXPECT_STREQ(context.GetItemText().GetText(), "");
    EXPECT_EQ(context.GetEndRow(), 2);
    EXPECT_EQ(plain.ItemAtRow(1), 1);
    EXPECT_EQ(plain.ItemAtRow(2), -1);
    EXPECT_EQ(plain.GetGuard().GetCount(), 1);  // the context holds the guard
}

TEST(ListDefaults, AnUnboundLayoutAnswersItsDefaultsAndMinusOneForMinusOne) {
    VQCListLayout layout;
    // The 7 comes back below as the end row of item 3, whose first row is 0: an unbound layout
    // lets an item span all rows.
    layout.SetRowCount(7);
    EXPECT_EQ(layout.NextItem(-1), -1);
    EXPECT_EQ(layout.PrevItem(-1), -1);
    EXPECT_EQ(layout.FirstRowOfItem(3), 0);
    EXPECT_EQ(layout.EndRowOfItem(3), 7);
    EXPECT_EQ(layout.EndRowOfItem(-1), -1);
    EXPECT_EQ(layout.FirstItemOfRow(2), -1);
    EXPECT_EQ(layout.LastItemBeforeRow(2), -1);
    EXPECT_EQ(layout.DrawItems(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(layout.HitTest(VQCPoint(1, 1), nullptr), -1);
    VQCRect rect(1, 2, 3, 4);
    layout.GetItemRect(&rect, -1, nullptr);
    EXPECT_EQ(rect.IsEmpty(), 1);
}

// The Linear layout over the fixture's source, on a collage of the page.
class LinearLayoutTest : public ListTest {
protected:
    VQCListLayout* Layout() { return CollageObject()->GetLayout(); }
};

TEST_F(LinearLayoutTest, ItemsOfSeveralRowsMapToRowsAndBack) {
    WordList::endRows = {2, 5, 6};
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    VQCListLayout* layout = Layout();
    EXPECT_EQ(layout->GetRowCount(), 6);
    EXPECT_EQ(layout->FirstRowOfItem(1), 2);
    EXPECT_EQ(layout->EndRowOfItem(1), 5);
    // The answer is the last item that starts before the row. The items start at rows 0, 2 and 5,
    // so row 2 gives item 0 and row 3 gives item 1.
    struct {
        std::int32_t row, item;
    } const lastBefore[] = {{2, 0}, {3, 1}, {5, 1}, {6, 2}};
    for (const auto& c : lastBefore) EXPECT_EQ(layout->LastItemBeforeRow(c.row), c.item) << c.row;
    // -1 stands outside both ends: from there the next item is the first and the previous one the
    // last, and stepping off either end gives -1 again.
    struct {
        std::int32_t item, next, previous;
    } const steps[] = {{-1, 0, 2}, {0, 1, -1}, {1, 2, 0}, {2, -1, 1}};
    for (const auto& c : steps) {
        EXPECT_EQ(layout->NextItem(c.item), c.next) << c.item;
        EXPECT_EQ(layout->PrevItem(c.item), c.previous) << c.item;
    }
}

TEST_F(LinearLayoutTest, AnEmptySourceHasNoRowsNoHitsAndDrawsNothing) {
    WordList::texts.clear();
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    VQCListLayout* layout = Layout();
    EXPECT_EQ(layout->NextItem(-1), -1);
    EXPECT_EQ(layout->PrevItem(-1), -1);
    EXPECT_EQ(layout->GetRowCount(), 0);
    EXPECT_EQ(CollageObject()->ItemAt(VQCPoint(5, 5)), -1);
    EXPECT_TRUE(WordList::drawn.empty());
}

TEST_F(LinearLayoutTest, HitsBelowTheLastRowOrAboveTheTopAnswerMinusOne) {
    ASSERT_EQ(Start({Collage(0, 10, 100, 110).Object()}), 1);
    // The collage starts at y 10, so its three rows fill 10 to 39. 41 and 105 are inside the
    // collage but below the rows, and 5 is above it.
    struct {
        int y;
        std::int32_t item;
    } const cases[] = {{10, 0}, {19, 0}, {20, 1}, {39, 2}, {41, -1}, {105, -1}, {5, -1}};
    for (const auto& c : cases) EXPECT_EQ(CollageObject()->ItemAt(VQCPoint(50, c.y)), c.item) << c.y;
}

TEST_F(LinearLayoutTest, ItemRectanglesFollowTheTopRow) {
    WordList::texts = {"a", "b", "c", "d", "e", "f"};
    WordList::endRows = {1, 2, 3, 5, 6, 8};
    ASSERT_EQ(Start({Collage(0, 0, 100, 60, 20).Object()}), 1);
    VQCCollage* collage = CollageObject();
    collage->SetTopRow(3, &VQCCollage::NoRedraw);
    ASSERT_EQ(collage->GetTopRow(), 3);
    VQCRect rect;
    // Item 3 ends at row 5, so it reaches from (3 - 3) * 20 = 0 to (5 - 3) * 20 = 40. Item 1
    // starts at (1 - 3) * 20 = -40: the rectangle is not clipped to the collage.
    Layout()->GetItemRect(&rect, 3, collage);  // rows 3 and 4
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.bottom, 40);
    Layout()->GetItemRect(&rect, 1, collage);  // row 1: above the collage
    EXPECT_EQ(rect.top, -40);
    EXPECT_EQ(rect.bottom, -20);
}

TEST_F(LinearLayoutTest, APartialRedrawDrawsOnlyTheItemsItTouches) {
    WordList::texts = {"a", "b", "c", "d", "e"};
    ASSERT_EQ(Start({Collage(0, 0, 100, 50).Object()}), 1);
    WordList::drawn.clear();
    const VQCRect clip(0, 12, 100, 25);  // rows 1 and 2
    // With 10-pixel rows, 12 to 25 touches row 1 (10 to 20) and row 2 (20 to 30), and both are
    // drawn whole or not at all as far as the source is asked.
    CollageObject()->GetLayout()->DrawItems(nullptr, &clip, CollageObject());
    EXPECT_EQ(WordList::drawn, (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
}  // namespace listtest
