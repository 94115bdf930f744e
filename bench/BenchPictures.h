// The pictures the drawing benchmarks decode: long runs (a sky), medium runs (a banded middle)
// and a noisy third, as 8-bit pixels top-down, and their BI_RLE8 coding.
#pragma once

#include <cstdint>
#include <vector>

// `shift` moves the sky and the bands, so that frames of an animation differ.
inline std::vector<std::uint8_t> BenchPicture(int width, int height, int shift) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t v;
            if (y < height / 3) {
                v = static_cast<std::uint8_t>(20 + (y + shift) / 16);
            } else if (y < 2 * height / 3) {
                v = ((x + shift) / 24) % 4 == 0 ? 200 : static_cast<std::uint8_t>(40 + ((x + shift) / 12) % 30);
            } else {
                seed = seed * 1103515245u + 12345u;
                v = static_cast<std::uint8_t>(60 + ((seed >> 16) % 90));
            }
            p[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v;
        }
    return p;
}

// BI_RLE8, bottom row first: runs of 3 or more encoded, the rest absolute.
inline std::vector<std::uint8_t> EncodeBenchRle8(const std::vector<std::uint8_t>& p, int width, int height) {
    std::vector<std::uint8_t> out;
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = p.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 3) {
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(row[x]);
                x += run;
                continue;
            }
            int lit = 0;
            while (x + lit < width && lit < 255) {
                const int at = x + lit;
                if (at + 2 < width && row[at] == row[at + 1] && row[at] == row[at + 2]) break;
                ++lit;
            }
            if (lit < 3) {
                for (int i = 0; i < lit; ++i) {
                    out.push_back(1);
                    out.push_back(row[x + i]);
                }
            } else {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(lit));
                out.insert(out.end(), row + x, row + x + lit);
                if (lit & 1) out.push_back(0);
            }
            x += lit;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}
