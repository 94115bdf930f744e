// Transition effects on small headless ports: an arbitrary code, rectangle, speed and port
// sizes through the panel's runner and the port's own effects. Neither may crash or hang, and
// each must end with the new picture in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/VQCGraphic.h"
#include "engine/VQCPanel.h"
#include "fuzz/graphics/PictureFuzzSetup.h"
#include "graphics/VQCOffscreenPort.h"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    int Byte() { return at < size ? data[at++] : 0; }
    int Signed16() {
        const int v = (Byte() << 8) | Byte();
        return v >= 0x8000 ? v - 0x10000 : v;
    }
};

std::uint8_t* Row(const VQCOffscreenPort& port, int y) {
    const int width = port.GetBounds().GetWidth();
    const int height = port.GetBounds().GetHeight();
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~static_cast<std::size_t>(3);
    const int row = port.GetDib().IsTopDown() != 0 ? y : height - 1 - y;
    return port.GetDib().GetBitsPointer() + stride * static_cast<std::size_t>(row);
}

void Paint(VQCOffscreenPort& port, int seed) {
    for (int y = 0; y < port.GetBounds().GetHeight(); ++y)
        for (int x = 0; x < port.GetBounds().GetWidth(); ++x)
            Row(port, y)[x] = static_cast<std::uint8_t>(10 + (x * 3 + y * 5 + seed) % 230);
}

// The screen holds the slate's pixels (moved by `from`) wherever `r` meets both.
void ExpectNewPicture(const VQCOffscreenPort& screen, const VQCOffscreenPort& slate, VQCRect r, VQCPoint from) {
    r.IntersectWith(screen.GetBounds());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int sx = x + from.x - slate.GetBounds().left;
            const int sy = y + from.y - slate.GetBounds().top;
            if (sx < 0 || sy < 0 || sx >= slate.GetBounds().GetWidth() || sy >= slate.GetBounds().GetHeight()) continue;
            if (Row(screen, y - screen.GetBounds().top)[x - screen.GetBounds().left] != Row(slate, sy)[sx]) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureFuzzSetup();
    Reader in{data, size};
    const int code = in.Byte() % 24 - 2;
    const int sw = 1 + in.Byte() % 40, sh = 1 + in.Byte() % 40;
    const int tw = 1 + in.Byte() % 80, th = 1 + in.Byte() % 80;
    VQCRect r(in.Signed16() % 64, in.Signed16() % 64, in.Signed16() % 64, in.Signed16() % 64);
    const int speed = in.Signed16();
    const bool port = (in.Byte() & 1) != 0;

    VQCOffscreenPort screen(sw, sh);
    VQCOffscreenPort slate(tw, th);
    if (screen.HasBitmap() == 0 || slate.HasBitmap() == 0) return 0;
    Paint(screen, 1);
    Paint(slate, 77);
    if (port) {
        screen.Transition(r, &slate, code, speed);
        ExpectNewPicture(screen, slate, r, VQCPoint(0, 0));
        return 0;
    }
    VQCPanel panel;
    panel.RunTransition(&screen, r, &slate, code, speed);
    // A slide whose slate holds both pictures ends on the second one, which lies the whole
    // rectangle's height or width beside the first.
    VQCRect clipped = r;
    clipped.IntersectWith(screen.GetBounds());
    const bool tall = code == kTransitionSlideDown || code == kTransitionSlideUp;
    const int distance = tall ? r.GetHeight() : r.GetWidth();
    VQCRect both = clipped;
    if (tall) both.bottom = static_cast<std::int16_t>(clipped.bottom + distance);
    else both.right = static_cast<std::int16_t>(clipped.right + distance);
    VQCRect inSlate = clipped;
    inSlate.IntersectWith(slate.GetBounds());
    const bool slide = code >= kTransitionSlideDown && code <= kTransitionSlideLeft && inSlate == clipped &&
                       slate.GetBounds().Contains(both) != 0 && clipped.IsEmpty() == 0;
    ExpectNewPicture(screen, slate, r, slide ? SlideNewPictureOffset(code, r) : VQCPoint(0, 0));
    return 0;
}
