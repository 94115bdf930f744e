// Paragraph text on a page: the record, realizing with the title's paragraph style, laying out
// again when the rectangle changes, character positions, the click and the cursor. The glyph
// font is the test font "Aa" (a 2, b 3, space 1, hyphen 1 pixels wide, 2 high).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCHook.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCResourceRegistry.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCOffscreenPort.h"
#include "objects/VQCParaText.h"
#include "objects/VQObjectsRegistration.h"
#include "support/GlyphFixture.h"
#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"

namespace {

namespace kw = titlewriter::keyword;
using titlewriter::ObjectBaseRecord;

// Tally shared by every CountingSound. The click test sets it to zero just before the press, so
// stops made while the engine was starting are not counted.
int g_StopAll = 0;

// A sound that always plays: every StopMedia stops it once.
class CountingSound : public VQCResource {
public:
    CountingSound() : VQCResource(VQRes::WAVE) {}
    std::int16_t Load(VQCAction*) override { return 1; }
    std::int16_t Advance(const VQCMessageRecord&, VQCAction*) override { return 1; }
    // Stays 1 even after Stop, so the same sound can be stopped and counted more than once. That
    // is why the click test asks for at least one stop and not exactly one.
    std::int16_t IsPlaying() override { return 1; }
    std::int16_t Stop() override {
        ++g_StopAll;
        return 1;
    }
};

// Notes the sub-id of every on_click raised.
class ClickWatcher : public VQCObject {
public:
    void OnHookBefore(VQCHook*, VQHookParam param) override { raised.push_back(param); }
    std::vector<VQHookParam> raised;
};

// Each test runs with paragraph style 10 on the "Aa" font: first indent 2, space before 1, space
// after 3. The expected numbers below follow from these: one line of height 2 makes a paragraph 1
// + 2 + 3 = 6 high, three lines make 10. The glyph source has to be in place before Start, because
// the objects look up their style while the page opens.
class ParaText : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VQRegisterObjectClasses();
        source = std::make_unique<qz32test::GlyphSource>();
        source->Add(qz32test::FontAa(), 2);
        source->AddCharStyle(1, "Aa");
        // The pointer is kept so that tests can compare it with what an object found and can
        // change the indents later.
        style = source->AddParaStyle(10, 1);
        style->m_FirstIndent = 2;
        style->m_SpaceBefore = 1;
        style->m_SpaceAfter = 3;
    }
    void TearDown() override {
        source.reset();
        win::InstallResourceBundle(nullptr);  // back to the program's own
        EngineTest::TearDown();
    }
    // A page whose panel (7, at 40, 30) holds the given objects; the engine started on it.
    void Start(const std::vector<titlewriter::ObjectRecord>& objects) {
        titlewriter::PanelRecord record;
        record.panelId = 7;
        record.objects = objects;
        titlewriter::PanelDefRecord panel;
        panel.panelType = kw::ScrollyPanel;
        panel.panelId = 7;
        panel.colour = {255, 255, 255};
        panel.x = 40;
        panel.y = 30;
        panel.width = 300;
        panel.height = 200;
        WriteTitle(PanelTitle(panel, &record));
        // A failed ASSERT leaves only this helper, not the test that called it. A test that must
        // not go on after a failed start wraps the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(StartEngine(), 1);
        panel_ = Engine()->GetFirstOpenPage()->GetPageDefinition()->FindPanel(7);
        ASSERT_NE(panel_, nullptr);
    }
    ::VQCParaText* Object(std::int32_t id) { return dynamic_cast<::VQCParaText*>(panel_->FindObject(id)); }
    // The rectangle is left, top, right, bottom in panel coordinates: {10, 10, 20, 99} is 10 wide
    // and ends at y 99.
    static ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect) {
        ObjectBaseRecord base;
        base.id = id;
        base.rect = rect;
        return base;
    }

    std::unique_ptr<qz32test::GlyphSource> source;
    VQCParaStyle* style = nullptr;
    VQCPanel* panel_ = nullptr;
};

TEST_F(ParaText, TheRecordAndRealizingWithTheTitlesStyle) {
    Start({titlewriter::ParaTextObject(Base(1, {10, 10, 20, 99}), 10, "ab ab ab", 0, 17, 0x1234)});
    ::VQCParaText* p = Object(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetTypeId(), VQObj::ParaText);
    EXPECT_EQ(p->GetStyleId(), 10);
    // Only the low byte of the record's 0x1234 is kept.
    EXPECT_EQ(p->GetKeptByte(), 0x34);
    // The 17 comes from the record. A fresh layout with the test font would give 2, so this also
    // shows that opening the page did not lay the text out again.
    EXPECT_EQ(p->GetLineHeight(), 17);
    EXPECT_EQ(p->GetAutoHeight(), 0);
    EXPECT_EQ(p->IsLaidOut(), 1);
    EXPECT_EQ(p->GetTextLength(), 8);
    EXPECT_STREQ(p->GetText()->GetText(), "ab ab ab");
    EXPECT_EQ(p->GetObjectRect().bottom, 99) << "the record comes laid out";
    EXPECT_EQ(p->GetStyle(), style) << "realized with the page";
}

// Loads a record without a panel.
std::int16_t LoadRecord(::VQCParaText& p, const titlewriter::ObjectRecord& r, std::size_t cut = 0) {
    titlewriter::ByteWriter w;
    r.base.WriteTo(w);
    w.Bytes(r.fields);
    auto bytes = w.Take();
    // Drops the last bytes to imitate a record that ends early. The cut must not be larger than
    // the record, since the subtraction is unsigned.
    bytes.resize(bytes.size() - cut);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return p.Load(s, nullptr, VQObj::ParaText);
}

// Paragraphs without text or with a style the table does not have draw nothing; the page still
// opens and the objects after them are realized.
TEST_F(ParaText, WithoutTextOrStyleItDrawsNothingAndThePageOpens) {
    // Object 2 has a style but no text, object 3 has text but asks for the unknown style 99, and
    // object 4 is complete. It comes last to show that the two before it do not end the walk.
    ASSERT_NO_FATAL_FAILURE(Start({titlewriter::ParaTextObject(Base(2, {10, 10, 60, 30}), 10, ""),
                                   titlewriter::ParaTextObject(Base(3, {10, 40, 60, 60}), 99, "ab"),
                                   titlewriter::ParaTextObject(Base(4, {10, 70, 60, 90}), 10, "ab")}));
    ::VQCParaText* empty = Object(2);
    ::VQCParaText* unstyled = Object(3);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(unstyled, nullptr);
    EXPECT_EQ(empty->GetTextLength(), 0);
    EXPECT_EQ(empty->GetText()->GetText(), nullptr);
    EXPECT_EQ(empty->Layout(), 0);
    EXPECT_EQ(unstyled->GetStyle(), nullptr);
    EXPECT_EQ(unstyled->Layout(), 0);
    EXPECT_EQ(Object(4)->GetStyle(), style) << "the walk goes on past them";

    // Drawn on a port with the test fonts' strips, only the styled paragraph leaves pixels.
    win::InstallResourceBundle(qz32test::GlyphBundle());
    VQCOffscreenPort port(100, -100);
    win::BITMAPINFOHEADER header;
    std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), &header);
    ASSERT_NE(bits, nullptr);
    // One byte per pixel, and rows of 100 bytes need no padding, so the picture is 100 * 100
    // bytes. The fill value 77 marks untouched pixels, and any other value counts as ink.
    std::fill_n(bits, 100 * 100, std::uint8_t{77});
    const auto inked = [bits] { return std::count_if(bits, bits + 100 * 100, [](std::uint8_t v) { return v != 77; }); };
    const VQCRect all(0, 0, 100, 100);
    // Draw answers 1 even when there is nothing to draw, so only the pixel count tells the cases
    // apart.
    EXPECT_EQ(empty->Draw(&port, all), 1);
    EXPECT_EQ(unstyled->Draw(&port, all), 1);
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(Object(4)->Draw(&port, all), 1);
    EXPECT_GT(inked(), 0);
}

TEST_F(ParaText, RecordsThatCannotHoldTheirTextFailToLoad) {
    // A negative length, one that runs past the 5 bytes left (3 of text and the 2-byte auto-height
    // word), and the largest 32-bit value, where adding anything to the length would overflow.
    for (const std::int32_t length : {-1, 9, 0x7FFFFFFF}) {
        titlewriter::ObjectRecord r = titlewriter::ParaTextObject(Base(1, {0, 0, 10, 10}), 10, "abc");
        titlewriter::ByteWriter w;
        // The fields are written by hand so that the stated length can disagree with the three
        // bytes of text that follow it.
        w.I32(10).I32(0).I32(-1).I32(length).Bytes("abc", 3).I16(1);
        r.fields = w.Take();
        ::VQCParaText p;
        EXPECT_EQ(LoadRecord(p, r), 0) << length;
        // A refused record must not leave a partly filled text behind.
        EXPECT_EQ(p.GetText()->GetText(), nullptr) << length;
    }
    ::VQCParaText cut;
    EXPECT_EQ(LoadRecord(cut, titlewriter::ParaTextObject(Base(1, {0, 0, 10, 10}), 10, "abc"), 1), 0)
        << "the auto-height word is missing";
}

TEST_F(ParaText, ANewRectangleLaysItOutAgainAndAutoHeightTakesTheHeight) {
    Start({titlewriter::ParaTextObject(Base(1, {10, 10, 20, 99}), 10, "ab ab ab", 1),
           titlewriter::ParaTextObject(Base(2, {10, 120, 20, 150}), 10, "ab ab ab", 0)});
    ::VQCParaText* p = Object(1);
    // The page has realized the object already; a second call must succeed as well.
    ASSERT_EQ(p->Realize(), 1);
    // Width 10: "ab " | "ab " | "ab", three lines of 2 with 1 before and 3 after.
    p->SetRect(VQCRect(10, 10, 20, 99));
    // The first line has room for 10 - 2 = 8 pixels: "ab " takes 6 and the next "ab" needs 5 more,
    // so it wraps. The bottom becomes 20 and the 99 passed in is ignored.
    EXPECT_EQ(p->GetObjectRect().bottom, 10 + 3 * 2 + 4);
    EXPECT_EQ(p->GetLineHeight(), 2);
    p->SetRect(VQCRect(10, 10, 40, 12));  // one line
    // With width 30 the whole text fits: indent 2 plus 17 pixels of glyphs is 19. The bottom is
    // 16, not the 12 passed in.
    EXPECT_EQ(p->GetObjectRect().bottom, 10 + 2 + 4);
    EXPECT_EQ(p->GetObjectRect().right, 40) << "width and top-left stay";

    ::VQCParaText* fixed = Object(2);
    ASSERT_EQ(fixed->Realize(), 1);
    fixed->SetRect(VQCRect(10, 120, 40, 150));
    // One line would need only 6 pixels, but without auto-height the given bottom stays.
    EXPECT_EQ(fixed->GetObjectRect().bottom, 150);
    EXPECT_EQ(fixed->GetLineHeight(), 2) << "laid out all the same";
}

TEST_F(ParaText, CharacterPositions) {
    Start({titlewriter::ParaTextObject(Base(1, {10, 10, 20, 20}), 10, "ab ab ab", 0)});
    ::VQCParaText* p = Object(1);
    ASSERT_EQ(p->Realize(), 1);
    // Changed on the shared style after the object was realized, and the positions asked for below
    // must already include it: lines two and three start at 10 + 1 = 11.
    style->m_OtherIndent = 1;
    struct Case {
        std::int32_t index;
        std::int16_t x, y;
    };
    // Lines "ab " at y 11 (indent 2), "ab " at 13 and "ab" at 15 (indent 1); width 10.
    const Case cases[] = {{0, 12, 11}, {1, 14, 11}, {2, 17, 11}, {3, 11, 13}, {5, 16, 13},
                          {6, 11, 15}, {8, 16, 15}, {-1, 10, 10}, {9, 10, 10}};
    // Index 2 is 10 + 2 (indent) + 2 (a) + 3 (b) = 17. Index 3 belongs to the start of the second
    // line, not to the end of the first. Index 8, just after the last character, is still valid:
    // 10 + 1 + 5 = 16. Indexes -1 and 9 lie outside the text and give the rectangle's top-left
    // corner.
    for (const Case& c : cases) {
        const VQCPoint at = p->CharPosition(c.index);
        EXPECT_EQ(at.x, c.x) << "index " << c.index;
        EXPECT_EQ(at.y, c.y) << "index " << c.index;
    }
}

TEST_F(ParaText, AClickStopsMediaAndRaisesOnClickWithTheObjectsType) {
    ObjectBaseRecord base = Base(1, {10, 10, 60, 30});
    // The wait action is only a marker: finding it at the end of the queue proves that the
    // object's own on_click binding ran.
    base.bindings = {titlewriter::BindingRecord{kw::on_click, {titlewriter::WaitAction(0)}, {}}};
    Start({titlewriter::ParaTextObject(base, 10, "ab ab")});
    ClickWatcher watcher;
    // The hook is registered for the paragraph type, so the watcher is reached only if the click
    // is raised with that type.
    VQCHook* hook = VQAddEventHookBefore(&watcher, VQEvt::on_click, VQObj::ParaText.GetValue(), 0);
    auto* sound = new CountingSound;
    sound->Init("sound", 0, nullptr);
    GetResourceRegistry().Add(sound);
    g_StopAll = 0;
    const std::size_t before = QueuedActions().size();
    // A press and a release over the paragraph, in the page window's client coordinates.
    const VQCPoint inside(40 + 20, 30 + 15 + static_cast<std::int16_t>(Engine()->GetFirstOpenPage()->GetCaptionHeight()));
    panel_->OnMouseDown(inside);
    panel_->OnMouseUp(inside);
    // The sound and the hook are removed before the checks, because a failing ASSERT would leave
    // the test at once while the hook still pointed at the local watcher.
    GetResourceRegistry().Clear();
    VQRemoveHook(hook);
    EXPECT_GE(g_StopAll, 1);
    ASSERT_EQ(QueuedActions().size(), before + 1);
    EXPECT_EQ(QueuedActions().back()->GetType(), VQAct::Wait);
    EXPECT_EQ(watcher.raised.size(), 1u);
}

TEST_F(ParaText, TheCursorOverAParagraphIsItsOwnUnlessItIsDisabled) {
    Start({titlewriter::ParaTextObject(Base(1, {10, 10, 60, 30}), 10, "ab ab")});
    ::VQCParaText* p = Object(1);
    p->SetCursorName("Hand");
    // The panel starts at (40, 30), so this is (20, 15) inside it, within the paragraph's
    // rectangle. The caption height is added because the page's content begins below its caption.
    const VQCPoint inside(40 + 20, 30 + 15 + static_cast<std::int16_t>(Engine()->GetFirstOpenPage()->GetCaptionHeight()));
    panel_->OnMouseMove(inside);
    ASSERT_NE(Engine()->GetCursorManager().GetCurrent(), nullptr);
    EXPECT_STREQ(Engine()->GetCursorManager().GetCurrent()->m_Name.GetText(), "Hand");
    p->SetStateFlags(kObjStateDisabled);
    // The same point again: the cursor has to change because the object's state did, although the
    // mouse has not moved.
    panel_->OnMouseMove(inside);
    EXPECT_STREQ(Engine()->GetCursorManager().GetCurrent()->m_Name.GetText(), "Arrow");
    EXPECT_STREQ(::VQCParaText().GetCursorName().GetText(), "Arrow") << "made with the Arrow cursor";
}

}  // namespace
