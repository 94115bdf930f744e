// Fuzz target: PNG loading of arbitrary bytes through libpng into sections of the pool. The
// first byte picks the current palette (none, or one of distinct colours).
#include "PictureFuzzSetup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"

namespace {

win::HPALETTE g_Palette = nullptr;

void Setup() {
    PictureFuzzSetup();
    // The palette is its own guard: it is made once and kept for later inputs, and a failed
    // creation is tried again on the next one.
    if (g_Palette) return;
    std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
    auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = lp->palPalEntry;
    // The first component alone keeps the entries distinct, while the second wraps at 256: entry
    // 40 becomes 40, 24, 215.
    for (int i = 0; i < 256; ++i)
        entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(i * 7), static_cast<win::BYTE>(255 - i), 0};
    g_Palette = win::CreatePalette(lp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    // Without a first byte there is no palette choice, and size - 1 below would wrap round.
    if (size == 0) return 0;
    const bool palette = data[0] & 1;
    // Set again for each input; the flag is captured by value because the hook outlives this call.
    VQGetFoundationHooks().CurrentPalette = [palette] { return palette ? g_Palette : nullptr; };
    const std::string path = PictureFuzzFile(".png", nullptr, 0, data + 1, size - 1);
    if (path.empty()) return 0;
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
    if (file != win::HFILE_ERROR) {
        VQCDib dib;
        if (ReadPngFile(file, path.c_str(), dib) == 0 && !dib.IsNull()) win::DeleteObject(dib.GetHandle());
        // The handle is closed here whatever the reader returned, and before the file is removed.
        win::_lclose(file);
    }
    std::remove(path.c_str());
    return 0;
}
