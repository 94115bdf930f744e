// The headless layer of the graphics benchmarks, set up as the engine sets it up: a pool of
// four DCs, a 256-colour palette realised on a visible window of the benchmark's size, the
// WinG switch on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"

// Window messages go straight to the default handler, since the benchmarks need a window only as a
// surface with a realised palette. BenchScreen's constructor installs the host before anything
// else, then the pool, the palette and the hooks, and last the window. The hooks capture the
// object's address and read palette and key at each call, so the object must stay in place for as
// long as anything draws, and a changed key takes effect at once.
inline win::LRESULT BenchWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    return win::DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct BenchScreen {
    win::HPALETTE palette = nullptr;
    win::HWND window = nullptr;
    std::uint8_t key = 0;

    BenchScreen(int width, int height, std::uint8_t transparentKey) : key(transparentKey) {
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        win::SetHost(std::make_unique<win::HeadlessHost>(options));
        VQSetWinGSwitch(1);
        VQCDCPool::Init(4);
        // LOGPALETTE already contains one entry, so this leaves room for one more than the 256
        // used.
        std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
        auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        // The ten entries at either end are PC_EXPLICIT: their low word is an index into the
        // system palette, not a colour. The rest ask for slots of their own through PC_NOCOLLAPSE,
        // so similar colours are not merged. The green byte wraps: entry 10 is (10, 114, 245).
        for (int i = 0; i < 256; ++i)
            lp->palPalEntry[i] = i < 10 || i >= 246
                                     ? win::PALETTEENTRY{static_cast<win::BYTE>(i), 0, 0, win::PC_EXPLICIT}
                                     : win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(i * 37),
                                                         static_cast<win::BYTE>(255 - i), win::PC_NOCOLLAPSE};
        palette = win::CreatePalette(lp);
        VQGetFoundationHooks().CurrentPalette = [this] { return palette; };
        VQGetGraphicsHooks().TransparentIndex = [this] { return key; };
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = BenchWindowProc;
        wc.lpszClassName = "GraphicsBench";
        win::RegisterClassA(&wc);
        window = win::CreateWindowExA(0, "GraphicsBench", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, width, height,
                                      nullptr, nullptr, nullptr, nullptr);
        win::HDC dc = win::GetDC(window);
        // The old palette is selected back before the DC is released; the window's palette stays
        // alive for the hook.
        win::HPALETTE old = win::SelectPalette(dc, palette, win::FALSE);
        win::RealizePalette(dc);
        win::SelectPalette(dc, old, win::FALSE);
        win::ReleaseDC(window, dc);
    }
};
