/*
 * Keeps one 8-bit screen surface and its 256-entry hardware palette, places logical palettes into
 * that palette, and turns both into frames for the host. The state lives in the single
 * DisplayState that Display() builds on first use. Drawing reports what it touched through
 * MarkScreenDirty, which grows one bounding rectangle, and a hardware colour change marks the
 * entire screen. PresentScreen later builds a frame, adds the caret's old and new places to that
 * rectangle, lowers the flag and hands the frame over. Frames borrow their pixel and palette
 * memory, so they hold good until the next one is built or the display is reset.
 */
#include "platform/gdi/Display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/HostSettings.h"
#include "platform/core/Window.h"
#include "platform/core/WindowManager.h"
#include "platform/gdi/Caret.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"

namespace win {

namespace {

// The twenty static colours: hardware entries 0-9, then 246-255.
constexpr BYTE kStatic[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Zero width and height replace the struct's 640 x 480 here, which is what makes InitDisplay ask
// the host settings for the size.
DisplaySettings& PendingSettings() {
    static DisplaySettings settings = [] {
        DisplaySettings s;
        s.width = 0;
        s.height = 0;
        return s;
    }();
    return settings;
}

void DesktopChanged();

// Serves both the first use and later resets. It takes the state as a parameter and must not call
// Display(), directly or through MarkScreenDirty: on first use Display() is still initialising its
// static.
void InitDisplay(gdi::DisplayState& d) {
    d.settings = PendingSettings();
    // One missing dimension replaces both: 800 x 0 takes the host's width as well as its height.
    if (d.settings.width <= 0 || d.settings.height <= 0) {
        const HostSettings& hs = GetHostSettings();
        d.settings.width = hs.screenWidth;
        d.settings.height = hs.screenHeight;
    }
    d.settings.width = std::clamp(d.settings.width, 1, 8192);
    d.settings.height = std::clamp(d.settings.height, 1, 8192);
    if (d.settings.logPixelsX <= 0) d.settings.logPixelsX = 96;
    if (d.settings.logPixelsY <= 0) d.settings.logPixelsY = 96;
    d.screen.Allocate(d.settings.width, d.settings.height, 8, d.settings.width, true);
    d.hardware.fill(PALETTEENTRY{});
    for (int i = 0; i < 20; ++i) {
        // Maps 0-9 to themselves and 10-19 to 246-255, so i = 12 lands on 248.
        int hw = i < 10 ? i : 236 + i;
        d.hardware[hw] = PALETTEENTRY{kStatic[i][0], kStatic[i][1], kStatic[i][2], 0};
    }
    d.slotOwner.fill(0);
    d.slotReserved.fill(false);
    // Counted up, not set back to 1, so a version noted before the reset does not match
    // afterwards.
    ++d.hardwareVersion;
    d.dirty = true;
    d.dirtyRect = d.screen.Bounds();
    d.composed.clear();
    d.lastCaretShown = false;
    // The flag outlives resets, so the hooks are installed once although this function runs again.
    if (!d.hooksInstalled) {
        d.hooksInstalled = true;
        SetScreenFlushHook([] { PresentScreen(); });
        SetVisibilityChangedHook([] { DesktopChanged(); });
    }
}

// Areas no window covers show the desktop colour; a caret whose window went away goes too.
void DesktopChanged() {
    CaretInfo caret = GetCaretInfo();
    if (caret.exists && !IsWindow(caret.window)) CaretWindowDestroyed(caret.window);
    FillWithDesktopColour(GetVisibleDesktopRects());
}

}  // namespace

// Drawing goes through an ordinary screen DC, so colour matching, clipping and dirty marking
// happen as for other fills.
void FillWithDesktopColour(const std::vector<RECT>& screenRects) {
    if (screenRects.empty()) return;
    HDC screen = GetDC(nullptr);
    HBRUSH brush = GetSysColorBrush(COLOR_BACKGROUND);
    for (const RECT& r : screenRects) FillRect(screen, &r, brush);
    ReleaseDC(nullptr, screen);
}

namespace gdi {

// The pointer's initialiser runs InitDisplay to its end before a caller gets the state.
DisplayState& Display() {
    static DisplayState* state = [] {
        static DisplayState s;
        InitDisplay(s);
        return &s;
    }();
    return *state;
}

bool IsPaletteDisplay() { return Display().settings.bitsPerPixel == 8; }

// Merges by bounding box: (10, 10, 20, 20) followed by (100, 50, 110, 60) gives (10, 10, 110, 60).
// Right and bottom are exclusive.
void MarkScreenDirty(const RECT& rect) {
    DisplayState& d = Display();
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, d.screen.Width()),
           std::min<LONG>(rect.bottom, d.screen.Height())};
    // A rectangle wholly off the screen must not raise the flag, or the next present would send a
    // frame for nothing.
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (!d.dirty) {
        d.dirty = true;
        d.dirtyRect = r;
        return;
    }
    d.dirtyRect.left = std::min(d.dirtyRect.left, r.left);
    d.dirtyRect.top = std::min(d.dirtyRect.top, r.top);
    d.dirtyRect.right = std::max(d.dirtyRect.right, r.right);
    d.dirtyRect.bottom = std::max(d.dirtyRect.bottom, r.bottom);
}

// The pixel bytes stay the same but now stand for other colours, so the complete screen has to be
// sent again.
void MarkHardwarePaletteChanged() {
    DisplayState& d = Display();
    ++d.hardwareVersion;
    MarkScreenDirty(d.screen.Bounds());
}

// An index out of range reads as black. For a PC_EXPLICIT entry peRed is a hardware index, not a
// red level, so the answer follows the hardware palette.
std::uint32_t LogicalEntryRgb(const HPALETTE__& palette, int index) {
    if (index < 0 || index >= static_cast<int>(palette.entries.size())) return 0;
    const PALETTEENTRY& e = palette.entries[static_cast<std::size_t>(index)];
    if (e.peFlags & PC_EXPLICIT) return Rgb(Display().hardware[e.peRed]);
    return Rgb(e);
}

// Ties go to the lowest index, since a later entry must be strictly nearer: with static colours
// alone, (64, 0, 0) is 4096 away from both entry 0 and entry 1 and gives 0.
std::uint8_t NearestHardware(std::uint32_t rgb, bool staticOnly) {
    DisplayState& d = Display();
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        bool isStatic = IsStaticEntry(i);
        if (staticOnly && !isStatic) continue;
        // Unowned slots may be overwritten by the next realisation and reserved ones may be
        // animated, so neither is a lasting match.
        if (!isStatic && (d.slotOwner[static_cast<std::size_t>(i)] == 0 || d.slotReserved[static_cast<std::size_t>(i)]))
            continue;
        int dist = ColourDistance(rgb, Rgb(d.hardware[static_cast<std::size_t>(i)]));
        if (dist < bestDist) {
            best = i;
            bestDist = dist;
            if (dist == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Compares through LogicalEntryRgb, so explicit entries count with the hardware colour they point
// at. An empty palette gives 0.
int NearestLogicalIndex(const HPALETTE__& palette, std::uint32_t rgb) {
    int best = 0, bestDist = 1 << 30;
    for (std::size_t i = 0; i < palette.entries.size(); ++i) {
        int dist = ColourDistance(rgb, LogicalEntryRgb(palette, static_cast<int>(i)));
        if (dist < bestDist) {
            best = static_cast<int>(i);
            bestDist = dist;
            if (dist == 0) break;
        }
    }
    return best;
}

std::uint8_t LogicalToHardware(const HPALETTE__& palette, int index) {
    if (index < 0 || index >= static_cast<int>(palette.entries.size())) index = 0;
    // The default palette has no map; its entries sit at the static places, for example entry 12
    // at 248.
    if (palette.isDefault) return static_cast<std::uint8_t>(index < 10 ? index : 236 + index);
    const PALETTEENTRY& e = palette.entries[static_cast<std::size_t>(index)];
    if (e.peFlags & PC_EXPLICIT) return e.peRed;
    // The size check covers a palette that has more entries than it had when it was realised;
    // those fall through to the nearest match.
    if (palette.realised && static_cast<std::size_t>(index) < palette.map.size())
        return palette.map[static_cast<std::size_t>(index)];
    return NearestHardware(Rgb(e), false);
}

// Entries are placed in order: an explicit one names its slot, others share a slot already showing
// their colour, else take a free one, else settle for the nearest. A background palette gives up
// just its own slots first, so it can't displace others; a foreground one frees the whole range
// 10-245.
UINT RealiseIntoHardware(HPALETTE__& palette, bool background, bool* hardwareChanged) {
    DisplayState& d = Display();
    *hardwareChanged = false;
    if (palette.isDefault) {
        palette.realised = true;
        return 0;
    }
    // Releasing a slot leaves its colour in place. Realising an unchanged foreground palette twice
    // in a row therefore finds the same colours in the same slots and reports no change.
    for (int s = 10; s < 246; ++s) {
        auto slot = static_cast<std::size_t>(s);
        if (!background || d.slotOwner[slot] == palette.id) {
            d.slotOwner[slot] = 0;
            d.slotReserved[slot] = false;
        }
    }
    std::vector<std::uint8_t> map(palette.entries.size(), 0);
    UINT changed = 0;
    // No slot is released during the loop, so the search can go on from where it stopped.
    int nextFree = 10;
    for (std::size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& e = palette.entries[i];
        if (e.peFlags & PC_EXPLICIT) {
            map[i] = e.peRed;
            continue;
        }
        std::uint32_t rgb = Rgb(e);
        int slot = -1;
        bool written = false;
        // A reserved entry needs a slot of its own, because animating a shared one would recolour
        // its other users. PC_NOCOLLAPSE likewise skips the search for a match.
        if (!(e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE))) {
            for (int s = 0; s < 256 && slot < 0; ++s) {
                auto si = static_cast<std::size_t>(s);
                // Slots taken earlier in this loop qualify too, so a colour listed twice in the
                // palette uses one slot.
                bool usable = IsStaticEntry(s) || (d.slotOwner[si] != 0 && !d.slotReserved[si]);
                if (usable && Rgb(d.hardware[si]) == rgb) slot = s;
            }
        }
        if (slot < 0) {
            while (nextFree < 246 && d.slotOwner[static_cast<std::size_t>(nextFree)] != 0) ++nextFree;
            if (nextFree < 246) {
                slot = nextFree++;
                auto si = static_cast<std::size_t>(slot);
                // Writing only on a difference spares a full-screen repaint when the slot already
                // holds the colour.
                if (Rgb(d.hardware[si]) != rgb) {
                    d.hardware[si] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
                    written = true;
                    *hardwareChanged = true;
                }
                d.slotOwner[si] = palette.id;
                d.slotReserved[si] = (e.peFlags & PC_RESERVED) != 0;
            }
        }
        // The range is full. A reserved entry that ends up here shares an unreserved slot, which
        // AnimateHardware leaves alone.
        if (slot < 0) slot = NearestHardware(rgb, false);
        map[i] = static_cast<std::uint8_t>(slot);
        // Counts entries that are newly placed, have moved, or whose slot had to be recoloured
        // because its colour had been replaced. The size test must come before the lookup in the
        // old map.
        if (!palette.realised || i >= palette.map.size() || palette.map[i] != map[i] || written) ++changed;
    }
    // The old map is replaced only now, since the loop compares against it.
    palette.map = std::move(map);
    palette.realised = true;
    ++palette.version;
    if (*hardwareChanged) MarkHardwarePaletteChanged();
    return changed;
}

// Changes only PC_RESERVED entries. The logical colour is updated even when the palette is not
// realised, so a later realisation uses it.
bool AnimateHardware(HPALETTE__& palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    DisplayState& d = Display();
    bool any = false;
    for (UINT k = 0; k < count; ++k) {
        std::size_t i = static_cast<std::size_t>(start) + k;
        if (i >= palette.entries.size()) break;
        PALETTEENTRY& e = palette.entries[i];
        // Skipped entries still use up their place in the input: entries[k] belongs to start + k.
        if (!(e.peFlags & PC_RESERVED)) continue;
        e.peRed = entries[k].peRed;
        e.peGreen = entries[k].peGreen;
        e.peBlue = entries[k].peBlue;
        if (palette.realised && i < palette.map.size()) {
            auto slot = static_cast<std::size_t>(palette.map[i]);
            // Another palette may have taken the slot since this one was realised, which leaves
            // the map out of date; the owner and reserved marks tell whether it may still be
            // written.
            if (d.slotOwner[slot] == palette.id && d.slotReserved[slot]) {
                d.hardware[slot] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
                any = true;
            }
        }
    }
    ++palette.version;
    // Called once after the loop, so a batch raises the hardware version by one.
    if (any) MarkHardwarePaletteChanged();
    return true;
}

}  // namespace gdi

const DisplaySettings& GetDisplaySettings() { return gdi::Display().settings; }

// The settings must be stored before Display() is called, because InitDisplay reads them from
// there, on first use as well as in the explicit call.
void SetDisplaySettings(const DisplaySettings& settings) {
    PendingSettings() = settings;
    InitDisplay(gdi::Display());
    gdi::ResetCaret();
    gdi::ResetCursor();
}

void ResetDisplay() {
    DisplaySettings defaults;
    defaults.width = 0;
    defaults.height = 0;
    SetDisplaySettings(defaults);
}

// Takes a position in the table, not a hardware index: 10 is the colour shown at hardware entry
// 246.
PALETTEENTRY StaticColour(int index) {
    if (index < 0 || index >= 20) return PALETTEENTRY{};
    return PALETTEENTRY{kStatic[index][0], kStatic[index][1], kStatic[index][2], 0};
}

bool IsStaticEntry(int hardwareIndex) { return hardwareIndex < 10 || hardwareIndex >= 246; }

int ScreenWidth() { return gdi::Display().screen.Width(); }
int ScreenHeight() { return gdi::Display().screen.Height(); }

std::uint8_t ScreenPixel(int x, int y) {
    const gdi::Surface& s = gdi::Display().screen;
    if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return 0;
    return s.Get(x, y);
}

std::vector<std::uint8_t> ScreenPixels() {
    const gdi::Surface& s = gdi::Display().screen;
    return std::vector<std::uint8_t>(s.ConstBits(), s.ConstBits() + s.SizeBytes());
}

PALETTEENTRY HardwarePaletteEntry(int index) {
    if (index < 0 || index > 255) return PALETTEENTRY{};
    return gdi::Display().hardware[static_cast<std::size_t>(index)];
}

namespace {

struct FrameParts {
    std::uint32_t palette[256];
};

// Static storage keeps frame.palette valid after BuildFrame returns; the next build overwrites it.
FrameParts& Parts() {
    static FrameParts parts;
    return parts;
}

ScreenFrame BuildFrame(bool* caretShown, std::vector<RECT>* caretRects) {
    gdi::DisplayState& d = gdi::Display();
    FrameParts& parts = Parts();
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = d.hardware[static_cast<std::size_t>(i)];
        // Packs as 0xRRGGBB, the reverse of Rgb(): (255, 128, 0) becomes 0xFF8000 here and
        // 0x0080FF there.
        parts.palette[i] = (static_cast<std::uint32_t>(e.peRed) << 16) | (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue;
    }
    ScreenFrame frame;
    frame.width = d.screen.Width();
    frame.height = d.screen.Height();
    frame.pitch = d.screen.Stride();
    frame.palette = parts.palette;
    caretRects->clear();
    *caretShown = gdi::CaretOverlay(caretRects);
    if (!*caretShown) {
        frame.pixels = d.screen.ConstBits();
        return frame;
    }
    // The caret goes onto a copy, so ScreenPixel and drawing that reads the surface don't see it.
    d.composed.assign(d.screen.ConstBits(), d.screen.ConstBits() + d.screen.SizeBytes());
    for (const RECT& r : *caretRects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.pitch) + static_cast<std::size_t>(x);
                // Inverts the palette index, not the colour: 0 (black) becomes 255 (white) and 7
                // becomes 248. Overlapping rectangles would cancel each other out.
                d.composed[at] = static_cast<std::uint8_t>(d.composed[at] ^ 0xFF);
            }
    frame.pixels = d.composed.data();
    return frame;
}

}  // namespace

// Reports the full frame as changed and leaves the dirty flag and caret record alone, so the next
// PresentScreen still sends what is pending.
ScreenFrame CurrentScreenFrame() {
    bool shown = false;
    std::vector<RECT> rects;
    ScreenFrame frame = BuildFrame(&shown, &rects);
    frame.dirtyRight = frame.width;
    frame.dirtyBottom = frame.height;
    return frame;
}

void PresentScreen() {
    gdi::DisplayState& d = gdi::Display();
    bool shown = false;
    std::vector<RECT> rects;
    ScreenFrame frame = BuildFrame(&shown, &rects);
    RECT caretBox{};
    for (const RECT& r : rects) {
        // The first rectangle seeds the box; a union with the empty one would stretch it to (0,
        // 0).
        if (caretBox.left >= caretBox.right) caretBox = r;
        caretBox.left = std::min(caretBox.left, r.left);
        caretBox.top = std::min(caretBox.top, r.top);
        caretBox.right = std::max(caretBox.right, r.right);
        caretBox.bottom = std::max(caretBox.bottom, r.bottom);
    }
    bool caretChanged = shown != d.lastCaretShown ||
                        (shown && std::memcmp(&caretBox, &d.lastCaretRect, sizeof(RECT)) != 0);
    if (!d.dirty && !caretChanged) return;
    if (caretChanged) {
        // The old place has to be sent again without the caret and the new one with it. Both must
        // be merged before dirtyRect is copied into the frame.
        if (d.lastCaretShown) gdi::MarkScreenDirty(d.lastCaretRect);
        if (shown) gdi::MarkScreenDirty(caretBox);
    }
    frame.dirtyLeft = d.dirtyRect.left;
    frame.dirtyTop = d.dirtyRect.top;
    frame.dirtyRight = d.dirtyRect.right;
    frame.dirtyBottom = d.dirtyRect.bottom;
    // Lowered before Present, so that drawing done during that call is kept for the next frame.
    d.dirty = false;
    d.lastCaretShown = shown;
    d.lastCaretRect = caretBox;
    if (HasHost()) GetHost().Present(frame);
}

// Defined with the display (not with the PNG code) so that any program drawing on the screen
// links it: the headless host only refers to it weakly.
bool SaveScreenshotPng(const std::string& path) {
    std::string error;
    if (WriteIndexedPng(path, CaptureScreen(), &error)) return true;
    std::fprintf(stderr, "qz32: screenshot: %s\n", error.c_str());
    return false;
}

}  // namespace win
