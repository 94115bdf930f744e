// Fuzz target: PNG loading of arbitrary bytes through libpng into sections of the pool. The
// first byte picks the current palette (none, or one of distinct colours).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"

namespace {

win::HPALETTE g_Palette = nullptr;

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    win::HeadlessHost::Options options;
    options.closeAtEnd = false;
    if (!win::HasHost()) win::SetHost(std::make_unique<win::HeadlessHost>(options));
    VQCDCPool::Init(4);
    std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
    auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = lp->palPalEntry;
    for (int i = 0; i < 256; ++i)
        entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(i * 7), static_cast<win::BYTE>(255 - i), 0};
    g_Palette = win::CreatePalette(lp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    if (size == 0) return 0;
    const bool palette = data[0] & 1;
    VQGetFoundationHooks().CurrentPalette = [palette] { return palette ? g_Palette : nullptr; };
    const std::string path = "/tmp/qz32-fuzz-png-" + std::to_string(::getpid()) + ".png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
    if (file != win::HFILE_ERROR) {
        VQCDib dib;
        if (ReadPngFile(file, path.c_str(), dib) == 0 && !dib.IsNull()) win::DeleteObject(dib.GetHandle());
        win::_lclose(file);
    }
    std::remove(path.c_str());
    return 0;
}
