// Sprite tests: a page "room" whose one panel (id 1, 640 by 460) is a SpritePanel holding the
// objects a test gives, with the title's scripts installed, a global counter procedures can
// count on and frame pictures written below the page's folder. Times are passed to the sprites
// by hand unless a test runs the panel's idle pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpritePanel.h"
#include "sprites/VQCTitleContextBase.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/ScriptAssembler.h"

namespace spritetest {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr std::int32_t kCounter = 50;  // global number variable
constexpr std::int32_t kMouse = 51;    // system point variable (the mouse position)

// A procedure of an event kind that adds `step` to the global counter.
tw::ScriptProcedureRecord Counting(std::int32_t kind, std::int32_t parameter = 0, std::int32_t flags = 0,
                                   std::int32_t step = 1, std::array<std::int16_t, 4> region = {});

// A sprite record: `frames` frames of base name `base`, id `id`, at `x`, `y`.
tw::SpriteRecord SpriteAt(std::int32_t id, const std::string& base, std::int32_t frames, std::int16_t x, std::int16_t y);

// The title context of sprite tests: a sprite library the test may fill before the start.
class LibraryContext : public VQCTitleContextBase {};

class SpriteTest : public pagetest::PageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames base0001 ... of w by h; frame i has colour `first + i - 1` with a 1-pixel
    // transparent (index 255) column at its left.
    void WriteFrames(const std::string& base, int count, int w, int h, std::uint8_t first = 100);
    void WriteFrame(const std::string& name, int w, int h, std::uint8_t colour, const std::string& folder = "room");
    // Starts the engine, with Library() as its title context, on the room page with these
    // objects of the sprite panel.
    std::int16_t StartRoom(const std::vector<tw::ObjectRecord>& objects);
    // A sprite read from its record, owned by the library (which exists from SetUp on).
    VQCSprite* AddLibrarySprite(const tw::SpriteRecord& record);
    VQCSpriteLibrary& Library() { return m_Library->GetSpriteLibrary(); }
    VQCSpritePanel* Panel();
    VQCSprite* SpriteOf(std::int32_t id);
    std::int32_t Counter();

    std::vector<tw::Rgb> m_Palette;
    LibraryContext* m_Library = nullptr;  // owned by the engine once it starts
    bool m_LibraryGiven = false;
};

}  // namespace spritetest
