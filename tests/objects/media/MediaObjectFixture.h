// Tests of the animation objects: the click tests' page with the engine's media classes, three
// frame animations with 0.1 s of sound a frame written below C:\data, a pump on the virtual
// clock with the headless audio completing buffers, and a count of on_finish.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ClickFixture.h"
#include "engine/VQCResource.h"
#include "foundation/VQCObject.h"

namespace mediaobjecttest {

// Counts the on_finish events raised anywhere.
class FinishCounter : public VQCObject {
public:
    void OnHookAfter(VQCHook*, VQHookParam) override { ++count; }
    int count = 0;
};

class MediaObjectTest : public clicktest::ClickTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // C:\data\<name>.ani: `frames` frames of 16 x 12 at (4, 2) of the animation's origin, frame
    // i filled with index 40 + 20 i, each with 100 ms of 8-bit sound, after two lead-in blocks.
    void WriteAnimation(const std::string& name, int frames = 3);
    // Dispatches messages until `done` holds; false after `limitMs` of virtual time.
    bool PumpUntil(const std::function<bool()>& done, std::uint32_t limitMs = 10000);
    // A press and a release at one point.
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    // The shared animation of that name, or null.
    VQCResource* Animation(const std::string& name);
    int Finishes() const { return m_Finishes.count; }

private:
    FinishCounter m_Finishes;
    VQCHook* m_Hook = nullptr;
};

}  // namespace mediaobjecttest
