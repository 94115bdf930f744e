/*
 * Checks a picture's size, borrows a pooled DC just long enough to create a section of that size,
 * and deletes such sections by handle.
 */
#include "graphics/VQPictureSection.h"

#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/gdi/Gdi.h"

bool VQPictureSizeAllowed(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return false;
    // A picture of 8192 by 8192 takes exactly 64 MiB and still passes.
    return ((width + 3) & ~std::int64_t{3}) * height <= kMaxPictureBytes;
}

VQCDib VQCreatePictureSection(std::int16_t width, std::int16_t height, std::uint8_t** bits,
                              win::HGLOBAL* headerOut) {
    // Cleared first, so that each early return leaves the caller null values.
    if (bits) *bits = nullptr;
    if (headerOut) *headerOut = nullptr;
    if (!VQPictureSizeAllowed(width, height < 0 ? -static_cast<std::int64_t>(height) : height)) return VQCDib();
    win::HDC dc = VQCDCPool::Acquire();
    if (!dc) return VQCDib();
    VQCDib dib = VQCDib::CreateSection(dc, VQGraphicsPalette(), width, height, bits, headerOut);
    VQCDCPool::Release(dc);
    return dib;
}

void VQDeletePictureSection(const VQCDib& dib) {
    if (!dib.IsNull()) win::DeleteObject(dib.GetHandle());
}
