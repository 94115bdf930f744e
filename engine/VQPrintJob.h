// Print jobs: a packed DIB or a text sent to the printer behind the modeless "PrintDLG" progress
// dialog (whose Cancel, or the driver, can abort the job), the printer-setup dialog whose choice
// the engine keeps for later jobs, and the line breaking of printed text.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

// Status bits of the print routines.
constexpr std::int32_t kPrintNoPrinter = 2;
constexpr std::int32_t kPrintNoBanding = 4;
constexpr std::int32_t kPrintBandFailed = 8;
constexpr std::int32_t kPrintSetBitsFailed = 0x10;
constexpr std::int32_t kPrintStretchFailed = 0x20;
constexpr std::int32_t kPrintStartDocFailed = 64;
constexpr std::int32_t kPrintAbortProcFailed = 128;
constexpr std::int32_t kPrintStartPageFailed = 0x100;
constexpr std::int32_t kPrintEndPageFailed = 0x200;
constexpr std::int32_t kPrintEndDocFailed = 0x400;

// The progress message of the "PrintDLG" dialog: the percent done in the word parameter.
constexpr win::UINT kPrintProgressMessage = 0x0400 + 1000;
constexpr int kPrintProgressText = 1100;

// How PrintDib turns its rectangle into printer pixels.
enum VQPrintRectMode : std::int32_t {
    kPrintRectInches = 0,    // the rectangle in inches
    kPrintRectPage = 1,      // the whole printable area
    kPrintRectFit = 2,       // fitted from the rectangle's top left, in proportion
    kPrintRectScaled = 3,    // left and top are scale factors, then as kPrintRectDesign
    kPrintRectDesign = 5,    // in proportion to the title's design size, centred
};

// What the rectangle modes read of the printer.
struct VQPrintDevice {
    std::int32_t horzRes = 0;
    std::int32_t vertRes = 0;
    std::int32_t logPixelsX = 0;
    std::int32_t logPixelsY = 0;
};

// The rectangle `rect` as printer pixels for a picture of `width` by `height` pixels; `design`
// is the title's design size (a width of 0 stands for the picture's width). Any other mode
// leaves the rectangle as it is.
win::RECT VQMapPrintRect(const VQPrintDevice& device, const win::RECT& rect, std::int32_t mode, std::int32_t width,
                         std::int32_t height, const win::SIZE& design);

// The product name (string 1200), loaded once.
const char* GetProductName();

// A DC for the printer the engine's print settings name, else for the default printer (whose
// device mode and names the settings keep from then on); null when there is none.
win::HDC GetPrinterDC();

// The printer-setup dialog on the engine's print settings, owned by the first open page. 1
// when the user confirmed; 0 when cancelled or after message 1092 when the dialog failed.
std::int16_t PrinterSetup();

// Prints the packed DIB `info` (8-bit, bottom-up) with pixels `bits` into `rect` (mode as above),
// in bands when `banding` asks and the driver offers them. Returns the status bits; 0 for a
// picture without pixels, which prints nothing.
std::int32_t PrintDib(const win::BITMAPINFO* info, const void* bits, const win::RECT& rect, std::int32_t mode,
                      std::int16_t banding, const char* documentName);

// Draws the part of the picture's print rectangle `rect` inside `band` (nothing when the band
// takes no graphics), then reports the progress to the dialog. Returns the status bits.
std::int32_t DrawDibPart(win::HDC dc, const win::BITMAPINFO* info, const void* bits, const win::RECT& rect,
                         const win::RECT& band, std::int16_t takesGraphics);

// One printed line of `text` (`length` bytes) from `position`: where it starts, how many bytes
// it has and where the next one begins. Widths are measured in whole millimetres on `dc`. A
// word wider than the line stands on a line of its own, cut at the width, so every line moves
// on.
struct VQPrintLine {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::int32_t next = 0;
};
VQPrintLine BreakLine(win::HDC dc, std::int32_t widthMm, const char* text, std::int32_t length,
                      std::int32_t position);

// Prints `text` page by page, `widthMm` wide (-1: the paper's width) and centred, in `font`
// (null: the printer's own), the first `headingLines` lines in bold. Every page ends with the
// notice line (string 6000). Returns the status bits; an empty text prints nothing.
std::int32_t PrintText(const char* text, std::int32_t widthMm, win::HFONT font, std::int32_t headingLines);
