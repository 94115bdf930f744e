// Writing the screen as the user sees it (cursor and caret excluded) to an 8-bit palette PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace win {

bool SaveScreenshotPng(const std::string& path);

// An 8-bit palette picture: top-down indices and 256 colours.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<PALETTEENTRY> palette;  // 256 entries
};
IndexedPicture CaptureScreen();
// PNG files of indexed pictures, for screenshots and golden pictures in tests.
bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string* error = nullptr);
bool ReadIndexedPng(const std::string& path, IndexedPicture* picture, std::string* error = nullptr);

}  // namespace win
