// Drawing whole bitmaps into ports and DCs, and the captioned copies.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureFixture.h"
#include "support/WinGSuites.h"
#include "foundation/VQCLanguage.h"
#include "graphics/VQBitmapDraw.h"
#include "graphics/VQCFont.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCSavedState.h"
#include "graphics/VQCaptionBand.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPictureSection.h"
#include "platform/gdi/Gdi.h"

namespace pictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Draws small 8-bit pictures with known indices into ports and device contexts, then compares the
// target pixel by pixel with a value worked out from the source position. The base fixture builds
// the pictures, looks up colours in their tables and supplies the transparent index through a
// graphics hook. One suite covers plain, transparent and corner-keyed drawing. The other extends a
// picture with caption bands and looks for ink in the added rows. Both run once for each WinG
// setting.
class DrawTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        VQGetGraphicsHooks().TransparentIndex = [] { return static_cast<std::uint8_t>(kKey); };
    }
    void TearDown() override {
        ReleaseMeasuringPort();
        // Tests may change the language through VQSetTranslation, which would otherwise carry over
        // into later tests.
        VQResetLanguage();
        PictureTest::TearDown();
    }

    // A section of the given indices (row 0 at the top), deleted at the end of the test unless
    // the code under test deletes it.
    VQCDib Picture(int width, int height, const Bytes& indices, bool keep = true) {
        std::uint8_t* bits = nullptr;
        // The negative height asks for a top-down section, so row 0 of the indices can be written
        // at the start of the bits.
        VQCDib dib = VQCreatePictureSection(static_cast<std::int16_t>(width), static_cast<std::int16_t>(-height), &bits);
        // A picture that the code under test deletes must not be registered, or it would be
        // deleted a second time at the end.
        if (keep) Keep(dib);
        // Section rows are padded to a multiple of four bytes: 6 pixels take 8 bytes and 7 also
        // take 8. The indices passed in have no padding, so rows are copied one at a time.
        const int stride = (width + 3) & ~3;
        for (int y = 0; y < height; ++y)
            std::copy_n(indices.begin() + y * width, width, bits + y * stride);
        return dib;
    }
    // The colour-table entry of a section's index.
    static std::uint32_t TableColour(const VQCDib& dib, int index) {
        // GetDIBColorTable reads from the section selected into a device context, so the section
        // is selected for the moment of the query and the old bitmap is put back before the
        // context goes.
        win::HDC dc = win::CreateCompatibleDC(nullptr);
        win::HGDIOBJ old = win::SelectObject(dc, dib.GetHandle());
        win::RGBQUAD q{};
        win::GetDIBColorTable(dc, static_cast<win::UINT>(index), 1, &q);
        win::SelectObject(dc, old);
        win::DeleteDC(dc);
        // Packed as 0xRRGGBB, with red on top, which is the reverse of a COLORREF.
        return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    }
    // Gives the lowest index that holds the colour, or -1 when the table lacks it.
    static int IndexOfColour(const VQCDib& dib, std::uint32_t rgb) {
        for (int i = 0; i < 256; ++i)
            if (TableColour(dib, i) == rgb) return i;
        return -1;
    }

    static constexpr int kKey = 200;
};

class BitmapDraw : public qz32test::BothWinG<DrawTest> {};
QZ32_BOTH_WING(BitmapDraw);

TEST_P(BitmapDraw, TransparentDrawLeavesTheKeyUndrawn) {
    Bytes indices = MakeIndices(6, 4, 1);
    // Each third pixel becomes the key, 8 of the 24, so drawn and skipped pixels lie side by side.
    for (std::size_t i = 0; i < indices.size(); i += 3) indices[i] = kKey;
    const VQCDib picture = Picture(6, 4, indices);
    for (std::int16_t transparent : {0, 1}) {
        VQCOffscreenPort port(12, 9);
        const VQCDib target = port.GetDib();
        // The port is 12 wide, already a multiple of four, so its rows have no padding and one
        // fill of 108 bytes covers it.
        std::fill_n(target.GetBitsPointer(), 12 * 9, 5);
        EXPECT_EQ(VQCDib::Draw(&port, nullptr, picture, VQCPoint(3, 2), Palette(), transparent), 1);
        const Bytes out = Pixels(target);
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 12; ++x) {
                std::uint8_t expected = 5;
                if (x >= 3 && x < 9 && y >= 2 && y < 6) {
                    // The picture lies at 3, 2, which is subtracted to find the source pixel.
                    // Target 4, 3 comes from index 1 * 6 + 1 = 7.
                    const std::uint8_t source = indices[static_cast<std::size_t>((y - 2) * 6 + (x - 3))];
                    // Without the transparent flag the key is an ordinary index and is drawn like
                    // the others.
                    expected = (transparent && source == kKey) ? 5 : source;
                }
                ASSERT_EQ(out[static_cast<std::size_t>(y * 12 + x)], expected) << "at " << x << "," << y << " transparent " << transparent;
            }
        }
    }
}

TEST_P(BitmapDraw, DrawNeedsABitmapAndAPort) {
    VQCOffscreenPort port(4, 4);
    EXPECT_EQ(VQCDib::Draw(&port, nullptr, VQCDib(), VQCPoint(0, 0), Palette(), 0), 0);
    EXPECT_EQ(VQCDib::Draw(nullptr, nullptr, Picture(2, 2, Bytes(4, 9)), VQCPoint(0, 0), Palette(), 0), 0);
}

TEST_P(BitmapDraw, BlitWithPaletteCopiesTheRectangle) {
    const Bytes indices = MakeIndices(8, 6, 3);
    const VQCDib picture = Picture(8, 6, indices);
    const VQCDib target = Picture(10, 10, Bytes(100, 7));
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, target.GetHandle());
    EXPECT_EQ(BlitWithPalette(dc, VQCRect(1, 2, 5, 5), picture, VQCPoint(2, 1), Palette()), 1);
    // A null palette is refused. The rectangle lies in rows 0 and 1, above the first blit, so the
    // comparison below also shows that nothing was drawn there.
    EXPECT_EQ(BlitWithPalette(dc, VQCRect(0, 0, 2, 2), picture, VQCPoint(0, 0), nullptr), 0);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    const Bytes out = Pixels(target);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
            // Target 1, 2 takes source 2, 1, so both offsets are one: (2 - 1) * 8 + (1 + 1) = 10,
            // which is row 1, column 2.
            const std::uint8_t expected = inside ? indices[static_cast<std::size_t>((y - 1) * 8 + (x + 1))] : 7;
            ASSERT_EQ(out[static_cast<std::size_t>(y * 10 + x)], expected) << x << "," << y;
        }
}

TEST_P(BitmapDraw, CornerKeyLeavesEveryPixelOfTheCornerColourUndrawn) {
    // A one-pixel section is made just to find where magenta lies in the colour table that the
    // picture sections get.
    const VQCDib probe = Picture(1, 1, Bytes{0});
    const int magenta = IndexOfColour(probe, 0xFF00FF);
    ASSERT_GE(magenta, 0) << "the display's static colours hold magenta";
    Bytes indices = MakeIndices(7, 5, 2);
    // Magenta that the pattern happens to hold is replaced first, so only the four cells set next
    // are left undrawn.
    for (std::uint8_t& v : indices)
        if (v == magenta) v = 20;
    // In rows of 7 these are the corner 0, 0, then 2, 1, then 6, 2, and the last pixel 6, 4. The
    // corner gives the key, and the others show that it applies across the whole picture.
    indices[0] = indices[9] = indices[20] = indices[34] = static_cast<std::uint8_t>(magenta);
    const VQCDib picture = Picture(7, 5, indices);
    const VQCDib target = Picture(9, 8, Bytes(72, 30));
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, target.GetHandle());
    DrawTransparentBitmap(dc, picture.GetHandle(), 1, 2, kVQCornerColourKey);
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    const Bytes out = Pixels(target);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            std::uint8_t expected = 30;
            if (x >= 1 && x < 8 && y >= 2 && y < 7) {
                const std::uint8_t v = indices[static_cast<std::size_t>((y - 2) * 7 + (x - 1))];
                if (v != magenta) expected = v;
            }
            ASSERT_EQ(out[static_cast<std::size_t>(y * 9 + x)], expected) << x << "," << y;
        }
    // The bitmap itself is as it was.
    EXPECT_EQ(Pixels(picture), indices);
}

// ---- caption bands -----------------------------------------------------------------------------

struct Band {
    int width = 0, height = 0;
    // One byte per pixel, top row first and without row padding, so a pixel is at y * width + x.
    Bytes pixels;
};

// Adds what the band tests share: copying a result into plain bytes and finding the columns that
// the text covers.
class CaptionTest : public qz32test::BothWinG<DrawTest> {
protected:
    Band Take(const VQCDib& dib) {
        // The section is handed over for deletion at the end of the test, so callers need not
        // release it.
        Keep(dib);
        return Band{dib.Width(), dib.Height(), Pixels(dib)};
    }
    // Columns of the band rows [top, bottom) that hold a pixel other than white.
    static std::pair<int, int> InkColumns(const Band& b, int top, int bottom, std::uint8_t white) {
        // Rows without ink leave first at the width and last at -1, so first > last means that
        // nothing was drawn.
        int first = b.width, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < b.width; ++x)
                if (b.pixels[static_cast<std::size_t>(y * b.width + x)] != white) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }
};

QZ32_BOTH_WING(CaptionTest);

TEST_P(CaptionTest, OneCaptionAddsABandOfFortyBelowThePicture) {
    const Bytes indices = MakeIndices(200, 30, 1);
    VQCDib picture = Picture(200, 30, indices);
    // The empty second caption adds no band, and the final 0 keeps the original picture. The
    // height is therefore 30 + 40 = 70.
    const Band b = Take(AddCaptionBand(picture, "Paris", "", 0));
    ASSERT_EQ(b.width, 200);
    ASSERT_EQ(b.height, 70);
    EXPECT_EQ(Bytes(b.pixels.begin(), b.pixels.begin() + 200 * 30), indices);
    const int white = IndexOfColour(picture, 0xFFFFFF);
    const auto [first, last] = InkColumns(b, 30, 70, static_cast<std::uint8_t>(white));
    ASSERT_LE(first, last) << "the caption is drawn";
    // Letters do not fill their cells exactly, so the middle of the ink may be a few columns off
    // the middle of the picture.
    EXPECT_NEAR((first + last) / 2.0, 100, 3) << "centred";
    EXPECT_EQ(picture.Width(), 200) << "the original stays";
}

TEST_P(CaptionTest, TwoCaptionsAddTwoBands) {
    VQCDib picture = Picture(150, 20, MakeIndices(150, 20, 2));
    const Band b = Take(AddCaptionBand(picture, "Line one", "Line two", 0));
    // 20 rows of picture and two bands of 40.
    ASSERT_EQ(b.height, 100);
    const int white = IndexOfColour(picture, 0xFFFFFF);
    EXPECT_LE(InkColumns(b, 20, 60, static_cast<std::uint8_t>(white)).first, 150);
    EXPECT_LE(InkColumns(b, 60, 100, static_cast<std::uint8_t>(white)).first, 150);
}

TEST_P(CaptionTest, ACaptionWiderThanThePictureWidensIt) {
    const Bytes indices = MakeIndices(20, 10, 3);
    // Not registered for deletion, because the call below deletes the original itself.
    VQCDib picture = Picture(20, 10, indices, false);
    // The handle is noted beforehand, as the call clears the caller's value.
    const win::HGDIOBJ original = picture.GetHandle();
    const VQCDib band = AddCaptionBand(picture, "A caption much wider than twenty pixels", nullptr, 1);
    // deleteOriginal: the given bitmap is gone (checked before anything new is made), and the
    // caller's value with it.
    EXPECT_EQ(win::GetObjectType(original), 0u);
    EXPECT_TRUE(picture.IsNull());
    const Band b = Take(band);
    ASSERT_GT(b.width, 20);
    EXPECT_EQ(b.height, 50);
    // The original is gone, so white is looked up in a fresh section's table.
    const int white = IndexOfColour(Keep(VQCreatePictureSection(1, 1, nullptr)), 0xFFFFFF);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const std::uint8_t v = b.pixels[static_cast<std::size_t>(y * b.width + x)];
            // The picture keeps its place at the left, and the columns added beside it are white.
            ASSERT_EQ(v, x < 20 ? indices[static_cast<std::size_t>(y * 20 + x)] : white) << x << "," << y;
        }
    }
    const auto [first, last] = InkColumns(b, 10, 50, static_cast<std::uint8_t>(white));
    // At most two blank columns remain on either side, so the new width follows the width of the
    // text.
    EXPECT_LE(first, 2);
    EXPECT_GE(last, b.width - 3);
}

TEST_P(CaptionTest, NoticeBandCarriesTheNoticeText) {
    VQCDib picture = Picture(300, 12, MakeIndices(300, 12, 4));
    const Band b = Take(AddNoticeBand(picture, 0));
    ASSERT_EQ(b.width, 300);
    // 12 rows of picture and one band of 40.
    ASSERT_EQ(b.height, 52);
    const int white = IndexOfColour(picture, 0xFFFFFF);
    const auto [first, last] = InkColumns(b, 12, 52, static_cast<std::uint8_t>(white));
    ASSERT_LE(first, last);
    EXPECT_GT(last - first, 100) << "a line of text";
}

TEST_P(CaptionTest, NullPictureGivesNull) {
    VQCDib none;
    // The deleting form is used on purpose: with no picture there is nothing to delete, and the
    // result is null as well.
    EXPECT_TRUE(AddCaptionBand(none, "x", "y", 1).IsNull());
    EXPECT_TRUE(AddNoticeBand(none, 1).IsNull());
}

TEST_P(CaptionTest, FarEastCaptionsUseTheIconTitleFace) {
    for (std::uint16_t language : {1041, 1042, 1028, 1033, 1036}) {
        VQSetTranslation(language, 1252);
        EXPECT_EQ(IsFarEastLanguage(), (language == 1041 || language == 1042 || language == 1028) ? 1 : 0) << language;
    }
    // The band as drawn by hand in the icon-title face at size 16.
    win::LOGFONTA iconTitle{};
    ASSERT_TRUE(win::SystemParametersInfoA(win::SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0));
    VQCFontSpec face;
    face.Init(iconTitle.lfFaceName, 16, 400, 0);
    VQCDib picture = Picture(120, 10, Bytes(1200, 40));
    Bytes expected;
    {
        VQCOffscreenPort port(120, 50);
        // The ground is filled first and the picture is copied over its top 10 rows. The other
        // order would wipe the picture out.
        port.FillRect(VQCRect(0, 0, 121, 51), VQCColour(7));
        VQCOffscreenPort source(picture);
        port.CopyFrom(&source, nullptr, nullptr, 0);
        VQCSavedState state(port);
        state.SetFont(VQCFontCache::GetFont(face));
        // The text gets the 40 rows below the picture, the same area as a single band.
        port.DrawTextInRect(VQCRect(0, 10, 120, 50), "Tokyo", -1, 1, 1);
        expected = Pixels(port.GetDib());
    }
    VQSetTranslation(1041, 932);
    EXPECT_EQ(Take(AddCaptionBand(picture, "Tokyo", nullptr, 0)).pixels, expected);
    VQSetTranslation(1033, 1252);
    // Picture, caption and flags are the same as in the call before. Only the translation differs,
    // so it must be what changes the text.
    EXPECT_NE(Take(AddCaptionBand(picture, "Tokyo", nullptr, 0)).pixels, expected) << "western captions use Times New Roman";
}

}  // namespace
}  // namespace pictest
