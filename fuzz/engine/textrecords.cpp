// Fuzz target: the input's first two bytes (big-endian) give the length of a style table that
// follows; the rest is a glyph-font list. Whatever loads is then used: every paragraph and
// character style measures and draws a fixed text on an off-screen port, with the program's
// strip pairs for fonts whose names it carries and none for the others.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/VQCTextWriter.h"
#include "fuzz/graphics/PictureFuzzSetup.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQTextHooks.h"
#include "platform/gdi/Gdi.h"

namespace {

// Spaces, a tab, hyphens and two bytes above 0x7F give the line breaker and the glyph lookup more
// than plain letters. The hex escapes end at the apostrophe and at the space; a hex digit right
// behind one would be swallowed into it.
const char kText[] = "The quick brown fox-terrier jumps over\tthe lazy dog; Zo\xeb's caf\xe9 is a very-long-word-with-hyphens.";

// The strip pair that the glyph hooks hand out, kept with the name it was asked for. Drop deletes
// the bitmaps by handle and then resets both members, so no deleted handle stays behind for the
// next Drop.
struct Strips {
    std::string name;
    VQCDib normal, highlight;
    void Drop() {
        if (!normal.IsNull()) win::DeleteObject(normal.GetHandle());
        if (!highlight.IsNull()) win::DeleteObject(highlight.GetHandle());
        normal = highlight = VQCDib();
    }
};

// Runs for every input. The palette is static so that the hook, a lambda without captures, can
// still return it after Setup has ended; as a stock object it needs no deletion.
void Setup() {
    PictureFuzzSetup();
    static const win::HPALETTE palette = static_cast<win::HPALETTE>(win::GetStockObject(win::DEFAULT_PALETTE));
    VQGetFoundationHooks().CurrentPalette = [] { return palette; };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    if (size < 2) return 0;
    // The size test above keeps size - 2 from wrapping. With 10 bytes of input, a length of 3
    // gives 3 style bytes and 5 font bytes, while a length of 256 is cut to 8 and leaves the font
    // list an empty stream.
    const std::size_t split = std::min<std::size_t>(size - 2, (static_cast<std::size_t>(data[0]) << 8) | data[1]);
    VQCStyleTable table;
    VQCInStream styleStream(data + 2, static_cast<std::int32_t>(split));
    table.Load(styleStream);
    VQCBitmapFontList fonts;
    VQCInStream fontStream(data + 2 + split, static_cast<std::int32_t>(size - 2 - split));
    fonts.Load(fontStream);

    Strips strips;
    // A reference to the program-wide hooks. The lambdas below capture the table, the fonts and
    // the strips of this call by reference, so none may stay installed once the call returns.
    VQTextHooks& hooks = VQGetTextHooks();
    hooks.GetCharStyle = [&](std::int32_t id) { return table.GetCharStyle(id); };
    hooks.FindGlyphFont = [&](const char* name) -> VQCBitmapFont* {
        // The first font of that name wins when the list carries duplicates.
        for (VQCBitmapFont* f = fonts.First(); f != nullptr; f = fonts.Next(f))
            if (f->GetName() == name) return f;
        return nullptr;
    };
    hooks.GetGlyphBaseName = [&] { return strips.name.c_str(); };
    hooks.GetGlyphBitmap1 = [&] { return strips.normal; };
    hooks.GetGlyphBitmap2 = [&] { return strips.highlight; };
    hooks.LoadGlyphBitmaps = [&](const char* name) {
        // The old pair must go before the members are overwritten, or its handles would be lost. A
        // font named "Abc" then takes the resources "Abc1d" and "Abc2d".
        strips.Drop();
        strips.name = name;
        strips.normal = VQCDib::LoadResource((strips.name + "1d").c_str(), 1);
        strips.highlight = VQCDib::LoadResource((strips.name + "2d").c_str(), 1);
    };

    // Collects the measurements; the return value depends on it, so the results count as used.
    std::int64_t sum = 0;
    {
        // The inner block ends the port while the hooks still work and before the strips are
        // deleted.
        VQCOffscreenPort port(160, -90);
        const VQCRect clip(4, 3, 150, 90);
        int n = 0;
        // At most six paragraph styles run, however many were loaded, which bounds the time per
        // input. The flag passed to DrawParagraph alternates 0, 1, 0, 1 with n.
        for (VQCParaStyle* p = table.GetParaStyles().First(); p != nullptr && n < 6; p = table.GetParaStyles().Next(p), ++n) {
            VQCTextWriter w(port.GetHDC(), p, VQCPoint(4, 3), &clip);
            sum += w.CountLines(kText);
            sum += w.HeightOfLines(3);
            sum += w.CharsInWidth(kText, 97);
            sum += w.TextWidth(kText, 20, 5);
            w.DrawParagraph(kText, static_cast<std::int16_t>(n & 1));
            sum += w.GetPosition().y;
        }
        n = 0;
        for (VQCCharStyle* c = table.GetCharStyles().First(); c != nullptr && n < 6; c = table.GetCharStyles().Next(c), ++n) {
            VQCTextWriter w(port.GetHDC(), c, VQCPoint(0, 80), nullptr);
            w.DrawRun(-1, kText, 1);
            // The break position is a pointer, so it is counted as found or not found instead of
            // being added.
            sum += w.FindBreak(kText, 50) != nullptr ? 1 : 0;
            sum += w.LineHeight();
        }
    }
    // Must come before the table, fonts and strips go out of scope, since the hooks refer to them.
    hooks = VQTextHooks();
    strips.Drop();
    return sum == -1;
}
