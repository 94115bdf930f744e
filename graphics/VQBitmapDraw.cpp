/*
 * Draws bitmaps onto ports and device contexts. The point form of Draw builds a full-size
 * rectangle and hands it to the rectangle form, which trims it to the picture and then copies
 * either straight into an off-screen port's bits or through a temporary port that wraps the
 * picture. BlitWithPalette and DrawTransparentBitmap work on raw device contexts instead and share
 * no state with Draw. Both put back what they selected before deleting their memory contexts,
 * because the bitmaps drawn stay the caller's.
 */
#include "graphics/VQBitmapDraw.h"

#include <algorithm>

#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "platform/gdi/Gdi.h"

std::int16_t VQCDib::Draw(VQCPort* port, const VQCRect* sourceRect, const VQCDib& dib, const VQCPoint& at,
                          win::HPALETTE palette, std::int16_t transparent) {
    // Tested before the size is asked for below. A 100 by 50 picture at (10, 20) yields the
    // rectangle 10, 20, 110, 70; with a source rectangle the other form trims it further.
    if (dib.IsNull() || !port) return 0;
    return Draw(port, sourceRect, dib, VQCRect(at.x, at.y, at.x + dib.Width(), at.y + dib.Height()), palette,
                transparent);
}

std::int16_t VQCDib::Draw(VQCPort* port, const VQCRect* sourceRect, const VQCDib& dib, const VQCRect& destRect,
                          win::HPALETTE palette, std::int16_t transparent) {
    if (dib.IsNull() || !port) return 0;
    // No more than the picture holds from the source's corner on.
    const VQCPoint from = sourceRect ? sourceRect->GetTopLeft() : VQCPoint(0, 0);
    VQCRect r = destRect;
    // For a picture 100 wide, a source left of 30 and a destination from 10 to 110, the right edge
    // becomes min(110, 10 + 70) = 80. A source corner past the picture's edge leaves zero width.
    r.right = static_cast<std::int16_t>(std::min<int>(r.right, r.left + std::max(0, dib.Width() - from.x)));
    r.bottom = static_cast<std::int16_t>(std::min<int>(r.bottom, r.top + std::max(0, dib.Height() - from.y)));
    // Nothing left to copy counts as success, unlike the missing picture or port above, which
    // returns 0.
    if (r.IsEmpty()) return 1;
    // Onto an off-screen port the copy goes through the bits: the picture needs no port of its own.
    if (port->IsWindowPort() == 0)
        return static_cast<VQCOffscreenPort*>(port)->CopyFromDib(dib, sourceRect, r, transparent != 0 ? 1 : 0);
    VQCOffscreenPort picture;
    picture.AttachDib(dib);
    const win::HPALETTE previous = picture.SelectPalette(palette, 0);
    const std::int16_t result = port->CopyFrom(&picture, sourceRect, &r, transparent != 0 ? 1 : 0);
    // Put back while the temporary port still exists, after the copy that needed the palette.
    if (previous) picture.SelectPalette(previous, 0);
    return result;
}

// Copies without scaling or trimming, so the caller picks a rectangle and source point that fit
// the picture. Returns 1 only if all three selections and the blit succeed.
std::int16_t BlitWithPalette(win::HDC hdc, const VQCRect& destRect, const VQCDib& dib, const VQCPoint& sourcePoint,
                             win::HPALETTE palette) {
    win::HDC memory = win::CreateCompatibleDC(hdc);
    if (!memory) return 0;
    const win::HPALETTE memoryPalette = win::SelectPalette(memory, palette, win::FALSE);
    const win::HPALETTE dcPalette = win::SelectPalette(hdc, palette, win::FALSE);
    const win::HGDIOBJ bitmap = win::SelectObject(memory, dib.GetHandle());
    std::int16_t result = 0;
    if (memoryPalette && dcPalette && bitmap) {
        result = win::BitBlt(hdc, destRect.left, destRect.top, destRect.GetWidth(), destRect.GetHeight(), memory,
                             sourcePoint.x, sourcePoint.y, win::SRCCOPY)
                     ? 1
                     : 0;
    }
    // Each selection is undone on its own, since any of them may have failed. A bitmap can be in
    // only one device context at a time, so the picture's handle must be released here.
    if (bitmap) win::SelectObject(memory, bitmap);
    if (memoryPalette) win::SelectPalette(memory, memoryPalette, win::FALSE);
    if (dcPalette) win::SelectPalette(hdc, dcPalette, win::FALSE);
    win::DeleteDC(memory);
    return result;
}

void DrawTransparentBitmap(win::HDC hdc, win::HBITMAP bitmap, int x, int y, win::COLORREF key) {
    win::HDC source = win::CreateCompatibleDC(hdc);
    if (!source) return;
    const win::HGDIOBJ sourceOld = win::SelectObject(source, bitmap);
    // Selection fails for a bitmap that is already in another device context; nothing is drawn
    // then.
    if (!sourceOld) {
        win::DeleteDC(source);
        return;
    }
    // The corner can be read only once the bitmap is selected, and the later steps need a real
    // colour in place of the marker value.
    if (key == kVQCornerColourKey) key = win::GetPixel(source, 0, 0);
    win::BITMAP bm{};
    win::GetObjectA(bitmap, sizeof bm, &bm);
    win::POINT size{bm.bmWidth, bm.bmHeight};
    win::DPtoLP(source, &size, 1);

    win::HDC back = win::CreateCompatibleDC(hdc);
    win::HDC object = win::CreateCompatibleDC(hdc);
    win::HDC work = win::CreateCompatibleDC(hdc);
    win::HDC save = win::CreateCompatibleDC(hdc);
    win::HBITMAP backBitmap = win::CreateBitmap(size.x, size.y, 1, 1, nullptr);
    win::HBITMAP objectBitmap = win::CreateBitmap(size.x, size.y, 1, 1, nullptr);
    // Made compatible with hdc, not with a memory context: a new memory context holds a monochrome
    // bitmap, and the colours would be lost.
    win::HBITMAP workBitmap = win::CreateCompatibleBitmap(hdc, size.x, size.y);
    win::HBITMAP saveBitmap = win::CreateCompatibleBitmap(hdc, size.x, size.y);
    const win::HGDIOBJ backOld = win::SelectObject(back, backBitmap);
    const win::HGDIOBJ objectOld = win::SelectObject(object, objectBitmap);
    const win::HGDIOBJ workOld = win::SelectObject(work, workBitmap);
    const win::HGDIOBJ saveOld = win::SelectObject(save, saveBitmap);
    win::SetMapMode(source, win::GetMapMode(hdc));

    // Keep the bitmap; the mask has 1 where the key colour is, its inverse 1 elsewhere.
    win::BitBlt(save, 0, 0, size.x, size.y, source, 0, 0, win::SRCCOPY);
    // A blit from colour to monochrome writes 1 where a pixel equals the source's background
    // colour and 0 elsewhere, so setting the key as background makes the mask.
    const win::COLORREF background = win::SetBkColor(source, key);
    win::BitBlt(object, 0, 0, size.x, size.y, source, 0, 0, win::SRCCOPY);
    win::SetBkColor(source, background);
    win::BitBlt(back, 0, 0, size.x, size.y, object, 0, 0, win::NOTSRCCOPY);

    // The DC's pixels survive under the key, the picture elsewhere.
    win::BitBlt(work, 0, 0, size.x, size.y, hdc, x, y, win::SRCCOPY);
    win::BitBlt(work, 0, 0, size.x, size.y, object, 0, 0, win::SRCAND);
    // This blackens the key pixels in the caller's own bitmap, which is why it was saved first. At
    // a key pixel, work keeps the DC's colour and source is 0; elsewhere work is 0 and source
    // keeps the picture, so the OR below merges them without mixing.
    win::BitBlt(source, 0, 0, size.x, size.y, back, 0, 0, win::SRCAND);
    win::BitBlt(work, 0, 0, size.x, size.y, source, 0, 0, win::SRCPAINT);
    // The destination changes in this single copy, so no half-composed state shows on it.
    win::BitBlt(hdc, x, y, size.x, size.y, work, 0, 0, win::SRCCOPY);
    win::BitBlt(source, 0, 0, size.x, size.y, save, 0, 0, win::SRCCOPY);

    // A bitmap still selected in a device context cannot be deleted, so the old ones go back
    // first.
    win::SelectObject(back, backOld);
    win::SelectObject(object, objectOld);
    win::SelectObject(work, workOld);
    win::SelectObject(save, saveOld);
    win::SelectObject(source, sourceOld);
    for (win::HBITMAP b : {backBitmap, objectBitmap, workBitmap, saveBitmap})
        if (b) win::DeleteObject(b);
    for (win::HDC dc : {back, object, work, save, source}) win::DeleteDC(dc);
}
