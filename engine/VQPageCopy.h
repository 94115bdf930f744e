// Copies of a page for the printer and the clipboard: the page rendered into a bitmap, printed
// with its caption band or put on the clipboard with its notice band and the palette.
#pragma once

#include <cstdint>

#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"

class VQCPage;

// The page as one picture: the union of its template's panel rectangles (the page's client area
// when the template has none), every panel redrawn at its place. Null when nothing could be
// drawn; the caller deletes the bitmap.
VQCDib RenderPageToBitmap(VQCPage* page);

// Render `page` and print it, or put it on the clipboard; 0 when nothing could be rendered.
std::int16_t PrintPage(VQCPage* page);
std::int16_t CopyPageToClipboard(VQCPage* page);

// Prints the picture with the caption band (string 6000). With `deleteBitmap` the picture is
// deleted. The job's result is not reported: 0.
std::int16_t PrintBitmap(VQCDib bitmap, std::int16_t deleteBitmap = 0);

// Puts the picture, with the notice band, on the clipboard as CF_DIB and the current palette as
// CF_PALETTE, for the first open page window. With `deleteBitmap` the picture is deleted.
// Whether the clipboard could be opened.
std::int16_t CopyBitmapToClipboard(VQCDib bitmap, std::int16_t deleteBitmap = 0);

// A shareable block holding the picture as a bottom-up packed DIB (header, 256 colours, rows),
// locked: `info` and `bits` point into it. Null (after message 1002 when memory ran out) when
// it cannot be made.
win::HGLOBAL MakePackedDib(const VQCDib& bitmap, win::BITMAPINFO** info, void** bits);
