// Colour remap tables: for each of the 256 palette indices, the index to draw instead, so that
// a page can be shown greyed, darkened or tinted without new pictures.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

// Colours are 0x00BBGGRR. Modes: 0 unchanged, 1 multiply by the tint, 2 as 1 keeping white,
// 3 tint toward white by luma, 4 as 3 keeping white, 5 all but white become the tint, 6 all but
// white become grey, 7 grey above the threshold's luma rescaled and tinted as in 3, 8 grey at
// least as light as the tint, 9 tinted grey, 10 dark grey.
constexpr int kRemapModeCount = 11;
constexpr std::size_t kRemapBlockBytes = 556;
constexpr std::size_t kRemapTableOffset = 40;

// 1 when the table (256 entries) was filled; 0, leaving it untouched, for no screen DC, no
// memory or a mode outside 0 to 10.
std::int16_t BuildRemapTable(win::HPALETTE palette, int mode, win::COLORREF tint, win::COLORREF threshold,
                             std::int16_t* table);
// A movable block of 556 bytes whose 256 16-bit entries begin at byte 40; entry i is computed
// from palette entry indexMap[i] when a map is given. Null for a bad mode or no memory.
win::HGLOBAL ComputeRemap(win::HPALETTE palette, const std::uint8_t* indexMap, int mode, win::COLORREF tint,
                          win::COLORREF threshold);
