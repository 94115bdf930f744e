/*
 * Draws the panels of a page into an offscreen bitmap and sends it, with a band added, to the
 * printer or the clipboard. RenderPageToBitmap makes the picture, AddCaptionBand or AddNoticeBand
 * a banded copy, and MakePackedDib turns that into one memory block of header, 256 colours and
 * pixels. Ownership moves along this path: a nonzero deleteBitmap gives the picture away, and the
 * packed block comes back locked, so its user must unlock it before freeing it or passing it to
 * the clipboard.
 */
#include "engine/VQPageCopy.h"

#include <cstring>
#include <vector>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQPrintJob.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCString.h"
#include "foundation/VQMessageIds.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCSavedState.h"
#include "graphics/VQCaptionBand.h"
#include "platform/core/Window.h"
#include "platform/files/Clipboard.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace {

// 40 bytes of header and 256 colours of 4 bytes each: the pixels of the packed DIB start at byte
// 1064.
constexpr std::size_t kInfoBytes = sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD);

// The part of the page the copy shows, in page coordinates: the panels the template lists.
VQCRect CopyArea(VQCPage& page) {
    VQCRect area;
    bool any = false;
    VQCPageDefinition* definition = page.GetPageDefinition();
    if (VQCTemplate* pageTemplate = definition != nullptr ? definition->GetTemplate() : nullptr) {
        for (const std::int32_t id : pageTemplate->m_PanelIds) {
            const VQCPanelDef* def = pageTemplate->FindPanelDef(id);
            if (def == nullptr) continue;
            const VQCRect rect(def->m_Position.x, def->m_Position.y, def->m_Position.x + def->m_Size.width,
                               def->m_Position.y + def->m_Size.height);
            if (any) {
                area.UnionWith(rect);
            } else {
                // The first rectangle replaces area instead of being united with the default one.
                // Panels at (10,20) sized 100 x 50 and at (50,60) sized 100 x 40 give (10,20) to
                // (150,100), a picture of 140 x 80.
                area = rect;
                any = true;
            }
        }
    }
    // When no listed panel was found, the client area less the caption height is taken instead,
    // provided the page has a window.
    if (!any && page.GetHwnd() != nullptr) {
        win::RECT client{};
        win::GetClientRect(page.GetHwnd(), &client);
        area.Set(0, 0, client.right - client.left, client.bottom - client.top - page.GetCaptionHeight());
    }
    return area;
}

// Deletes a picture the caller handed over when nothing else did.
void DropBitmap(VQCDib& bitmap, std::int16_t deleteBitmap) {
    if (deleteBitmap != 0 && !bitmap.IsNull()) win::DeleteObject(bitmap.GetHandle());
    bitmap = VQCDib();
}

// The packed DIB of a banded copy, which goes; null when either could not be made.
win::HGLOBAL PackBandedCopy(const VQCDib& banded, win::BITMAPINFO** info, void** bits) {
    if (banded.IsNull()) return nullptr;
    // The banded bitmap is finished with whether packing worked or not, so it is deleted in both
    // cases.
    win::HGLOBAL packed = MakePackedDib(banded, info, bits);
    win::DeleteObject(banded.GetHandle());
    return packed;
}

}  // namespace

VQCDib RenderPageToBitmap(VQCPage* page) {
    if (page == nullptr) return VQCDib();
    const VQCRect area = CopyArea(*page);
    if (area.IsEmpty() != 0) return VQCDib();
    VQCOffscreenPort port(area.GetWidth(), area.GetHeight());
    if (port.HasBitmap() == 0 || port.GetHDC() == nullptr) return VQCDib();
    port.SelectPalette(VQGetPalette(), 0);
    if (VQCPageDefinition* definition = page->GetPageDefinition()) {
        VQCPanelList& panels = definition->GetPanels();
        for (VQCPanel* panel = panels.First(); panel != nullptr; panel = panels.Next(panel)) {
            // Lives for one pass of the loop and puts the origin back at its end; otherwise the
            // shifts of the panels would add up.
            VQCSavedState placed(port);
            // Shifts the origin so that the panel lands at its place within area: unscrolled, with
            // its left at 60 and area.left at 10, the offset is -50 and the panel starts 50 pixels
            // into the picture.
            port.OffsetOrigin(panel->GetScrollPos().x - panel->GetRect().left + area.left,
                              panel->GetScrollPos().y - panel->GetRect().top + area.top);
            panel->Redraw(&port, nullptr, 0);
        }
    }
    const VQCDib picture = port.GetDib();
    port.AttachDib(picture);  // the picture outlives the port
    return picture;
}

std::int16_t PrintPage(VQCPage* page) {
    VQCDib picture = RenderPageToBitmap(page);
    if (picture.IsNull()) return 0;
    // The 1 hands the picture over, so it is not deleted here; CopyPageToClipboard does the same.
    PrintBitmap(picture, 1);
    return 1;
}

std::int16_t CopyPageToClipboard(VQCPage* page) {
    VQCDib picture = RenderPageToBitmap(page);
    if (picture.IsNull()) return 0;
    return CopyBitmapToClipboard(picture, 1);
}

std::int16_t PrintBitmap(VQCDib bitmap, std::int16_t deleteBitmap) {
    VQCStringObj caption;
    caption.LoadString(kMsgPictureNotice);
    win::BITMAPINFO* info = nullptr;
    void* bits = nullptr;
    win::HGLOBAL packed = PackBandedCopy(AddCaptionBand(bitmap, caption.GetText(), "", deleteBitmap), &info, &bits);
    DropBitmap(bitmap, deleteBitmap);
    if (packed == nullptr) return 0;
    const win::RECT rect{0, 0, info->bmiHeader.biWidth, info->bmiHeader.biHeight};
    // info and bits point into the locked block, so printing has to come before the unlock and the
    // free.
    PrintDib(info, bits, rect, kPrintRectFit, 1, GetProductName());
    win::GlobalUnlock(packed);
    win::GlobalFree(packed);
    return 0;
}

std::int16_t CopyBitmapToClipboard(VQCDib bitmap, std::int16_t deleteBitmap) {
    win::BITMAPINFO* info = nullptr;
    void* bits = nullptr;
    win::HGLOBAL packed = PackBandedCopy(AddNoticeBand(bitmap, deleteBitmap), &info, &bits);
    DropBitmap(bitmap, deleteBitmap);
    if (packed == nullptr) return 0;
    win::GlobalUnlock(packed);

    // A palette of every entry of the current one.
    const win::HPALETTE current = VQGetPalette();
    const win::UINT count = current != nullptr ? win::GetPaletteEntries(current, 0, 0, nullptr) : 0;
    // LOGPALETTE already has room for one entry, so the buffer is one entry larger than needed and
    // can take the header fields even when count is 0.
    std::vector<win::BYTE> bytes(sizeof(win::LOGPALETTE) + count * sizeof(win::PALETTEENTRY));
    auto* logical = reinterpret_cast<win::LOGPALETTE*>(bytes.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<win::WORD>(count);
    if (count > 0) win::GetPaletteEntries(current, 0, count, logical->palPalEntry);
    win::HPALETTE palette = count > 0 ? win::CreatePalette(logical) : nullptr;

    win::HWND owner = nullptr;
    if (VQCEngine* engine = VQGetEngine()) {
        if (VQCPage* first = engine->GetFirstOpenPage()) owner = first->GetHwnd();
    }
    if (!win::OpenClipboard(owner)) {
        win::GlobalFree(packed);
        if (palette != nullptr) win::DeleteObject(palette);
        return 0;
    }
    win::EmptyClipboard();
    // A successful SetClipboardData gives the block to the system, and it must then not be freed
    // here; only a refusal leaves it ours. The palette follows the same rule.
    if (win::SetClipboardData(win::CF_DIB, packed) == nullptr) win::GlobalFree(packed);
    if (palette != nullptr && win::SetClipboardData(win::CF_PALETTE, palette) == nullptr) win::DeleteObject(palette);
    win::CloseClipboard();
    return 1;
}

win::HGLOBAL MakePackedDib(const VQCDib& bitmap, win::BITMAPINFO** info, void** bits) {
    if (info != nullptr) *info = nullptr;
    if (bits != nullptr) *bits = nullptr;
    const std::int32_t width = bitmap.Width();
    const std::int32_t height = bitmap.Height();
    if (bitmap.IsNull() || width <= 0 || height <= 0) return nullptr;
    // Rows of a DIB are padded to a multiple of 4 bytes: a width of 101 gives 104, and with 10
    // rows the block takes 1064 + 1040 = 2104 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    const std::size_t size = kInfoBytes + stride * static_cast<std::size_t>(height);
    // The memory is movable because the block may end up on the clipboard, which demands it.
    win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_DDESHARE, size);
    auto* data = block != nullptr ? static_cast<win::BYTE*>(win::GlobalLock(block)) : nullptr;
    if (data == nullptr) {
        if (block != nullptr) win::GlobalFree(block);
        OhNoItsAnError(kMsgLowMemory);
        return nullptr;
    }
    std::memset(data, 0, kInfoBytes);
    auto* header = reinterpret_cast<win::BITMAPINFOHEADER*>(data);
    header->biSize = sizeof(win::BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;  // bottom-up
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biCompression = win::BI_RGB;
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    // GetDIBits converts to the 8-bit format set in the header and writes the colour table behind
    // it as well as the pixels. It returns the number of rows copied, so anything but height is
    // treated as a failure.
    const int rows = dc != nullptr ? win::GetDIBits(dc, bitmap.GetHandle(), 0, static_cast<win::UINT>(height),
                                                    data + kInfoBytes, reinterpret_cast<win::BITMAPINFO*>(data),
                                                    win::DIB_RGB_COLORS)
                                   : 0;
    if (dc != nullptr) win::DeleteDC(dc);
    if (rows != height) {
        win::GlobalUnlock(block);
        win::GlobalFree(block);
        return nullptr;
    }
    header->biClrUsed = 256;
    header->biClrImportant = 256;
    if (info != nullptr) *info = reinterpret_cast<win::BITMAPINFO*>(data);
    if (bits != nullptr) *bits = data + kInfoBytes;
    return block;
}
