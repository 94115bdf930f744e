/*
 * Builds title files with the title writer, starts the engine on them and checks what was loaded
 * or how the start was refused. Records are filled first, then WriteTo puts them into the
 * definition block, AddPage appends page data and WriteTitle stores the file. StartEngine reads it
 * only after that, so later changes to a record have no effect. Good titles are compared through
 * the template store, the string pool and the page data. Two parameterised suites damage one thing
 * per case, in the file layout or in the definitions, and expect the start to return 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EngineFixture.h"
#include "engine/VQCAction.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCInStream.h"
#include "platform/core/MessageBox.h"
#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"

namespace enginetest {
namespace {

namespace kw = titlewriter::keyword;
using titlewriter::ActionRecord;
using titlewriter::BindingRecord;
using titlewriter::PageRecord;
using titlewriter::PanelDefRecord;
using titlewriter::TemplateRecord;
using titlewriter::TemplateStoreRecord;
using titlewriter::TitleWriter;

class TitleData : public EngineTest {};

TEST_F(TitleData, AGeneratedTitleLoadsWithItsTemplatesBindingsAndActions) {
    TemplateStoreRecord store;
    // Passing the store leaves writing the definitions to the test, so the record can still be
    // edited before WriteTo. Without it, BasicTitle gives a title that starts as it is.
    TitleWriter title = BasicTitle(&store);
    store.width = 600;
    store.height = 420;
    store.titleString2 = title.Str("second");
    store.colour = {1, 2, 3};
    store.popupCloseSwitch = 1;
    store.transparentIndex = 7;
    store.globals.builtins = {{1, 2}, {3, 4}};
    TemplateRecord popup;
    popup.pageType = kw::POPUP_PAGE;
    popup.templateId = 9;
    popup.anchor = {{1, 2}};
    popup.position = {{30, 40}};
    popup.flagWord = 6;
    popup.pageWords = {1, 2, 3, 4, 5, 6};
    popup.value3 = 0xF00D;
    popup.rect = {{1, 2, 3, 4}};
    popup.ids = {11, 12};
    popup.panelIds = {21};
    PanelDefRecord plain;
    plain.panelType = kw::Display;
    plain.panelId = 21;
    plain.colour = {9, 8, 7};
    plain.width = 100;
    plain.height = 50;
    plain.x = 5;
    plain.y = 6;
    // A copy of the first panel, differing only in its id and page data. Position 0 is a real
    // position, not "none": panel 22 loads with m_DataFlag 1, while panel 21, whose page data is
    // left unset, loads with 0.
    PanelDefRecord withData = plain;
    withData.panelId = 22;
    withData.pageData = 0;
    popup.panels = {plain, withData};
    popup.bindings = {BindingRecord{kw::on_open, {titlewriter::WaitAction(0), ActionRecord{kw::Quit, {}}}, {}}};
    store.templates.push_back(popup);
    // Bound to the title as a whole, not to template 9, so it must come back from GetTitleBindings
    // and not be counted in GetTemplateBindings(9).
    store.bindings = {BindingRecord{kw::on_click, {ActionRecord{kw::PlayStickerNarration, {}}}, {}}};
    store.WriteTo(title.Definitions());
    // Written straight after the store, in the same block. A store reader that took too few or too
    // many bytes would leave the context reading from the wrong place.
    title.Definitions().U32(0xC0FFEE);  // the title context's part
    PageRecord page;
    page.pageType = kw::BASE_PAGE;
    page.templateId = 1;
    title.AddPage(page.Bytes());
    WriteTitle(title);

    ASSERT_EQ(StartEngine(), 1);
    EXPECT_EQ(Context()->loaded, 1);
    VQCTemplateStore* s = Engine()->GetTemplateStore();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetTitleString(1).GetText(), "Test title");
    EXPECT_STREQ(s->GetTitleString(2).GetText(), "second");
    // The third title string was not set, so it reads as a null text, not as "".
    EXPECT_EQ(s->GetTitleString(3).GetText(), nullptr);
    EXPECT_EQ(s->GetWindowSize(), VQCSize(600, 420));
    EXPECT_EQ(s->GetTitleColour(), VQCColour(1, 2, 3));
    EXPECT_EQ(s->GetPopupCloseSwitch(), 1);
    EXPECT_EQ(s->GetTransparentIndex(), 7);

    VQCTemplate* t = s->FindTemplate(9);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_PageType, VQPg::POPUP_PAGE);
    EXPECT_EQ(t->m_AnchorTemplateId, 1);
    EXPECT_EQ(t->m_AnchorPanelId, 2);
    EXPECT_EQ(t->m_Position, VQCPoint(30, 40));
    EXPECT_EQ(t->m_FlagWord, 6);
    EXPECT_EQ(t->m_LoadedFlagWord, 6);
    EXPECT_EQ(t->m_PageWords[5], 6);
    EXPECT_EQ(t->m_Value3, 0xF00D);
    // The four numbers run left, top, right, bottom, so the third one lands in right.
    EXPECT_EQ(t->m_Rect.right, 3);
    EXPECT_EQ(t->m_Ids, (std::vector<std::int32_t>{11, 12}));
    EXPECT_EQ(t->m_PanelIds, std::vector<std::int32_t>{21});
    ASSERT_EQ(t->m_PanelDefs.GetCount(), 2);
    VQCPanelDef* d21 = s->FindPanelDef(9, 21, 1);
    VQCPanelDef* d22 = s->FindPanelDef(9, 22, 1);
    ASSERT_NE(d21, nullptr);
    ASSERT_NE(d22, nullptr);
    EXPECT_EQ(d21->m_DataFlag, 0);
    EXPECT_EQ(d22->m_DataFlag, 1);
    EXPECT_EQ(d21->m_Size, VQCSize(100, 50));
    EXPECT_EQ(d21->m_Position, VQCPoint(5, 6));
    EXPECT_EQ(s->FindPanelDef(9, 23, 0), nullptr);
    EXPECT_EQ(s->GetPageType(9), VQPg::POPUP_PAGE);
    // An id without a template gives NULL_PAGE, so a caller can ask for the type without looking
    // the template up first.
    EXPECT_EQ(s->GetPageType(404), VQPg::NULL_PAGE);

    VQCEventBindingList* tb = s->GetTemplateBindings(9);
    ASSERT_NE(tb, nullptr);
    ASSERT_EQ(tb->GetCount(), 1);
    VQCEventBinding* b = tb->First();
    EXPECT_EQ(b->GetEventType(), VQEvt::on_open);
    ASSERT_EQ(b->GetActions()->GetCount(), 2);
    // Wait first and Quit last shows that the actions keep the order in which they were written.
    EXPECT_EQ(b->GetActions()->First()->GetType(), VQAct::Wait);
    EXPECT_EQ(b->GetActions()->Last()->GetType(), VQAct::Quit);
    ASSERT_EQ(s->GetTitleBindings().GetCount(), 1);
    EXPECT_EQ(s->GetTitleBindings().First()->GetActions()->First()->GetType(), VQAct::PlayStickerNarration);
}

TEST_F(TitleData, StringReferenceZeroIsEmptyWithANullTextAndOneIsTheFirstEntry) {
    TitleWriter title = BasicTitle();  // entry 1 "Test title", entry 2 "\start\"
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);
    // Four references of four bytes each, high byte first: 0, 1, 2 and 3. Reference n stands for
    // pool index n - 1, so 1 is "Test title" at index 0, and 3 would need index 2, which a pool of
    // two does not have.
    const unsigned char refs[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3};
    VQCInStream s(refs, sizeof refs);
    VQCStringBase a, b, c, d;
    VQReadStringRef(s, a);
    VQReadStringRef(s, b);
    VQReadStringRef(s, c);
    EXPECT_EQ(a.GetText(), nullptr);
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_STREQ(b.GetText(), "Test title");
    EXPECT_STREQ(c.GetText(), "\\start\\");
    EXPECT_FALSE(s.fail());
    // A reference past the pool fails the stream, which is how a reader further up learns of it.
    // Reference 0 is valid and leaves the stream good, although both give a null text.
    VQReadStringRef(s, d);  // past the two entries
    EXPECT_TRUE(s.fail());
    EXPECT_EQ(d.GetText(), nullptr);
    // GetPoolString counts from 0, so 2 is the first index past two entries. An index outside the
    // pool gives an empty string object instead of a failure.
    EXPECT_EQ(Engine()->GetPoolString(2).GetText(), nullptr);
    EXPECT_EQ(Engine()->GetPoolString(-1).GetText(), nullptr);
}

TEST_F(TitleData, EveryPoolEntryIsTerminatedEvenBeforeALongerEntry) {
    TitleWriter title = BasicTitle();
    // 300 is 0x012C, so the length stored ahead of this entry starts with 1, not 0. That byte
    // follows "short", which therefore can't end there by luck: it reads back as five characters
    // only if a terminator is really put in.
    const std::string longText(300, 'x');  // its length's high byte is 1
    title.AddPoolEntry("short");
    title.AddPoolEntry(longText);
    title.AddPoolEntry("last");
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);
    // Two entries from BasicTitle and three added here, so the added ones sit at indexes 2 to 4.
    ASSERT_EQ(Engine()->GetPoolCount(), 5);
    EXPECT_STREQ(Engine()->GetPoolString(2).GetText(), "short");
    EXPECT_EQ(Engine()->GetPoolString(2).GetLength(), 5);
    EXPECT_EQ(std::string(Engine()->GetPoolString(3).GetText()), longText);
    EXPECT_STREQ(Engine()->GetPoolString(4).GetText(), "last");
}

TEST_F(TitleData, AnEmptyPoolLoads) {
    // A bare writer instead of BasicTitle, which would put strings in the pool. The start page and
    // the base template that the page refers to must then be supplied by hand.
    TitleWriter title;
    TemplateStoreRecord store;
    store.startPages = {0};
    TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = 1;
    store.templates.push_back(base);
    store.WriteTo(title.Definitions());
    PageRecord page;
    page.pageType = kw::BASE_PAGE;
    page.templateId = 1;
    title.AddPage(page.Bytes());
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);
    EXPECT_EQ(Engine()->GetPoolCount(), 0);
}

TEST_F(TitleData, PageDataPositionZeroIsTheFirstByteAfterTheOffsetTable) {
    TitleWriter title = BasicTitle();
    PageRecord second;
    second.pageType = kw::BASE_PAGE;
    // Four different bytes, so a seek that is off by even one byte, or a wrong byte order, gives
    // another number.
    second.templateId = 0x01020304;
    title.AddPage(second.Bytes());
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);
    ASSERT_EQ(Engine()->GetPageCount(), 2);
    VQCInStream* s = Engine()->SeekPageData(1);
    ASSERT_NE(s, nullptr);
    std::int16_t type = 0;
    std::int32_t templateId = 0;
    *s >> type >> templateId;
    EXPECT_EQ(type, kw::BASE_PAGE);
    EXPECT_EQ(templateId, 0x01020304);
    // Pages count from 0, so with two pages both 2 and -1 are outside and give null instead of a
    // stream at a wrong place.
    EXPECT_EQ(Engine()->SeekPageData(2), nullptr);
    EXPECT_EQ(Engine()->SeekPageData(-1), nullptr);
}

TEST_F(TitleData, AMissingFileIsReportedWithTheFileAndTitleName) {
    // No title is written in this test. The answers are used in order: the first box offers
    // another try and is told to ignore, the second reports the failure. That is why the last box
    // is the one searched for the file name.
    AnswerNextBox(win::IDIGNORE);  // the retrying open
    AnswerNextBox(win::IDOK);
    EXPECT_EQ(StartEngine(), 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("[1134]"), std::string::npos);
    EXPECT_NE(Boxes().back().text.find("qz32.png"), std::string::npos);
}

TEST_F(TitleData, AVersionRecordForAnotherCountryStopsTheLoadWhenTheUserCancels) {
    TitleWriter title = BasicTitle();
    title.version.country = "FR";
    WriteTitle(title);
    // Retry must lead to the same question again, and Cancel then ends the start. One box would
    // mean that Retry was not honoured.
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDCANCEL);
    EXPECT_EQ(StartEngine(), 0);
    EXPECT_EQ(Boxes().size(), 2u) << "asked again after Retry";
    EXPECT_EQ(Engine()->GetTemplateStore(), nullptr);
}

// Malformed files: each fails the start without reading outside its blocks.
struct MalformedCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other names in the table.
    const char* name;
    int keep;  // bytes kept: -1 all, -2 half
    void (*edit)(TitleWriter::Overrides& o);
};

class MalformedTitle : public TitleData, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedTitle, FailsTheStartCleanly) {
    TitleWriter title = BasicTitle();
    // The overrides must be set before Build, since the bytes it returns no longer follow the
    // writer. Cases that only shorten the file have no edit.
    if (GetParam().edit != nullptr) GetParam().edit(title.overrides);
    std::vector<std::uint8_t> bytes = title.Build();
    if (GetParam().keep == -2) bytes.resize(bytes.size() / 2);
    if (GetParam().keep >= 0) bytes.resize(static_cast<std::size_t>(GetParam().keep));
    WriteTitleBytes(bytes);
    EXPECT_EQ(StartEngine(), 0);
    EXPECT_EQ(Engine()->GetOpenPageCount(), 0);
    EXPECT_EQ(Engine()->IsBusy(), 0) << "a failed start ends the busy state";
}

// Some values lie close to the limits of their type. 0x7FFFFFF0 is 15 below the largest signed
// 32-bit number, and 0xFFFFFF00 is 256 below 2^32, so adding even a modest size wraps to a small
// number. Bounds have to be compared in a way that survives that. The lambdas capture nothing,
// which lets them convert to the plain function pointer in edit.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedTitle,
    ::testing::Values(MalformedCase{"Truncate", -2, nullptr}, MalformedCase{"TruncateHead", 20, nullptr},
                      MalformedCase{"PoolCountPastEnd", -1, [](auto& o) { o.poolCount = 1000; }},
                      MalformedCase{"PoolSizePastFile", -1, [](auto& o) { o.poolSize = 0x7FFFFFF0; }},
                      MalformedCase{"TableBeforePool", -1, [](auto& o) { o.tableOffset = 10; }},
                      MalformedCase{"PageDataPastFile", -1, [](auto& o) { o.pageDataOffset = 0xFFFFFF00u; }},
                      MalformedCase{"PageCountPastTable", -1, [](auto& o) { o.pageCount = 50000; }},
                      MalformedCase{"NoPages", -1, [](auto& o) { o.pageCount = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Malformed definition blocks, built record by record.
struct StoreCase {
    const char* name;
    void (*edit)(TitleWriter& title, TemplateStoreRecord& store);
};

void NoStartPages(TitleWriter&, TemplateStoreRecord& s) { s.startPages.clear(); }
// Reference 99 stands for pool index 98, far beyond the few strings of the title.
void StringRefPastPool(TitleWriter&, TemplateStoreRecord& s) { s.titleString2 = 99; }
// LAST_ACT closes the keyword table and has no class behind it. The valid Quit after it must not
// rescue the load: an action that can't be built fails the whole store.
void UnknownActionType(TitleWriter&, TemplateStoreRecord& s) {
    s.bindings = {BindingRecord{kw::on_click, {ActionRecord{kw::LAST_ACT, {}}, ActionRecord{kw::Quit, {}}}, {}}};
}
// The count claims 0x10000 actions where one is written. Its low sixteen bits are 0, so a reader
// that kept only those would see an empty list and miss the error.
void ActionCountPastEnd(TitleWriter&, TemplateStoreRecord& s) {
    s.bindings = {BindingRecord{kw::on_click, {ActionRecord{kw::Quit, {}}}, 0x10000}};
}

class MalformedStore : public TitleData, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(MalformedStore, FailsTheLoadAndLeavesNoStore) {
    TemplateStoreRecord store;
    TitleWriter title = BasicTitle(&store);
    GetParam().edit(title, store);
    store.WriteTo(title.Definitions());
    PageRecord page;
    page.pageType = kw::BASE_PAGE;
    page.templateId = 1;
    title.AddPage(page.Bytes());
    WriteTitle(title);
    EXPECT_EQ(StartEngine(), 0);
    // With an empty start list the start must fail as well, but this test makes no demand on
    // whether the store exists then.
    if (std::string(GetParam().name) != "NoStartPages") {
        EXPECT_EQ(Engine()->GetTemplateStore(), nullptr);
    }
    EXPECT_EQ(Engine()->GetOpenPageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedStore,
                         ::testing::Values(StoreCase{"NoStartPages", NoStartPages},
                                           StoreCase{"StringRefPastPool", StringRefPastPool},
                                           StoreCase{"UnknownActionType", UnknownActionType},
                                           StoreCase{"ActionCountPastEnd", ActionCountPastEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start index counts from 1. With the list {0, 1}, index 1 gives page 0 and index 2 gives page
// 1; 3 is past the end and 0 before the beginning, so both fall back to the first entry, page 0.
TEST_F(TitleData, StartIndexChoosesTheStartPageAndOneOutsideTheListTakesTheFirst) {
    struct Case {
        std::int32_t index;
        std::int32_t page;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 0}, Case{0, 0}}) {
        TemplateStoreRecord store;
        TitleWriter title = BasicTitle(&store);
        store.startPages = {0, 1};
        store.WriteTo(title.Definitions());
        for (int i = 0; i < 2; ++i) {
            PageRecord page;
            page.pageType = kw::BASE_PAGE;
            page.templateId = 1;
            title.AddPage(page.Bytes());
        }
        WriteTitle(title);
        ASSERT_EQ(StartEngine(c.index), 1) << c.index;
        ASSERT_NE(Engine()->GetActivePage(), nullptr);
        EXPECT_EQ(Engine()->GetActivePage()->GetPageDefinition()->GetPageRef(), c.page) << c.index;
        // Each case needs a new engine. The global pointer is cleared before the delete so that it
        // does not point at a dead engine, and the member afterwards so that the next StartEngine
        // does not begin with a stale one.
        VQSetEngine(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
    }
}

}  // namespace
}  // namespace enginetest
