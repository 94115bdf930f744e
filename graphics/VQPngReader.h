// PNG pictures through libpng into an 8-bit top-down section with the current palette.
// Palette pictures keep their indices; true-colour pictures are dithered by libpng to the
// current palette; grey pictures keep their grey levels as indices.
#pragma once

#include <cstdint>

#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

// Result codes of ReadPngFile (0 is success).
constexpr int kPngNoMemory = 1;     // libpng's structures, the section or the row table
constexpr int kPngLibError = 2;     // libpng reported an error (short file, bad signature, bad chunk, ...)
constexpr int kPngUnsupported = 3;  // libpng would deliver rows wider than the section's rows

// Reads the file from its current position (its start), which the caller opened and closes.
// 0 with the picture in `out`; otherwise `out` stays null. The name is not used.
int ReadPngFile(win::HFILE file, const char* name, VQCDib& out);
