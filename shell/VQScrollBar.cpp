/*
 * Draws and runs a vertical scroll bar made of bitmaps, as a window class of its own. WM_CREATE
 * builds a record that the window owns until WM_DESTROY deletes it. Layout places arrows, track
 * and thumb, SetRange derives the scale from them, and PlaceThumb turns the position into the
 * rectangles that PartAt tests and Paint draws. Press and Release report to the parent with
 * WM_VSCROLL. Arrow and page presses only notify: the thumb moves when kVQSbSetPosition comes
 * back.
 */
#include "shell/VQScrollBar.h"

#include <algorithm>
#include <memory>

#include "foundation/VQFoundationHooks.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"

namespace {

constexpr int kDefaultThumbHeight = 20;
constexpr win::UINT kRepeatMs = 80;

VQScrollBarData* Data(win::HWND window) { return reinterpret_cast<VQScrollBarData*>(win::GetWindowLongPtrA(window, 0)); }

int BitmapHeight(win::HBITMAP bitmap, int fallback) {
    win::BITMAP info{};
    if (bitmap == nullptr || win::GetObjectA(bitmap, sizeof(info), &info) == 0) return fallback;
    return info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
}

int ThumbHeight(const VQScrollBarData& d) {
    return d.parts[kVQSbPartThumb].bottom - d.parts[kVQSbPartThumb].top;
}

// The thumb at the position, and the two page parts either side of it.
void PlaceThumb(VQScrollBarData& d) {
    const int height = ThumbHeight(d);
    // Adding 0.5 rounds to the nearest pixel. With a track from 20 to 180, a thumb of 20 and a
    // range of 0 to 70, the scale is 140 / 70 = 2, so position 30 gives offset 60 and a thumb from
    // 80 to 100.
    const int offset = static_cast<int>(static_cast<float>(d.position - d.minimum) * d.pixelsPerUnit + 0.5f);
    win::RECT& thumb = d.parts[kVQSbPartThumb];
    thumb.top = std::min(d.track.top + std::max(offset, 0), std::max(d.track.bottom - height, d.track.top));
    thumb.bottom = thumb.top + height;
    d.parts[kVQSbPartPageUp] = win::RECT{d.track.left, d.track.top, d.track.right, thumb.top};
    d.parts[kVQSbPartPageDown] = win::RECT{d.track.left, thumb.bottom, d.track.right, d.track.bottom};
}

// Must run before SetRange, which needs the track and thumb sizes. It puts the position back to
// the minimum, so an outdated scale does no harm here: the offset is zero.
void Layout(win::HWND window, VQScrollBarData& d) {
    win::RECT client{};
    win::GetClientRect(window, &client);
    const int width = client.right;
    const int up = BitmapHeight(d.bitmaps[kVQSbUpNormal], width);
    const int down = BitmapHeight(d.bitmaps[kVQSbDownNormal], width);
    const int thumb = BitmapHeight(d.bitmaps[kVQSbThumbNormal], kDefaultThumbHeight);
    d.parts[kVQSbPartUp] = win::RECT{0, 0, width, std::min(up, client.bottom)};
    // In a window too short for both arrows the up arrow wins: 30 pixels with two 20-pixel arrows
    // give 0 to 20 and 20 to 30, with an empty track at 20.
    d.parts[kVQSbPartDown] = win::RECT{0, std::max(client.bottom - down, d.parts[kVQSbPartUp].bottom), width, client.bottom};
    d.track = win::RECT{0, d.parts[kVQSbPartUp].bottom, width, d.parts[kVQSbPartDown].top};
    d.parts[kVQSbPartThumb] = win::RECT{0, d.track.top, width, d.track.top + std::min(thumb, d.track.bottom - d.track.top)};
    d.position = d.minimum;
    PlaceThumb(d);
}

void SetRange(VQScrollBarData& d, int minimum, int maximum) {
    d.minimum = minimum;
    d.maximum = maximum;
    const int free = (d.track.bottom - d.track.top) - ThumbHeight(d);
    // An empty range leaves the thumb at the top instead of dividing by zero.
    d.pixelsPerUnit = maximum > minimum ? static_cast<float>(free) / static_cast<float>(maximum - minimum) : 0.0f;
    d.position = minimum;
    PlaceThumb(d);
}

void SetPosition(win::HWND window, VQScrollBarData& d, int position) {
    // std::clamp needs an upper bound no lower than the lower one, hence the max for a reversed
    // range.
    d.position = std::clamp(position, d.minimum, std::max(d.minimum, d.maximum));
    PlaceThumb(d);
    win::InvalidateRect(window, &d.track, win::FALSE);
}

int PartAt(const VQScrollBarData& d, int x, int y) {
    // The thumb lies over the track: it is found first.
    for (int part : {kVQSbPartThumb, kVQSbPartUp, kVQSbPartDown, kVQSbPartPageUp, kVQSbPartPageDown}) {
        const win::RECT& r = d.parts[static_cast<std::size_t>(part)];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return part;
    }
    return -1;
}

void Notify(win::HWND window, win::WORD code, int position) {
    win::HWND parent = win::GetParent(window);
    if (parent == nullptr) return;
    win::SendMessageA(parent, win::WM_VSCROLL, win::MAKEWPARAM(code, static_cast<win::WORD>(position)),
                      reinterpret_cast<win::LPARAM>(window));
}

void Press(win::HWND window, VQScrollBarData& d, int part, bool startRepeat) {
    if (part < 0) return;
    // Stored as part + 1 so that 0 can mean nothing is pressed; the timer ids use the same offset,
    // which keeps them from being zero.
    d.pressed = part + 1;
    if (part == kVQSbPartUp || part == kVQSbPartDown) win::InvalidateRect(window, &d.parts[static_cast<std::size_t>(part)], win::FALSE);
    if (part == kVQSbPartThumb) {
        // The thumb sends nothing yet: moves report kVQSbThumbTrack and Release reports the final
        // kVQSbThumbPosition. Capture keeps the moves coming when the cursor leaves the bar.
        d.dragging = 1;
        win::SetCapture(window);
        win::InvalidateRect(window, &d.track, win::FALSE);
        return;
    }
    // Indexed by part, so the up, down, page-up and page-down parts must keep the values 0 to 3 in
    // this order.
    static constexpr win::WORD kCodes[] = {kVQSbLineUp, kVQSbLineDown, kVQSbPageUp, kVQSbPageDown};
    Notify(window, kCodes[part], d.position);
    // The parent handles the notice before Notify returns and may have destroyed the window, and
    // the record with it, so the record is touched again only if the window still exists.
    if (startRepeat && win::IsWindow(window)) {
        d.repeatPart = part;
        win::SetTimer(window, static_cast<win::UINT_PTR>(part + 1), kRepeatMs, nullptr);
    }
}

// Also called when nothing is pressed, so each step checks its own state. The notice comes last
// because the parent may destroy the window in reply.
void Release(win::HWND window, VQScrollBarData& d) {
    if (d.pressed != 0) win::InvalidateRect(window, &d.parts[static_cast<std::size_t>(d.pressed - 1)], win::FALSE);
    if (d.repeatPart >= 0) win::KillTimer(window, static_cast<win::UINT_PTR>(d.repeatPart + 1));
    d.repeatPart = -1;
    d.pressed = 0;
    if (d.dragging != 0) {
        d.dragging = 0;
        if (win::GetCapture() == window) win::ReleaseCapture();
        win::InvalidateRect(window, &d.track, win::FALSE);
        Notify(window, kVQSbThumbPosition, d.position);
    }
}

// Copies unscaled from the bitmap's top left corner, so a part shorter than its bitmap shows only
// the upper rows.
void Blit(win::HDC dc, win::HDC source, win::HBITMAP bitmap, const win::RECT& r) {
    if (bitmap == nullptr || r.right <= r.left || r.bottom <= r.top) return;
    win::HGDIOBJ old = win::SelectObject(source, bitmap);
    win::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, win::SRCCOPY);
    win::SelectObject(source, old);
}

void Paint(win::HWND window, VQScrollBarData& d) {
    win::PAINTSTRUCT ps;
    win::HDC dc = win::BeginPaint(window, &ps);
    if (dc == nullptr) return;
    win::HPALETTE palette = VQGetFoundationHooks().CurrentPalette ? VQGetFoundationHooks().CurrentPalette() : nullptr;
    win::HPALETTE oldPalette = palette != nullptr ? win::SelectPalette(dc, palette, win::TRUE) : nullptr;
    if (palette != nullptr) win::RealizePalette(dc);
    win::HDC source = win::CreateCompatibleDC(dc);
    if (source != nullptr) {
        const auto pick = [&](int part, int normal, int pressed) {
            return d.bitmaps[static_cast<std::size_t>(d.pressed == part + 1 ? pressed : normal)];
        };
        Blit(dc, source, d.bitmaps[d.dragging != 0 ? kVQSbTrackDragging : kVQSbTrackNormal], d.track);
        Blit(dc, source, pick(kVQSbPartUp, kVQSbUpNormal, kVQSbUpPressed), d.parts[kVQSbPartUp]);
        Blit(dc, source, pick(kVQSbPartDown, kVQSbDownNormal, kVQSbDownPressed), d.parts[kVQSbPartDown]);
        Blit(dc, source, pick(kVQSbPartThumb, kVQSbThumbNormal, kVQSbThumbPressed), d.parts[kVQSbPartThumb]);
        win::DeleteDC(source);
    }
    if (oldPalette != nullptr) win::SelectPalette(dc, oldPalette, win::TRUE);
    win::EndPaint(window, &ps);
}

}  // namespace

std::int16_t VQRegisterScrollBarClass(win::HINSTANCE instance) {
    win::WNDCLASSA known{};
    if (win::GetClassInfoA(instance, kVQScrollBarClass, &known)) return 1;
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = VQScrollBarWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.lpszClassName = kVQScrollBarClass;
    return win::RegisterClassA(&wc) != 0 ? 1 : 0;
}

const VQScrollBarData* VQGetScrollBarData(win::HWND window) { return window != nullptr ? Data(window) : nullptr; }

win::LRESULT VQScrollBarWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_CREATE) {
        auto record = std::make_unique<VQScrollBarData>();
        const auto* create = reinterpret_cast<const win::CREATESTRUCTA*>(lParam);
        if (create != nullptr && create->lpCreateParams != nullptr) {
            const auto* data = static_cast<const VQScrollBarCreateData*>(create->lpCreateParams);
            // Only handles are copied and nothing here deletes them, so their supplier must keep
            // them valid while the bar uses them.
            record->bitmaps = data->bitmaps;
            record->cursor = data->cursor;
        }
        record->arrow = win::LoadCursorA(nullptr, win::IDC_ARROW);
        Layout(window, *record);
        win::SetWindowLongPtrA(window, 0, reinterpret_cast<win::LONG_PTR>(record.release()));
        win::InvalidateRect(window, nullptr, win::TRUE);
        return 0;
    }
    VQScrollBarData* d = Data(window);
    // Messages such as WM_NCCREATE and WM_NCDESTROY arrive before WM_CREATE or after WM_DESTROY,
    // when there is no record.
    if (d == nullptr) return win::DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case win::WM_PAINT:
        Paint(window, *d);
        return 0;
    case kVQSbSetRange:
        // Low word minimum, high word maximum, both read as signed 16-bit values: 0xFFFB is -5.
        SetRange(*d, static_cast<std::int16_t>(win::LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<std::int16_t>(win::HIWORD(static_cast<std::uintptr_t>(lParam))));
        win::InvalidateRect(window, &d->track, win::FALSE);
        return 0;
    case kVQSbGetRange:
        return win::MAKELPARAM(static_cast<win::WORD>(d->minimum), static_cast<win::WORD>(d->maximum));
    case kVQSbSetPosition:
        SetPosition(window, *d, static_cast<std::int16_t>(win::LOWORD(wParam)));
        return 0;
    case kVQSbSetBitmaps:
        if (const auto* bitmaps = reinterpret_cast<const win::HBITMAP*>(lParam)) {
            std::copy(bitmaps, bitmaps + kVQSbBitmapCount, d->bitmaps.begin());
            Layout(window, *d);
            // The new thumb may differ in height, which changes the free track, so the scale is
            // worked out again.
            SetRange(*d, d->minimum, d->maximum);
            win::InvalidateRect(window, nullptr, win::FALSE);
        }
        return 0;
    case win::WM_LBUTTONDOWN:
        Press(window, *d, PartAt(*d, win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)), true);
        return 0;
    case win::WM_TIMER: {
        if (d->pressed == 0) return 0;
        win::POINT cursor{};
        win::GetCursorPos(&cursor);
        win::ScreenToClient(window, &cursor);
        // Repeats only while the cursor stays on the pressed part. When paging, the page part
        // shrinks as the parent moves the thumb, so repeating ends once the thumb reaches the
        // cursor.
        if (PartAt(*d, cursor.x, cursor.y) == d->pressed - 1)
            Press(window, *d, d->pressed - 1, false);
        else
            Release(window, *d);
        return 0;
    }
    case win::WM_MOUSEMOVE: {
        const int x = win::GET_X_LPARAM(lParam);
        const int y = win::GET_Y_LPARAM(lParam);
        const int part = PartAt(*d, x, y);
        const bool own = part == kVQSbPartUp || part == kVQSbPartDown || part == kVQSbPartThumb;
        win::SetCursor(own && d->cursor != nullptr ? d->cursor : d->arrow);
        if (d->dragging != 0 && d->pixelsPerUnit > 0.0f) {
            // The inverse of PlaceThumb, with the thumb's middle held under the cursor: in the
            // example there, y = 90 gives (90 - 20 - 10) / 2 = 30.
            const float units = static_cast<float>(y - d->track.top - ThumbHeight(*d) / 2) / d->pixelsPerUnit;
            SetPosition(window, *d, d->minimum + static_cast<int>(units));
            Notify(window, kVQSbThumbTrack, d->position);
        }
        return 0;
    }
    case win::WM_LBUTTONUP:
        Release(window, *d);
        return 0;
    case win::WM_DESTROY:
        // Stops the timer and gives up the capture while the record still exists; clearing the
        // slot next keeps later messages away from the deleted record.
        Release(window, *d);
        win::SetWindowLongPtrA(window, 0, 0);
        delete d;
        return 0;
    default:
        return win::DefWindowProcA(window, message, wParam, lParam);
    }
}
