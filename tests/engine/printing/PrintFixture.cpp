/*
 * Builds what the printing tests print and reads back what they printed. SetUp points the print
 * sink at the test's folder, StartTenByTen starts the engine on a known page, and PrintedPage
 * decodes a page of the newest document in the sink. DuringJob parks a callback in a
 * function-level static and posts a message to a small window, so the callback runs when the code
 * under test dispatches messages. It therefore has to be called before the print call, and
 * TearDown clears a callback that was not reached.
 */
#include "PrintFixture.h"

#include <cstring>
#include <filesystem>

#include "engine/VQCEngine.h"
#include "engine/VQPageCopy.h"
#include "graphics/VQCOffscreenPort.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"

namespace printtest {

namespace {

constexpr win::UINT kProbeMessage = 0x0400 + 77;

std::function<void()>& Probe() {
    static std::function<void()> probe;
    return probe;
}

win::LRESULT ProbeWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == kProbeMessage) {
        // The slot is emptied before the call, so the probe runs at most once and may itself store
        // a new probe without having it wiped afterwards.
        std::function<void()> probe = std::move(Probe());
        Probe() = nullptr;
        if (probe) probe();
        return 0;
    }
    return win::DefWindowProcA(window, message, wParam, lParam);
}

std::uint32_t Pack(const win::PALETTEENTRY& e) {
    return (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
}

}  // namespace

VQCDib MakePicture(int width, int height, const std::function<std::uint8_t(int, int)>& fill) {
    VQCDib dib;
    {
        // The port gets the height negated, and the fill loop takes row y at y * stride from the
        // start of the bits, so row 0 comes first in memory.
        VQCOffscreenPort port(width, -height);
        dib = port.GetDib();
        port.AttachDib(dib);  // the picture outlives the port
    }
    std::uint8_t* bits = dib.GetBitsPointer();
    if (dib.IsNull() || bits == nullptr) return dib;
    // Rows are padded to a multiple of four bytes, as DIBs require: a width of 10 gives a stride
    // of 12.
    const int stride = (width + 3) & ~3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bits[y * stride + x] = fill(x, y);
    return dib;
}

PackedPicture::PackedPicture(const VQCDib& picture) {
    m_Block = MakePackedDib(picture, &m_Info, &m_Bits);
}

PackedPicture::~PackedPicture() {
    if (m_Block == nullptr) return;
    win::GlobalUnlock(m_Block);
    win::GlobalFree(m_Block);
}

std::uint32_t ColourAt(const win::IndexedPicture& picture, int x, int y) {
    const std::uint8_t index = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    return Pack(picture.palette[index]);
}

std::uint32_t PaletteColour(std::int32_t index) {
    win::PALETTEENTRY e{};
    win::GetPaletteEntries(VQGetPalette(), static_cast<win::UINT>(index), 1, &e);
    return Pack(e);
}

int OpenDialogs() {
    int n = 0;
    // The desktop's children are the top-level windows, so a dialog nested in another window is
    // not counted.
    for (win::HWND w = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); w != nullptr;
         w = win::GetWindow(w, win::GW_HWNDNEXT)) {
        char name[32] = {};
        win::GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, "#32770") == 0) ++n;
    }
    return n;
}

void PrintTest::SetUp() {
    PageTest::SetUp();
    win::ResetPrintSink();
    win::GetPrintSinkSettings().folder = PrintFolder();
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeWndProc;
    wc.lpszClassName = "PrintProbe";
    win::RegisterClassA(&wc);
}

void PrintTest::TearDown() {
    Probe() = nullptr;
    win::ResetPrintSink();
    PageTest::TearDown();
}

void PrintTest::StartTenByTen() {
    titlewriter::TemplateRecord& t = Template(1, pagetest::kw::BASE_PAGE);
    t.panels = {pagetest::PanelDef(pagetest::kw::Display, 1, 0, 0, 10, 10, {0, 0, 128})};
    t.panelIds = {1};
    titlewriter::PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {pagetest::ProbeAt(1, 0, 0, 5, 5, kMaroon), pagetest::ProbeAt(2, 5, 5, 10, 10, kGreen)};
    AddPage(1, pagetest::kw::BASE_PAGE, "ten", {{pagetest::kw::Display, panel}});
    // A failed ASSERT here returns from this helper only; the calling test or SetUp carries on.
    ASSERT_EQ(Start(), 1);
}

win::IndexedPicture PrintTest::PrintedPage(std::size_t page) {
    win::IndexedPicture picture;
    const auto& docs = win::PrintedDocuments();
    if (docs.empty() || page >= docs.back().pages.size()) {
        ADD_FAILURE() << "no printed page " << page;
        return picture;
    }
    std::string error;
    EXPECT_TRUE(win::ReadIndexedPng(docs.back().pages[page], &picture, &error)) << error;
    return picture;
}

std::size_t PrintTest::PrintedPageCount() {
    const auto& docs = win::PrintedDocuments();
    return docs.empty() ? 0 : docs.back().pages.size();
}

void PrintTest::DuringJob(std::function<void()> probe) {
    Probe() = std::move(probe);
    win::HWND window = win::CreateWindowExA(0, "PrintProbe", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(win::PostMessageA(window, kProbeMessage, 0, 0));
}

}  // namespace printtest
