// Pictures for test titles and the demo title, drawn by code in the title's palette: 8-bit
// BMP files (plain or RLE8) and 8-bit palette PNG files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace titlewriter {

using Rgb = std::array<std::uint8_t, 3>;

// Top-down rows of palette indices.
struct Picture {
    Picture() = default;
    Picture(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}

    std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // Fills [left, right) x [top, bottom), cut to the picture.
    void Fill(int left, int top, int right, int bottom, std::uint8_t index);

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The colours of a logical palette file (version, count, then red, green, blue, flags an
// entry); empty when the file cannot be read.
std::vector<Rgb> ReadPaletteFile(const std::string& path);

// A BMP file of the picture with the palette as its colour table, bottom-up; `rle8` encodes
// the rows as RLE8 runs.
std::vector<std::uint8_t> BmpBytes(const Picture& picture, const std::vector<Rgb>& palette, bool rle8 = false);
// A PNG file of colour type palette, 8 bits a pixel.
std::vector<std::uint8_t> PngBytes(const Picture& picture, const std::vector<Rgb>& palette);

}  // namespace titlewriter
