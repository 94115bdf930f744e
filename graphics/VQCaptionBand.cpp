/*
 * Makes a new picture from an existing one with caption lines added underneath. The two public
 * makers choose a font and text and share one helper, which measures the lines, sizes an
 * off-screen port, copies the picture and draws the text. A null result means failure, and the
 * original bitmap is then still intact, even if its deletion was asked for.
 */
#include "graphics/VQCaptionBand.h"

#include <algorithm>

#include "foundation/VQCColour.h"
#include "foundation/VQCLanguage.h"
#include "foundation/VQCString.h"
#include "graphics/VQCFont.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCSavedState.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kBandHeight = 40;
constexpr std::int32_t kTimesNewRoman = 1;

// The picture with one band per non-empty line (the first line always has one), in `font`.
VQCDib AddBands(VQCDib& dib, const char* first, const char* second, const VQCFont* font,
                std::int16_t deleteOriginal) {
    const std::int32_t w = dib.Width();
    const std::int32_t h = dib.Height();
    if (dib.IsNull() || w <= 0 || h <= 0) return VQCDib();
    if (!first) first = "";
    const bool twoLines = second && *second;

    int firstWidth = 0;
    int secondWidth = 0;
    if (VQCOffscreenPort* measuring = GetMeasuringPort()) {
        // The measuring port is shared, so its font is changed inside a scope that puts the old
        // one back.
        VQCSavedState state(*measuring);
        state.SetFont(font);
        firstWidth = measuring->TextWidth(first, -1);
        if (twoLines) secondWidth = measuring->TextWidth(second, -1);
    }
    // A 300 by 200 picture with captions 350 and 120 pixels wide gives width 350 and band 80, so
    // the result is 350 by 280. The lines then occupy rows 200 to 240 and 240 to 280.
    const int width = std::max({static_cast<int>(w), firstWidth, secondWidth});
    const int band = secondWidth != 0 ? 2 * kBandHeight : kBandHeight;
    // Keeps both sides within a signed 16-bit coordinate.
    if (width > 32767 || h + band > 32767) return VQCDib();

    VQCDib result;
    {
        VQCOffscreenPort port(width, h + band);
        if (!port.HasBitmap()) return VQCDib();
        port.FillRect(VQCRect(0, 0, width + 1, h + band + 1), VQCColour(7));
        {
            // The port on the original is closed at the end of this block. GDI cannot delete a
            // bitmap that is still selected into a DC, and the original may be deleted below.
            VQCOffscreenPort picture(dib);
            port.CopyFrom(&picture, nullptr, nullptr, 0);
        }
        {
            // The block ends this scope before its port is destroyed, so the state is restored on
            // a live port.
            VQCSavedState state(port);
            state.SetFont(font);
            port.DrawTextInRect(VQCRect(0, h, width, h + kBandHeight), first, -1, 1, 1);
            if (twoLines) port.DrawTextInRect(VQCRect(0, h + kBandHeight, width, h + 2 * kBandHeight), second, -1, 1, 1);
        }
        result = port.GetDib();
        port.AttachDib(result);  // the picture outlives the port
    }
    // Reached only after the new picture exists, so no early return can lose the original.
    if (deleteOriginal) {
        win::DeleteObject(dib.GetHandle());
        dib = VQCDib();  // the caller's value no longer names the deleted bitmap
    }
    return result;
}

}  // namespace

std::int16_t IsFarEastLanguage() {
    const std::uint16_t id = VQGetLanguageId();
    return (id == 1041 || id == 1042 || id == 1028) ? 1 : 0;
}

VQCDib AddNoticeBand(VQCDib& dib, std::int16_t deleteOriginal) {
    VQCFontSpec spec;
    spec.Init(kTimesNewRoman, 18, 400, 0);
    VQCStringObj notice;
    notice.LoadString(kMsgPictureNotice);
    // `notice` owns the text being drawn and has to live until this call returns. The null second
    // line gives a single band.
    return AddBands(dib, notice.GetText(), nullptr, VQCFontCache::GetFont(spec), deleteOriginal);
}

VQCDib AddCaptionBand(VQCDib& dib, const char* caption1, const char* caption2, std::int16_t deleteOriginal) {
    VQCFontSpec spec;
    spec.Init(kTimesNewRoman, 16, 400, 0);
    if (IsFarEastLanguage()) {
        // The system's icon title font is one that can show the local script. Just its face name
        // is used; the size stays 16.
        win::LOGFONTA iconTitle{};
        win::SystemParametersInfoA(win::SPI_GETICONTITLELOGFONT, sizeof iconTitle, &iconTitle, 0);
        spec.Init(iconTitle.lfFaceName, 16, 400, 0);
    }
    return AddBands(dib, caption1, caption2, VQCFontCache::GetFont(spec), deleteOriginal);
}
