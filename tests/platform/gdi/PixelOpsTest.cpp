// The row loops behind blits: whole-block and keyed copies against a pixel-by-pixel copy.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/PixelOps.h"

namespace gditest {
namespace {

using win::gdi::Surface;

// Sources made of whole 64-byte blocks of one kind (no key, only the key, mixed), then a tail
// of single bytes, at widths that end inside a block and inside an 8-byte word.
TEST(PixelOps, KeyedCopyLeavesExactlyTheKeyBytesAlone) {
    std::mt19937 rng(7);
    for (std::size_t n : {0, 1, 7, 8, 9, 31, 63, 64, 65, 127, 128, 129, 200, 640}) {
        for (std::uint8_t key : {std::uint8_t{0}, std::uint8_t{0x80}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            std::vector<std::uint8_t> src(n + 1), dst(n + 2), expect;
            for (std::size_t i = 0; i < src.size(); ++i) {
                // Mostly values next to the key, where byte tricks go wrong.
                const std::size_t block = (i + 63) / 64;  // blocks of the copy, which starts at 1
                const int r = static_cast<int>(rng() % 6);
                std::uint8_t v = r == 0 ? key : r == 1 ? static_cast<std::uint8_t>(key ^ 1)
                               : r == 2 ? static_cast<std::uint8_t>(key ^ 0x80) : static_cast<std::uint8_t>(rng());
                if (block % 3 == 1) v = key;                                  // a block of keys only
                if (block % 3 == 2 && v == key) v = static_cast<std::uint8_t>(key ^ 2);  // no key at all
                src[i] = v;
            }
            for (auto& b : dst) b = static_cast<std::uint8_t>(rng());
            expect = dst;
            for (std::size_t i = 0; i < n; ++i)
                if (src[i + 1] != key) expect[i + 1] = src[i + 1];
            // Both ranges start off any alignment.
            win::gdi::CopyBytesKeyed(dst.data() + 1, src.data() + 1, n, key);
            for (std::size_t i = 0; i < dst.size(); ++i)
                ASSERT_EQ(dst[i], expect[i]) << "length " << n << " key " << int(key) << " at " << i;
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

// Storage of a released surface is used again: it starts as zeroed as fresh storage does.
TEST(PixelOps, ReusedSurfaceStorageStartsZeroed) {
    constexpr int kWidth = 640, kHeight = 480;
    const std::uint8_t* first = nullptr;
    {
        Surface used;
        ASSERT_TRUE(used.Allocate(kWidth, kHeight, 8, kWidth, true));
        std::memset(used.Bits(), 0xA5, used.SizeBytes());
        first = used.ConstBits();
    }
    Surface again;
    ASSERT_TRUE(again.Allocate(kWidth, kHeight, 8, kWidth, false));
    EXPECT_EQ(again.ConstBits(), first) << "the block was not reused";
    std::size_t nonZero = 0;
    for (std::size_t i = 0; i < again.SizeBytes(); ++i) nonZero += again.ConstBits()[i] != 0;
    EXPECT_EQ(nonZero, 0u);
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
