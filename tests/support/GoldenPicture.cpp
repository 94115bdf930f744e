/*
 * Compares a picture with its stored PNG, or rewrites that PNG when the update variable is set,
 * and cuts rectangles out of pictures so that a test can compare just a part.
 */
#include "support/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace qz32test {

void ExpectGoldenPicture(const std::string& name, const win::IndexedPicture& picture) {
    const std::string path = std::string(QZ32_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    const char* update = std::getenv("QZ32_UPDATE_GOLDEN");
    std::string error;
    // Only the exact value "1" updates. The function then returns without comparing, so an update
    // run passes whenever the file can be written.
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(win::WriteIndexedPng(path, picture, &error)) << error;
        return;
    }
    win::IndexedPicture golden;
    ASSERT_TRUE(win::ReadIndexedPng(path, &golden, &error)) << "missing or unreadable golden " << path << ": " << error;
    // Sizes are checked first because the loops below index the golden's data by the picture's
    // length.
    ASSERT_EQ(golden.width, picture.width) << name;
    ASSERT_EQ(golden.height, picture.height) << name;
    ASSERT_EQ(golden.pixels.size(), picture.pixels.size()) << name;
    int differing = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) differing += golden.pixels[i] != picture.pixels[i];
    EXPECT_EQ(differing, 0) << name << ": pixels that differ from the golden picture";
    // The golden may hold more palette entries than the picture; the surplus is ignored. Only red,
    // green and blue are compared, not the flags.
    ASSERT_GE(golden.palette.size(), picture.palette.size()) << name;
    int colours = 0;
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const auto& a = golden.palette[i];
        const auto& b = picture.palette[i];
        colours += a.peRed != b.peRed || a.peGreen != b.peGreen || a.peBlue != b.peBlue;
    }
    EXPECT_EQ(colours, 0) << name << ": palette entries that differ";
}

win::IndexedPicture CropPicture(const win::IndexedPicture& picture, int left, int top, int right, int bottom) {
    win::IndexedPicture out;
    // Each far edge is clamped against its near edge, so a reversed rectangle comes out empty: at
    // width 10, left 8 and right 5 give right 8 and an output width of 0.
    left = std::clamp(left, 0, picture.width);
    right = std::clamp(right, left, picture.width);
    top = std::clamp(top, 0, picture.height);
    bottom = std::clamp(bottom, top, picture.height);
    out.width = right - left;
    out.height = bottom - top;
    out.palette = picture.palette;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.pixels.push_back(picture.pixels[static_cast<std::size_t>(y * picture.width + x)]);
    return out;
}

}  // namespace qz32test
