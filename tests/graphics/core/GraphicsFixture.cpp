/*
 * Builds the surroundings a port needs (window class, palette, hooks, WinG switch, DC pool) before
 * each test and takes them down afterwards, roughly in reverse. The pixel helpers find a port's
 * DIB through Geo and reach single bytes through Address, so tests set up and check pictures
 * without using the drawing code under test. ExpectGolden turns such pixels into an indexed
 * picture that it either compares with a stored PNG or writes as the new one.
 */
#include "GraphicsFixture.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/gdi/Screenshot.h"

namespace gfxtest {

using namespace win;

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

struct Geometry {
    std::uint8_t* bits = nullptr;
    int width = 0, height = 0, stride = 0;
    bool topDown = false;
};

// A port without bits yields a null pointer and zero sizes, so loops over the result do nothing
// and At and Put can report it.
Geometry Geo(const VQCOffscreenPort& port) {
    Geometry g;
    BITMAPINFOHEADER h;
    g.bits = VQCDib::GetBits(port.GetDib(), &h);
    if (!g.bits) return g;
    g.width = h.biWidth;
    g.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // DIB rows are padded to four bytes: a width of 9 gives a stride of 12.
    g.stride = (g.width + 3) & ~3;
    g.topDown = h.biHeight < 0;
    return g;
}

std::uint8_t* Address(const Geometry& g, int x, int y) {
    // Bottom-up bitmaps store the lowest picture row first: with height 7, picture row 0 is memory
    // row 6.
    const int row = g.topDown ? y : g.height - 1 - y;
    return g.bits + static_cast<std::ptrdiff_t>(row) * g.stride + x;
}

}  // namespace

void GraphicsTest::SetUp() {
    qz32test::HeadlessTest::SetUp();
    WNDCLASSA wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "GraphicsTestWindow";
    RegisterClassA(&wc);

    // LOGPALETTE ends in an array of variable length, so it is laid out in a raw block with room
    // for all 256 entries.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
    // With PC_EXPLICIT the entry's low word is a hardware palette index, so static entry i refers
    // to slot i itself. PC_NOCOLLAPSE in the other entries keeps them from being merged with equal
    // colours.
    for (int i = 0; i < 256; ++i)
        entries[i] = IsStaticEntry(i) ? PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT} : Colour(i);
    m_Palette = CreatePalette(lp);
    // The hooks capture this and read the members at each call, so a test can change m_Key between
    // copies. TearDown has to replace them before the fixture goes away.
    VQGetFoundationHooks().CurrentPalette = [this] { return m_Palette; };
    VQGetGraphicsHooks().TransparentIndex = [this] { return m_Key; };
    VQSetWinGSwitch(WinGSwitch());
    // FifthPortReportsThePoolLimit counts on exactly four DCs.
    VQCDCPool::Init(4);
}

void GraphicsTest::TearDown() {
    VQCDCPool::Shutdown();
    VQGetFoundationHooks() = VQFoundationHooks{};
    VQGetGraphicsHooks() = VQGraphicsHooks{};
    VQSetWinGSwitch(0);
    if (m_Palette) DeleteObject(m_Palette);
    qz32test::HeadlessTest::TearDown();
}

// Index 150 gives red 150, green 174 (5550 modulo 256) and blue 105.
PALETTEENTRY GraphicsTest::Colour(int i) {
    // Distinct for 10-245: red and blue together identify i.
    return PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>((i * 37) & 0xFF), static_cast<BYTE>(255 - i),
                        PC_NOCOLLAPSE};
}

HWND GraphicsTest::MakeWindow(int x, int y, int width, int height) {
    HWND w = CreateWindowExA(0, "GraphicsTestWindow", "", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr,
                             nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HPALETTE old = SelectPalette(dc, m_Palette, FALSE);
    RealizePalette(dc);
    // The old palette goes back in before the DC is released, so that m_Palette is not left
    // selected when TearDown deletes it.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(w, dc);
    return w;
}

std::uint8_t GraphicsTest::At(const VQCOffscreenPort& port, int x, int y) {
    Geometry g = Geo(port);
    if (!g.bits || x < 0 || y < 0 || x >= g.width || y >= g.height) {
        // ASSERT macros need a void function, so this records a non-fatal failure and the caller
        // carries on with 0.
        ADD_FAILURE() << "pixel " << x << "," << y << " outside the port";
        return 0;
    }
    return *Address(g, x, y);
}

void GraphicsTest::Put(VQCOffscreenPort& port, int x, int y, std::uint8_t v) {
    Geometry g = Geo(port);
    ASSERT_TRUE(g.bits && x >= 0 && y >= 0 && x < g.width && y < g.height);
    *Address(g, x, y) = v;
}

void GraphicsTest::Fill(VQCOffscreenPort& port, std::uint8_t v) {
    Geometry g = Geo(port);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) *Address(g, x, y) = v;
}

void GraphicsTest::FillPattern(VQCOffscreenPort& port) {
    Geometry g = Geo(port);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) *Address(g, x, y) = Pattern(x, y);
}

std::vector<std::uint8_t> GraphicsTest::Pixels(const VQCOffscreenPort& port) {
    Geometry g = Geo(port);
    std::vector<std::uint8_t> out;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) out.push_back(*Address(g, x, y));
    return out;
}

void GraphicsTest::ExpectGolden(const std::string& name, int width, int height,
                                const std::vector<std::uint8_t>& pixels) {
    IndexedPicture pic;
    pic.width = width;
    pic.height = height;
    pic.pixels = pixels;
    pic.palette.resize(256);
    // The twenty static colours sit at both ends of the palette: 0-9 map to themselves, and
    // 246-255 map to 10-19 by subtracting 236.
    for (int i = 0; i < 256; ++i) pic.palette[static_cast<std::size_t>(i)] = IsStaticEntry(i) ? StaticColour(i < 10 ? i : i - 236) : Colour(i);
    for (auto& e : pic.palette) e.peFlags = 0;
    const std::string path = std::string(QZ32_SOURCE_DIR) + "/tests/golden/graphics/" + name + ".png";
    const char* update = std::getenv("QZ32_UPDATE_GOLDEN");
    // Only the exact value 1 selects writing. Such a run compares nothing, and a suite that runs
    // both ways writes the same file twice, leaving the later picture.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        ASSERT_TRUE(WriteIndexedPng(path, pic, &error)) << error;
        return;
    }
    IndexedPicture golden;
    std::string error;
    ASSERT_TRUE(ReadIndexedPng(path, &golden, &error)) << "missing or unreadable golden " << path << ": " << error;
    ASSERT_EQ(golden.width, width);
    ASSERT_EQ(golden.height, height);
    ASSERT_EQ(golden.pixels.size(), pixels.size());
    // Differences are counted rather than asserted one by one, so a bad picture gives one message.
    // The size check above keeps the indexing in range.
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) differing += golden.pixels[i] != pixels[i];
    EXPECT_EQ(differing, 0) << name << ": pixels that differ from the golden picture";
    ASSERT_GE(golden.palette.size(), 256u);
    // Equal indices under another palette would still look different, so the colours are compared
    // too.
    for (int i = 0; i < 256; ++i) {
        const auto& a = golden.palette[static_cast<std::size_t>(i)];
        const auto& b = pic.palette[static_cast<std::size_t>(i)];
        EXPECT_TRUE(a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue) << name << " palette entry " << i;
    }
}

}  // namespace gfxtest
