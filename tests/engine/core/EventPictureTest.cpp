#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCEventObject.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCPort.h"
#include "platform/gdi/Gdi.h"

namespace {

using enginetest::EngineTest;

void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 4x2 8-bit bottom-up .bmp whose pixels are the indices 10..17.
std::string SmallBmp() {
    const std::uint32_t rowBytes = 4, colours = 256;
    const std::uint32_t offBits = 14 + 40 + colours * 4;
    std::string s = "BM";
    Put32(s, offBits + rowBytes * 2);
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, 4);
    Put32(s, 2);
    Put16(s, 1);
    Put16(s, 8);
    Put32(s, 0);
    Put32(s, rowBytes * 2);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, colours);
    Put32(s, 0);
    for (std::uint32_t i = 0; i < colours; ++i) Put32(s, (i << 16) | (i << 8) | i);
    for (int b : {14, 15, 16, 17, 10, 11, 12, 13}) s += static_cast<char>(b);  // bottom row first
    return s;
}

class EventPictures : public EngineTest {};

TEST_F(EventPictures, LoadPictureReadsABmpWithItsIndicesAndRefusesOtherFiles) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    VQCEventObject object;
    const std::string bmp = WriteHomeFile("pic.bmp", SmallBmp());
    VQCDib dib = object.LoadPicture(bmp.c_str());
    ASSERT_FALSE(dib.IsNull());
    const std::uint8_t* bits = dib.GetBitsPointer();
    ASSERT_NE(bits, nullptr);
    // Whatever the section's orientation, the picture's top row holds 10..13.
    const std::uint8_t* topRow = dib.IsTopDown() ? bits : bits + 4;
    EXPECT_EQ(std::vector<std::uint8_t>(topRow, topRow + 4), (std::vector<std::uint8_t>{10, 11, 12, 13}));
    win::DeleteObject(dib.GetHandle());

    const std::string text = WriteHomeFile("notes.bmp", "not a picture at all");
    EXPECT_TRUE(object.LoadPicture(text.c_str()).IsNull());
    EXPECT_TRUE(object.LoadPicture((HomeDir() + "/missing.gif").c_str()).IsNull());
}

TEST_F(EventPictures, DrawBitmapNeedsABitmapAndASurface) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    VQCEventObject object;  // makes no surface of its own
    EXPECT_EQ(object.DrawBitmap(nullptr, VQCDib(), VQCRect(0, 0, 8, 8), VQCPoint(0, 0), 0), 0);
    const std::string bmp = WriteHomeFile("pic.bmp", SmallBmp());
    VQCDib dib = object.LoadPicture(bmp.c_str());
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(object.DrawBitmap(nullptr, dib, VQCRect(0, 0, 8, 8), VQCPoint(0, 0), 0), 0) << "no surface given and none made";
    win::DeleteObject(dib.GetHandle());
}

}  // namespace
