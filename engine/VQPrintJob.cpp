/*
 * Turns a picture or a text into a GDI print job. PrintDib and PrintText share one course: turn
 * the request away while a job runs, get the printer DC, open the progress dialog and set the
 * abort procedure, start the document, send pages or bands, then end or abandon it. The DC comes
 * from the stored device mode and names, which the setup dialog can change, or else from the
 * default printer. The dialog and the abort procedure talk to the job through State(), which
 * PrintJobScope sets up and clears, so early returns need no clean-up of their own.
 */
#include "engine/VQPrintJob.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/VQCEngine.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCString.h"
#include "foundation/VQFormat.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"
#include "shell/VQMainWndProc.h"

namespace {

// The job in progress: its progress dialog and abort flag. One job runs at a time.
struct PrintState {
    // Null outside a job and also when the dialog could not be created, so users test it, and the
    // window, first.
    win::HWND dialog = nullptr;
    bool abort = false;
    // Tested by PrintDib and PrintText before they build a PrintJobScope, which does not check it
    // itself.
    bool running = false;
};

PrintState& State() {
    static PrintState s;
    return s;
}

// Saturates instead of wrapping, since the 64-bit products of the rectangle modes can exceed a
// LONG.
win::LONG Clamp(std::int64_t v) {
    return static_cast<win::LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<win::LONG>::min(),
                                                           std::numeric_limits<win::LONG>::max()));
}

// The engine's print settings, or a record of this job's own when there is no engine.
class PrintSettings {
public:
    PrintSettings() {
        // With an engine the handles go into its own record and so outlive this object; otherwise
        // they stay in m_Own and the destructor frees them.
        if (VQCEngine* engine = VQGetEngine()) m_Record = &engine->GetPrintDialog();
    }
    ~PrintSettings() {
        if (m_Record != &m_Own) return;
        if (m_Own.hDevMode != nullptr) win::GlobalFree(m_Own.hDevMode);
        if (m_Own.hDevNames != nullptr) win::GlobalFree(m_Own.hDevNames);
    }
    // A copy would free the same handles twice, and its m_Record could point into the other
    // object's m_Own.
    PrintSettings(const PrintSettings&) = delete;
    PrintSettings& operator=(const PrintSettings&) = delete;
    win::PRINTDLGA& Get() { return *m_Record; }

private:
    win::PRINTDLGA m_Own{};
    win::PRINTDLGA* m_Record = &m_Own;
};

// A string of the device names block at `offset`, or null when it does not end inside the block.
const char* DevName(const win::BYTE* block, std::size_t size, win::WORD offset) {
    // Tested first so that size - offset below cannot wrap round.
    if (offset >= size) return nullptr;
    const void* end = std::memchr(block + offset, '\0', size - offset);
    return end != nullptr ? reinterpret_cast<const char*>(block + offset) : nullptr;
}

// Opens a DC from the stored handles, or returns null when a block is smaller than its structure,
// cannot be locked, or names no device. Driver and output names may be missing; only the device
// name is required.
win::HDC StoredPrinterDC(const win::PRINTDLGA& pd) {
    const std::size_t namesSize = win::GlobalSize(pd.hDevNames);
    if (win::GlobalSize(pd.hDevMode) < sizeof(win::DEVMODEA) || namesSize < sizeof(win::DEVNAMES)) return nullptr;
    const auto* names = static_cast<const win::BYTE*>(win::GlobalLock(pd.hDevNames));
    const auto* mode = static_cast<const win::DEVMODEA*>(win::GlobalLock(pd.hDevMode));
    win::HDC dc = nullptr;
    if (names != nullptr && mode != nullptr) {
        win::DEVNAMES offsets;
        // The offsets count from the start of the block, so the names are looked up in the locked
        // block and not in this copy.
        std::memcpy(&offsets, names, sizeof offsets);
        const char* driver = DevName(names, namesSize, offsets.wDriverOffset);
        const char* device = DevName(names, namesSize, offsets.wDeviceOffset);
        const char* output = DevName(names, namesSize, offsets.wOutputOffset);
        if (device != nullptr) dc = win::CreateDCA(driver, device, output, mode);
    }
    win::GlobalUnlock(pd.hDevNames);
    win::GlobalUnlock(pd.hDevMode);
    return dc;
}

win::INT_PTR PrintDialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
    switch (message) {
    case win::WM_INITDIALOG:
        win::SetFocus(dialog);
        VQCentreOnMainWindow(dialog);
        return win::FALSE;  // the focus stays with the dialog
    case win::WM_COMMAND:
        // Whatever control sends the command, it cancels the job. The dialog is not closed here;
        // PrintJobScope destroys it when the job unwinds.
        State().abort = true;
        return win::TRUE;
    case kPrintProgressMessage: {
        VQCStringObj format;
        format.LoadString(kMsgPrintProgress);
        char text[64];
        VQFormatText(text, sizeof text, format.GetText() != nullptr ? format.GetText() : "",
                     {static_cast<int>(wParam)});
        win::SetDlgItemTextA(dialog, kPrintProgressText, text);
        return win::TRUE;
    }
    default:
        return win::FALSE;
    }
}

// Keeps the program answering while the driver works: every waiting message is served, the
// dialog's own first, until none is left or the job is cancelled.
win::BOOL PrintAbortProc(win::HDC, int code) {
    PrintState& s = State();
    // A non-zero code is an error reported by the spooler; it ends the job the same way as Cancel
    // does.
    if (code != 0) s.abort = true;
    win::MSG msg;
    // The flag is tested before each message is taken, so once the job is cancelled the remaining
    // messages stay in the queue.
    while (!s.abort && win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        if (msg.message == win::WM_QUIT) {
            // The program is ending: the job goes, the quit stays for the main loop.
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            s.abort = true;
            break;
        }
        // IsDialogMessageA gives the modeless dialog its keyboard handling; a message it has used
        // must not be dispatched a second time.
        if (s.dialog == nullptr || !win::IsWindow(s.dialog) || !win::IsDialogMessageA(s.dialog, &msg)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }
    // FALSE makes GDI cancel the printing; the flag stays set, so EndDocument later abandons the
    // document.
    return s.abort ? win::FALSE : win::TRUE;
}

// The main window cannot be closed while a job runs; its caption is repainted either way.
class NoCloseScope {
public:
    NoCloseScope() : m_Window(VQGetMainWindow()) {
        if (m_Window == nullptr || !win::IsWindow(m_Window)) {
            m_Window = nullptr;
            return;
        }
        // This is the class style, shared by every window of the class, so the old value is kept
        // for the destructor to put back.
        m_Style = win::GetClassLongA(m_Window, win::GCL_STYLE);
        win::SetClassLongA(m_Window, win::GCL_STYLE, static_cast<win::LONG>(m_Style | win::CS_NOCLOSE));
        win::SendMessageA(m_Window, win::WM_NCACTIVATE, win::TRUE, 0);
    }
    ~NoCloseScope() {
        // Tested again because the abort procedure dispatches messages during the job and the
        // window may be gone by now.
        if (m_Window == nullptr || !win::IsWindow(m_Window)) return;
        win::SetClassLongA(m_Window, win::GCL_STYLE, static_cast<win::LONG>(m_Style));
        win::SendMessageA(m_Window, win::WM_NCACTIVATE, win::TRUE, 0);
    }
    NoCloseScope(const NoCloseScope&) = delete;
    NoCloseScope& operator=(const NoCloseScope&) = delete;

private:
    win::HWND m_Window = nullptr;
    win::DWORD m_Style = 0;
};

// One print job's printer DC and progress dialog, both gone on every way out.
class PrintJobScope {
public:
    PrintJobScope() {
        // Set before anything else: the abort procedure dispatches messages while the job runs,
        // and a print command among them must find the printer busy.
        State().running = true;
        State().abort = false;
        m_Dc = GetPrinterDC();
    }
    ~PrintJobScope() {
        // The DC's first font goes back before the DC is deleted, which leaves the caller's font
        // unselected and still the caller's to delete.
        if (m_Font != nullptr) win::SelectObject(m_Dc, m_Font);
        if (State().dialog != nullptr && win::IsWindow(State().dialog)) win::DestroyWindow(State().dialog);
        State().dialog = nullptr;
        if (m_Dc != nullptr) win::DeleteDC(m_Dc);
        // Cleared last, when the dialog and the DC are gone, so a new job cannot meet the remains
        // of this one.
        State().running = false;
    }
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

    win::HDC Dc() const { return m_Dc; }
    // Selects `font`; the DC's own comes back when the job ends.
    void SelectFont(win::HFONT font) {
        if (font == nullptr || m_Dc == nullptr) return;
        win::HGDIOBJ previous = win::SelectObject(m_Dc, font);
        // Only the first font replaced is kept, so selecting several in turn still restores the
        // DC's own.
        if (m_Font == nullptr) m_Font = previous;
    }
    // The progress dialog and the abort callback; the status bit when the callback is refused.
    std::int32_t Begin() {
        // The job goes on without a progress dialog when this returns null.
        State().dialog =
            win::CreateDialogParamA(VQGetInstance(), "PrintDLG", win::GetFocus(), PrintDialogProc, 0);
        // Cleared once the dialog exists, so a command sent during its creation does not cancel
        // the job.
        State().abort = false;
        // Must come before StartDoc, as GDI requires of an abort procedure.
        return win::SetAbortProc(m_Dc, PrintAbortProc) > 0 ? 0 : kPrintAbortProcFailed;
    }

private:
    win::HDC m_Dc = nullptr;
    win::HGDIOBJ m_Font = nullptr;
};

bool StartDoc(win::HDC dc, const char* name) {
    win::DOCINFOA doc;
    doc.lpszDocName = name != nullptr ? name : "";
    return win::StartDocA(dc, &doc) > 0;
}

// Ends the document: abandoned when the job was cancelled.
std::int32_t EndDocument(win::HDC dc) {
    // Cancelling is not an error: it adds no status bit.
    if (State().abort) {
        win::AbortDoc(dc);
        return 0;
    }
    return win::EndDoc(dc) > 0 ? 0 : kPrintEndDocFailed;
}

std::int32_t Caps(win::HDC dc, int index) { return win::GetDeviceCaps(dc, index); }

// Needs the DC in MM_LOMETRIC, where a unit is a tenth of a millimetre. The division rounds down:
// 809 units give 80, which still fits a line of 80. A failed measurement counts as 0 and so as
// fitting.
std::int32_t WidthMm(win::HDC dc, const char* text, std::int32_t length) {
    win::SIZE size{};
    if (length <= 0 || !win::GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    return size.cx / 10;
}

// A tab is not a break and counts as part of a word.
bool IsBreak(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// A bold copy of `font`, or null.
win::HFONT BoldCopy(win::HFONT font) {
    win::LOGFONTA lf{};
    if (font == nullptr || win::GetObjectA(font, sizeof lf, &lf) == 0) return nullptr;
    // Everything but the weight stays as in the original; the caller deletes the copy.
    lf.lfWeight = win::FW_BOLD;
    return win::CreateFontIndirectA(&lf);
}

}  // namespace

win::RECT VQMapPrintRect(const VQPrintDevice& device, const win::RECT& rect, std::int32_t mode, std::int32_t width,
                         std::int32_t height, const win::SIZE& design) {
    const std::int64_t w = width;
    const std::int64_t h = height;
    win::RECT r = rect;
    auto designFit = [&](win::RECT& out) {
        const std::int64_t tw = design.cx > 0 ? design.cx : w;
        // Whichever height is chosen, th + 40 is above zero where it serves as the divisor below.
        const std::int64_t th = design.cy + 40 > 0 ? design.cy : h;
        if (w <= 0 || h <= 0 || tw <= 0) return;
        // The picture takes the share of the paper's width that it has of the design width. On
        // 4800 by 6600 pixels, a 320 by 240 picture of a 640 by 480 design at left 0, top 100
        // becomes 2400 by 1800, from 1200,100 to 3600,1900.
        std::int64_t W = (device.horzRes - out.left) * w / tw;
        std::int64_t H = W * h / w;
        if (H > device.vertRes - out.top) {
            // Too tall, so the height decides and the width follows. A 640 by 480 picture filling
            // that design on 4800 by 3000 from top 0 would be 3600 high; it becomes 480 * 3000 /
            // 520 = 2769 high and 3692 wide.
            H = h * (device.vertRes - out.top) / (th + 40);
            W = w * H / h;
        }
        out.left = Clamp(std::max<std::int64_t>((device.horzRes - W) / 2, 0));
        out.right = Clamp(out.left + W);
        out.bottom = Clamp(out.top + H);
    };
    switch (mode) {
    case kPrintRectInches:
        r.left = Clamp(std::int64_t{rect.left} * device.logPixelsX);
        r.right = Clamp(std::int64_t{rect.right} * device.logPixelsX);
        r.top = Clamp(std::int64_t{rect.top} * device.logPixelsY);
        r.bottom = Clamp(std::int64_t{rect.bottom} * device.logPixelsY);
        break;
    case kPrintRectPage:
        r = win::RECT{0, 0, device.horzRes, device.vertRes};
        break;
    case kPrintRectFit: {
        // A picture without pixels leaves the rectangle unchanged and avoids dividing by zero.
        if (w <= 0 || h <= 0) break;
        std::int64_t W = device.horzRes - std::int64_t{rect.left};
        std::int64_t H = h * W / w;
        // The full width is tried first. On 4800 by 6600 from 100,100, a 300 by 600 picture would
        // be 4700 by 9400; only 6500 rows are left, so it becomes 3250 by 6500.
        if (H > device.vertRes - std::int64_t{rect.top}) {
            H = device.vertRes - std::int64_t{rect.top};
            W = w * H / h;
        }
        r.right = Clamp(rect.left + W);
        r.bottom = Clamp(rect.top + H);
        break;
    }
    case kPrintRectScaled:
        r = win::RECT{0, 0, Clamp(w * rect.left), Clamp(h * rect.top)};
        designFit(r);
        break;
    case kPrintRectDesign:
        designFit(r);
        break;
    default:
        break;
    }
    return r;
}

const char* GetProductName() {
    static VQCStringObj name;
    static bool loaded = false;
    // A failed load is tried again at the next call, and until one succeeds the name is empty.
    if (!loaded) loaded = name.LoadString(kMsgProductName) != 0;
    // The text belongs to the static string; callers must not free it.
    return name.GetText() != nullptr ? name.GetText() : "";
}

// The caller owns the DC and deletes it, as PrintJobScope does.
win::HDC GetPrinterDC() {
    PrintSettings settings;
    win::PRINTDLGA& pd = settings.Get();
    // When the stored printer cannot be opened the result is null; the default printer does not
    // step in.
    if (pd.hDevMode != nullptr && pd.hDevNames != nullptr) return StoredPrinterDC(pd);
    // PD_RETURNDEFAULT requires both handles to be null, so a lone one is freed before the call.
    if (pd.hDevMode != nullptr) win::GlobalFree(pd.hDevMode);
    if (pd.hDevNames != nullptr) win::GlobalFree(pd.hDevNames);
    pd.hDevMode = nullptr;
    pd.hDevNames = nullptr;
    pd.hDC = nullptr;
    pd.Flags = win::PD_RETURNDC | win::PD_RETURNDEFAULT;
    if (!win::PrintDlgA(&pd)) return nullptr;
    win::HDC dc = pd.hDC;
    // Taken out of the record, because the DC now belongs to the caller and the engine's record
    // must not keep a handle that will be deleted.
    pd.hDC = nullptr;
    return dc;
}

std::int16_t PrinterSetup() {
    PrintSettings settings;
    win::PRINTDLGA& pd = settings.Get();
    // PrintDlgA writes the chosen device mode and names into the record, where GetPrinterDC finds
    // them for the next job.
    pd.Flags = win::PD_PRINTSETUP;
    pd.hDC = nullptr;
    pd.hwndOwner = nullptr;
    if (VQCEngine* engine = VQGetEngine()) {
        if (VQCPage* first = engine->GetFirstOpenPage()) pd.hwndOwner = first->GetHwnd();
    }
    if (win::PrintDlgA(&pd)) return 1;
    const win::DWORD error = win::CommDlgExtendedError();
    // Codes 0x1001 to 0x100C are the print dialog's own errors. Cancelling gives 0 and shows no
    // message.
    if (error > 0x1000 && error < 0x100D) ErrorBoxOK(kMsgPrinterSetupError);
    return 0;
}

std::int32_t DrawDibPart(win::HDC dc, const win::BITMAPINFO* info, const void* bits, const win::RECT& rect,
                         const win::RECT& band, std::int16_t takesGraphics) {
    // Nothing is drawn and no progress is sent for a band without graphics; the same holds below
    // for a band that misses the picture.
    if (takesGraphics == 0 || info == nullptr || bits == nullptr) return 0;
    const std::int32_t w = info->bmiHeader.biWidth;
    const std::int32_t h = std::abs(info->bmiHeader.biHeight);
    const std::int32_t rectWidth = rect.right - rect.left;
    const std::int32_t rectHeight = rect.bottom - rect.top;
    if (w <= 0 || h <= 0 || rectWidth <= 0 || rectHeight <= 0) return 0;
    // Printer pixels per picture pixel. A 400 by 300 picture on 1600 by 1200 gives 4 both ways, so
    // the band from row 300 to 600 shows picture rows 75 to 150.
    const double sx = static_cast<double>(rectWidth) / w;
    const double sy = static_cast<double>(rectHeight) / h;
    const win::RECT v{std::max(rect.left, band.left), std::max(rect.top, band.top), std::min(rect.right, band.right),
                      std::min(rect.bottom, band.bottom)};
    if (v.right <= v.left || v.bottom <= v.top) return 0;
    const int vw = v.right - v.left;
    const int vh = v.bottom - v.top;
    auto nearest = [](double value) { return static_cast<int>(value + 0.5); };
    const int left = nearest((v.left - rect.left) / sx);
    const int top = nearest((v.top - rect.top) / sy);
    const int right = left + nearest(vw / sx);
    const int bottom = top + nearest(vh / sy);
    std::int32_t status = 0;
    // The DIB is bottom-up: its source rows count from the last one.
    if (right - left == vw && bottom - top == vh) {
        // Source and target sizes agree, so the pixels are copied without stretching.
        if (win::SetDIBitsToDevice(dc, v.left, v.top, static_cast<win::DWORD>(vw), static_cast<win::DWORD>(vh), left,
                                   h - bottom, 0, static_cast<win::UINT>(h), bits, info, win::DIB_RGB_COLORS) == 0)
            status |= kPrintSetBitsFailed;
    } else if (win::StretchDIBits(dc, v.left, v.top, vw, vh, left, h - bottom, right - left, bottom - top, bits, info,
                                  win::DIB_RGB_COLORS, win::SRCCOPY) == 0) {
        status |= kPrintStretchFailed;
    }
    if (State().dialog != nullptr && win::IsWindow(State().dialog) && rect.bottom > 0)
        win::SendMessageA(State().dialog, kPrintProgressMessage,
                          static_cast<win::WPARAM>(static_cast<std::int64_t>(v.bottom) * 100 / rect.bottom), 0);
    return status;
}

std::int32_t PrintDib(const win::BITMAPINFO* info, const void* bits, const win::RECT& rect, std::int32_t mode,
                      std::int16_t banding, const char* documentName) {
    if (info == nullptr || bits == nullptr || info->bmiHeader.biWidth <= 0 || info->bmiHeader.biHeight == 0) return 0;
    if (State().running) return kPrintNoPrinter;  // the printer is busy with another job
    // Declared before the job and so released after it: the window can be closed again only when
    // the dialog and the DC are gone.
    const NoCloseScope noClose;
    PrintJobScope job;
    win::HDC dc = job.Dc();
    if (dc == nullptr) return kPrintNoPrinter;

    // Rows and columns dropped in shrinking are discarded, not merged into their neighbours'
    // colours.
    win::SetStretchBltMode(dc, win::COLORONCOLOR);
    const VQPrintDevice device{Caps(dc, win::HORZRES), Caps(dc, win::VERTRES), Caps(dc, win::LOGPIXELSX),
                               Caps(dc, win::LOGPIXELSY)};
    // Stays zero without an engine or a template store; VQMapPrintRect then falls back to the
    // picture's width.
    win::SIZE design{};
    if (VQCEngine* engine = VQGetEngine()) {
        if (VQCTemplateStore* store = engine->GetTemplateStore())
            design = win::SIZE{store->GetWindowSize().width, store->GetWindowSize().height};
    }
    const win::RECT target = VQMapPrintRect(device, rect, mode, info->bmiHeader.biWidth,
                                            std::abs(info->bmiHeader.biHeight), design);

    std::int32_t status = job.Begin();
    if (status != 0) return status;
    // The job's destructor still removes the dialog and the DC on this return.
    if (!StartDoc(dc, documentName)) return kPrintStartDocFailed;

    auto supports = [dc](int escape) {
        return win::Escape(dc, win::QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape),
                           nullptr) > 0;
    };
    const bool bands = banding != 0 && supports(win::NEXTBAND) && supports(win::BANDINFO);
    // The picture is then printed as one whole page, so this bit does not mean that printing
    // failed.
    if (banding != 0 && !bands) status |= kPrintNoBanding;
    if (bands) {
        for (;;) {
            // NEXTBAND sends the band drawn so far and returns the next rectangle; an empty one
            // means the page is complete. This path therefore calls neither StartPage nor EndPage.
            win::RECT band{};
            const int got = win::Escape(dc, win::NEXTBAND, 0, nullptr, &band);
            if (got <= 0) {
                status |= kPrintBandFailed;
                break;
            }
            if (band.right <= band.left || band.bottom <= band.top) break;
            win::BANDINFOSTRUCT bandInfo;
            if (win::Escape(dc, win::BANDINFO, sizeof bandInfo, reinterpret_cast<const char*>(&bandInfo), &bandInfo) <=
                0) {
                status |= kPrintBandFailed;
                break;
            }
            // A drawing failure is recorded, but the remaining bands are still sent.
            status |= DrawDibPart(dc, info, bits, target, band, bandInfo.fGraphics ? 1 : 0);
        }
    } else if (win::StartPage(dc) <= 0) {
        status |= kPrintStartPageFailed;
    } else {
        // The whole printable area serves as a single band.
        status |= DrawDibPart(dc, info, bits, target, win::RECT{0, 0, device.horzRes, device.vertRes}, 1);
        if (win::EndPage(dc) <= 0) status |= kPrintEndPageFailed;
    }
    // Every path after a successful StartDoc comes through here, failed ones included, so the
    // document is closed or abandoned.
    return status | EndDocument(dc);
}

VQPrintLine BreakLine(win::HDC dc, std::int32_t widthMm, const char* text, std::int32_t length,
                      std::int32_t position) {
    VQPrintLine line;
    widthMm = std::max(widthMm, 0);
    std::int32_t pos = std::clamp(position, 0, std::max(length, 0));
    while (pos < length && (text[pos] == ' ' || text[pos] == '\r')) ++pos;
    // Takes the newline that ended the previous line, and one only. "ab\n\ncd" therefore gives
    // three lines, the second of them empty.
    if (pos < length && text[pos] == '\n') ++pos;
    line.start = pos;

    // Gives WidthMm its tenths of a millimetre. MM_TEXT must be back before returning, because
    // PrintText places its lines in pixels.
    win::SetMapMode(dc, win::MM_LOMETRIC);
    std::int32_t wordStart = pos;
    std::int32_t width = 0;
    do {
        // Each round adds one word and measures from the line's start to that word's end, before
        // the spaces after it; wordStart remembers where to cut if it proves too wide.
        wordStart = pos;
        while (pos < length && !IsBreak(text[pos])) ++pos;
        width = WidthMm(dc, text + line.start, pos - line.start);
        while (pos < length && (text[pos] == ' ' || text[pos] == '\r')) ++pos;
    } while (width < widthMm && pos < length && text[pos] != '\n');

    if (width > widthMm && wordStart > line.start) {
        // The word that does not fit begins the next line.
        line.length = wordStart - line.start;
        // For "print the page" measuring 9, 15 and 23 mm after each word, a width of 20 gives
        // length 10, trailing space included, and the next line starts at "page".
        line.next = wordStart;
    } else if (width > widthMm) {
        // A word wider than the line alone: cut at the width, keeping at least one character.
        std::int32_t end = line.start;
        while (end < length && !IsBreak(text[end])) ++end;
        end = std::max(end, std::min(line.start + 1, length));
        std::int32_t fits = 1;
        std::int32_t tooWide = end - line.start;
        // Bisects between a length taken as fitting and one known to be too wide. For 8 bytes with
        // room for 5, the middles 4, 6 and 5 narrow it to 5. Starting from 1 guarantees progress
        // even at width 0.
        while (tooWide - fits > 1) {
            const std::int32_t mid = fits + (tooWide - fits) / 2;
            if (WidthMm(dc, text + line.start, mid) <= widthMm)
                fits = mid;
            else
                tooWide = mid;
        }
        line.length = fits;
        line.next = line.start + fits;
    } else {
        line.length = pos - line.start;
        // The carriage return of a CR LF pair was skipped as a blank and must not be printed:
        // "ab\r\n" gives length 2, with the next line starting from the newline.
        if (pos < length && text[pos] == '\n' && pos > line.start && text[pos - 1] == '\r') --line.length;
        line.next = pos;
    }
    win::SetMapMode(dc, win::MM_TEXT);
    return line;
}

std::int32_t PrintText(const char* text, std::int32_t widthMm, win::HFONT font, std::int32_t headingLines) {
    const std::size_t size = text != nullptr ? std::strlen(text) : 0;
    if (size == 0) return 0;  // nothing to print
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(size, 0x7FFFFFFF));
    if (State().running) return kPrintNoPrinter;
    PrintJobScope job;
    win::HDC dc = job.Dc();
    if (dc == nullptr) return kPrintNoPrinter;
    job.SelectFont(font);
    std::int32_t status = job.Begin();
    if (status != 0) return status;

    win::TEXTMETRICA tm{};
    // Measured after the font is selected, so the line height is that of the text's font; the bold
    // heading uses it too.
    win::GetTextMetricsA(dc, &tm);
    const std::int32_t lineHeight = std::max<std::int32_t>(tm.tmHeight + tm.tmExternalLeading, 1);
    // Three lines are held back for the gap and the notice. With 3300 rows and lines of 50, 66 - 3
    // = 63 lines are printed and the notice starts at 3200.
    const std::int32_t linesPerPage = std::max<std::int32_t>(Caps(dc, win::VERTRES) / lineHeight - 3, 1);
    const std::int32_t paperMm = Caps(dc, win::HORZSIZE);
    const std::int32_t width = widthMm < 0 || widthMm > paperMm ? paperMm : widthMm;
    // Half the unused width, turned into whole pixels per millimetre: paper of 200 mm and 4800
    // pixels with text of 160 mm gives 20 * 24 = 480.
    const std::int32_t margin = paperMm > 0 ? (paperMm - width) / 2 * (Caps(dc, win::HORZRES) / paperMm) : 0;
    win::SetTextJustification(dc, 0, 0);
    if (!StartDoc(dc, GetProductName())) return kPrintStartDocFailed;

    std::int32_t position = 0;
    std::int32_t y = 0;
    std::int32_t lines = 0;
    // Prints one line at y and moves y, lines and position on, so the heading and the body
    // continue from each other.
    auto printLine = [&]() {
        const VQPrintLine line = BreakLine(dc, width, text, length, position);
        win::TextOutA(dc, margin, y, text + line.start, line.length);
        y += lineHeight;
        ++lines;
        position = line.next;
    };

    bool pageOpen = false;
    if (headingLines > 0) {
        const win::HFONT bold = BoldCopy(font);
        if (bold != nullptr) win::SelectObject(dc, bold);
        if (win::StartPage(dc) > 0) {
            // The heading's page is left open and the body goes on below it in the loop.
            pageOpen = true;
            while (lines < headingLines && lines < linesPerPage && position < length) printLine();
        } else {
            status |= kPrintStartPageFailed;
        }
        if (bold != nullptr) {
            // The bold font must leave the DC before it can be deleted. The font is not null here,
            // since a bold copy exists only for a given one.
            win::SelectObject(dc, font);
            win::DeleteObject(bold);
        }
    }
    VQCStringObj notice;
    notice.LoadString(kMsgPictureNotice);
    // An open page keeps the loop going even when the heading used up the text, so that page still
    // gets its notice and its EndPage.
    while (status == 0 && !State().abort && (position < length || pageOpen)) {
        if (!pageOpen) {
            if (win::StartPage(dc) <= 0) {
                status |= kPrintStartPageFailed;
                break;
            }
            y = 0;
            lines = 0;
        }
        // This round closes the page, so the next one must start its own.
        pageOpen = false;
        while (lines < linesPerPage && position < length) printLine();
        if (notice.GetText() != nullptr) win::TextOutA(dc, margin, y + lineHeight, notice.GetText(), notice.GetLength());
        if (win::EndPage(dc) <= 0) {
            status |= kPrintEndPageFailed;
            break;
        }
        // Progress counts the bytes consumed after each page: 3000 of 12000 reports 25.
        if (State().dialog != nullptr && win::IsWindow(State().dialog))
            win::SendMessageA(State().dialog, kPrintProgressMessage,
                              static_cast<win::WPARAM>(static_cast<std::int64_t>(position) * 100 / length), 0);
    }
    return status | EndDocument(dc);
}
