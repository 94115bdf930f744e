/*
 * Supplies the list tests with a data source driven by static vectors and with records for a
 * collage, its group and the group's partners. A test fills WordList and then starts the page; the
 * source built for the name "Words" takes its count from the texts, and its callbacks answer from
 * them. The callbacks for drawing, choosing and approving also note each call in WordList, where
 * the test reads it back. Those vectors are shared by all sources, so SetUp resets them for each
 * test.
 */
#include "ListFixture.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQTextHooks.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCListRegistry.h"
#include "objects/VQCScrollBarBase.h"

namespace listtest {

std::vector<std::string> WordList::texts;
std::vector<std::int32_t> WordList::endRows;
// -2 is neither an item nor the -1 that means none, so by default ApproveWord refuses nothing.
std::int32_t WordList::refused = -2;
std::vector<std::pair<std::int32_t, std::int32_t>> WordList::notified;
std::vector<std::pair<std::int32_t, std::int32_t>> WordList::chosen;
std::vector<std::int32_t> WordList::drawn;

void WordList::Reset() {
    texts = {"ant", "bee", "cat"};
    endRows.clear();
    refused = -2;
    notified.clear();
    chosen.clear();
    drawn.clear();
}

namespace {

std::int16_t DrawWord(VQCListCallContext& context, VQCRect rect, VQCPort* surface, std::int16_t selected) {
    // Noted before the drawing, so a test can pass a null surface and still see which items were
    // asked for.
    WordList::drawn.push_back(context.GetItem());
    const auto& find = VQGetTextHooks().GetCharStyle;
    const std::string& text = WordList::texts[static_cast<std::size_t>(context.GetItem())];
    return DrawListItemText(surface, rect, text.c_str(), find ? find(edittest::kStyle) : nullptr, selected);
}

std::int16_t ChooseWord(VQCListCallContext& context, std::int32_t code) {
    WordList::chosen.emplace_back(context.GetItem(), code);
    return 1;
}

std::int16_t HitWord(VQCListCallContext&, VQCRect, VQCPoint) { return 1; }

void WordCursor(VQCListCallContext&) {
    if (VQCEngine* engine = VQGetEngine()) engine->SetCursor("Hand");
}

// Notes the proposal even when it refuses it. A refusal answers the current item: with refused = 1
// and item 0 current, a proposal of 1 is noted and answered with 0.
std::int32_t ApproveWord(VQCListCallContext& context, std::int32_t code, std::int32_t current) {
    WordList::notified.emplace_back(code, context.GetItem());
    return context.GetItem() == WordList::refused ? current : context.GetItem();
}

// An item of -1 becomes a huge unsigned value here, fails the size test and gives an empty text.
VQCStringObj WordText(VQCListCallContext& context) {
    const auto item = static_cast<std::size_t>(context.GetItem());
    return item < WordList::texts.size() ? VQCStringObj(WordList::texts[item].c_str()) : VQCStringObj("");
}

// The end row is the one after the item's last: with {2, 5, 6} item 1 covers rows 2 to 4. An item
// without an entry ends at item + 1.
std::int32_t WordEndRow(VQCBasicListBox*, std::int32_t item) {
    const auto& rows = WordList::endRows;
    return item >= 0 && static_cast<std::size_t>(item) < rows.size() ? rows[static_cast<std::size_t>(item)] : item + 1;
}

VQCListData* NewWords() { return new (std::nothrow) WordSource; }

}  // namespace

WordSource::WordSource() {
    SetCallbacks(DrawWord, ChooseWord, HitWord, WordCursor, ApproveWord);
    SetItemTextCallbacks(WordText, FindListItemByText);
    // End rows do not count here: with endRows filled but no texts the source is still empty.
    SetCount(static_cast<std::int32_t>(WordList::texts.size()));
    if (!WordList::endRows.empty()) SetIndexCallbacks(WordEndRow, FindListItemAtRow);
}

std::int16_t WordSource::Load(VQCInStream& stream, VQCCollage*) {
    stream >> m_Extent;
    // A negative extent is refused without failing the stream.
    return stream.fail() || m_Extent < 0 ? 0 : 1;
}

std::int16_t WordSource::Character(VQCCollage* collage) {
    collage->GetLayout()->SetRowExtent(m_Extent);
    return 1;
}

void ListTest::SetUp() {
    EditBoxTest::SetUp();
    WordList::Reset();
    VQCListSourceRegistry::Register("Words", NewWords);
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(
        VQObj::ScrollBar, []() -> VQCDisplayObject* { return new (std::nothrow) VQCScrollBarBase; }));
    for (const char* part : {"up", "down", "thumb", "track"}) FlatPicture(part, 16, 16, 40);
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(
        VQObj::AZBar, []() -> VQCDisplayObject* { return new (std::nothrow) TestLink; }));
}

void ListTest::TearDown() {
    // The base goes first, while "Words" is still registered. Unregister must match the Register
    // in SetUp, since registrations are counted and one would be left over after each test.
    EditBoxTest::TearDown();
    VQCListSourceRegistry::Unregister("Words");
}

titlewriter::CollageRecord ListTest::Collage(int l, int t, int r, int b, std::int16_t extent) {
    titlewriter::CollageRecord collage;
    collage.base = clicktest::BaseAt(kCollageId, l, t, r, b);
    collage.base.bindings.clear();
    collage.background = {7, 7, 7};
    collage.source = "Words";
    // The high byte goes first: an extent of 10 becomes 0x00 0x0A.
    collage.sourceRecord = {static_cast<std::uint8_t>(extent >> 8), static_cast<std::uint8_t>(extent & 0xFF)};
    return collage;
}

titlewriter::ScrollBarRecord ListTest::Bar() {
    titlewriter::ScrollBarRecord bar;
    bar.range.id = kBarId;
    bar.range.rect = {200, 0, 216, 200};
    bar.parts = {Str("up"), Str("down"), Str("thumb"), Str("track"), 0, 0, 0, 0};
    bar.sounds = false;
    return bar;
}

titlewriter::GroupCollageRecord ListTest::Group(bool collage, bool editBox, bool scrollBar, bool link,
                                                const std::vector<std::int32_t>& buttons) {
    titlewriter::GroupCollageRecord group;
    group.base = clicktest::BaseAt(kGroupId, 0, 0, 300, 300);
    group.base.bindings.clear();
    group.base.zOrder = 100;
    if (collage) group.collage = kCollageId;
    if (editBox) group.editBox = kEditId;
    if (scrollBar) group.scrollBar = kBarId;
    if (link) group.link = kLinkId;
    group.buttons = buttons;
    return group;
}

titlewriter::CollageButtonRecord ListTest::CollageButton(std::int32_t id, int l, int t, int r, int b,
                                                         std::int32_t code) {
    titlewriter::CollageButtonRecord button;
    // The bindings from BaseAt are kept here, unlike for the collage, the group and the link,
    // since they carry the counted on_click action.
    button.button.base = clicktest::BaseAt(id, l, t, r, b);
    button.chooseCode = code;
    return button;
}

titlewriter::ObjectRecord ListTest::Link() {
    titlewriter::ObjectBaseRecord base = clicktest::BaseAt(kLinkId, 250, 0, 260, 10);
    base.bindings.clear();
    return titlewriter::BaseOnlyObject(clicktest::kw::AZBar, base);
}

}  // namespace listtest
