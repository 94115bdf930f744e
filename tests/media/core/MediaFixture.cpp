/*
 * Gives each media test a drive, a window, a palette and a pool of device contexts, and takes the
 * pool, hooks and palette down afterwards. Both hooks capture the fixture, so TearDown puts
 * default hooks back before the object dies. Wave completions reach a test through Pump, which
 * takes them out of the loop before dispatch, counts them and hands them to m_OnDone. A player
 * driven from that callback therefore stands still between two Pump calls.
 */
#include "MediaFixture.h"

#include <cstddef>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/files/Volumes.h"

namespace mediatest {
namespace {

constexpr win::UINT_PTR kWatchdog = 77;

}  // namespace

void MediaTest::SetUp() {
    HeadlessTest::SetUp();
    win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "MediaTest";
    ASSERT_NE(win::RegisterClassA(&wc), 0);
    m_Window = win::CreateWindowExA(0, "MediaTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);

    // A palette of distinct colours and the off-screen DCs, as the engine makes them.
    std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
    auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = reinterpret_cast<win::PALETTEENTRY*>(block.data() + offsetof(win::LOGPALETTE, palPalEntry));
    // 37 is odd, so i * 37 mod 256 takes each value once; entry 7, for example, gets green 259 &
    // 255 = 3.
    for (int i = 0; i < 256; ++i)
        entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>((i * 37) & 0xFF),
                                       static_cast<win::BYTE>(255 - i), win::PC_NOCOLLAPSE};
    m_Palette = win::CreatePalette(lp);
    VQGetFoundationHooks().CurrentPalette = [this] { return m_Palette; };
    VQGetGraphicsHooks().TransparentIndex = [this] { return m_TransparentIndex; };
    VQCDCPool::Init(4);
}

void MediaTest::TearDown() {
    VQCDCPool::Shutdown();
    VQGetFoundationHooks() = VQFoundationHooks{};
    VQGetGraphicsHooks() = VQGraphicsHooks{};
    // Still null when SetUp stopped at a failed assertion before the palette was made.
    if (m_Palette != nullptr) win::DeleteObject(m_Palette);
    HeadlessTest::TearDown();
}

bool MediaTest::Pump(const std::function<bool()>& done, std::uint32_t limitMs) {
    // Tested before the loop, because GetMessageA would otherwise wait for a message although the
    // condition already holds.
    if (done()) return true;
    win::SetTimer(m_Window, kWatchdog, limitMs, nullptr);
    bool ok = false;
    win::MSG msg{};
    while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The watchdog ends the loop without trying the condition again, so a time-out answers
        // false.
        if (msg.message == win::WM_TIMER && msg.wParam == kWatchdog) break;
        if (msg.message == win::MM_WOM_DONE && msg.hwnd == m_Window) {
            ++m_DoneCount;
            if (m_OnDone) m_OnDone(msg.lParam);
        } else {
            win::DispatchMessageA(&msg);
        }
        if (done()) {
            ok = true;
            break;
        }
    }
    win::KillTimer(m_Window, kWatchdog);
    return ok;
}

std::string MediaTest::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    WriteHomeFile(name, std::string(bytes.begin(), bytes.end()));
    return "C:\\" + name;
}

}  // namespace mediatest
