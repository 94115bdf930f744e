// Printing: a print sink behind PrintDlg and CreateDCA. The printer is a 300 dpi A4 page;
// every printed page is rendered to an image file in a configurable folder (and handed to `lp`
// when a setting asks for it). Banding through Escape(NEXTBAND/BANDINFO) is off by default.
#pragma once

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

using ABORTPROC = BOOL (*)(HDC, int);
using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct DEVMODEA {
    BYTE dmDeviceName[32] = {};
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 0;
    WORD dmSize = 0;
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    SHORT dmOrientation = 1;   // 1 portrait, 2 landscape
    SHORT dmPaperSize = 9;     // 9 A4
    SHORT dmPaperLength = 0;
    SHORT dmPaperWidth = 0;
    SHORT dmScale = 100;
    SHORT dmCopies = 1;
    SHORT dmDefaultSource = 0;
    SHORT dmPrintQuality = 300;
    SHORT dmColor = 2;         // 1 monochrome, 2 colour
    SHORT dmDuplex = 1;
    SHORT dmYResolution = 300;
    SHORT dmTTOption = 0;
    SHORT dmCollate = 0;
    BYTE dmFormName[32] = {};
};
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;

struct DEVNAMES {
    WORD wDriverOffset = 0;
    WORD wDeviceOffset = 0;
    WORD wOutputOffset = 0;
    WORD wDefault = 0;
};

struct PRINTDLGA {
    DWORD lStructSize = sizeof(PRINTDLGA);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;   // a global block holding a DEVMODEA
    HGLOBAL hDevNames = nullptr;  // a global block holding DEVNAMES and its strings
    HDC hDC = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
    LPPRINTHOOKPROC lpfnPrintHook = nullptr;
    LPPRINTHOOKPROC lpfnSetupHook = nullptr;
    LPCSTR lpPrintTemplateName = nullptr;
    LPCSTR lpSetupTemplateName = nullptr;
    HGLOBAL hPrintTemplate = nullptr;
    HGLOBAL hSetupTemplate = nullptr;
};
using PRINTDLG = PRINTDLGA;
using LPPRINTDLGA = PRINTDLGA*;

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;

constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;

// The printer dialogs. Setup: the user's answer comes from the dialog toolkit (headless:
// the script; "PrintSetup" is its dialog name) and fills hDevMode/hDevNames. With
// PD_RETURNDEFAULT nothing is shown; with PD_RETURNDC a printer DC is returned in hDC.
// FALSE when cancelled or when no printer exists (CommDlgExtendedError tells which).
BOOL PrintDlgA(LPPRINTDLGA pd);
DWORD CommDlgExtendedError();
// The common dialogs' error, for the other common dialogs.
void SetCommDlgExtendedError(DWORD code);

// A printer DC for the sink's device ("Print sink"), any driver name; null when printing is
// switched off by the settings.
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode);
// True for a DC made by CreateDCA; DeleteDC of such a DC goes through here.
bool IsPrinterDC(HDC dc);
BOOL DeletePrinterDC(HDC dc);

struct DOCINFOA {
    int cbSize = sizeof(DOCINFOA);
    LPCSTR lpszDocName = nullptr;
    LPCSTR lpszOutput = nullptr;
    LPCSTR lpszDatatype = nullptr;
    DWORD fwType = 0;
};
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

int StartDocA(HDC dc, const DOCINFOA* doc);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
int SetAbortProc(HDC dc, ABORTPROC proc);

constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int NEXTBAND = 3;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int QUERYESCSUPPORT = 8;
constexpr int BANDINFO = 24;

struct BANDINFOSTRUCT {
    BOOL fGraphics = TRUE;
    BOOL fText = TRUE;
    RECT rcGraphics{};
};

// QUERYESCSUPPORT (input: the escape as an int) answers 1 for supported escapes; NEXTBAND
// (output: RECT) gives the next band, an empty one after the last (which ends the page);
// BANDINFO (output: BANDINFOSTRUCT) tells whether the band takes graphics. Banding escapes
// answer 0 (unsupported) unless the sink's banding is switched on.
int Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output);

// The sink's page and its device capabilities (GetDeviceCaps of a printer DC answers these).
constexpr int kPrintDpi = 300;
constexpr int kPrintPageWidth = 2480;   // A4 at 300 dpi, printable area
constexpr int kPrintPageHeight = 3508;
constexpr int kPrintPageWidthMm = 210;
constexpr int kPrintPageHeightMm = 297;
// Device capability of a printer DC (HORZRES, VERTRES, LOGPIXELSX/Y, HORZSIZE, VERTSIZE,
// RASTERCAPS, ...); false when `dc` is not a printer DC.
bool PrinterDeviceCaps(HDC dc, int index, int& value);

// Settings of the sink. Defaults from the system profile's [Print] section: Folder= (else
// $XDG_RUNTIME_DIR or the temporary folder + "/qz32-print"), Banding=0, BandHeight=512,
// UseLp=0, Enabled=1.
struct PrintSinkSettings {
    std::string folder;
    bool banding = false;
    int bandHeight = 512;
    bool useLp = false;
    bool enabled = true;
};
PrintSinkSettings& GetPrintSinkSettings();
void ReloadPrintSinkSettings();

// What the sink has done, for tests: the image files written (host paths), in order.
struct PrintRecord {
    std::string document;
    std::vector<std::string> pages;
    bool aborted = false;
    bool ended = false;
};
const std::vector<PrintRecord>& PrintedDocuments();
void ResetPrintSink();

}  // namespace win
