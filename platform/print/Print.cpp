/*
 * Implements printing by drawing pages into 8-bit bitmaps and saving them as PNG files. CreateDCA
 * makes a device DC over a page bitmap and registers a Job for it; StartDocA opens a PrintRecord,
 * and pages then go through StartPage and EndPage or through Escape with NEXTBAND. FinishPage is
 * the common end that writes the file and lists it in the record. Jobs, records, settings and the
 * dialog error all live in one static Sink, which has no locking.
 */
#include "platform/print/Print.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/files/HostPaths.h"
#include "platform/files/IniDocument.h"
#include "platform/files/Launch.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"

namespace win {

namespace {

// Per-DC state. inPage is only set while inDoc is set, and `band` counts the bands already handed
// out on the current page.
struct Job {
    HDC dc = nullptr;
    HBITMAP surface = nullptr;
    HFONT font = nullptr;  // the device's own font, selected when the DC is made
    // Points into the memory of `surface` and is gone once that bitmap is deleted.
    std::uint8_t* bits = nullptr;
    int width = kPrintPageWidth;
    int height = kPrintPageHeight;
    ABORTPROC abort = nullptr;
    bool inDoc = false;
    bool inPage = false;
    int band = 0;
    int id = 0;
    // An index rather than a pointer, because Sink::records grows and may move. It has a meaning
    // only after StartDocA.
    std::size_t record = 0;
};

struct Sink {
    bool loaded = false;
    PrintSinkSettings settings;
    std::map<HDC, Job> jobs;
    std::vector<PrintRecord> records;
    DWORD extendedError = 0;
    int nextJob = 1;
};

Sink& S() {
    static Sink s;
    return s;
}

// Loads on first use and after ResetPrintSink. The reference stays valid across a reload, but its
// contents change in place.
PrintSinkSettings& Settings() {
    Sink& s = S();
    if (!s.loaded) ReloadPrintSinkSettings();
    return s.settings;
}

// Frees the page surfaces of printer DCs the program has deleted.
void Sweep() {
    for (auto it = S().jobs.begin(); it != S().jobs.end();) {
        // The DC has to be gone first, as GDI does not delete a bitmap or font that is still
        // selected into one.
        if (!IsDeviceDC(it->first)) {
            if (it->second.surface) DeleteObject(it->second.surface);
            if (it->second.font) DeleteObject(it->second.font);
            it = S().jobs.erase(it);
        } else {
            ++it;
        }
    }
}

// A job whose DC was deleted counts as missing even before Sweep removes it. The pointer survives
// the adding of other jobs, since map nodes do not move, but not the erasing of this one.
Job* FindJob(HDC dc) {
    auto it = S().jobs.find(dc);
    if (it == S().jobs.end() || !IsDeviceDC(dc)) return nullptr;
    return &it->second;
}

// Gives each page a fresh start: white pixels, the standard colours and no clipping left over from
// a band. Pixels are addressed as width times height without padding, while DIB rows are padded to
// 4 bytes, so both page dimensions must be multiples of 4 (landscape swaps them).
void ClearPage(Job& j) {
    // White is the last static colour.
    std::memset(j.bits, 255, static_cast<std::size_t>(j.width) * static_cast<std::size_t>(j.height));
    RGBQUAD colours[256];
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY e = HardwarePaletteEntry(i);
        colours[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    SetDIBColorTable(j.dc, 0, 256, colours);
    SelectClipRgn(j.dc, nullptr);
}

// True means go on, which is also the answer when no procedure is set.
bool CallAbortProc(Job& j) { return !j.abort || j.abort(j.dc, 0); }

// Makes a document title usable within a file name: "Bill/May 3" becomes "Bill_May_3". Slashes and
// dots are replaced, so the title cannot add a path part, and the cut at 40 bytes keeps the name
// within FinishPage's buffer.
std::string SafeName(const std::string& doc) {
    std::string out;
    for (char c : doc) {
        if (out.size() >= 40) break;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += ok ? c : '_';
    }
    return out.empty() ? "document" : out;
}

// Writes the page image: a unique temporary file in the folder, renamed into place.
int FinishPage(Job& j) {
    // The page counts as closed even when writing fails below, so the next page starts clean and
    // the failed one is not retried.
    j.inPage = false;
    j.band = 0;
    SelectClipRgn(j.dc, nullptr);
    PrintRecord& rec = S().records[j.record];
    const PrintSinkSettings& set = Settings();
    if (!MakeDirectories(set.folder)) return SP_OUTOFDISK;
    char name[160];
    std::snprintf(name, sizeof name, "/%s-%d-%d-page%zu.png", SafeName(rec.document).c_str(), static_cast<int>(::getpid()), j.id,
                  rec.pages.size() + 1);
    std::string final = set.folder + name;
    // The temporary file lies in the target folder because rename does not work across file
    // systems.
    std::string tmpl = set.folder + "/.page-XXXXXX";
    std::vector<char> tmp(tmpl.begin(), tmpl.end());
    tmp.push_back('\0');
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return SP_OUTOFDISK;
    ::close(fd);
    IndexedPicture pic;
    pic.width = j.width;
    pic.height = j.height;
    pic.pixels.assign(j.bits, j.bits + static_cast<std::size_t>(j.width) * static_cast<std::size_t>(j.height));
    RGBQUAD colours[256];
    // Takes the colours from the DC and not from the hardware palette, as the program may have
    // changed the table while drawing.
    GetDIBColorTable(j.dc, 0, 256, colours);
    pic.palette.resize(256);
    for (int i = 0; i < 256; ++i) pic.palette[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
    if (!WriteIndexedPng(tmp.data(), pic) || ::rename(tmp.data(), final.c_str()) != 0) {
        ::unlink(tmp.data());
        return SP_OUTOFDISK;
    }
    rec.pages.push_back(final);
    return 1;
}

// Returns an unlocked movable block that the caller must free.
HGLOBAL MakeBlock(const void* data, std::size_t size) {
    HGLOBAL h = GlobalAlloc(GHND, size);
    if (!h) return nullptr;
    std::memcpy(GlobalLock(h), data, size);
    GlobalUnlock(h);
    return h;
}

HGLOBAL DefaultDevNames() {
    const char* strings[] = {"winspool", "Print sink", "FILE:"};
    std::vector<BYTE> block(sizeof(DEVNAMES));
    DEVNAMES dn;
    WORD* offsets[] = {&dn.wDriverOffset, &dn.wDeviceOffset, &dn.wOutputOffset};
    for (int i = 0; i < 3; ++i) {
        *offsets[i] = static_cast<WORD>(block.size());
        block.insert(block.end(), strings[i], strings[i] + std::strlen(strings[i]) + 1);
    }
    dn.wDefault = 1;
    // Copied last, once the offsets are known and the vector no longer grows.
    std::memcpy(block.data(), &dn, sizeof dn);
    return MakeBlock(block.data(), block.size());
}

INT_PTR SetupProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const DEVMODEA* mode = reinterpret_cast<const DEVMODEA*>(lp);
        SendDlgItemMessageA(dlg, 1136, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Portrait"));
        SendDlgItemMessageA(dlg, 1136, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Landscape"));
        SendDlgItemMessageA(dlg, 1136, CB_SETCURSEL, mode && mode->dmOrientation == DMORIENT_LANDSCAPE ? 1 : 0, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        LRESULT orient = SendDlgItemMessageA(dlg, 1136, CB_GETCURSEL, 0, 0);
        // The result carries the orientation: 1 is portrait, 2 is landscape, matching the DMORIENT
        // values, and 0 is Cancel. A combo box without a selection counts as portrait.
        EndDialog(dlg, LOWORD(wp) == IDOK ? (orient == 1 ? 2 : 1) : 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void ReloadPrintSinkSettings() {
    Sink& s = S();
    // Set before reading, so a missing profile also counts as loaded and is not looked for on each
    // call.
    s.loaded = true;
    // Starts from the defaults, so a key removed from the profile loses its effect on reload.
    s.settings = PrintSinkSettings{};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    s.settings.folder = (runtime && *runtime == '/' ? std::string(runtime) : HostTempRoot()) + "/qz32-print";
    std::string text;
    if (!ReadWholeFile(HostSystemProfilePath(), text, 4u << 20)) return;
    IniDocument doc = IniDocument::Parse(text);
    // A relative folder is ignored and the one chosen above stays.
    if (auto v = doc.Get("Print", "Folder"); v && !v->empty() && (*v)[0] == '/') s.settings.folder = *v;
    if (auto v = doc.Get("Print", "Banding")) s.settings.banding = *v == "1";
    if (auto v = doc.Get("Print", "BandHeight")) {
        // Text that is not a number gives 0, fails the range test and leaves the default height.
        int h = std::atoi(v->c_str());
        if (h >= 16 && h <= kPrintPageHeight) s.settings.bandHeight = h;
    }
    if (auto v = doc.Get("Print", "UseLp")) s.settings.useLp = *v == "1";
    // Everything but "0" keeps the sink on, whereas Banding and UseLp need exactly "1".
    if (auto v = doc.Get("Print", "Enabled")) s.settings.enabled = *v != "0";
}

PrintSinkSettings& GetPrintSinkSettings() { return Settings(); }

DWORD CommDlgExtendedError() { return S().extendedError; }
void SetCommDlgExtendedError(DWORD code) { S().extendedError = code; }

BOOL PrintDlgA(LPPRINTDLGA pd) {
    Sink& s = S();
    // Cleared up front so that a cancelled dialog returns FALSE with error 0, which is how the
    // caller tells it from a failure.
    s.extendedError = 0;
    if (!pd || pd->lStructSize != sizeof(PRINTDLGA)) {
        s.extendedError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!Settings().enabled) {
        s.extendedError = PDERR_NODEFAULTPRN;
        return FALSE;
    }
    DEVMODEA mode;
    mode.dmSize = sizeof(DEVMODEA);
    std::memcpy(mode.dmDeviceName, "Print sink", 11);
    // A block too small to hold a whole DEVMODEA is ignored rather than read past its end.
    if (pd->hDevMode && GlobalSize(pd->hDevMode) >= sizeof(DEVMODEA)) std::memcpy(&mode, GlobalLock(pd->hDevMode), sizeof mode), GlobalUnlock(pd->hDevMode);
    if (!(pd->Flags & PD_RETURNDEFAULT)) {
        INT_PTR r = DialogBoxParamA(nullptr, "PrintSetup", pd->hwndOwner, SetupProc, reinterpret_cast<LPARAM>(&mode));
        if (r <= 0) {
            if (r < 0) s.extendedError = CDERR_INITIALIZATION;
            return FALSE;
        }
        // Works because SetupProc returns the DMORIENT values themselves.
        mode.dmOrientation = static_cast<SHORT>(r);
        mode.dmFields |= DM_ORIENTATION;
    } else if (pd->hDevMode || pd->hDevNames) {
        s.extendedError = CDERR_INITIALIZATION;  // Windows wants both empty here
        return FALSE;
    }
    // Handles are replaced only on this success path; after a cancel or an error the caller's old
    // blocks are still valid. Afterwards the caller owns the new ones.
    if (pd->hDevMode) GlobalFree(pd->hDevMode);
    if (pd->hDevNames) GlobalFree(pd->hDevNames);
    pd->hDevMode = MakeBlock(&mode, sizeof mode);
    pd->hDevNames = DefaultDevNames();
    if (pd->Flags & PD_RETURNDC) pd->hDC = CreateDCA("winspool", "Print sink", nullptr, &mode);
    return TRUE;
}

HDC CreateDCA(LPCSTR, LPCSTR, LPCSTR, const DEVMODEA* mode) {
    if (!Settings().enabled) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Runs before the new DC exists, so that a reused handle value cannot meet the entry of a
    // deleted DC and overwrite it without freeing its bitmap and font.
    Sweep();
    Job j;
    bool landscape = mode && mode->dmOrientation == DMORIENT_LANDSCAPE;
    j.width = landscape ? kPrintPageHeight : kPrintPageWidth;
    j.height = landscape ? kPrintPageWidth : kPrintPageHeight;
    std::vector<BYTE> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = j.width;
    // A negative height makes the bitmap top-down, so `bits` starts with the top row, the order in
    // which FinishPage copies it.
    info->bmiHeader.biHeight = -j.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = 256;
    void* bits = nullptr;
    j.surface = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!j.surface || !bits) return nullptr;
    j.bits = static_cast<std::uint8_t*>(bits);
    int w = j.width, h = j.height;
    // The size is captured by value because `j` is a local that is gone when the callback runs
    // later.
    HDC dc = CreateDeviceDC(j.surface, [w, h](int index, int& value) {
        switch (index) {
            case HORZRES: value = w; return true;
            case VERTRES: value = h; return true;
            case LOGPIXELSX:
            case LOGPIXELSY: value = kPrintDpi; return true;
            // Pixels to whole millimetres: two inches are 2 * kPrintDpi pixels, which gives 508 /
            // 10 = 50.
            case HORZSIZE: value = w * 254 / (kPrintDpi * 10); return true;
            case VERTSIZE: value = h * 254 / (kPrintDpi * 10); return true;
            case TECHNOLOGY: value = DT_RASPRINTER; return true;
            case RASTERCAPS:
                value = RC_BITBLT | RC_DIBTODEV | RC_STRETCHDIB | RC_STRETCHBLT | RC_PALETTE | RC_BITMAP64 |
                        (GetPrintSinkSettings().banding ? RC_BANDING : 0);
                return true;
            default: return false;
        }
    });
    if (!dc) {
        DeleteObject(j.surface);
        return nullptr;
    }
    j.dc = dc;
    // Like a printer's device font: 12 point Courier at the device's resolution, so that text
    // printed without a font of the program's own is of a readable size.
    LOGFONTA lf{};
    // A point is 1/72 inch, so 12 points at 300 dpi would be 50 pixels. The minus sign asks for
    // character height instead of cell height.
    lf.lfHeight = -(12 * kPrintDpi / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::strncpy(lf.lfFaceName, "Courier New", LF_FACESIZE - 1);
    j.font = CreateFontIndirectA(&lf);
    if (j.font) SelectObject(dc, j.font);
    S().jobs[dc] = j;
    ClearPage(S().jobs[dc]);
    return dc;
}

bool IsPrinterDC(HDC dc) { return FindJob(dc) != nullptr; }

BOOL DeletePrinterDC(HDC dc) {
    if (!FindJob(dc)) return FALSE;
    // Sweep releases the job's bitmap and font only after the DC itself is gone; the other order
    // would leave them behind.
    DeleteDC(dc);
    Sweep();
    return TRUE;
}

bool PrinterDeviceCaps(HDC dc, int index, int& value) {
    if (!FindJob(dc)) return false;
    value = GetDeviceCaps(dc, index);
    return true;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
    Job* j = FindJob(dc);
    if (!j) return SP_ERROR;
    j->abort = proc;
    return 1;
}

// A DC carries one document at a time; a second call before EndDoc or AbortDoc fails and leaves
// the first untouched.
int StartDocA(HDC dc, const DOCINFOA* doc) {
    Job* j = FindJob(dc);
    if (!j || j->inDoc) return SP_ERROR;
    j->inDoc = true;
    j->inPage = false;
    j->id = S().nextJob++;
    PrintRecord rec;
    rec.document = doc && doc->lpszDocName ? doc->lpszDocName : "";
    j->record = S().records.size();
    S().records.push_back(rec);
    return j->id;
}

int StartPage(HDC dc) {
    Job* j = FindJob(dc);
    if (!j || !j->inDoc) return SP_ERROR;
    // Wipes the surface even when a page is already open, so drawing for a page must come after
    // this call.
    ClearPage(*j);
    j->inPage = true;
    j->band = 0;
    return 1;
}

int EndPage(HDC dc) {
    Job* j = FindJob(dc);
    if (!j || !j->inDoc || !j->inPage) return SP_ERROR;
    // The page is spooled first; a job cancelled meanwhile loses it with AbortDoc.
    int written = FinishPage(*j);
    if (written < 0) return written;
    // On SP_APPABORT the document stays open and the page stays in its record until the program
    // calls AbortDoc or EndDoc.
    return CallAbortProc(*j) ? written : SP_APPABORT;
}

int EndDoc(HDC dc) {
    Job* j = FindJob(dc);
    if (!j || !j->inDoc) return SP_ERROR;
    if (j->inPage) {
        int r = FinishPage(*j);
        // The document is still open here but its page is not, so another EndDoc call closes the
        // job without that page.
        if (r < 0) return r;
    }
    j->inDoc = false;
    PrintRecord& rec = S().records[j->record];
    rec.ended = true;
    if (Settings().useLp) {
        // Starts one lp process for each page; "--" ends its options, so the path is taken as a
        // file name.
        for (const std::string& page : rec.pages) WinExecArgv({"lp", "--", page}, 0);
    }
    return 1;
}

// Deletes the page files already written. The record itself stays in the list, marked as aborted.
int AbortDoc(HDC dc) {
    Job* j = FindJob(dc);
    if (!j || !j->inDoc) return SP_ERROR;
    j->inDoc = false;
    j->inPage = false;
    PrintRecord& rec = S().records[j->record];
    for (const std::string& page : rec.pages) ::unlink(page.c_str());
    rec.pages.clear();
    rec.aborted = true;
    return 1;
}

int Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output) {
    Job* j = FindJob(dc);
    if (!j) return SP_ERROR;
    bool banding = Settings().banding;
    switch (escape) {
        case QUERYESCSUPPORT: {
            if (!input || inputSize < static_cast<int>(sizeof(int))) return 0;
            int asked;
            // Copied because `input` is a plain byte pointer with no promise of alignment for an
            // int.
            std::memcpy(&asked, input, sizeof asked);
            if (asked == NEXTBAND || asked == BANDINFO) return banding ? 1 : 0;
            return asked == QUERYESCSUPPORT || asked == NEWFRAME || asked == ABORTDOC || asked == SETABORTPROC ||
                           asked == STARTDOC || asked == ENDDOC
                       ? 1
                       : 0;
        }
        // Each call hands out the next strip of the page. With a band height of 100 and a page 250
        // high, the calls give 0 to 100, 100 to 200 and 200 to 250; the fourth gives an empty rect
        // and writes the page. The call after that opens a new page, because FinishPage has reset
        // inPage and band.
        case NEXTBAND: {
            if (!banding || !output || !j->inDoc) return 0;
            // Asked before a band is given out, so a program can stop in the middle of a page.
            if (!CallAbortProc(*j)) return SP_APPABORT;
            RECT* band = static_cast<RECT*>(output);
            if (!j->inPage) {
                ClearPage(*j);
                j->inPage = true;
                j->band = 0;
            }
            int bh = Settings().bandHeight;
            // Derived from the current setting on each call, so changing bandHeight within a page
            // would leave gaps or overlaps.
            int top = j->band * bh;
            if (top >= j->height) {
                *band = RECT{};
                return FinishPage(*j);  // the empty band ends the page
            }
            *band = RECT{0, top, j->width, std::min(top + bh, j->height)};
            ++j->band;
            // Like a banding driver, output reaches only the band.
            HRGN clip = CreateRectRgn(band->left, band->top, band->right, band->bottom);
            SelectClipRgn(dc, clip);
            // SelectClipRgn works on a copy, so the region can go at once.
            DeleteObject(clip);
            return 1;
        }
        case BANDINFO: {
            if (!banding) return 0;
            if (output) {
                BANDINFOSTRUCT* bi = static_cast<BANDINFOSTRUCT*>(output);
                bi->fGraphics = TRUE;
                bi->fText = TRUE;
                bi->rcGraphics = RECT{0, 0, j->width, j->height};
            }
            return 1;
        }
        case NEWFRAME:
            // Outside a document StartPage changes nothing, and EndPage then reports the error.
            if (!j->inPage) StartPage(dc);
            return EndPage(dc);
        case ABORTDOC: return AbortDoc(dc);
        default: return 0;
    }
}

const std::vector<PrintRecord>& PrintedDocuments() { return S().records; }

void ResetPrintSink() {
    Sink& s = S();
    for (auto& [dc, j] : s.jobs) {
        // The DC goes before the bitmap and font selected into it.
        if (IsDeviceDC(dc)) DeleteDC(dc);
        if (j.surface) DeleteObject(j.surface);
        if (j.font) DeleteObject(j.font);
    }
    s.jobs.clear();
    // Forgets the documents but leaves their files on disk. nextJob is not reset, so later jobs in
    // this process keep getting new ids and thus new file names.
    s.records.clear();
    s.extendedError = 0;
    s.loaded = false;
}

}  // namespace win
