/*
 * Keeps a clipboard inside the process: one static state maps each format to a handle that the
 * clipboard owns once stored. A writer calls OpenClipboard, EmptyClipboard, SetClipboardData and
 * CloseClipboard in that order, and text is also passed to the host. ClipboardBytes and
 * SaveClipboardDibPng read the stored data without needing the clipboard open.
 */
#include "platform/files/Clipboard.h"

#include <cstring>
#include <map>

#include "platform/core/Host.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"
#include "platform/resources/CodePage1252.h"

namespace win {

namespace {

// openedBy is set only between open and close, whereas owner is taken from it by EmptyClipboard
// and survives the close. data holds at most one handle per format.
struct ClipboardState {
    bool open = false;
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> data;
};

ClipboardState& State() {
    static ClipboardState s;
    return s;
}

void Release(UINT format, HANDLE h) {
    if (!h) return;
    // Palettes and bitmaps are GDI objects; the other formats are global blocks, which
    // SetClipboardData makes sure of.
    if (format == CF_PALETTE || format == CF_BITMAP) DeleteObject(h);
    else GlobalFree(h);
}

void ReleaseAll() {
    for (auto& [format, h] : State().data) Release(format, h);
    State().data.clear();
}

// The bytes of a global block, bounded by its size.
std::vector<BYTE> BlockBytes(HANDLE h) {
    std::vector<BYTE> out;
    if (!IsGlobalBlock(h)) return out;
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(h));
    if (p) out.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
    ClipboardState& s = State();
    // A second open fails until CloseClipboard, even for the same window.
    if (s.open) {
        SetLastError(5);
        return FALSE;
    }
    s.open = true;
    s.openedBy = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = State();
    if (!s.open) return FALSE;
    s.open = false;
    s.openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = State();
    if (!s.open) return FALSE;
    ReleaseAll();
    s.owner = s.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& s = State();
    if (!s.open || !data) return nullptr;
    // Other formats must be global blocks, since they are later read with GlobalLock and freed
    // with GlobalFree. On refusal nothing is stored and the handle stays with the caller.
    if (format != CF_PALETTE && format != CF_BITMAP && !IsGlobalBlock(data)) return nullptr;
    auto it = s.data.find(format);
    // Setting the same handle again must not release it, or the map would keep a freed handle.
    if (it != s.data.end() && it->second != data) Release(format, it->second);
    s.data[format] = data;
    if (format == CF_TEXT && HasHost()) {
        std::vector<BYTE> bytes = BlockBytes(data);
        // The text ends at the first zero byte or at the end of the block, so a missing terminator
        // does no harm.
        std::size_t n = 0;
        while (n < bytes.size() && bytes[n] != 0) ++n;
        GetHost().SetClipboardText(Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n)));
    }
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& s = State();
    if (!s.open) return nullptr;
    auto it = s.data.find(format);
    // This is the stored handle and not a copy. The caller must not free it, and it lasts only
    // until the format is replaced or the clipboard emptied.
    return it == s.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return State().data.count(format) ? TRUE : FALSE; }

HWND GetClipboardOwner() { return State().owner; }

// Returns a copy. A palette gives four bytes per entry, so 2 entries make 8 bytes. A missing
// format or a bitmap gives nullopt, while an empty vector means the format is there without bytes.
std::optional<std::vector<BYTE>> ClipboardBytes(UINT format) {
    auto it = State().data.find(format);
    if (it == State().data.end()) return std::nullopt;
    if (format == CF_PALETTE) {
        PALETTEENTRY entries[256];
        UINT n = GetPaletteEntries(static_cast<HPALETTE>(it->second), 0, 256, entries);
        std::vector<BYTE> out;
        for (UINT i = 0; i < n && i < 256; ++i) {
            out.push_back(entries[i].peRed);
            out.push_back(entries[i].peGreen);
            out.push_back(entries[i].peBlue);
            out.push_back(entries[i].peFlags);
        }
        return out;
    }
    if (format == CF_BITMAP) return std::nullopt;
    return BlockBytes(it->second);
}

bool SaveClipboardDibPng(const std::string& hostPath) {
    auto dib = ClipboardBytes(CF_DIB);
    if (!dib || dib->size() < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h;
    // Copied out because the byte vector promises no alignment for the header.
    std::memcpy(&h, dib->data(), sizeof h);
    // Only uncompressed 8-bit pictures pass. The limits on width and height also keep the negation
    // and the size products below in range.
    if (h.biSize < sizeof h || h.biSize > dib->size() || h.biBitCount != 8 || h.biCompression != 0 || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biWidth > 16384 || h.biHeight > 16384 || h.biHeight < -16384)
        return false;
    // A biClrUsed of 0 stands for the full table of 256 colours.
    std::size_t colours = h.biClrUsed ? h.biClrUsed : 256;
    if (colours > 256) return false;
    std::size_t tableEnd = h.biSize + colours * 4;
    std::size_t width = static_cast<std::size_t>(h.biWidth);
    std::size_t height = static_cast<std::size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
    // Rows are padded to a multiple of four bytes: width 5 gives a stride of 8.
    std::size_t stride = (width + 3) & ~std::size_t(3);
    // tableEnd is compared first so that the subtraction cannot wrap.
    if (tableEnd > dib->size() || (dib->size() - tableEnd) / stride < height) return false;
    IndexedPicture pic;
    pic.width = static_cast<int>(width);
    pic.height = static_cast<int>(height);
    pic.palette.assign(256, PALETTEENTRY{});
    for (std::size_t i = 0; i < colours; ++i) {
        const BYTE* q = dib->data() + h.biSize + i * 4;  // RGBQUAD: blue, green, red, reserved
        pic.palette[i].peRed = q[2];
        pic.palette[i].peGreen = q[1];
        pic.palette[i].peBlue = q[0];
    }
    // A palette on the clipboard overrides the DIB's own colours entry by entry; entries beyond
    // its end keep the DIB's.
    if (auto pal = ClipboardBytes(CF_PALETTE)) {
        for (std::size_t i = 0; i * 4 + 3 < pal->size() && i < 256; ++i) {
            pic.palette[i].peRed = (*pal)[i * 4];
            pic.palette[i].peGreen = (*pal)[i * 4 + 1];
            pic.palette[i].peBlue = (*pal)[i * 4 + 2];
        }
    }
    pic.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // With height 3 and bottom-up rows, output row 0 comes from source row 2. Only width bytes
        // are copied, which drops the padding.
        std::size_t srcRow = h.biHeight > 0 ? height - 1 - y : y;  // bottom-up unless negative
        std::memcpy(&pic.pixels[y * width], dib->data() + tableEnd + srcRow * stride, width);
    }
    return WriteIndexedPng(hostPath, pic);
}

void ResetClipboard() {
    // The handles are released first, because overwriting the state would lose them.
    ReleaseAll();
    State() = ClipboardState{};
}

}  // namespace win
