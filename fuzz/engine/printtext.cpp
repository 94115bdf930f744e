// Fuzz target: text printing. The first byte gives the print width (0: the paper's, else the
// byte - 20 millimetres), the second the heading lines (modulo 16), the third the font (0: the
// printer's own, else a font of 8 times that many printer pixels); the rest, up to 4 KB, is the
// text. Every line BreakLine finds must move on and stay inside the text, and PrintText must end;
// a job is cancelled from its progress dialog once it has printed a few pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/VQPrintJob.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"

namespace {

constexpr int kPageCap = 3;
constexpr std::size_t kTextCap = 4096;
constexpr win::UINT kWatchMessage = 0x0400 + 7;

struct Watch {
    win::HWND dialog = nullptr;
    win::WNDPROC dialogProc = nullptr;
    int pages = 0;
};

Watch& TheWatch() {
    static Watch w;
    return w;
}

// The progress dialog, seen from outside: each progress report is a page; at the cap, Cancel.
win::LRESULT WatchedDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    Watch& w = TheWatch();
    const win::LRESULT result = win::CallWindowProcA(w.dialogProc, dialog, message, wParam, lParam);
    if (message == kPrintProgressMessage && ++w.pages >= kPageCap)
        win::CallWindowProcA(w.dialogProc, dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    return result;
}

// Served by the job's first pump: puts the watch on the progress dialog.
win::LRESULT WatchWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message != kWatchMessage) return win::DefWindowProcA(window, message, wParam, lParam);
    for (win::HWND w = win::GetWindow(win::GetDesktopWindow(), win::GW_CHILD); w != nullptr;
         w = win::GetWindow(w, win::GW_HWNDNEXT)) {
        char name[16] = {};
        win::GetClassNameA(w, name, sizeof name);
        if (std::strcmp(name, "#32770") != 0) continue;
        TheWatch().dialog = w;
        TheWatch().dialogProc = reinterpret_cast<win::WNDPROC>(
            win::SetWindowLongPtrA(w, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(WatchedDialogProc)));
        break;
    }
    return 0;
}

struct Setup {
    EngineFuzzHome home{"fuzz_printtext"};
    win::HWND watcher = nullptr;
    Setup() {
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = WatchWndProc;
        wc.lpszClassName = "PrintTextWatch";
        win::RegisterClassA(&wc);
        watcher = win::CreateWindowExA(0, "PrintTextWatch", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        win::GetPrintSinkSettings().folder = home.Dir() + "/print";
    }
};

// Every line starts at or after its position, ends inside the text and moves on.
void CheckLines(const std::string& text, std::int32_t widthMm, win::HFONT font) {
    win::HDC dc = GetPrinterDC();
    if (dc == nullptr) std::abort();
    win::HGDIOBJ previous = font != nullptr ? win::SelectObject(dc, font) : nullptr;
    const auto length = static_cast<std::int32_t>(std::strlen(text.c_str()));
    const std::int32_t width = widthMm < 0 || widthMm > win::kPrintPageWidthMm ? win::kPrintPageWidthMm : widthMm;
    std::int32_t position = 0;
    while (position < length) {
        const VQPrintLine line = BreakLine(dc, width, text.c_str(), length, position);
        if (line.start < position || line.length < 0 || line.start + line.length > length || line.next <= position ||
            line.next > length)
            std::abort();
        position = line.next;
    }
    if (previous != nullptr) win::SelectObject(dc, previous);
    win::DeleteDC(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size < 3) return 0;
    const std::int32_t widthMm = data[0] == 0 ? -1 : data[0] - 20;
    const std::int32_t headings = data[1] % 16;
    win::HFONT font = nullptr;
    if (data[2] != 0) {
        win::LOGFONTA lf{};
        lf.lfHeight = -8 * data[2];
        std::strncpy(lf.lfFaceName, "Arial", win::LF_FACESIZE - 1);
        font = win::CreateFontIndirectA(&lf);
    }
    const std::string text(reinterpret_cast<const char*>(data + 3), std::min(size - 3, kTextCap));

    CheckLines(text, widthMm, font);
    TheWatch() = Watch{};
    win::PostMessageA(setup.watcher, kWatchMessage, 0, 0);
    const std::int32_t status = PrintText(text.c_str(), widthMm, font, headings);
    // A job that printed goes past the cap only by the page it was on.
    for (const win::PrintRecord& doc : win::PrintedDocuments())
        if (doc.pages.size() > kPageCap + 1) std::abort();
    win::MSG msg;
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
    if (font != nullptr) win::DeleteObject(font);
    win::ResetPrintSink();
    win::GetPrintSinkSettings().folder = setup.home.Dir() + "/print";
    std::error_code ec;
    std::filesystem::remove_all(setup.home.Dir() + "/print", ec);
    return status == -1;
}
