// The edit box's relatives: the non-edit box's alignments and pictures, the stashed bitmap with
// and without the title's snapshot, the word box, and the classes the four keywords build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditBoxFixture.h"
#include "engine/VQCTypeRegistry.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCScreenDC.h"
#include "graphics/VQGraphicsHooks.h"
#include "objects/VQCNonEditBox.h"
#include "objects/VQCStashedBitmap.h"
#include "objects/VQCWordBox.h"
#include "platform/gdi/Gdi.h"

namespace edittest {
namespace {

namespace kw = titlewriter::keyword;

// These tests cover the objects related to the edit box, mostly by putting them on a page and
// reading the screen back. Non-edit boxes are checked for where their text starts and for ignoring
// focus and selection, and the stashed bitmap for drawing the context's snapshot and releasing it
// when the object is removed. The last test needs no page: it asks the type registry for each
// class directly. FlatSection supplies a one-colour bitmap to act as the snapshot.
class TextObjects : public EditBoxTest {};

TEST_F(TextObjects, NonEditBoxAlignments) {
    struct Case {
        const char* what;
        std::int32_t alignment;
        const char* text;
        std::string shown;  // from 4 pixels left of the box, 48 pixels
    };
    // The strip runs from x 96 to 144 around a box from 100 to 140. Centred, "ab" is 8 pixels wide
    // and starts (40 - 8) / 2 = 16 inside the box, which with the 4 pixels before it makes 20
    // dots. Twelve glyphs are 48 wide and start at -4, so the 'a' falls outside the left edge.
    const Case cases[] = {
        {"0 starts at the left edge", 0, "ab", "...." + Wide("ab") + std::string(36, '.')},
        {"1 centres the text", 1, "ab", std::string(20, '.') + Wide("ab") + std::string(20, '.')},
        {"2 starts at the right edge less the text rectangle: the left edge", 2, "ab",
         "...." + Wide("ab") + std::string(36, '.')},
        {"another value starts at the left edge", 7, "ab", "...." + Wide("ab") + std::string(36, '.')},
        {"a centred text wider than the box is cut at both edges", 1, "abcdefghijkl",
         "...." + Wide("bcdefghij") + std::string(8, '.')},
    };
    std::vector<titlewriter::ObjectRecord> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int top = 20 + 30 * static_cast<int>(i);
        // The focused picture is supplied on purpose: were it missing, seeing the normal one on a
        // focused box would prove nothing.
        titlewriter::EditBoxRecord box = Box(static_cast<std::int32_t>(10 + i), 100, top, 140, top + 20, {30, 31, -1});
        box.alignment = cases[i].alignment;
        objects.push_back(box.Object());
    }
    ASSERT_EQ(Start(objects), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* box = ObjectAs<VQCNonEditBox>(static_cast<std::int32_t>(10 + i));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetAlignment(), cases[i].alignment);
        box->SetText(cases[i].text, 1);
        // A selection and the focus are both given so that an ordinary edit box would show a
        // highlighted first glyph, which Shown would report as a capital.
        box->SetSelection(0, 1, 1);
        box->GainFocus();
        Pump();
        const int top = 20 + 30 * static_cast<int>(i);
        EXPECT_EQ(Shown(96, top + 6, 48), cases[i].shown) << cases[i].what << ": no selection shown";
        EXPECT_EQ(ScreenAt(138, top + 1), 31) << cases[i].what << ": the normal picture, focused or not";
    }
}

// A flat 20 x 10 section in the current palette.
VQCDib FlatSection(std::uint8_t index) {
    // It stays null if the section cannot be created; the null bitmap is then returned, and the
    // caller's check of the handle catches it.
    std::uint8_t* bits = nullptr;
    const VQCScreenDC screen;
    // A width of 20 bytes is already a multiple of four, so the rows have no padding and the fill
    // below covers the whole section.
    VQCDib dib = VQCDib::CreateSection(screen.Get(), VQGraphicsPalette(), 20, -10, &bits);
    if (bits != nullptr)
        for (int i = 0; i < 20 * 10; ++i) bits[i] = index;
    return dib;
}

TEST_F(TextObjects, TheStashedBitmapShowsTheSnapshotAndReleasesItWithItself) {
    ASSERT_EQ(Start({titlewriter::BaseOnlyObject(kw::StashedBitmap, clicktest::BaseAt(5, 200, 200, 220, 210)),
                     titlewriter::BaseOnlyObject(kw::WordBox, clicktest::BaseAt(6, 300, 200, 320, 210))}),
              1);
    auto* stashed = ObjectAs<VQCStashedBitmap>(5);
    ASSERT_NE(stashed, nullptr);
    const std::uint8_t background = ScreenAt(600, 400);
    EXPECT_EQ(ScreenAt(205, 205), background) << "no snapshot yet";
    // Without a snapshot there is nothing to copy, so Draw answers 0 and a null port is enough.
    EXPECT_EQ(stashed->Draw(nullptr, stashed->GetObjectRect()), 0);

    Context()->snapshot = FlatSection(40);
    // The handle is kept apart because the context's own copy is null once the object has let the
    // snapshot go.
    const win::HBITMAP handle = Context()->snapshot.GetHandle();
    ASSERT_NE(handle, nullptr);
    // Assigning the snapshot is a plain store that draws nothing, so the whole panel is redrawn to
    // bring it up.
    Panel()->Redraw(nullptr, nullptr, 1);
    Pump();
    EXPECT_EQ(ScreenAt(205, 205), 40);
    // This is the last pixel inside the rectangle, whose right and bottom edges, 220 and 210, are
    // exclusive.
    EXPECT_EQ(ScreenAt(219, 209), 40);
    EXPECT_EQ(ScreenAt(221, 205), background) << "only at its rectangle";
    // Drawing only borrows the snapshot; the release is tied to the object's end.
    EXPECT_EQ(Context()->snapshotReleases, 0);

    Panel()->GetChildren().RemoveItem(stashed);
    EXPECT_EQ(Context()->snapshotReleases, 1);
    EXPECT_EQ(win::GetObjectType(handle), 0u) << "the snapshot went with the object";
    EXPECT_TRUE(Context()->snapshot.IsNull());

    auto* word = ObjectAs<VQCWordBox>(6);
    ASSERT_NE(word, nullptr) << "the word box loads its base block";
    EXPECT_EQ(word->GetObjectRect(), VQCRect(300, 200, 320, 210));
    EXPECT_EQ(word->Realize(), 1);
}

TEST_F(TextObjects, TheFourKeywordsBuildTheirClasses) {
    struct Case {
        VQCTypeId type;
        // A plain function pointer is enough because the lambdas capture nothing.
        bool (*is)(VQCDisplayObject*);
    };
    const Case cases[] = {
        {VQObj::WordBox, [](VQCDisplayObject* o) { return dynamic_cast<VQCWordBox*>(o) != nullptr; }},
        {VQObj::EditBox,
         [](VQCDisplayObject* o) {
             // A non-edit box is an edit box too, so the first cast alone would also accept the
             // wrong class.
             return dynamic_cast<VQCEditBox*>(o) != nullptr && dynamic_cast<VQCNonEditBox*>(o) == nullptr;
         }},
        {VQObj::StashedBitmap, [](VQCDisplayObject* o) { return dynamic_cast<VQCStashedBitmap*>(o) != nullptr; }},
        {VQObj::NonEditBox, [](VQCDisplayObject* o) { return dynamic_cast<VQCNonEditBox*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        // The registry hands over a new object, and the unique_ptr deletes it at the end of each
        // pass.
        std::unique_ptr<VQCDisplayObject> object(VQCTypeRegistry::CreateDisplayObject(c.type));
        ASSERT_NE(object, nullptr) << c.type.GetValue();
        EXPECT_TRUE(c.is(object.get())) << c.type.GetValue();
    }
}

}  // namespace
}  // namespace edittest
