// The edit box on a page: its record, realizing with the title's style, the pictures and their
// fallbacks, keys, overflow, interim characters, the mouse, focus and the caret, the "Text"
// property and the group hooks. Boxes are 40 x 20 (ten glyphs wide; text rows 6 below the top).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditBoxFixture.h"
#include "engine/VQCCaret.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCString.h"
#include "graphics/VQCOffscreenPort.h"
#include "objects/VQCNonEditBox.h"
#include "graphics/VQCStyleTable.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCKeyMessage.h"

namespace edittest {
namespace {

// These tests drive an edit box through real pages, key records and mouse events, then check the
// text model, the selection and the pixels on the screen. Most start a page with one 40 x 20 box
// through StartOne and act on the object it returns; a few load a record straight into a box on
// the stack to reach states a page does not offer. Keys arrive either directly, through Key and
// Type, or by way of the page, through Play, and only the second route depends on which object has
// the focus. Screen checks rely on the flat pictures 30 (focused), 31 (normal) and 32 (disabled),
// and on glyph rows that start at kTextRow.
constexpr int kLeft = 100, kTop = 100, kTextRow = kTop + 6;

// Building a std::string makes EXPECT_EQ compare the characters; two plain char pointers would be
// compared by address.
std::string TextOf(::VQCEditBox* box) { return box->GetText()->GetText(); }

// Loads a record without a panel.
std::int16_t LoadRecord(VQCDisplayObject& object, const titlewriter::EditBoxRecord& record) {
    // The record is written out as a title holds it, the base block first and the object's own
    // fields after it, because Load reads them in that order.
    const titlewriter::ObjectRecord r = record.Object();
    titlewriter::ByteWriter w;
    r.base.WriteTo(w);
    w.Bytes(r.fields);
    const std::vector<std::uint8_t> bytes = w.Take();
    // The stream is given a pointer into bytes, so that vector has to stay alive until Load
    // returns. Its size is what makes a cut record end early.
    VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // The type passed to Load follows the record's own keyword, so one helper serves both the edit
    // box and the non-edit box.
    return object.Load(stream, nullptr, r.type == titlewriter::keyword::NonEditBox ? VQObj::NonEditBox : VQObj::EditBox);
}

class EditBox : public EditBoxTest {
protected:
    // One box (id 2) at kLeft, kTop.
    ::VQCEditBox* StartOne(Pictures pictures = {30, 31, 32}, std::int32_t style = kStyle) {
        // A page that fails to open gives a null box, which is why callers assert on the result
        // before they use it.
        if (Start({Box(2, kLeft, kTop, kLeft + 40, kTop + 20, pictures, style).Object()}) == 0) return nullptr;
        return BoxOf(2);
    }
    void Select(::VQCEditBox* box, const char* text, std::int32_t caret, std::int32_t anchor) {
        // The text goes in first: setting it moves the caret, and the offsets given to
        // SetSelection are meant for the new text.
        box->SetText(text, 0);
        box->SetSelection(caret, anchor, 0);
    }
};

TEST_F(EditBox, TheRecordAndRealizingWithTheTitlesStyle) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTypeId(), VQObj::EditBox);
    EXPECT_EQ(box->GetCharStyleId(), kStyle);
    EXPECT_EQ(box->GetCharStyle(), source->styles.GetCharStyle(kStyle));
    EXPECT_NE(box->TestFlags(kObjOwnCapture), 0);
    EXPECT_EQ(box->GetLineHeight(), kLineHeight) << "measured by the first draw";
    // The division drops the fraction: 15 / 2 is 7, less 1 is 6. The bottom is 13, which is the
    // top plus the line height plus 1.
    EXPECT_EQ(box->GetTextRect(), VQCRect(0, 6, 40, 13)) << "the line centred: (20 - 6 + 1) / 2 - 1";
    // Row 1 lies above the text, which starts at row 6, so this pixel shows the picture whatever
    // the box contains.
    EXPECT_EQ(ScreenAt(kLeft + 1, kTop + 1), 31) << "the normal picture";
    EXPECT_FALSE(Reported(1068));
}

TEST_F(EditBox, RecordsThatEndTooSoonFailToLoad) {
    titlewriter::EditBoxRecord record = Box(2, 0, 0, 40, 20);
    record.alignment = 0;
    // Every length from 0 to 20 field bytes is tried, each with a new box so that a failed load
    // leaves nothing behind for the next. Only the full 20 bytes load, the last four of them being
    // the alignment.
    for (std::size_t keep = 0; keep <= 20; ++keep) {
        record.cut = keep;
        VQCNonEditBox box;
        EXPECT_EQ(LoadRecord(box, record), keep == 20 ? 1 : 0) << keep;
    }
    // Without an alignment the record is an edit box's again, and 16 field bytes are enough.
    record.alignment.reset();
    record.cut = 16;
    ::VQCEditBox edit;
    EXPECT_EQ(LoadRecord(edit, record), 1) << "the edit box's record has no alignment";
    record.cut = 15;
    EXPECT_EQ(LoadRecord(edit, record), 0);
}

// A page does not open with a box whose style is missing, but nothing keeps others from
// drawing it.
TEST_F(EditBox, WithoutItsStyleTheBoxIsReportedAndDrawsNoText) {
    // The page is opened empty and the box is loaded beside it, with style id 99, which the title
    // does not have.
    ASSERT_EQ(Start({}), 1);
    ::VQCEditBox box;
    ASSERT_EQ(LoadRecord(box, Box(2, 0, 0, 40, 20, {}, 99)), 1);
    EXPECT_EQ(box.Realize(), 0);
    EXPECT_TRUE(Reported(1068));
    EXPECT_EQ(box.GetCharStyle(), nullptr);
    box.SetText("ab", 0);
    EXPECT_EQ(TextOf(&box), "ab") << "the text model still works";
    VQCOffscreenPort port(40, -20);
    ASSERT_NE(port.HasBitmap(), 0);
    EXPECT_EQ(box.Draw(&port, box.GetObjectRect()), 1) << "no picture drawn";
    // The height is measured in the style, so without one it stays 0 even after a draw.
    EXPECT_EQ(box.GetLineHeight(), 0);
    win::BITMAPINFOHEADER header;
    const std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), &header);
    ASSERT_NE(bits, nullptr);
    int drawn = 0;
    // At one byte a pixel a row of 40 needs no padding to a four-byte boundary, so 800 bytes are
    // exactly the bitmap. The count works because an untouched port holds only zeros.
    for (int i = 0; i < 40 * 20; ++i) drawn += bits[i] != 0 ? 1 : 0;
    EXPECT_EQ(drawn, 0);
}

// Each picture slot as named; what each state shows ('F' focused, 'N' normal, 'D' disabled,
// '-' no picture).
TEST_F(EditBox, PictureFallbacks) {
    struct Case {
        const char* named;
        const char* shows;  // normal, focused, disabled
    };
    // The table spells out the fallbacks. The normal state takes the normal picture, else the
    // disabled one, else the focused one; the disabled state takes the disabled picture, else the
    // normal one, else the focused one; the focused state takes its own or none. So "FD" shows D,
    // F, D, and "N" shows N, nothing, N.
    const Case cases[] = {
        {"F", "FFF"}, {"FN", "NFN"}, {"FD", "DFD"}, {"N", "N-N"},
        {"D", "D-D"}, {"ND", "N-D"}, {"FND", "NFD"}, {"", "---"},
    };
    std::vector<titlewriter::ObjectRecord> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string named = cases[i].named;
        Pictures p;
        if (named.find('F') != std::string::npos) p.focused = 30;
        if (named.find('N') != std::string::npos) p.normal = 31;
        if (named.find('D') != std::string::npos) p.disabled = 32;
        // Boxes are 40 wide and 50 apart, so they never touch: case 3 covers x from 160 to 200 and
        // is sampled at 161.
        const int x = 10 + 50 * static_cast<int>(i);
        objects.push_back(Box(static_cast<std::int32_t>(10 + i), x, 300, x + 40, 320, p).Object());
    }
    ASSERT_EQ(Start(objects), 1);
    // The last box ends at x 400, so this point belongs to the bare page and gives the value that
    // means no picture.
    const std::uint8_t background = ScreenAt(600, 400);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ::VQCEditBox* box = BoxOf(static_cast<std::int32_t>(10 + i));
        ASSERT_NE(box, nullptr);
        const int x = 10 + 50 * static_cast<int>(i) + 1;
        std::string seen;
        // Pending drawing is let through before the pixel is read. A value that is neither a
        // picture nor the background becomes '?', which no expected string contains.
        const auto look = [&] {
            Pump();
            const int v = ScreenAt(x, 301);
            seen += v == 30 ? 'F' : v == 31 ? 'N' : v == 32 ? 'D' : v == background ? '-' : '?';
        };
        // The three looks follow the order of the letters in shows: normal, then focused, then
        // disabled. Each state builds on the one before, so the calls cannot be swapped.
        look();
        box->GainFocus();
        look();
        box->Disable(1);
        look();
        EXPECT_EQ(seen, cases[i].shows) << cases[i].named;
        EXPECT_EQ(box->GetFocusedPicture().IsNull(), std::string(cases[i].named).find('F') == std::string::npos)
            << "the focused picture has no fallback";
    }
    // Every picture is deleted with its box, shared ones too.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ::VQCEditBox* box = BoxOf(static_cast<std::int32_t>(10 + i));
        // The handles are copied out first because removing the box from the panel deletes it, and
        // its picture objects with it. With "F" alone all three slots can hold the same handle,
        // and it must still be gone afterwards.
        const win::HBITMAP handles[] = {box->GetFocusedPicture().GetHandle(), box->GetNormalPicture().GetHandle(),
                                        box->GetDisabledPicture().GetHandle()};
        Panel()->GetChildren().RemoveItem(box);
        for (win::HBITMAP h : handles) {
            if (h == nullptr) continue;
            // GetObjectType answers 0 for a handle that no longer names a GDI object.
            EXPECT_EQ(win::GetObjectType(h), 0u) << cases[i].named;
        }
    }
}

TEST_F(EditBox, HandleKeyTable) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    box->GainFocus();
    // The selection runs between caret and anchor in either order, and equal values mean there is
    // none. For key-down messages key is a virtual key code, for character messages a character
    // code, so the same number means different things: 46 is Delete only as a key-down.
    struct Case {
        const char* what;
        const char* text;
        std::int32_t caret, anchor;
        std::int32_t message;
        int key;
        bool shift, ctrl;
        const char* after;
        std::int32_t caretAfter, anchorAfter;
    };
    // Moving without Shift brings the anchor along, so Left from 2, 2 gives 1, 1; with Shift the
    // anchor stays and the result is 1, 2. Deleting a selection leaves both at its lower end,
    // whichever way it was made: 1, 3 and 3, 1 both turn "abcd" into "ad" with the caret at 1.
    const Case cases[] = {
        {"Backspace deletes the character before the caret", "abcd", 2, 2, kChar, 8, false, false, "acd", 1, 1},
        {"Backspace deletes only the selection", "abcd", 1, 3, kChar, 8, false, false, "ad", 1, 1},
        {"Backspace at offset 0 does nothing", "abcd", 0, 0, kChar, 8, false, false, "abcd", 0, 0},
        {"Delete deletes the character after the caret", "abcd", 1, 1, kKeyDown, 46, false, false, "acd", 1, 1},
        {"Delete deletes only the selection", "abcd", 3, 1, kKeyDown, 46, false, false, "ad", 1, 1},
        {"Delete at the end does nothing", "abcd", 4, 4, kKeyDown, 46, false, false, "abcd", 4, 4},
        {"Left", "abcd", 2, 2, kKeyDown, 37, false, false, "abcd", 1, 1},
        {"Right", "abcd", 2, 2, kKeyDown, 39, false, false, "abcd", 3, 3},
        {"Home", "abcd", 2, 2, kKeyDown, 36, false, false, "abcd", 0, 0},
        {"End", "abcd", 2, 2, kKeyDown, 35, false, false, "abcd", 4, 4},
        {"Ctrl+Left goes home", "abcd", 2, 2, kKeyDown, 37, false, true, "abcd", 0, 0},
        {"Ctrl+Right goes to the end", "abcd", 2, 2, kKeyDown, 39, false, true, "abcd", 4, 4},
        {"Ctrl+Home", "abcd", 2, 2, kKeyDown, 36, false, true, "abcd", 0, 0},
        {"Ctrl+End", "abcd", 2, 2, kKeyDown, 35, false, true, "abcd", 4, 4},
        {"Shift+Left extends", "abcd", 2, 2, kKeyDown, 37, true, false, "abcd", 1, 2},
        {"Shift+Right extends", "abcd", 2, 2, kKeyDown, 39, true, false, "abcd", 3, 2},
        {"Shift+Home extends", "abcd", 2, 2, kKeyDown, 36, true, false, "abcd", 0, 2},
        {"Shift+End extends", "abcd", 2, 2, kKeyDown, 35, true, false, "abcd", 4, 2},
        {"Shift+Ctrl+Left selects to the start", "abcd", 2, 2, kKeyDown, 37, true, true, "abcd", 0, 2},
        {"Shift+Ctrl+Right selects to the end", "abcd", 2, 2, kKeyDown, 39, true, true, "abcd", 4, 2},
        {"a system key-down moves as a key-down", "abcd", 2, 2, kSysKeyDown, 37, false, false, "abcd", 1, 1},
        {"other key-downs do nothing", "abcd", 2, 2, kKeyDown, 0x41, false, false, "abcd", 2, 2},
        {"Tab is consumed", "abcd", 1, 3, kChar, 9, false, false, "abcd", 1, 3},
        {"line feed is consumed", "abcd", 1, 3, kChar, 10, false, false, "abcd", 1, 3},
        {"Enter is consumed", "abcd", 1, 3, kChar, 13, false, false, "abcd", 1, 3},
        {"Escape is consumed", "abcd", 1, 3, kChar, 27, false, false, "abcd", 1, 3},
        {"a character replaces the selection", "abcd", 3, 1, kChar, 'x', false, false, "axd", 2, 2},
        {"a character goes in at the caret", "abcd", 2, 2, kChar, 'x', false, false, "abxcd", 3, 3},
    };
    for (const Case& c : cases) {
        // One box serves all cases, so text and selection are set anew each time and no case
        // depends on the one before.
        Select(box, c.text, c.caret, c.anchor);
        EXPECT_EQ(Key(box, c.message, c.key, c.shift, c.ctrl), 1) << c.what << ": every key is consumed";
        EXPECT_EQ(TextOf(box), c.after) << c.what;
        // Neither value is a valid offset, so a GetSelection that wrote nothing would fail the
        // checks below.
        std::int32_t caret = -1, anchor = -1;
        box->GetSelection(&caret, &anchor);
        EXPECT_EQ(caret, c.caretAfter) << c.what;
        EXPECT_EQ(anchor, c.anchorAfter) << c.what;
    }
}

TEST_F(EditBox, TypingStopsAtTheEdgeUntilTheTextFitsAgain) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    box->GainFocus();
    // Ten glyphs fill the 40 pixels. The eleventh, 'k', makes 44 and sets the limit; the twelfth,
    // 'l', is then refused.
    Type(box, "abcdefghijkl");
    EXPECT_EQ(TextOf(box), "abcdefghijk") << "the character that made it wider stays";
    EXPECT_EQ(box->GetEditText().GetLimit(), 1);
    // Caret 1 and anchor 0 select the 'a'. Replacing it keeps the length at eleven glyphs, so the
    // character is accepted although the limit is set, and the limit stays.
    box->SetSelection(1, 0, 0);
    Type(box, "z");
    EXPECT_EQ(TextOf(box), "zbcdefghijk") << "a selection replaced by one character";
    EXPECT_EQ(box->GetEditText().GetLimit(), 1);
    box->SetSelection(11, 11, 0);
    Key(box, kChar, 8);
    EXPECT_EQ(TextOf(box), "zbcdefghij");
    EXPECT_EQ(box->GetEditText().GetLimit(), 0) << "ten glyphs fit";
    // An eleventh glyph would make 44 pixels. WouldOverflow finds out by trying the character in
    // the text, hence the check that the text is unchanged.
    EXPECT_EQ(box->WouldOverflow('q'), 1);
    EXPECT_EQ(TextOf(box), "zbcdefghij") << "the text is put back";
    // With nine glyphs left one more makes exactly 40 pixels, which still fits.
    Key(box, kChar, 8);
    EXPECT_EQ(box->WouldOverflow('q'), 0);
    // The 'q' fills the box and the 'r' goes past the edge, accepted because the limit was not yet
    // set when it came.
    Type(box, "qr");
    EXPECT_EQ(TextOf(box), "zbcdefghiqr");
}

TEST_F(EditBox, InterimCharacters) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    box->GainFocus();
    // previousInterim tells the box that the message before was an interim one, so the character
    // standing after the caret is provisional and has to give way.
    struct Step {
        std::int32_t message;
        char c;
        bool previousInterim;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* after;
        std::int32_t caret;
    };
    // In the third case "ab" with the caret at 2 becomes "abx", then "abz", both with the caret
    // still at 2. The final 'q' replaces the 'z' and moves the caret on to 3.
    const Case cases[] = {
        {"an interim character stays after the caret", {{kInterim, 'x', false}}, "abx", 2},
        {"the character after it replaces it", {{kInterim, 'x', false}, {kChar, 'y', true}}, "aby", 3},
        {"an interim character replaces the one before",
         {{kInterim, 'x', false}, {kInterim, 'z', true}, {kChar, 'q', true}},
         "abq",
         3},
        {"characters without the flag are inserted", {{kChar, 'x', false}, {kChar, 'y', false}}, "abxy", 4},
    };
    for (const Case& c : cases) {
        Select(box, "ab", 2, 2);
        // Going through an unsigned byte keeps a character above 127 from turning into a negative
        // key code.
        for (const Step& s : c.steps) Key(box, s.message, static_cast<std::uint8_t>(s.c), false, false, s.previousInterim);
        EXPECT_EQ(TextOf(box), c.after) << c.what;
        std::int32_t caret = -1, anchor = -1;
        box->GetSelection(&caret, &anchor);
        EXPECT_EQ(caret, c.caret) << c.what;
        EXPECT_EQ(anchor, c.caret) << c.what;
    }
}

TEST_F(EditBox, PressAndReleaseGiveTheFocusThenPlaceTheCaretAndDragSelects) {
    ASSERT_EQ(Start({Box(2, kLeft, kTop, kLeft + 40, kTop + 20, {30, 31, 32}).Object(),
                     Box(3, kLeft, 200, kLeft + 40, 220, {30, 31, 32}).Object()}),
              1);
    ::VQCEditBox* box = BoxOf(2);
    ::VQCEditBox* other = BoxOf(3);
    box->SetText("abcd", 0);
    other->SetText("ab", 0);
    Press(kLeft + 10, kTop + 10);
    EXPECT_FALSE(box->HasFocus()) << "a press alone gives no focus";
    // The first click only hands over the focus, so its press must not start a drag.
    EXPECT_EQ(box->GetDragFlag(), 0);
    Release(kLeft + 10, kTop + 10);
    ASSERT_TRUE(box->HasFocus());
    std::int32_t caret = -1, anchor = -1;
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 4);
    EXPECT_EQ(anchor, 4);
    VQCCaret* systemCaret = Engine()->GetCaret();
    EXPECT_EQ(systemCaret->GetOwner(), box);
    EXPECT_EQ(box->m_CaretHolder, 1);
    EXPECT_EQ(systemCaret->GetHeight(), kLineHeight);
    // The position is relative to the box: four glyphs of 4 pixels give 16, and 6 is the top of
    // the text rectangle.
    EXPECT_EQ(systemCaret->GetPosition(), VQCPoint(16, 6)) << "after the fourth glyph, at the text's top";
    EXPECT_EQ(ScreenAt(kLeft + 30, kTop + 1), 30) << "the focused picture";

    // A press inside the second glyph puts the caret after it; the drag and the release
    // move the caret alone.
    Press(kLeft + 5, kTop + 10);
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 2);
    EXPECT_EQ(anchor, 2);
    EXPECT_EQ(box->GetDragFlag(), 1);
    // Pixel 13 lies in the fourth glyph, which covers 12 to 15, so the caret goes to 4 while the
    // anchor stays where the press put it.
    Move(kLeft + 13, kTop + 10);
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 4);
    EXPECT_EQ(anchor, 2);
    // Pixel 9 lies in the third glyph. The release counts as a last move and leaves caret 3 and
    // anchor 2, which selects the 'c' alone.
    Release(kLeft + 9, kTop + 10);
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(anchor, 2);
    EXPECT_EQ(box->GetDragFlag(), 0);
    EXPECT_EQ(Shown(kLeft, kTextRow, 20), Wide("abCd.")) << "three runs around the selection";
    EXPECT_EQ(systemCaret->GetPosition(), VQCPoint(12, 6));

    // Keys reach only the focus object.
    Play("type x\n");
    // The typed 'x' replaced the selected 'c'.
    EXPECT_EQ(TextOf(box), "abxd");
    EXPECT_EQ(TextOf(other), "ab");
    EXPECT_EQ(Shown(kLeft, kTextRow, 20), Wide("abxd.")) << "one run";

    // The focus moves: the first box lets its selection and the caret go.
    Press(kLeft + 10, 210);
    Release(kLeft + 10, 210);
    EXPECT_TRUE(other->HasFocus());
    EXPECT_FALSE(box->HasFocus());
    EXPECT_EQ(box->m_CaretHolder, -1);
    EXPECT_EQ(systemCaret->GetOwner(), other);
    // Both ends go to 0 when an enabled box loses the focus, not just the selection's length.
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 0);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(ScreenAt(kLeft + 30, kTop + 1), 31) << "the normal picture again";
    Move(kLeft + 11, 210);
    EXPECT_EQ(Cursor(), "IBeam") << "over the focused box";
}

TEST_F(EditBox, WithoutAFocusObjectTypingChangesNoBox) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    box->SetText("ab", 0);
    // Play sends the keys by way of the page, which finds no focus object to give them to. Type
    // would hand them to the box directly and prove nothing here.
    Play("type xy\nkey 8\n");
    EXPECT_EQ(TextOf(box), "ab");
}

TEST_F(EditBox, ADisabledBoxTakesNoFocusFromTheMouse) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    box->GainFocus();
    // This leaves the caret and the anchor at 2, the values the checks after disabling look for.
    box->SetText("ab", 0);
    box->Disable(1);
    EXPECT_FALSE(box->HasFocus()) << "disabling takes the focus";
    EXPECT_EQ(ScreenAt(kLeft + 30, kTop + 1), 32);
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    EXPECT_FALSE(box->HasFocus());
    Move(kLeft + 11, kTop + 10);
    EXPECT_EQ(Cursor(), "Arrow");
    // The anchor asked for is 1, so the check for 2 below shows that the call had no effect
    // despite its answer.
    EXPECT_EQ(box->SetSelection(2, 1, 1), 1) << "a disabled box answers 1";
    std::int32_t caret = -1, anchor = -1;
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 2) << "and keeps its selection (it was disabled before it lost the focus)";
    EXPECT_EQ(anchor, 2);
    // The same click that did nothing before must work again once the box is enabled.
    box->Enable(1);
    Press(kLeft + 10, kTop + 10);
    Release(kLeft + 10, kTop + 10);
    EXPECT_TRUE(box->HasFocus());
}

TEST_F(EditBox, TheTextProperty) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    std::int32_t nameId = 0;
    // The property is described by its kind and by the id of a string resource holding its name,
    // which is loaded below to check the wording.
    EXPECT_EQ(box->DescribeProperty(kPropText, &nameId), kPropertyString);
    EXPECT_EQ(nameId, 1332);
    VQCString name;
    ASSERT_NE(name.LoadString(1332), 0);
    EXPECT_STREQ(name.GetText(), "Text");

    EXPECT_EQ(box->SetStringProperty(kPropText, VQCStringBase("abc")), kPropertyOk);
    VQCStringObj text;
    EXPECT_EQ(box->GetStringProperty(kPropText, &text), kPropertyOk);
    EXPECT_STREQ(text.GetText(), "abc");
    std::int32_t caret = -1, anchor = -1;
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 3) << "at the end";
    EXPECT_EQ(Shown(kLeft, kTextRow, 16), Wide("abc.")) << "and redrawn";

    // Twelve glyphs need 48 of the 40 pixels.
    EXPECT_EQ(box->SetStringProperty(kPropText, VQCStringBase("abcdefghijkl")), kPropertyOk);
    box->GetSelection(&caret, &anchor);
    EXPECT_EQ(caret, 0) << "a text wider than the box puts the caret at its start";
    EXPECT_EQ(anchor, 0);

    std::int32_t number = 0;
    std::int16_t flag = 0;
    // A known property asked for as another type answers wrong kind, while a missing target for
    // the right type answers bad value.
    EXPECT_EQ(box->GetIntProperty(kPropText, &number), kPropertyWrongKind);
    EXPECT_EQ(box->SetBoolProperty(kPropText, 1), kPropertyWrongKind);
    EXPECT_EQ(box->GetBoolProperty(kPropText, &flag), kPropertyWrongKind);
    EXPECT_EQ(box->GetStringProperty(kPropText, nullptr), kPropertyBadValue);
    EXPECT_EQ(box->GetIntProperty(kPropLeft, &number), kPropertyOk) << "other ids go to the base";
    EXPECT_EQ(number, kLeft);
}

TEST_F(EditBox, ATextSetBeforeTheFirstDrawIsMeasuredInTheStyle) {
    ::VQCEditBox box;
    // The box has neither a record nor a style yet, so SetText has to cope without any way to
    // measure.
    box.SetText("ab", 0);
    EXPECT_EQ(box.GetEditText().GetLimit(), 0) << "no style yet: nothing is wider than the box";
    ASSERT_EQ(LoadRecord(box, Box(2, 0, 0, 40, 20)), 1);
    // Realize attaches the style named in the record, so it has to come after the load and before
    // the texts to be measured.
    box.Realize();
    box.SetText("abcdefghij", 0);
    // Nothing has drawn the box, so SetText itself must have measured the line.
    EXPECT_EQ(box.GetLineHeight(), kLineHeight);
    EXPECT_EQ(box.GetEditText().GetLimit(), 0) << "ten glyphs fit the 40 pixels";
    box.SetText("abcdefghijk", 0);
    EXPECT_EQ(box.GetEditText().GetLimit(), 1);
}

// Stands for a group collage: takes keys when told to and notes what the box tells it.
class FakeGroup : public VQCDisplayObject {
public:
    std::int16_t OnKey(VQCKeyMessage&) override {
        log.push_back("key");
        // A nonzero answer means the group has used the key and the box must leave it alone.
        return take;
    }
    std::int16_t Notify(std::int32_t code, std::int32_t, std::int32_t, std::int32_t interim) override {
        // Only the code and the interim flag are noted; the two values between them are left out
        // of the comparison.
        log.push_back("notify " + std::to_string(code) + " " + std::to_string(interim));
        return 1;
    }
    std::int16_t take = 0;
    std::vector<std::string> log;
};

TEST_F(EditBox, AGroupGetsTheKeysFirstAndHearsOfEveryChange) {
    ::VQCEditBox* box = StartOne();
    ASSERT_NE(box, nullptr);
    // The group lives on the stack while the box belongs to the page. The box is therefore removed
    // before the test ends, while the group can still receive its last notification.
    FakeGroup group;
    EXPECT_EQ(box->SetGroup(&group), nullptr);
    box->GainFocus();
    group.take = 1;
    Type(box, "a");
    EXPECT_EQ(TextOf(box), "") << "the group took it";
    group.take = 0;
    Type(box, "a");
    Key(box, kInterim, 'x');
    Key(box, kChar, 13);
    EXPECT_EQ(TextOf(box), "ax");
    // The first "key" is the one the group took, so no change follows it. The two characters after
    // it each give a key and a notification, with flag 1 for the interim one, and the last "key"
    // is Enter.
    EXPECT_EQ(group.log, (std::vector<std::string>{"key", "key", "notify 1 0", "key", "notify 1 1", "key"}))
        << "Enter changes nothing: no notification";
    group.log.clear();
    Panel()->GetChildren().RemoveItem(box);
    // Code 2 is sent when the box goes away, where code 1 reported a change of text.
    EXPECT_EQ(group.log, std::vector<std::string>{"notify 2 0"});
}

TEST_F(EditBox, SetGroupAnswersThePreviousGroup) {
    ::VQCEditBox box;
    FakeGroup a, b;
    EXPECT_EQ(box.SetGroup(&a), nullptr);
    EXPECT_EQ(box.SetGroup(&b), &a);
    // Unlinking matters beyond the answer: a and b are destroyed before box, which must not be
    // left pointing to either.
    EXPECT_EQ(box.SetGroup(nullptr), &b);
    EXPECT_TRUE(a.log.empty());
}

}  // namespace
}  // namespace edittest
