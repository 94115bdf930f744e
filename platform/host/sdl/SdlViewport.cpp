/*
 * Computes where the scaled picture sits in the window and maps window pixels back.
 */
#include "platform/host/sdl/SdlViewport.h"

#include <algorithm>

namespace win {
namespace {

// Rounds down for positive b: -1 / 2 gives -1, where plain division would give 0 and put an
// outside pixel on the first column.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void SdlViewport::Set(const ViewRect& source, int outputW, int outputH, int scale) {
    m_source = source;
    m_scale = std::max(scale, 1);
    m_dest.w = source.w * m_scale;
    m_dest.h = source.h * m_scale;
    // A picture larger than the output starts at 0 instead of being centred.
    m_dest.x = std::max(0, (outputW - m_dest.w) / 2);
    m_dest.y = std::max(0, (outputH - m_dest.h) / 2);
}

void SdlViewport::WindowToScreen(int wx, int wy, int& sx, int& sy) const {
    sx = m_source.x + FloorDiv(wx - m_dest.x, m_scale);
    sy = m_source.y + FloorDiv(wy - m_dest.y, m_scale);
}

int SdlViewport::FitScale(int w, int h, int outputW, int outputH) {
    if (w <= 0 || h <= 0) return 1;
    return std::max(1, std::min(outputW / w, outputH / h));
}

}  // namespace win
