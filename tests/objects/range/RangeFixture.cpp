/*
 * Builds the world the range tests run in: the click tests' page, a scroll bar class registered
 * for its keyword, and flat or row-striped part pictures whose colour index tells which part, and
 * which row of it, is on the screen. Bar then refers to those pictures by name, so SetUp has to
 * run first.
 */
#include "RangeFixture.h"

#include <algorithm>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCTypeRegistry.h"

namespace rangetest {

int NotifyProbe::Count(std::int32_t code) const {
    return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

namespace {

// Each row has one index, `first` plus its number, so a single pixel identifies the row.
std::vector<std::uint8_t> Rows(int width, int height, int first) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), static_cast<std::size_t>(width), static_cast<std::uint8_t>(first + y));
    return pixels;
}

}  // namespace

void RangeTest::SetUp() {
    ClickTest::SetUp();
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(
        VQObj::ScrollBar, []() -> VQCDisplayObject* { return new (std::nothrow) VQCScrollBarBase; }));
    FlatPicture("up", 16, 16, 40);
    FlatPicture("down", 16, 16, 41);
    FlatPicture("thumb", 16, 16, 42);
    Picture("track", 16, 8, Rows(16, 8, 50));
    FlatPicture("uppress", 16, 16, 43);
    FlatPicture("downpress", 16, 16, 44);
    FlatPicture("thumbdrag", 16, 16, 45);
    Picture("trackpress", 16, 8, Rows(16, 8, 60));
}

titlewriter::ScrollBarRecord RangeTest::Bar(std::int32_t maximum, bool pressed) {
    titlewriter::ScrollBarRecord bar;
    bar.range.id = 30;
    bar.range.rect = {100, 10, 116, 210};
    bar.range.cursor = Str("Trumpet");
    bar.range.maximum = maximum;
    // A zero means no picture; entries 4 to 7 stay so unless `pressed` is set.
    bar.parts = {Str("up"), Str("down"), Str("thumb"), Str("track"), 0, 0, 0, 0};
    if (pressed) {
        bar.parts[4] = Str("uppress");
        bar.parts[5] = Str("downpress");
        bar.parts[6] = Str("thumbdrag");
        bar.parts[7] = Str("trackpress");
    }
    bar.pageStep = 10;
    bar.sounds = false;
    return bar;
}

}  // namespace rangetest
