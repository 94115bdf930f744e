// Drawing and measuring a 2,000-character paragraph with the program's strip font "Sans12"
// in a 600-pixel-wide off-screen port: DrawParagraph beside a plain FreeType 1-bit render of
// the same characters at the same height, each bitmap copied into the port; CountLines beside
// a loop summing widths from a 256-entry array.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/VQCTextWriter.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQTextHooks.h"
#include "platform/core/Host.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"
#include "tools/titlewriter/TitleContextRecords.h"

namespace {

// Setup is built once, on the first call to Get, and holds everything the four benchmarks share:
// the port, the font, the styles, the text and the width array. Both drawing loops write into that
// one port and both measuring loops walk the same string, so within a pair the work on the text is
// what differs. The writer reaches Setup's font, style and glyph bitmaps through the text hooks,
// which must be set before a writer draws. main looks the times up by benchmark function name, so
// the strings given to PrintRatio must follow a renamed function.
constexpr int kWidth = 600;
constexpr int kHeight = 480;
constexpr const char* kFont = "Sans12";

// Picks words by a fixed formula, so the text is the same in every run. There are 21 words, and a
// step of 7 alone would repeat just words 0, 7 and 14; adding i / 3 moves the pattern on by one
// after three words. The first indices are 0, 7, 14, 1, 8: "the to followed children their".
std::string Text() {
    static const char* const words[] = {"the", "children", "sent", "a", "postcard", "from", "Lisbon", "to",
                                        "their", "friends,", "who", "collected", "stickers", "and", "followed",
                                        "treks", "across", "mountains;", "weather-maps", "showed", "rain."};
    std::string text;
    for (std::size_t i = 0; text.size() < 2000; ++i) {
        text += words[(i * 7 + i / 3) % (sizeof words / sizeof *words)];
        text += ' ';
    }
    // The loop ends at or past 2000 characters, so the last word may be cut here. The exact length
    // matters because the item counts below are written as 2000 per iteration.
    text.resize(2000);
    return text;
}

// The headless layer, the pool, the palette, the strip font and the text hooks, made once.
struct Setup {
    // The host is installed before the pool, the stock palette and the port are asked for. The
    // hooks capture this, so the object must neither move nor be destroyed while text can still be
    // drawn.
    Setup() {
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        win::SetHost(std::make_unique<win::HeadlessHost>(options));
        VQCDCPool::Init(4);
        palette = static_cast<win::HPALETTE>(win::GetStockObject(win::DEFAULT_PALETTE));
        VQGetFoundationHooks().CurrentPalette = [this] { return palette; };
        for (const auto& record : titlewriter::ReadGlyphTable(QZ32_GLYPH_TABLE)) {
            // Other fonts in the table are passed over. If no record has the name, the font stays
            // without glyphs and height.
            if (record.name != kFont) continue;
            font.SetName(kFont);
            font.SetHeight(record.height);
            for (const auto& g : record.glyphs) font.AddGlyph(new VQCBitmapGlyph(g.character, g.x, g.width));
        }
        normal = VQCDib::LoadResource("Sans121d");
        highlight = VQCDib::LoadResource("Sans122d");
        charStyle.m_Id = 1;
        charStyle.m_Face = kFont;
        paraStyle.m_CharStyleId = 1;
        VQTextHooks& h = VQGetTextHooks();
        h.GetCharStyle = [this](std::int32_t) { return &charStyle; };
        h.FindGlyphFont = [this](const char*) { return &font; };
        h.GetGlyphBaseName = [] { return kFont; };
        h.GetGlyphBitmap1 = [this] { return normal; };
        h.GetGlyphBitmap2 = [this] { return highlight; };
        h.LoadGlyphBitmaps = [](const char*) {};
        // The height is negative, as for a top-down DIB. The FreeType loop relies on that order
        // when it takes the first row in memory as the top one.
        port = std::make_unique<VQCOffscreenPort>(kWidth, -kHeight);
        text = Text();
        // Fills in widths just for characters that occur in the text; the other entries stay 0.
        // The cast keeps a character above 127 from becoming a negative index where char is
        // signed.
        for (const char c : text) widths[static_cast<std::uint8_t>(c)] = font.CharWidth(static_cast<std::uint8_t>(c));
    }
    win::HPALETTE palette = nullptr;
    VQCBitmapFont font;
    VQCDib normal, highlight;
    VQCCharStyle charStyle;
    VQCParaStyle paraStyle;
    std::unique_ptr<VQCOffscreenPort> port;
    std::string text;
    std::int32_t widths[256] = {};
};

Setup& Get() {
    // Allocated and not deleted, so the pointers captured by the hooks stay good until the process
    // ends. Each benchmark calls this ahead of its loop, which keeps the setup out of the timing.
    static Setup* setup = new Setup();
    return *setup;
}

void BM_DrawParagraph(benchmark::State& state) {
    Setup& s = Get();
    const VQCRect clip(0, 0, kWidth, kHeight);
    std::int32_t lines = 0;
    for (auto _ : state) {
        // A new writer for each pass puts the start back at (0, 0), since drawing moves the
        // writer's position. Its construction is therefore part of the measured time.
        VQCTextWriter writer(s.port->GetHDC(), &s.paraStyle, VQCPoint(0, 0), &clip);
        writer.DrawParagraph(s.text.c_str(), 0);
        // Despite its name this is the y position after the paragraph, not a count of lines; it is
        // reported as "bottom".
        lines = writer.GetPosition().y;
        benchmark::DoNotOptimize(s.port->GetDib().GetBitsPointer());
    }
    state.counters["bottom"] = lines;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2000);
}
BENCHMARK(BM_DrawParagraph)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeMonochrome(benchmark::State& state) {
    Setup& s = Get();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    win::LOGFONTA lf;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    const std::string file = win::gdi::FontEngine::Get().FileFor(lf);
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        state.SkipWithError("no FreeType face");
        return;
    }
    // A width of 0 tells FreeType to use the height for both, so the glyphs get the strip font's
    // height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s.font.GetHeight()));
    const int lineHeight = s.font.GetHeight();
    // FreeType metrics are in 1/64 pixel, so the shift gives whole pixels: 704 >> 6 is 11.
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    std::uint8_t* bits = s.port->GetDib().GetBitsPointer();
    // DIB rows are padded to a multiple of 4 bytes. At 600 pixels nothing is added: 603 & ~3 is
    // 600.
    const int stride = (kWidth + 3) & ~3;
    for (auto _ : state) {
        int x = 0, y = 0;
        for (const char c : s.text) {
            // The glyph is loaded and rendered again for each character, with no cache, so
            // rasterising is part of the reference time. A character that fails to load is skipped
            // and takes no room.
            if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) continue;
            const FT_GlyphSlot g = face->glyph;
            const int advance = static_cast<int>(g->advance.x >> 6);
            // Breaks at any character, not between words. At x = 590 an advance of 9 stays on the
            // line (599), while an advance of 10 reaches 600 and starts the next one.
            if (x + advance >= kWidth) {
                x = 0;
                y += lineHeight;
            }
            const FT_Bitmap& bm = g->bitmap;
            for (unsigned row = 0; row < bm.rows; ++row) {
                // bitmap_top is the distance from the baseline up to the glyph's first row. With y
                // = 15, ascent = 11 and bitmap_top = 9, row 0 lands on port row 17. Rows outside
                // the port are dropped before a pointer is formed.
                const int py = y + ascent - g->bitmap_top + static_cast<int>(row);
                if (py < 0 || py >= kHeight) continue;
                const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                std::uint8_t* dst = bits + static_cast<std::ptrdiff_t>(py) * stride;
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int px = x + g->bitmap_left + static_cast<int>(col);
                    // One bit per pixel, highest bit first: column 10 is byte 1, mask 0x20. Clear
                    // bits are written too, as 255, so the whole glyph box is overwritten.
                    if (px >= 0 && px < kWidth) dst[px] = (src[col >> 3] & (0x80 >> (col & 7))) ? 0 : 255;
                }
            }
            x += advance;
        }
        benchmark::DoNotOptimize(bits);
    }
    // The face goes first, because closing the library also destroys the faces it still owns.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2000);
}
BENCHMARK(BM_FreeTypeMonochrome)->Unit(benchmark::kMicrosecond);

void BM_CountLines(benchmark::State& state) {
    Setup& s = Get();
    const VQCRect clip(0, 0, kWidth, kHeight);
    // Made once outside the loop, unlike in BM_DrawParagraph, so just the counting is timed.
    VQCTextWriter writer(s.port->GetHDC(), &s.paraStyle, VQCPoint(0, 0), &clip);
    std::int32_t lines = 0;
    for (auto _ : state) {
        lines = writer.CountLines(s.text.c_str());
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_CountLines);

// Adds the widths without looking for line breaks, so it is a floor for measuring the text, not an
// equal piece of work.
void BM_SumWidths(benchmark::State& state) {
    Setup& s = Get();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const char c : s.text) sum += s.widths[static_cast<std::uint8_t>(c)];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumWidths);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Neither pair has a goal, so only the ratio is printed. The two sides run one after the
    // other, not in shared iterations, so a change in machine load between them shows in the
    // ratio.
    reporter.PrintRatio("DrawParagraph, 2000 characters, 600 px (FreeType 1-bit render and copy)", "BM_DrawParagraph",
                        "BM_FreeTypeMonochrome");
    reporter.PrintRatio("CountLines, 2000 characters (summing widths from a 256-entry array)", "BM_CountLines",
                        "BM_SumWidths");
    benchmark::Shutdown();
    return 0;
}
