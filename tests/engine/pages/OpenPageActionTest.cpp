/*
 * Runs the actions that open a page, from the bytes of a record to the pages left open. Every test
 * starts an engine on a title with one base page and two small child pages, gets its action from
 * CreateAction, then loads, posts or executes it. A posted action is read back from the queue, an
 * executed one is judged by the open pages and the engine's state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQCPage.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"

namespace pagetest {
namespace {

class OpenPageActions : public PageTest {
protected:
    // The base page is added first because the title starts with reference 0, and all pages are
    // added before Start, which writes them out.
    void SetUp() override {
        PageTest::SetUp();
        BaseAndSmallChildTemplates();
        AddPage(1, kw::BASE_PAGE, "start");
        m_A = AddPage(2, kw::CHILD_PAGE, "a");
        m_B = AddPage(2, kw::CHILD_PAGE, "b");
        ASSERT_EQ(Start(), 1);
    }
    std::unique_ptr<VQCOpenPageAction> Make(VQCTypeId type, std::uint32_t page, std::int32_t effect = 0) {
        // A type that makes no open-page action casts to null, and Set is then skipped.
        std::unique_ptr<VQCOpenPageAction> a(dynamic_cast<VQCOpenPageAction*>(CreateAction(type)));
        if (a) a->Set(static_cast<std::int32_t>(page), effect);
        return a;
    }
    std::uint32_t m_A = 0, m_B = 0;
};

TEST_F(OpenPageActions, TheRecordIsAPageAndAnEffectAndPostingSkipsTheDisableTable) {
    const titlewriter::ActionRecord record = titlewriter::OpenPageAction(kw::OPENPAGE, 2, 1);
    VQCInStream s(record.fields.data(), static_cast<std::int32_t>(record.fields.size()));
    // Starts at page 0 and effect 0, so the 2 and 1 read below can only come from Load.
    auto loaded = Make(VQAct::OPENPAGE, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Load(s, nullptr), 1);
    EXPECT_EQ(loaded->GetPageRef(), 2);
    EXPECT_EQ(loaded->GetOpenEffect(), 1);
    VQCString text;
    EXPECT_EQ(loaded->Describe(text), 0);
    EXPECT_EQ(text, "m_PageName, zoom");
    EXPECT_EQ(loaded->SetFromText("x"), 5);
    DisableActionType(VQAct::OPENPAGE);
    EXPECT_EQ(loaded->Post(), 1);
    EnableActionType(VQAct::OPENPAGE);
    const std::vector<VQCAction*> queued = QueuedActions();
    ASSERT_EQ(queued.size(), 1u);
    auto* copy = dynamic_cast<VQCOpenPageAction*>(queued[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPageRef(), 2);
    EXPECT_EQ(copy->GetOpenEffect(), 1);
    EXPECT_EQ(copy->IsOwnedByQueue(), 1);
}

TEST_F(OpenPageActions, OpeningAPageThatCannotBeOpenedStillCountsAsDone) {
    auto open = Make(VQAct::OPENPAGE, 77);
    // Puts an error in the list beforehand, so the count of 0 shows a clearing and not just
    // silence.
    VQCErrorList::Get().AddError(1, "earlier");
    EXPECT_EQ(open->Execute(), 1);
    EXPECT_EQ(VQCErrorList::Get().GetCount(), 0) << "the error list is cleared";
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(OpenPageActions, OpenAsChildOfPrevOpensUnderThePageBelowTheTop) {
    auto first = Make(VQAct::OPENPAGE, m_A);
    ASSERT_EQ(first->Execute(), 1);
    VQCPage* a = Engine()->FindOpenPage(static_cast<std::int32_t>(m_A));
    ASSERT_NE(a, nullptr);
    // With a active and on top, the two possible parents differ: the active page is a, the page
    // below the top is the base page.
    Engine()->SetActivePage(a);
    auto second = Make(VQAct::OpenAsChildOfPrev, m_B);
    ASSERT_NE(dynamic_cast<VQCOpenAsChildOfPrevAction*>(second.get()), nullptr);
    ASSERT_EQ(second->Execute(), 1);
    VQCPage* b = Engine()->FindOpenPage(static_cast<std::int32_t>(m_B));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetParentPage(), Engine()->GetFirstOpenPage()) << "the page below the top, not the active one";
    EXPECT_EQ(Engine()->GetFirstOpenPage()->HasChildPage(b), 1);
    while (PageCount() > 1) ClosePageWindow(TopPage());
    auto alone = Make(VQAct::OpenAsChildOfPrev, m_B);
    EXPECT_EQ(alone->Execute(), 0) << "no page below the top";
}

}  // namespace
}  // namespace pagetest
