/*
 * Builds pages out of templates and page records and checks the panels, sizes and failures that
 * come out. Most tests fill in templates and records, call Start to write them into a title, and
 * then open pages and look at the engine's list of open pages. Records with damaged bytes share
 * one parameterised test, which expects the open to fail and the base page to stay alone. The last
 * test needs no title and reads the open effects by index.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCErrors.h"
#include "platform/core/Window.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

class PageBuilding : public PageTest {};

TEST_F(PageBuilding, RecordPanelsComeFirstAndReplaceTheTemplatePanelOfTheirId) {
    auto& base = Template(1, kw::BASE_PAGE);
    base.panels = {PanelDef(kw::Display, 10, 0, 0, 100, 100), PanelDef(kw::Display, 20, 100, 0, 100, 100),
                   PanelDef(kw::Display, 30, 200, 0, 100, 100)};
    // Only panel 20 is in the record, so it leads the list; the template's 10 and 30 follow in
    // template order and its own 20 is dropped, which gives 20, 10, 30.
    PanelRecord own;
    own.panelId = 20;
    own.objects = {ProbeAt(7, 0, 0, 10, 10)};
    AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, own}});
    ASSERT_EQ(Start(), 1);
    VQCPanelList& panels = Engine()->GetFirstOpenPage()->GetPageDefinition()->GetPanels();
    std::vector<std::int32_t> ids;
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) ids.push_back(p->GetPanelId());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{20, 10, 30}));
    EXPECT_EQ(panels.First()->GetChildren().GetCount(), 1) << "the record's panel, not the template's";
    EXPECT_NE(dynamic_cast<ProbePanel*>(panels.First()), nullptr) << "a registered panel class is built as itself";
    EXPECT_EQ(panels.First()->IsPageSpecific(), 1);
}

TEST_F(PageBuilding, APanelWithPageDataIsBuiltFromItsRecordWhateverTypeTheRecordNames) {
    // The reference points into the store's templates and stays valid over AddPage, which writes
    // only to the title; adding another template could move it.
    auto& base = Template(1, kw::BASE_PAGE);
    AddPage(1, kw::BASE_PAGE, "start");
    PanelRecord shared;
    shared.panelId = 40;
    shared.objects = {ProbeAt(1, 0, 0, 5, 5), ProbeAt(2, 5, 5, 9, 9)};
    // The panel data becomes an entry of its own in the title, and the definition points at it
    // through pageData. Its record says ScrollyPanel while the definition says Display, so the
    // class built shows which of the two counts.
    const std::uint32_t data = m_Title.AddPage(titlewriter::PanelDataRecord(kw::ScrollyPanel, shared));
    auto def = PanelDef(kw::Display, 40, 0, 0, 50, 50);
    def.pageData = data;
    base.panels = {def};
    ASSERT_EQ(Start(), 1);
    VQCPanel* panel = Engine()->GetFirstOpenPage()->FindPanel(40);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<ProbePanel*>(panel), nullptr) << "the definition's type decides the class";
    EXPECT_EQ(panel->GetChildren().GetCount(), 2);
    EXPECT_EQ(panel->IsPageSpecific(), 0) << "shared data: names are taken below the data path";
}

TEST_F(PageBuilding, OpeningAnOpenPageOrASecondPageOfASingleInstanceTemplateDoesNothingAndSucceeds) {
    Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 640, 460)};
    auto& single = Template(2, kw::CHILD_PAGE);
    single.singleInstance = 1;
    single.width = 100;
    single.height = 100;
    single.panels = {PanelDef(kw::Display, 1, 0, 0, 100, 100)};
    AddPage(1, kw::BASE_PAGE, "start");
    const std::uint32_t first = AddPage(2, kw::CHILD_PAGE, "one");
    const std::uint32_t second = AddPage(2, kw::CHILD_PAGE, "two");
    ASSERT_EQ(Start(), 1);
    ASSERT_NE(Open(first), nullptr);
    ASSERT_EQ(PageCount(), 2);
    // Busy is begun by hand, so the 0 afterwards shows that OpenPage ends the busy state even when
    // it opens nothing.
    Engine()->BeginBusy();
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(first), 0, 1), 1);
    EXPECT_EQ(Engine()->IsBusy(), 0);
    // This page has its own reference and is not open, but its template already has an open page,
    // so the call answers 1 and adds none.
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(second), 0, 1), 1);
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(Engine()->FindOpenPage(static_cast<std::int32_t>(second)), nullptr);
}

TEST_F(PageBuilding, APageWhoseTemplateIsMissingIsNotBuilt) {
    Template(1, kw::BASE_PAGE);
    AddPage(1, kw::BASE_PAGE, "start");
    // Template 9 is never added to the store, so the record is sound and only its template lookup
    // can fail.
    const std::uint32_t orphan = AddPage(9, kw::CHILD_PAGE, "orphan");
    ASSERT_EQ(Start(), 1);
    ClearErrorList();
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(orphan), 0, 1), 0);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_TRUE(Reported(1013));
    EXPECT_EQ(Boxes().size(), 0u) << "no low-memory box for a page that is not there";
}

TEST_F(PageBuilding, APanelThatCannotBeMadeFailsThePageWithoutTheLowMemoryBox) {
    Template(1, kw::BASE_PAGE);
    auto& child = Template(2, kw::CHILD_PAGE);
    child.panels = {PanelDef(kw::SpritePanel, 1, 0, 0, 10, 10)};
    PanelRecord stranger;
    stranger.panelId = 1;
    AddPage(1, kw::BASE_PAGE, "start");
    const std::uint32_t page = AddPage(2, kw::CHILD_PAGE, "child", {{kw::SpritePanel, stranger}});
    ASSERT_EQ(Start(), 1);
    // The capture starts after Start, so the text searched is only what this one open printed.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(page), 0, 1), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("SpritePanel"), std::string::npos) << "the stand-in names its keyword: " << said;
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Boxes().size(), 0u);
}

// Records that cannot be what they claim: counts beyond the bytes left, references outside
// the offset table, a binding with an action that has no record. Each fails the page, cleanly.
struct BadRecord {
    const char* name;
    // A function rather than the bytes themselves, so a record is made when its test runs and not
    // while the table is set up.
    std::vector<std::uint8_t> (*bytes)();
};

// An ordinary page with one panel, except that the panel claims 0x7FFFFFFF objects and none
// follow. Sizing a list by that count before checking the bytes left would ask for over two
// thousand million entries.
std::vector<std::uint8_t> HugeObjectCount() {
    PanelRecord panel;
    panel.panelId = 1;
    panel.objectCountOverride = 0x7FFFFFFF;
    titlewriter::PageRecord page;
    page.pageType = kw::CHILD_PAGE;
    page.templateId = 2;
    page.AddPanel(kw::Display, panel);
    return page.Bytes();
}

std::vector<std::uint8_t> HugePanelCount() {
    titlewriter::ByteWriter w;
    // Written field by field because the count has to disagree with the content: the record is 20
    // bytes long and ends right after a panel count of 0x10000000.
    w.I16(kw::CHILD_PAGE).U32(2).I16(0).I16(0).U32(0).I16(0).U32(0x10000000);
    return w.Take();
}

std::vector<std::uint8_t> TruncatedMask() {
    PanelRecord panel;
    panel.panelId = 1;
    titlewriter::ObjectRecord o = ProbeAt(1, 0, 0, 4, 4, 0, 0, titlewriter::kObjectPolyRegion);
    // The mask claims 60000 runs, and the cut of 8 bytes below also takes away the end of the
    // record, so the reader meets both a false count and missing bytes.
    o.base.mask.runCountOverride = 60000;
    panel.objects = {o};
    titlewriter::PageRecord page;
    page.pageType = kw::CHILD_PAGE;
    page.templateId = 2;
    page.AddPanel(kw::Display, panel);
    auto bytes = page.Bytes();
    bytes.resize(bytes.size() - 8);
    return bytes;
}

// Without a single byte, even the page type at the head of the record cannot be read.
std::vector<std::uint8_t> EmptyRecord() { return {}; }

class MalformedPage : public PageTest, public testing::WithParamInterface<BadRecord> {};

TEST_P(MalformedPage, FailsToOpenAndLeavesTheOpenPagesAsTheyWere) {
    Template(1, kw::BASE_PAGE);
    // Template 2 exists and has a usable panel, so a refusal comes from the record and not from
    // its template.
    Template(2, kw::CHILD_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 10, 10)};
    AddPage(1, kw::BASE_PAGE, "start");
    const std::uint32_t bad = m_Title.AddPage(GetParam().bytes());
    ASSERT_EQ(Start(), 1);
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(bad), 0, 1), 0) << GetParam().name;
    // The title hands out two references here, the start page's and the bad one's, so bad + 5 lies
    // past both.
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(bad + 5), 0, 1), 0) << "a reference past the table";
    EXPECT_EQ(PageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedPage,
                         testing::Values(BadRecord{"object count", HugeObjectCount},
                                         BadRecord{"panel count", HugePanelCount},
                                         BadRecord{"mask runs", TruncatedMask}, BadRecord{"empty", EmptyRecord}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "mask
                             // runs" becomes "mask_runs".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(PageBuilding, GetPageSizeTakesTheTemplateSizeElseOnePanelsExtentElseTheFarthestEdges) {
    Template(1, kw::BASE_PAGE);
    // Each template is filled in before the next is added, since adding one may move the vector
    // these references point into.
    auto& sized = Template(2, kw::CHILD_PAGE);
    sized.width = 120;
    sized.height = 80;
    sized.panels = {PanelDef(kw::Display, 1, 0, 0, 10, 10)};
    auto& one = Template(3, kw::CHILD_PAGE);
    one.width = one.height = 0;
    one.panels = {PanelDef(kw::Display, 1, 5, 6, 10, 10)};
    auto& two = Template(4, kw::CHILD_PAGE);
    two.width = two.height = 0;
    two.panels = {PanelDef(kw::Display, 1, 0, 0, 30, 40), PanelDef(kw::Display, 2, 50, 10, 20, 10)};
    PanelRecord content;
    content.panelId = 1;
    content.objects = {ProbeAt(1, 0, 0, 25, 35)};
    AddPage(1, kw::BASE_PAGE, "start");
    const std::uint32_t a = AddPage(2, kw::CHILD_PAGE, "a");
    const std::uint32_t b = AddPage(3, kw::CHILD_PAGE, "b", {{kw::Display, content}});
    const std::uint32_t c = AddPage(4, kw::CHILD_PAGE, "c");
    ASSERT_EQ(Start(), 1);
    // Page a takes its template's 120 x 80, although its panel is only 10 x 10. Page b has no
    // template size and one panel, whose object reaches (25, 35); the panel's offset of (5, 6) is
    // not counted. Page c has two panels: the right edges are 0 + 30 and 50 + 20, the bottom edges
    // 0 + 40 and 10 + 10, so the farthest give 70 x 40.
    struct Case {
        std::uint32_t page;
        VQCSize size;
    } cases[] = {{a, VQCSize(120, 80)}, {b, VQCSize(25, 35)}, {c, VQCSize(70, 40)}};
    for (const Case& k : cases) {
        VQCPage* page = Open(k.page);
        ASSERT_NE(page, nullptr) << k.page;
        VQCSize size;
        page->GetPageSize(size);
        EXPECT_EQ(size.width, k.size.width) << k.page;
        EXPECT_EQ(size.height, k.size.height) << k.page;
        ClosePageWindow(page);
    }
    VQCPage* single = Open(b);
    ASSERT_NE(single, nullptr);
    // The panel keeps its corner at (5, 6) and takes the content's 25 x 35, so its right edge is 5
    // + 25 = 30 and its bottom edge 6 + 35 = 41.
    EXPECT_EQ(single->FindPanel(1)->GetRect(), VQCRect(5, 6, 30, 41)) << "the one panel grows to its content";
}

TEST_F(PageBuilding, OpenEffectsAreNoneAndZoomThenNothing) {
    struct Case {
        std::int32_t index;
        std::int32_t code;
        const char* name;
    } cases[] = {{0, 0, "none"}, {1, 1, "zoom"}, {2, 0, ""}, {-1, 0, ""}, {100, 0, ""}};
    for (const Case& c : cases) {
        // Both results start with values no case expects, so a code of 0 and an empty sound must
        // have been written by the call. Code 0 stands for index 0 as well as for an index out of
        // range; only the name, "none" or empty, tells them apart.
        std::int32_t code = -5;
        VQCStringObj sound("x");
        GetOpenEffect(c.index, &code, &sound);
        EXPECT_EQ(code, c.code) << c.index;
        EXPECT_EQ(sound.GetLength(), 0) << c.index;
        EXPECT_STREQ(GetOpenEffectName(c.index), c.name) << c.index;
    }
}

}  // namespace
}  // namespace pagetest
