#include "MediaFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <cstddef>

#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/files/Volumes.h"
#include "platform/sound/Mmio.h"

namespace mediatest {
namespace {

constexpr win::UINT_PTR kWatchdog = 77;

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x & 0xFF));
    v.push_back(static_cast<std::uint8_t>((x >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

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
    if (m_Palette != nullptr) win::DeleteObject(m_Palette);
    HeadlessTest::TearDown();
}

bool MediaTest::Pump(const std::function<bool()>& done, std::uint32_t limitMs) {
    if (done()) return true;
    win::SetTimer(m_Window, kWatchdog, limitMs, nullptr);
    bool ok = false;
    win::MSG msg{};
    while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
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

std::vector<std::uint8_t> RiffImage(const std::string& form, const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> body(form.begin(), form.end());
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        Put32(body, c.sizeOverride.value_or(static_cast<std::uint32_t>(c.data.size())));
        body.insert(body.end(), c.data.begin(), c.data.end());
        if (c.data.size() & 1) body.push_back(0);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> FormatBytes(std::uint16_t tag, int channels, std::uint32_t rate, std::uint32_t avg,
                                      std::uint16_t align, std::uint16_t bits, std::uint16_t cbSize) {
    std::vector<std::uint8_t> f;
    Put16(f, tag);
    Put16(f, static_cast<std::uint32_t>(channels));
    Put32(f, rate);
    Put32(f, avg);
    Put16(f, align);
    Put16(f, bits);
    Put16(f, cbSize);
    return f;
}

std::vector<std::uint8_t> PcmFormatBytes(int channels, std::uint32_t rate, int bits) {
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return FormatBytes(1, channels, rate, rate * align, align, static_cast<std::uint16_t>(bits));
}

std::vector<std::uint8_t> PcmWave(int channels, std::uint32_t rate, int bits, std::uint32_t frames, int first) {
    std::vector<std::uint8_t> data;
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) data.push_back(static_cast<std::uint8_t>(0x10 + (i + static_cast<std::uint32_t>(c)) % 200));
            else Put16(data, static_cast<std::uint16_t>(first + static_cast<int>(i % 20000) + c));
        }
    return RiffImage("WAVE", {{"fmt ", PcmFormatBytes(channels, rate, bits), {}}, {"data", data, {}}});
}

bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

bool Sox(const std::string& arguments) {
    const std::string command = "sox " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::vector<std::uint8_t> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> copy = image;
    win::MMIOINFO info{};
    info.fccIOProc = win::FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<char*>(copy.data());
    info.cchBuffer = static_cast<win::LONG>(copy.size());
    std::vector<std::int16_t> out;
    win::HMMIO m = win::mmioOpen(nullptr, &info, win::MMIO_READ);
    if (m == nullptr) return out;
    win::MMCKINFO riff{};
    riff.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
    win::MMCKINFO data{};
    data.ckid = win::mmioFOURCC('d', 'a', 't', 'a');
    if (win::mmioDescend(m, &riff, nullptr, win::MMIO_FINDRIFF) == 0 &&
        win::mmioDescend(m, &data, &riff, win::MMIO_FINDCHUNK) == 0) {
        out.resize(data.cksize / 2);
        win::mmioRead(m, reinterpret_cast<char*>(out.data()), static_cast<win::LONG>(out.size() * 2));
    }
    win::mmioClose(m, 0);
    return out;
}

}  // namespace mediatest
