// VQCDib's picture loading: packed DIBs (from .bmp files, archive members and bitmap
// resources) converted into sections in a palette.
#include <cstring>

#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDib.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPictureLoad.h"
#include "graphics/VQPictureSection.h"
#include "graphics/VQPixelRoutines.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"

namespace {

// The biCompression value that sends a DIB to Rle8Expand; a DIB with another value goes through
// CopyDibRect.
constexpr std::uint32_t kBiRle8 = 1;

// The palette realised on the main window for the time of a conversion.
class RealisedPalette {
public:
    // Without a palette, a main window or a DC this stops early and leaves m_Dc null, which tells
    // the destructor there is nothing to undo. The TRUE given to SelectPalette makes it a
    // background palette, so realising it maps to colours already in the system palette where it
    // can.
    explicit RealisedPalette(win::HPALETTE palette) {
        const auto& hook = VQGetFoundationHooks().MainWindow;
        m_Window = hook ? hook() : nullptr;
        if (!palette || !m_Window) return;
        m_Dc = win::GetDC(m_Window);
        if (!m_Dc) return;
        m_Previous = win::SelectPalette(m_Dc, palette, win::TRUE);
        win::RealizePalette(m_Dc);
    }
    // The previous palette must go back while the DC is still held, so ReleaseDC comes last.
    ~RealisedPalette() {
        if (!m_Dc) return;
        if (m_Previous) win::SelectPalette(m_Dc, m_Previous, win::TRUE);
        win::ReleaseDC(m_Window, m_Dc);
    }
    RealisedPalette(const RealisedPalette&) = delete;
    RealisedPalette& operator=(const RealisedPalette&) = delete;

private:
    win::HWND m_Window = nullptr;
    win::HDC m_Dc = nullptr;
    win::HPALETTE m_Previous = nullptr;
};

// The conversion shared by every source. `name` is what a refused DIB is reported as; with
// report false nothing is reported.
VQCDib ConvertPackedDib(const std::uint8_t* data, std::size_t size, win::HPALETTE palette, const char* name,
                        bool report) {
    // This check has to come before the header is read, because the offsets below are computed
    // from its fields without further tests.
    if (!VQIsTrustedPackedDib(data, size)) {
        if (report) OhNoItsAnError(kMsgFileReadError, name ? name : "");
        return VQCDib();
    }
    win::BITMAPINFOHEADER info;
    std::memcpy(&info, data, sizeof info);
    // A biClrUsed of 0 means the full 256 colours. With a 40-byte header the pixels then start at
    // 40 + 256 * 4 = 1064; with biClrUsed 16 they start at 40 + 64 = 104.
    const std::size_t colours = info.biClrUsed ? info.biClrUsed : 256;
    const std::size_t offset = info.biSize + colours * 4;
    const std::uint8_t* source = data + offset;
    const std::size_t sourceSize = size - offset;
    const std::int32_t width = info.biWidth;
    const std::int32_t height = info.biHeight < 0 ? -info.biHeight : info.biHeight;

    // Lives until the function returns, so the palette stays realised while the section is made
    // and filled, and each return path below restores the old one.
    RealisedPalette realised(palette);
    std::uint8_t* bits = nullptr;
    win::HGLOBAL headerBlock = nullptr;
    // A top-down file makes a top-down section, filled upright.
    VQCDib dib = VQCreatePictureSection(static_cast<std::int16_t>(width), static_cast<std::int16_t>(info.biHeight),
                                        &bits, &headerBlock);
    // A partial result counts as failure: whichever of the header block and the section was made
    // is released here, and the caller gets a null dib with no report.
    if (dib.IsNull() || !bits || !headerBlock) {
        if (headerBlock) win::GlobalFree(headerBlock);
        VQDeletePictureSection(dib);
        return VQCDib();
    }
    bool ok = false;
    if (const auto* sectionInfo = static_cast<const win::BITMAPINFOHEADER*>(win::GlobalLock(headerBlock))) {
        // Rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) & ~3 = 8, a width
        // of 8 stays 8.
        const std::int32_t stride = (width + 3) & ~3;
        if (info.biCompression == kBiRle8) {
            Rle8Expand(sectionInfo, bits, source, stride * height, sectionInfo->biHeight < 0 ? 1 : 0,
                       static_cast<std::int32_t>(sourceSize));
            ok = true;
        } else {
            const win::RECT rect{0, 0, width, height};
            ok = CopyDibRect(bits, sectionInfo, rect, source, &info, rect, 0, 0) != 0;
        }
        win::GlobalUnlock(headerBlock);
    }
    // The header block served only the conversion. The bits belong to the section, so they stay
    // valid after this and go when the bitmap is deleted.
    win::GlobalFree(headerBlock);
    if (!ok) {
        VQDeletePictureSection(dib);
        return VQCDib();
    }
    return dib;
}

// Finding, loading, locking or converting may fail, and each failure leaves dib null, so the
// single test at the end covers them all. `quiet` silences both that report and the one inside the
// conversion.
VQCDib LoadBitmapResource(win::LPCSTR resourceName, int idForReport, std::int16_t quiet) {
    win::HMODULE module = win::GetModuleHandleA(nullptr);
    VQCDib dib;
    if (win::HRSRC resource = win::FindResourceA(module, resourceName, win::RT_BITMAP)) {
        if (win::HGLOBAL loaded = win::LoadResource(module, resource)) {
            if (const void* data = win::LockResource(loaded)) {
                dib = ConvertPackedDib(static_cast<const std::uint8_t*>(data), win::SizeofResource(module, resource),
                                       VQGraphicsPalette(), "VQbm", quiet == 0);
            }
            // Comes after the conversion, which reads straight from the locked resource and copies
            // the pixels into the section.
            win::FreeResource(loaded);
        }
    }
    if (dib.IsNull() && !quiet) OhNoItsAnError(kMsgResourceMissing, idForReport);
    return dib;
}

}  // namespace

VQCDib VQCDib::FromPackedDib(win::HGLOBAL block, win::HPALETTE palette) {
    if (!block) return VQCDib();
    const auto* data = static_cast<const std::uint8_t*>(win::GlobalLock(block));
    if (!data) {
        OhNoItsAnError(kMsgLowMemory);
        return VQCDib();
    }
    // The block stays locked for the whole conversion, since `data` points into it. It is unlocked
    // but not freed, so it remains the caller's.
    VQCDib dib = ConvertPackedDib(data, win::GlobalSize(block), palette, "", true);
    win::GlobalUnlock(block);
    return dib;
}

VQCDib VQCDib::LoadResource(int id) { return LoadResource(id, 0); }

VQCDib VQCDib::LoadResource(int id, std::int16_t quiet) {
    // The cast keeps the low 16 bits of the id for the lookup, while a report gets the id as
    // passed.
    return LoadBitmapResource(win::MAKEINTRESOURCEA(static_cast<win::WORD>(id)), id, quiet);
}

VQCDib VQCDib::LoadResource(const char* name) { return LoadResource(name, 0); }

VQCDib VQCDib::LoadResource(const char* name, std::int16_t quiet) {
    // A null name gives a null dib without a report, even when quiet is 0. Failures for a real
    // name are reported with id 0.
    if (!name) return VQCDib();
    return LoadBitmapResource(name, 0, quiet);
}
