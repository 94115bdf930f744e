// The row loops behind blits: whole-block and keyed copies against a pixel-by-pixel copy.
#include <gtest/gtest.h>

#include <random>

#include "platform/gdi/PixelOps.h"

namespace gditest {
namespace {

using win::gdi::Surface;

TEST(PixelOps, KeyedCopyLeavesExactlyTheKeyPixelsAlone) {
    std::mt19937 rng(7);
    for (int width : {1, 7, 8, 9, 31, 64}) {
        for (std::uint8_t key : {std::uint8_t{0}, std::uint8_t{0x80}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            Surface src, dst, expect;
            ASSERT_TRUE(src.Allocate(width + 3, 4, 8, Surface::DibStride(width + 3, 8), true));
            ASSERT_TRUE(dst.Allocate(width + 5, 5, 8, Surface::DibStride(width + 5, 8), false));
            ASSERT_TRUE(expect.Allocate(width + 5, 5, 8, Surface::DibStride(width + 5, 8), false));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width + 3; ++x) {
                    // Mostly values next to the key, where byte tricks go wrong.
                    int r = static_cast<int>(rng() % 6);
                    std::uint8_t v = r == 0 ? key : r == 1 ? static_cast<std::uint8_t>(key ^ 1) : r == 2 ? static_cast<std::uint8_t>(key ^ 0x80)
                                                                                                       : static_cast<std::uint8_t>(rng());
                    src.Set(x, y, v);
                }
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < width + 5; ++x) {
                    auto v = static_cast<std::uint8_t>(rng());
                    dst.Set(x, y, v);
                    expect.Set(x, y, v);
                }
            win::gdi::CopyRect8Keyed(dst, 2, 1, src, 1, 0, width, 4, key);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < width; ++x)
                    if (src.Get(x + 1, y) != key) expect.Set(x + 2, y + 1, src.Get(x + 1, y));
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < width + 5; ++x)
                    ASSERT_EQ(dst.Get(x, y), expect.Get(x, y)) << "width " << width << " key " << int(key) << " at " << x << "," << y;
        }
    }
}

TEST(PixelOps, BlockCopyKeepsRowsInOrderForEitherOrientation) {
    for (bool topDown : {true, false}) {
        Surface src, dst;
        ASSERT_TRUE(src.Allocate(8, 6, 8, 8, topDown));
        ASSERT_TRUE(dst.Allocate(8, 6, 8, 8, topDown));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) src.Set(x, y, static_cast<std::uint8_t>(y * 8 + x));
        win::gdi::CopyRect8(dst, 0, 2, src, 0, 1, 8, 3);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(dst.Get(x, y), (y >= 2 && y < 5) ? src.Get(x, y - 1) : 0) << topDown << " " << x << "," << y;
    }
}

TEST(PixelOps, RasterOperationTables) {
    using win::gdi::Rop2;
    using win::gdi::Rop3;
    EXPECT_EQ(Rop2(13, 0x5A, 0xC3), 0x5A);          // R2_COPYPEN
    EXPECT_EQ(Rop2(6, 0x5A, 0xC3), 0x3C);           // R2_NOT
    EXPECT_EQ(Rop2(7, 0x5A, 0xC3), 0x5A ^ 0xC3);    // R2_XORPEN
    EXPECT_EQ(Rop3(0xCC, 0x11, 0x5A, 0xC3), 0x5A);  // SRCCOPY
    EXPECT_EQ(Rop3(0x88, 0x11, 0x5A, 0xC3), 0x5A & 0xC3);  // SRCAND
    EXPECT_EQ(Rop3(0xEE, 0x11, 0x5A, 0xC3), 0x5A | 0xC3);  // SRCPAINT
    EXPECT_EQ(Rop3(0x33, 0x11, 0x5A, 0xC3), 0xA5);  // NOTSRCCOPY
    EXPECT_EQ(Rop3(0xF0, 0x11, 0x5A, 0xC3), 0x11);  // PATCOPY
    EXPECT_TRUE(win::gdi::RopUsesSource(0xCC));
    EXPECT_FALSE(win::gdi::RopUsesSource(0xF0));
    EXPECT_FALSE(win::gdi::RopUsesSource(0x55));
    EXPECT_TRUE(win::gdi::RopUsesPattern(0x5A));
    EXPECT_FALSE(win::gdi::RopUsesPattern(0x88));
}

}  // namespace
}  // namespace gditest
