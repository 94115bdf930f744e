// CopyFrom between off-screen and window ports: clipping order, sizes, transparency,
// orientation; the DC pool; attaching bitmaps; remapping and scrolling.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "GraphicsFixture.h"
#include "support/WinGSuites.h"
#include "foundation/VQCErrors.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQCWindowPort.h"
#include "platform/files/Volumes.h"

namespace gfxtest {
namespace {

using namespace win;

class PortCopy : public qz32test::BothWinG<GraphicsTest> {};
QZ32_BOTH_WING(PortCopy);


// Expects dst(x, y) == src(x + ox, y + oy) inside `copied` and `background` elsewhere.
void ExpectBlock(const VQCOffscreenPort& dst, const VQCRect& copied, int ox, int oy, std::uint8_t background) {
    const VQCRect b = dst.GetBounds();
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x) {
            const bool in = x >= copied.left && x < copied.right && y >= copied.top && y < copied.bottom;
            const std::uint8_t want = in ? GraphicsTest::Pattern(x + ox, y + oy) : background;
            ASSERT_EQ(GraphicsTest::At(dst, x, y), want) << x << "," << y;
        }
}

TEST_P(PortCopy, DestinationLeftOfThePortKeepsThePictureInPlace) {
    VQCOffscreenPort src(30, 20), dst(20, 20);
    FillPattern(src);
    Fill(dst, 1);
    const VQCRect s(0, 0, 30, 20), d(-10, 0, 20, 20);
    EXPECT_EQ(dst.CopyFrom(&src, &s, &d, 0), 1);
    ExpectBlock(dst, VQCRect(0, 0, 20, 20), 10, 0, 1);
    // The same above the top edge.
    Fill(dst, 1);
    const VQCRect up(0, -5, 20, 15);
    dst.CopyFrom(&src, &s, &up, 0);
    ExpectBlock(dst, VQCRect(0, 0, 20, 15), 0, 5, 1);
}

TEST_P(PortCopy, RectanglesPartlyOutsideBothPortsCopyTheSmallerOverlap) {
    VQCOffscreenPort src(20, 20), dst(20, 20);
    FillPattern(src);
    Fill(dst, 1);
    const VQCRect s(12, 12, 28, 28), d(5, 5, 21, 21);
    EXPECT_EQ(dst.CopyFrom(&src, &s, &d, 0), 1);
    ExpectBlock(dst, VQCRect(5, 5, 13, 13), 7, 7, 1);
    // Different sizes: the smaller width and the smaller height.
    Fill(dst, 1);
    const VQCRect wide(0, 0, 10, 6), tall(2, 3, 6, 11);
    dst.CopyFrom(&src, &wide, &tall, 0);
    ExpectBlock(dst, VQCRect(2, 3, 6, 9), -2, -3, 1);
    // With origins: logical coordinates of both ports are honoured.
    Fill(dst, 1);
    src.OffsetOrigin(100, 100);
    dst.OffsetOrigin(-50, 0);
    const VQCRect s2(104, 104, 108, 108), d2(-50, 0, -46, 4);
    dst.CopyFrom(&src, &s2, &d2, 0);
    ExpectBlock(dst, VQCRect(0, 0, 4, 4), 4, 4, 1);
}

TEST_P(PortCopy, SlotRectanglesBeyondTheBitmapsAreClippedToThem) {
    VQCOffscreenPort src(20, 20), dst(20, 20);
    FillPattern(src);
    Fill(dst, 1);
    // Device rectangles far outside both bitmaps: only the part inside both is copied.
    EXPECT_EQ(dst.CopyFromOffscreenPort(&src, VQCRect(-5, -5, 40, 40), VQCRect(10, 10, 60, 60), 0), 1);
    ExpectBlock(dst, VQCRect(15, 15, 20, 20), -15, -15, 1);
    Fill(dst, 1);
    EXPECT_EQ(dst.CopyFromOffscreenPort(&src, VQCRect(15, 0, 40, 20), VQCRect(-10, 0, 15, 20), 1), 1);
    ExpectBlock(dst, VQCRect(0, 0, 0, 0), 0, 0, 1);  // source x 25.. is past its bitmap
    EXPECT_EQ(dst.CopyFromOffscreenPort(&src, VQCRect(0, 0, 5, 5), VQCRect(300, 300, 305, 305), 0), 1);
    EXPECT_EQ(dst.CopyFromOffscreenPort(nullptr, VQCRect(0, 0, 5, 5), VQCRect(0, 0, 5, 5), 0), 0);
}

TEST_P(PortCopy, TransparentCopyLeavesTheKeyUndrawn) {
    m_Key = 33;
    VQCOffscreenPort src(8, 4), dst(8, 4);
    Fill(src, 50);
    Put(src, 1, 1, 33);
    Put(src, 6, 2, 33);
    Fill(dst, 7);
    EXPECT_EQ(dst.CopyFrom(&src, nullptr, nullptr, 1), 1);
    EXPECT_EQ(At(dst, 1, 1), 7);
    EXPECT_EQ(At(dst, 6, 2), 7);
    EXPECT_EQ(At(dst, 0, 0), 50);
    // Without transparency the key is copied like any index.
    dst.CopyFrom(&src, nullptr, nullptr, 0);
    EXPECT_EQ(At(dst, 1, 1), 33);
    // The key is read when copying: another title index keys other pixels.
    m_Key = 50;
    Fill(dst, 7);
    dst.CopyFrom(&src, nullptr, nullptr, 1);
    EXPECT_EQ(At(dst, 0, 0), 7);
    EXPECT_EQ(At(dst, 1, 1), 33);
}

TEST_P(PortCopy, TopDownAndBottomUpStayUpright) {
    VQCOffscreenPort down(9, -7), up(9, 7), back(9, -7);
    EXPECT_EQ(down.GetDib().IsTopDown(), 1);
    // WinG recommends top-down sections: only plain GDI makes a bottom-up one.
    EXPECT_EQ(up.GetDib().IsTopDown(), GetParam());
    FillPattern(down);
    up.CopyFrom(&down, nullptr, nullptr, 0);
    ExpectBlock(up, VQCRect(0, 0, 9, 7), 0, 0, 1);
    // A partial block keeps its rows in order as well.
    Fill(back, 1);
    const VQCRect s(2, 1, 6, 5), d(0, 2, 4, 6);
    back.CopyFrom(&up, &s, &d, 1);
    ExpectBlock(back, VQCRect(0, 2, 4, 6), 2, -1, 1);
}

TEST_P(PortCopy, WindowDestinationsAndSources) {
    m_Key = 33;
    HWND w = MakeWindow(40, 30, 32, 16);
    VQCOffscreenPort src(32, 16);
    FillPattern(src);
    Put(src, 3, 3, 33);
    {
        VQCWindowPort port(w, 0, 0);
        EXPECT_EQ(port.IsWindowPort(), 1);
        EXPECT_EQ(port.GetBounds(), VQCRect(0, 0, 32, 16));
        EXPECT_EQ(port.CopyFrom(&src, nullptr, nullptr, 0), 1);
    }
    EXPECT_EQ(ScreenPixel(40, 30), Pattern(0, 0));
    EXPECT_EQ(ScreenPixel(40 + 31, 30 + 15), Pattern(31, 15));
    EXPECT_EQ(ScreenPixel(43, 33), 33);
    // A transparent copy onto the window leaves the window's pixel under the key.
    VQCOffscreenPort solid(32, 16);
    Fill(solid, 120);
    Put(solid, 5, 5, 33);
    {
        VQCWindowPort port(w, 0, 0);
        EXPECT_EQ(port.CopyFrom(&solid, nullptr, nullptr, 1), 1);
    }
    EXPECT_EQ(ScreenPixel(45, 35), Pattern(5, 5));
    EXPECT_EQ(ScreenPixel(44, 35), 120);
    // Back from the window into an off-screen port, with the window's origin moved.
    VQCOffscreenPort copy(10, 10);
    Fill(copy, 1);
    {
        VQCWindowPort port(w, 100, 200);
        const VQCRect s(104, 204, 114, 214), d(0, 0, 10, 10);
        EXPECT_EQ(copy.CopyFrom(&port, &s, &d, 0), 1);
    }
    EXPECT_EQ(At(copy, 0, 0), 120);
    EXPECT_EQ(At(copy, 1, 1), Pattern(5, 5));
    EXPECT_EQ(At(copy, 9, 9), 120);
    DestroyWindow(w);
}

TEST_P(PortCopy, WindowRemapCoversTheWholeRectangle) {
    HWND w = MakeWindow(10, 10, 40, 20);
    VQCOffscreenPort src(40, 20);
    Fill(src, 100);
    std::int16_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int16_t>(i);
    table[100] = 0x0100 | 140;  // only the low byte counts
    {
        VQCWindowPort port(w, 0, 0);
        port.CopyFrom(&src, nullptr, nullptr, 0);
        EXPECT_EQ(port.Remap(VQCRect(5, 4, 25, 14), table), 1);
    }
    int remapped = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool in = x >= 5 && x < 25 && y >= 4 && y < 14;
            EXPECT_EQ(ScreenPixel(10 + x, 10 + y), in ? 140 : 100) << x << "," << y;
            remapped += in;
        }
    EXPECT_EQ(remapped, 200);
    DestroyWindow(w);
}

TEST_P(PortCopy, OffscreenRemapStaysInsideTheBitmap) {
    VQCOffscreenPort port(12, 10);
    Fill(port, 100);
    std::int16_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int16_t>(255 - i);
    port.OffsetOrigin(0, 5);  // the logical rectangle no longer starts at 0
    EXPECT_EQ(port.Remap(VQCRect(-100, -100, 8, 9), table), 1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(At(port, x, y), (x < 8 && y < 4) ? 155 : 100) << x << "," << y;
}

TEST_P(PortCopy, ScrollMovesPixelsAndReportsTheUncoveredStrip) {
    VQCOffscreenPort port(20, 10);
    FillPattern(port);
    port.OffsetOrigin(100, 0);
    VQCRect uncovered;
    EXPECT_EQ(port.Scroll(5, 0, VQCRect(100, 0, 120, 10), &uncovered), 1);
    EXPECT_EQ(At(port, 5, 0), Pattern(0, 0));
    EXPECT_EQ(At(port, 19, 9), Pattern(14, 9));
    EXPECT_EQ(uncovered, VQCRect(100, 0, 105, 10));
}

TEST_P(PortCopy, FifthPortReportsThePoolLimit) {
    win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
    SetLogFileName("C:\\GFX.LOG");
    VQSetMainStarted(1);
    VQSetLogging(true);
    std::vector<std::unique_ptr<VQCOffscreenPort>> ports;
    for (int i = 0; i < 4; ++i) {
        ports.push_back(std::make_unique<VQCOffscreenPort>(4, 4));
        EXPECT_EQ(ports.back()->HasBitmap(), 1);
    }
    VQCOffscreenPort fifth(4, 4);
    VQSetLogging(false);
    VQSetMainStarted(0);
    SetLogFileName(nullptr);
    EXPECT_EQ(fifth.GetHDC(), nullptr);
    EXPECT_EQ(fifth.HasBitmap(), 0);
    EXPECT_EQ(fifth.CopyFrom(ports[0].get(), nullptr, nullptr, 0), 0);
    std::ifstream log(HomeDir() + "/GFX.LOG");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "Your system has reached it's limit of 4 WinG DC's.\n");
    // Giving one back makes room again.
    ports.pop_back();
    VQCOffscreenPort again(4, 4);
    EXPECT_EQ(again.HasBitmap(), 1);
    EXPECT_EQ(VQCDCPool::InUse(), 4);
    VQCDCPool::Release(reinterpret_cast<HDC>(&text));  // not the pool's: ignored
    EXPECT_EQ(VQCDCPool::InUse(), 4);
}

TEST_P(PortCopy, AttachingTheOwnBitmapLetsItOutliveThePort) {
    VQCDib kept;
    {
        VQCOffscreenPort port(6, 5);
        FillPattern(port);
        kept = port.GetDib();
        EXPECT_EQ(port.OwnsBitmap(), 1);
        port.AttachDib(kept);
        EXPECT_EQ(port.OwnsBitmap(), 0);
    }
    ASSERT_FALSE(kept.IsNull());
    EXPECT_EQ(kept.Width(), 6);
    EXPECT_EQ(kept.Height(), 5);
    // A port made without a bitmap takes the attached one and its size, at its origin.
    {
        VQCOffscreenPort viewer;
        EXPECT_EQ(viewer.GetHDC(), nullptr);
        viewer.OffsetOrigin(3, 4);
        viewer.AttachDib(kept);
        EXPECT_EQ(viewer.HasBitmap(), 1);
        EXPECT_EQ(viewer.GetBounds(), VQCRect(3, 4, 9, 9));
        EXPECT_EQ(At(viewer, 2, 1), Pattern(2, 1));
        // Attaching another bitmap gives the first DC back first.
        VQCOffscreenPort other(3, 3);
        Fill(other, 44);
        EXPECT_EQ(VQCDCPool::InUse(), 2);
        viewer.AttachDib(other.GetDib());
        EXPECT_EQ(VQCDCPool::InUse(), 2);
        EXPECT_EQ(viewer.GetBounds(), VQCRect(3, 4, 6, 7));
        EXPECT_EQ(At(viewer, 2, 2), 44);
    }
    EXPECT_EQ(VQCDCPool::InUse(), 0);
    EXPECT_EQ(kept.Width(), 6);
    DeleteObject(kept.GetHandle());
}

TEST_P(PortCopy, APictureHeldByAnotherPortStillReachesAWindow) {
    HWND w = MakeWindow(20, 20, 16, 8);
    VQCOffscreenPort owner(16, 8);
    FillPattern(owner);
    // A second port over the same bitmap: its DC cannot take it while the first holds it.
    VQCOffscreenPort shared(owner.GetDib());
    EXPECT_EQ(owner.HoldsBitmap(), 1);
    EXPECT_EQ(shared.HoldsBitmap(), 0);
    EXPECT_EQ(shared.HasBitmap(), 1);
    {
        VQCWindowPort port(w, 0, 0);
        EXPECT_EQ(port.CopyFrom(&shared, nullptr, nullptr, 0), 1);
    }
    EXPECT_EQ(ScreenPixel(20, 20), Pattern(0, 0));
    EXPECT_EQ(ScreenPixel(20 + 15, 20 + 7), Pattern(15, 7));
}

}  // namespace
}  // namespace gfxtest
