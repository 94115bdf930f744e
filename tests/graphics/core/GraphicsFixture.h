// Fixture for the graphics core: a fresh headless layer, a pool of four DCs, a current palette
// whose entries 10-245 are distinct colours (the statics explicit), a transparent index the
// test can change, and helpers that read and write off-screen ports by picture coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/VQCOffscreenPort.h"
#include "platform/core/Window.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "support/HeadlessTest.h"

namespace gfxtest {

class GraphicsTest : public qz32test::HeadlessTest {
public:

    // Colour of palette entry i (10-245); the statics are the system's.
    static win::PALETTEENTRY Colour(int i);
    win::HPALETTE Palette() const { return m_Palette; }

    // A visible popup whose client area is width x height at (x, y) of the screen, with the
    // palette realised so that its indices are the hardware's.
    win::HWND MakeWindow(int x, int y, int width, int height);

    // Off-screen pixels by picture coordinates (row 0 at the top, either orientation).
    static std::uint8_t At(const VQCOffscreenPort& port, int x, int y);
    static void Put(VQCOffscreenPort& port, int x, int y, std::uint8_t v);
    static void Fill(VQCOffscreenPort& port, std::uint8_t v);
    // A pattern that differs at every pixel of a small port: 10 + (x + 7y) % 200.
    static std::uint8_t Pattern(int x, int y) { return static_cast<std::uint8_t>(10 + (x + 7 * y) % 200); }
    static void FillPattern(VQCOffscreenPort& port);

    // Compares the pixels and palette with tests/golden/graphics/<name>.png; with
    // QZ32_UPDATE_GOLDEN=1 in the environment writes the file instead.
    void ExpectGolden(const std::string& name, int width, int height, const std::vector<std::uint8_t>& pixels);
    static std::vector<std::uint8_t> Pixels(const VQCOffscreenPort& port);

    std::uint8_t m_Key = 200;

protected:
    // The WinG switch for the test: on, as the engine runs, unless the suite runs both ways
    // (qz32test::BothWinG).
    virtual std::int16_t WinGSwitch() const { return 1; }
    void SetUp() override;
    void TearDown() override;

private:
    win::HPALETTE m_Palette = nullptr;
};

}  // namespace gfxtest
