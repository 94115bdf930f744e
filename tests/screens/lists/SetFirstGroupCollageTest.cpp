// The title's group collage that selects its first item when it opens.
#include <gtest/gtest.h>

#include "ListFixture.h"
#include "objects/VQCEditBox.h"
#include "screens/VQCSetFirstGroupCollage.h"
#include "screens/VQScreensRegistration.h"
#include "tools/titlewriter/Keywords.h"

namespace listtest {
namespace {

class SetFirstGroupCollageTest : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        VQRegisterScreenClasses();
    }
    // Takes an ordinary group collage record and changes only its type, so a difference in
    // behaviour comes from the keyword's class. The collage flag decides whether the group has a
    // collage to select in.
    titlewriter::GroupCollageRecord SetFirst(bool collage) {
        auto group = Group(collage, true, false, false, {});
        group.type = titlewriter::keyword::SetFirstGroupCollage;
        return group;
    }
};

TEST_F(SetFirstGroupCollageTest, SelectsTheFirstItemWhenItOpens) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 30).Object(), Box(kEditId, 0, 40, 100, 50).Object(), SetFirst(true).Object()}),
              1);
    ASSERT_NE(ObjectAs<VQCSetFirstGroupCollage>(kGroupId), nullptr);
    // Opening alone must select item 0, notify the word list and put that item's text, "ant", in
    // the edit box; the test sends no input.
    EXPECT_EQ(CollageObject()->GetCurrentItem(), 0);
    EXPECT_EQ(WordList::notified.back(), std::make_pair(0, 0));
    EXPECT_STREQ(BoxOf(kEditId)->GetText()->GetText(), "ant");
}

TEST_F(SetFirstGroupCollageTest, WithoutACollageItOpensWithoutSelecting) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 30).Object(), Box(kEditId, 0, 40, 100, 50).Object(), SetFirst(false).Object()}),
              1);
    // An index of -1 means no current item. The empty notification list shows that nothing was
    // selected and then cleared again.
    EXPECT_EQ(CollageObject()->GetCurrentItem(), -1);
    EXPECT_TRUE(WordList::notified.empty());
    EXPECT_STREQ(BoxOf(kEditId)->GetText()->GetText(), "");
}

}  // namespace
}  // namespace listtest
