// Range-control tests: the click tests' page, with the keyword "ScrollBar" built as the engine's
// scroll bar (the title's variant lives above this library), 16-pixel part pictures in the
// page's folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ClickFixture.h"
#include "objects/VQCScrollBarBase.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace rangetest {

// Counts the notifications a display object is sent.
class NotifyProbe : public VQCDisplayObject {
public:
    std::int16_t Notify(std::int32_t code, std::int32_t, std::int32_t, std::int32_t) override {
        codes.push_back(code);
        return 0;
    }
    int Count(std::int32_t code) const;
    std::vector<std::int32_t> codes;
};

class RangeTest : public clicktest::ClickTest {
protected:
    // The bar's part pictures, each 16 wide: "up", "down", "thumb" 16 high of 40, 41, 42;
    // "track" 8 high, row r of index 50 + r; the pressed variants "uppress", "downpress",
    // "thumbdrag" of 43, 44, 45 and "trackpress" (8 high, row r of 60 + r).
    void SetUp() override;

    // A scroll bar (id 30) at (100, 10)-(116, 210) over 0 .. `maximum` with all eight parts
    // (only the first four without `pressed`): the track runs from 26 to 194.
    titlewriter::ScrollBarRecord Bar(std::int32_t maximum = 100, bool pressed = true);
    VQCScrollBarBase* ScrollBar() { return ObjectAs<VQCScrollBarBase>(30); }
};

}  // namespace rangetest
