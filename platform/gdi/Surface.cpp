#include "platform/gdi/Surface.h"

#include <new>

namespace win::gdi {

namespace {
// Larger than any surface the program makes (a printed page at 300 dpi is about 9 MB).
constexpr std::size_t kMaxSurfaceBytes = std::size_t{256} << 20;
}  // namespace

bool Surface::Allocate(int width, int height, int bitsPerPixel, int stride, bool topDown) {
    if (width <= 0 || height <= 0 || stride <= 0) return false;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) return false;
    std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (bytes / static_cast<std::size_t>(height) != static_cast<std::size_t>(stride) || bytes > kMaxSurfaceBytes)
        return false;
    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[bytes]());
    if (!data) return false;
    m_owned = std::move(data);
    m_bits = m_owned.get();
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_stride = stride;
    m_topDown = topDown;
    return true;
}

void Surface::View(const std::uint8_t* bits, int width, int height, int bitsPerPixel, int stride, bool topDown) {
    m_owned.reset();
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_bpp = bitsPerPixel;
    m_stride = stride;
    m_topDown = topDown;
}

}  // namespace win::gdi
