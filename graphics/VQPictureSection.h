// The 8-bit sections that the picture loaders decode into: made with a DC of the pool and
// the current palette.
#pragma once

#include <cstdint>

#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

// The largest picture a loader accepts: 8192 pixels on either side and 64 MiB of rows (each
// padded to 4 bytes). Loaders check the size a file gives before allocating anything for it,
// so that a few bytes of header cannot ask for hundreds of megabytes.
constexpr std::int64_t kMaxPictureSide = 8192;
constexpr std::int64_t kMaxPictureBytes = std::int64_t{64} << 20;
bool VQPictureSizeAllowed(std::int64_t width, std::int64_t height);

// A negative height asks for a top-down section. Null when the pool has no DC free, the size is
// not allowed or the section cannot be made. headerOut as for VQCDib::CreateSection.
VQCDib VQCreatePictureSection(std::int16_t width, std::int16_t height, std::uint8_t** bits,
                              win::HGLOBAL* headerOut = nullptr);
// Deletes a section made above (a null one is ignored).
void VQDeletePictureSection(const VQCDib& dib);
