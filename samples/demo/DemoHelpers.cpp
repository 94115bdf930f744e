#include "DemoHelpers.h"

#include <climits>
#include <fstream>

namespace demo {

std::uint8_t Nearest(const std::vector<titlewriter::Rgb>& palette, titlewriter::Rgb want, int avoid) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == avoid) continue;
        int d = 0;
        for (int c = 0; c < 3; ++c) d += (palette[i][c] - want[c]) * (palette[i][c] - want[c]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

titlewriter::ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::int32_t zOrder) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    base.zOrder = zOrder;
    return base;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace demo
