// What the media fuzz targets share: a headless layer made once (virtual clock, a pool of DCs,
// a palette of the engine's kind), a window that receives the wave-out completions, a resource
// bundle holding the input under a name, and a message pump that hands each completion to the
// routine under test until it is done or a bound of virtual time has passed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/resources/ResourceBundle.h"

struct MediaFuzzLayer {
    win::HWND window = nullptr;
    win::HPALETTE palette = nullptr;
};

inline const MediaFuzzLayer& MediaFuzzSetup() {
    static MediaFuzzLayer layer = [] {
        MediaFuzzLayer l;
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        options.unansweredBoxLimit = 0;
        if (!win::HasHost()) win::SetHost(std::make_unique<win::HeadlessHost>(options));
        VQCDCPool::Init(4);
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = win::DefWindowProcA;
        wc.lpszClassName = "MediaFuzz";
        win::RegisterClassA(&wc);
        l.window = win::CreateWindowExA(0, "MediaFuzz", "", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
        auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        auto* entries = reinterpret_cast<win::PALETTEENTRY*>(block.data() + offsetof(win::LOGPALETTE, palPalEntry));
        for (int i = 0; i < 256; ++i)
            entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(i), static_cast<win::BYTE>(i), 0};
        l.palette = win::CreatePalette(lp);
        VQGetFoundationHooks().CurrentPalette = [p = l.palette] { return p; };
        return l;
    }();
    return layer;
}

// Installs a bundle that holds `data` as the resource `type` "FUZZ".
inline void MediaFuzzResource(const char* type, const std::uint8_t* data, std::size_t size) {
    auto bundle = std::make_shared<win::ResourceBundle>();
    bundle->AddResource(win::ResourceKey::Name(type), win::ResourceKey::Name("FUZZ"),
                        std::span<const std::uint8_t>(data, size));
    win::InstallResourceBundle(bundle);
}

// Dispatches until `done` holds, handing each MM_WOM_DONE for the window to `onDone`; gives up
// after `limitMs` of virtual time.
inline void MediaFuzzPump(win::HWND window, const std::function<void(win::LPARAM)>& onDone,
                          const std::function<bool()>& done, std::uint32_t limitMs) {
    if (done()) return;
    const win::UINT_PTR watchdog = win::SetTimer(nullptr, 0, limitMs, nullptr);
    win::MSG msg{};
    while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == win::WM_TIMER && msg.hwnd == nullptr && msg.wParam == watchdog) break;
        if (msg.message == win::MM_WOM_DONE && msg.hwnd == window) onDone(msg.lParam);
        if (done()) break;
    }
    win::KillTimer(nullptr, watchdog);
}
