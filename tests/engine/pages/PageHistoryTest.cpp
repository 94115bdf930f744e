/*
 * Checks the history of visited pages, first as a bare list and then with an engine that really
 * opens the page gone back to. Entries are pushed through one helper and read back as page
 * references, oldest first. The tests of going back compare both the entries left in the history
 * and the pages open in the engine.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageHistory.h"

namespace pagetest {
namespace {

std::vector<std::int32_t> Pages(VQCPageHistory& history) {
    std::vector<std::int32_t> refs;
    for (VQCPageHistoryEntry* e = history.First(); e != nullptr; e = history.Next(e)) refs.push_back(e->GetPageRef());
    return refs;
}

// Pushes an entry of each page in turn; the entries a push refuses are deleted.
void PushAll(VQCPageHistory& history, const std::vector<std::int32_t>& refs) {
    for (std::int32_t ref : refs) {
        auto* entry = new VQCPageHistoryEntry;
        entry->SetPage(ref);
        // An accepted entry stays with the history; only a refused one is still the caller's to
        // delete.
        if (history.Push(entry) == 0) delete entry;
    }
}

TEST(PageHistory, KeepsTheNewest32AndNoTwoEqualEntriesInARow) {
    struct Case {
        std::vector<std::int32_t> pushed;
        std::vector<std::int32_t> kept;
    };
    // 33 pages are pushed, so page 1 falls out and 2 to 33 remain. In 7, 8, 7 both sevens stay,
    // because a new entry is compared only with the newest one.
    std::vector<std::int32_t> many, last32;
    for (std::int32_t i = 1; i <= 33; ++i) many.push_back(i);
    last32.assign(many.begin() + 1, many.end());
    for (const Case& c : {Case{many, last32}, Case{{7, 7}, {7}}, Case{{7, 8, 7}, {7, 8, 7}}, Case{{}, {}}}) {
        VQCPageHistory history;
        PushAll(history, c.pushed);
        EXPECT_EQ(Pages(history), c.kept);
    }
    VQCPageHistoryEntry a, b;
    a.SetPage(3);
    b.CopyFrom(a);
    EXPECT_EQ(b.IsSamePage(a), 1);
    b.SetPage(4);
    EXPECT_EQ(b.IsSamePage(a), 0);
}

class PageHistoryGoBack : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        BaseAndSmallChildTemplates();
        AddPage(1, kw::BASE_PAGE, "start");
        // All five share a template and a name, so only their references tell them apart.
        for (int i = 0; i < 5; ++i) m_Pages.push_back(static_cast<std::int32_t>(AddPage(2, kw::CHILD_PAGE, "p")));
        ASSERT_EQ(Start(), 1);
    }
    std::vector<std::int32_t> m_Pages;
};

TEST_F(PageHistoryGoBack, GoingBackTwoOfFiveShowsTheThirdNewestAndLeavesTwo) {
    VQCPageHistory history;
    PushAll(history, m_Pages);
    // With entries 0 to 4, two steps back from 4 lead to 2. Its own entry leaves the history
    // together with 3 and 4, so 0 and 1 remain.
    EXPECT_EQ(history.GoBack(2), 1);
    EXPECT_EQ(Pages(history), (std::vector<std::int32_t>{m_Pages[0], m_Pages[1]}));
    Pump();
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(TopPage()->GetPageRef(), m_Pages[2]);
}

TEST_F(PageHistoryGoBack, GoingBackWithTooFewEntriesEndsTheBusyStateAndChangesNothing) {
    // Going back n needs n + 1 entries: one entry is too few for 1, two are too few for 2, and 0
    // is refused as well.
    for (std::int32_t n : {1, 2, 0}) {
        VQCPageHistory history;
        PushAll(history, n == 2 ? std::vector<std::int32_t>{m_Pages[0], m_Pages[1]} : std::vector<std::int32_t>{m_Pages[0]});
        const std::vector<std::int32_t> before = Pages(history);
        // Begun anew for each case, because the refused GoBack ends the busy state.
        Engine()->BeginBusy();
        ASSERT_EQ(Engine()->IsBusy(), 1);
        EXPECT_EQ(history.GoBack(n), 0) << n;
        EXPECT_EQ(Engine()->IsBusy(), 0) << n;
        EXPECT_EQ(Pages(history), before) << n;
    }
    Pump();
    EXPECT_EQ(PageCount(), 1);
}

}  // namespace
}  // namespace pagetest
