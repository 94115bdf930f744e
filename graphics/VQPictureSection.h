// The 8-bit sections that the picture loaders decode into: made with a DC of the pool and
// the current palette.
#pragma once

#include <cstdint>

#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

// A negative height asks for a top-down section. Null when the pool has no DC free or the
// section cannot be made. headerOut as for VQCDib::CreateSection.
VQCDib VQCreatePictureSection(std::int16_t width, std::int16_t height, std::uint8_t** bits,
                              win::HGLOBAL* headerOut = nullptr);
// Deletes a section made above (a null one is ignored).
void VQDeletePictureSection(const VQCDib& dib);
