// Printing tests: a started engine on a 10 by 10 page, the print sink writing into the test's
// folder, pictures to print, the printed pages read back, and a probe that runs inside a job.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "PageFixture.h"
#include "graphics/VQCDib.h"
#include "platform/gdi/Screenshot.h"

namespace printtest {

// Palette indices of the title palette the page's probes draw with.
constexpr std::int32_t kMaroon = 1;
constexpr std::int32_t kGreen = 2;
constexpr std::int32_t kNavy = 4;

// A section in the current palette, `fill(x, y)` giving each pixel's index.
VQCDib MakePicture(int width, int height, const std::function<std::uint8_t(int, int)>& fill);

// A picture as the packed DIB PrintDib takes; the block goes with the object.
class PackedPicture {
public:
    explicit PackedPicture(const VQCDib& picture);
    ~PackedPicture();
    PackedPicture(const PackedPicture&) = delete;
    PackedPicture& operator=(const PackedPicture&) = delete;
    const win::BITMAPINFO* Info() const { return m_Info; }
    const void* Bits() const { return m_Bits; }

private:
    win::HGLOBAL m_Block = nullptr;
    win::BITMAPINFO* m_Info = nullptr;
    void* m_Bits = nullptr;
};

// The colour of a picture's pixel, as 0xRRGGBB.
std::uint32_t ColourAt(const win::IndexedPicture& picture, int x, int y);
// The colour of an entry of the current palette, as 0xRRGGBB.
std::uint32_t PaletteColour(std::int32_t index);
// The number of top-level dialog windows ("#32770").
int OpenDialogs();

class PrintTest : public pagetest::PageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the engine on a base page whose panel (0, 0)-(10, 10) is navy with a maroon square
    // (0, 0)-(5, 5) and a green one (5, 5)-(10, 10).
    void StartTenByTen();
    // The pages of the latest printed document, read back.
    win::IndexedPicture PrintedPage(std::size_t page = 0);
    std::size_t PrintedPageCount();
    // Runs `probe` the first time the program serves its messages, which in a print job is
    // inside the job.
    void DuringJob(std::function<void()> probe);
    std::string PrintFolder() const { return HomeDir() + "/print"; }
};

}  // namespace printtest
