// One action of an action list: its type number, then the class's own fields as they stand
// (records carry no length, so the bytes must be exactly what the class reads).
#pragma once

#include <cstdint>
#include <vector>

namespace titlewriter {

struct ActionRecord {
    std::int16_t type = 0;
    std::vector<std::uint8_t> fields;
};

}  // namespace titlewriter
