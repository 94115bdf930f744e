// Captioned copies of a page picture, for printing and the clipboard: the picture with a white
// band below it holding one or two centred caption lines, or the string table's notice line.
#pragma once

#include <cstdint>

#include "foundation/VQMessageIds.h"
#include "graphics/VQCDib.h"

// With deleteOriginal the given picture's bitmap is deleted and `dib` is emptied, so nothing
// reads the deleted bitmap through it.
// The picture with a 40-pixel band carrying string-table text 6000.
VQCDib AddNoticeBand(VQCDib& dib, std::int16_t deleteOriginal);
// The picture with a 40-pixel band per caption line (the second only when it is not empty).
// The result is at least as wide as each line; the picture stays at the top left.
VQCDib AddCaptionBand(VQCDib& dib, const char* caption1, const char* caption2, std::int16_t deleteOriginal);
// 1 for Japanese, Korean and traditional Chinese (language ids 1041, 1042 and 1028).
std::int16_t IsFarEastLanguage();
