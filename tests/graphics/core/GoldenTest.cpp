// Composed pictures compared with golden 8-bit PNGs: fills, outlines, lines, a transparent
// sprite copied partly off the edge, a greyed area and a scrolled strip.
#include <gtest/gtest.h>

#include <vector>

#include "GraphicsFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQRemapTables.h"
#include "graphics/VQCWindowPort.h"

namespace gfxtest {
namespace {

using namespace win;

// Each test composes a picture, reads it back as palette indices row by row from the top, and
// hands it to ExpectGolden under a fixed name. Both WinG settings share that name, so the two runs
// must give identical pixels. The scene depends on its drawing order, because later steps work on
// what earlier ones left.
class Golden : public qz32test::BothWinG<GraphicsTest> {
protected:
    static VQCColour C(int i) {
        const PALETTEENTRY e = Colour(i);
        return VQCColour(e.peRed, e.peGreen, e.peBlue);
    }
    // A 16 by 16 disc in index 150 with a ring of 151 on the key.
    void MakeSprite(VQCOffscreenPort& sprite) {
        Fill(sprite, m_Key);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Coordinates are doubled so that the centre, between pixels 7 and 8, stays an
                // integer. Pixel (1, 7) gives 169 + 1 = 170, the ring; pixel (0, 7) gives 226 and
                // keeps the key.
                const int dx = 2 * x - 15, dy = 2 * y - 15, r = dx * dx + dy * dy;
                if (r < 120) Put(sprite, x, y, 150);
                else if (r < 200) Put(sprite, x, y, 151);
            }
    }
    void Compose(VQCOffscreenPort& scene) {
        Fill(scene, 20);
        scene.FillRect(VQCRect(4, 4, 29, 21), C(40));
        scene.FrameRect(VQCRect(2, 2, 32, 24), C(41));
        scene.GetState().SetPen(VQCPen(1, C(42), VQCPen::kDashed));
        scene.StrokeLine(0, 40, 63, 30);
        VQCOffscreenPort sprite(16, -16);
        MakeSprite(sprite);
        const VQCRect s(0, 0, 16, 16);
        // The first copy lies wholly inside. The second keeps 10 columns and 12 rows of the 64 by
        // 48 scene, and the third loses its left 6 columns.
        for (const VQCRect& d : {VQCRect(20, 10, 36, 26), VQCRect(54, 36, 70, 52), VQCRect(-6, 28, 10, 44)})
            scene.CopyFrom(&sprite, &s, &d, 1);
        std::int16_t grey[256];
        ASSERT_EQ(BuildRemapTable(Palette(), 6, 0, 0, grey), 1);
        scene.Remap(VQCRect(36, 0, 64, 24), grey);
        // Must follow the copies and the line: the strip holds the line's right end and the top
        // rows of the second sprite.
        scene.Scroll(0, 3, VQCRect(44, 26, 64, 40), nullptr);
    }
};

QZ32_BOTH_WING(Golden);

TEST_P(Golden, ComposedOffscreenScene) {
    VQCOffscreenPort scene(64, 48);
    Compose(scene);
    ExpectGolden("composed_scene", 64, 48, Pixels(scene));
}

TEST_P(Golden, TransparentCopiesOntoAWindow) {
    HWND w = MakeWindow(100, 60, 48, 32);
    VQCOffscreenPort back(48, 32);
    FillPattern(back);
    VQCOffscreenPort sprite(16, 16);
    MakeSprite(sprite);
    {
        VQCWindowPort port(w, 10, 10);  // logical coordinates start at (10, 10)
        const VQCRect all = back.GetBounds(), there = port.GetBounds();
        port.CopyFrom(&back, &all, &there, 0);
        // In client pixels these start at (5, 5) and (36, 20), so the second one shows only 12 by
        // 12 pixels.
        const VQCRect s(0, 0, 16, 16), d1(15, 15, 31, 31), d2(46, 30, 62, 46);
        port.CopyFrom(&sprite, &s, &d1, 1);
        port.CopyFrom(&sprite, &s, &d2, 1);
    }
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) pixels.push_back(ScreenPixel(100 + x, 60 + y));
    ExpectGolden("window_transparent", 48, 32, pixels);
    DestroyWindow(w);
}

}  // namespace
}  // namespace gfxtest
