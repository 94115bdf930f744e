#include <gtest/gtest.h>

#include "platform/host/sdl/SdlViewport.h"

using namespace win;

namespace {

struct MapCase {
    int scale;
    int outputW, outputH;  // 0: exactly the scaled source
    int wx, wy;
    int sx, sy;
};

class ViewportMapping : public ::testing::TestWithParam<MapCase> {};

// The shown area is the client area at (43, 52), 414 x 294 screen pixels.
TEST_P(ViewportMapping, WindowPixelsMapBackToScreenPixelsExactly) {
    const MapCase& c = GetParam();
    const ViewRect source{43, 52, 414, 294};
    SdlViewport v;
    v.Set(source, c.outputW ? c.outputW : source.w * c.scale, c.outputH ? c.outputH : source.h * c.scale, c.scale);
    int sx = 0, sy = 0;
    v.WindowToScreen(c.wx, c.wy, sx, sy);
    EXPECT_EQ(sx, c.sx);
    EXPECT_EQ(sy, c.sy);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ViewportMapping,
    ::testing::Values(MapCase{1, 0, 0, 0, 0, 43, 52}, MapCase{1, 0, 0, 413, 293, 456, 345},
                      // 2x: both window pixels of a screen pixel give it.
                      MapCase{2, 0, 0, 0, 0, 43, 52}, MapCase{2, 0, 0, 1, 1, 43, 52}, MapCase{2, 0, 0, 2, 3, 44, 53},
                      MapCase{2, 0, 0, 827, 587, 456, 345},
                      // A captured mouse outside the window rounds towards minus infinity.
                      MapCase{2, 0, 0, -1, -1, 42, 51}, MapCase{2, 0, 0, -2, -3, 42, 50}, MapCase{2, 0, 0, 828, 588, 457, 346},
                      MapCase{3, 0, 0, 5, 8, 44, 54}, MapCase{3, 0, 0, -4, 0, 41, 52},
                      // Fullscreen: the picture is centred; its border maps outside the source.
                      MapCase{2, 1000, 700, 86, 56, 43, 52}, MapCase{2, 1000, 700, 85, 55, 42, 51},
                      MapCase{2, 1000, 700, 913, 643, 456, 345}));

TEST(Viewport, CentresThePictureInALargerOutput) {
    SdlViewport v;
    v.Set(ViewRect{0, 0, 640, 480}, 1920, 1080, 2);
    EXPECT_EQ(v.Dest().x, 320);
    EXPECT_EQ(v.Dest().y, 60);
    EXPECT_EQ(v.Dest().w, 1280);
    EXPECT_EQ(v.Dest().h, 960);
}

TEST(Viewport, FitScaleIsTheLargestWholeScaleThatFits) {
    EXPECT_EQ(SdlViewport::FitScale(640, 480, 1920, 1080), 2);
    EXPECT_EQ(SdlViewport::FitScale(640, 480, 1920, 1440), 3);
    EXPECT_EQ(SdlViewport::FitScale(640, 480, 800, 600), 1);
    EXPECT_EQ(SdlViewport::FitScale(640, 480, 320, 240), 1);  // never below 1
    EXPECT_EQ(SdlViewport::FitScale(0, 480, 1920, 1080), 1);
}

}  // namespace
