/*
 * Recognises pictures by their first bytes and loads them from files or from the archive.
 * LoadImageFromData opens the member, asks GetImageStreamType for its kind, then goes through
 * ReadBmpStream and VQCDib::FromPackedDib or through ReadGifStream. Both .bmp readers check the
 * 14-byte file header themselves and share ReadPackedDib, which hands out a block only after
 * VQIsTrustedPackedDib has accepted it. The type functions seek back to the start, which the
 * readers that follow rely on.
 */
#include "graphics/VQPictureLoad.h"

#include <cstring>

#include "foundation/VQCErrors.h"
#include "foundation/VQCMungeArchive.h"
#include "foundation/VQCMemory.h"
#include "graphics/VQCByteSource.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPictureSection.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/GdiTypes.h"

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

std::function<VQCMungeArchive*()>& ArchiveSource() {
    static std::function<VQCMungeArchive*()> source;
    return source;
}

// The packed DIB after a .bmp file header: `rest` bytes that `read` delivers into a movable
// block, checked before it is handed out (unlocked). Null when it cannot be had or trusted.
template <class Read>
win::HGLOBAL ReadPackedDib(std::int64_t rest, const char* name, Read read) {
    // The upper bound is the largest count that fits the int32 passed to read.
    if (rest <= 0 || rest > 0x7FFFFFFF) return nullptr;
    win::HGLOBAL block = win::GlobalAlloc(win::GHND, static_cast<std::size_t>(rest));
    if (!block) {
        ErrorBoxOK(kMsgBitmapNoMemory, name ? name : "", VQGetAvailableMemoryKB());
        return nullptr;
    }
    void* p = win::GlobalLock(block);
    if (!p) {
        OhNoItsAnError(kMsgLowMemory);
        win::GlobalFree(block);
        return nullptr;
    }
    // The check runs only when the read delivered every byte. The block is unlocked before either
    // outcome, so the caller gets it unlocked or it is freed.
    const bool ok = read(p, static_cast<std::int32_t>(rest)) && VQIsTrustedPackedDib(p, static_cast<std::size_t>(rest));
    win::GlobalUnlock(block);
    if (ok) return block;
    win::GlobalFree(block);
    return nullptr;
}

}  // namespace

std::int16_t VQImageTypeOf(const std::uint8_t* bytes, std::size_t count) {
    if (!bytes) return kImageUnknown;
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return kImageBmp;
    if (count >= 3 && std::memcmp(bytes, "GIF", 3) == 0) return kImageGif;
    if (count >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return kImagePng;
    return kImageUnknown;
}

std::int16_t GetImageFileType(const char* name, win::HFILE* fileOut) {
    const win::HFILE file = VQOpenPictureFile(name);
    if (fileOut) *fileOut = file;
    if (file == win::HFILE_ERROR) return kImageUnknown;
    std::uint8_t bytes[8] = {};
    const win::UINT got = win::_lread(file, bytes, sizeof bytes);
    // A failed read counts as 0 bytes. A short file can still be recognised, since BMP needs just
    // 2 bytes and GIF 3; GetImageStreamType insists on all 8.
    const std::int16_t kind = VQImageTypeOf(bytes, got == static_cast<win::UINT>(win::HFILE_ERROR) ? 0 : got);
    win::_llseek(file, 0, 0);
    return kind;
}

bool VQIsTrustedPackedDib(const void* data, std::size_t size) {
    if (!data || size < sizeof(win::BITMAPINFOHEADER)) return false;
    win::BITMAPINFOHEADER h;
    std::memcpy(&h, data, sizeof h);
    if (h.biSize < sizeof(win::BITMAPINFOHEADER) || h.biSize > size) return false;
    if (h.biPlanes != 1 || h.biBitCount != 8) return false;
    // The height is widened before it is negated, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    if (!VQPictureSizeAllowed(h.biWidth, h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight))
        return false;
    if (h.biCompression != kBiRgb && h.biCompression != kBiRle8) return false;
    // Compressed bitmaps are always bottom-up.
    if (h.biCompression == kBiRle8 && h.biHeight < 0) return false;
    // A count of 0 means the full 256 colours. The sums are 64-bit, so a huge colour count cannot
    // wrap round and pass the size test.
    const std::uint64_t colours = h.biClrUsed ? h.biClrUsed : 256;
    const std::uint64_t bitsOffset = static_cast<std::uint64_t>(h.biSize) + colours * 4;
    if (bitsOffset > size) return false;
    const std::uint64_t available = size - bitsOffset;
    if (h.biCompression == kBiRgb) {
        // For a 40-byte header and 256 colours the rows start at 1064. A 5 by 10 picture has a
        // stride of 8 and needs 80 bytes, so the block must hold at least 1144.
        const std::uint64_t stride = (static_cast<std::uint64_t>(h.biWidth) + 3) & ~std::uint64_t{3};
        const std::uint64_t rows = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
        return stride * rows <= available;
    }
    // RLE8: the data must hold at least an end code; the decoder is bounded by the block.
    return available >= 2;
}

win::HGLOBAL ReadBmpFile(win::HFILE file, const char* name, std::int16_t* statusOut) {
    win::HGLOBAL block = nullptr;
    if (file != win::HFILE_ERROR) {
        // Seeking to the end gives the file size; the seek back lets the header read start at byte
        // 0 wherever the caller left the file.
        const win::LONG size = win::_llseek(file, 0, 2);
        win::_llseek(file, 0, 0);
        std::uint8_t header[14] = {};
        const win::UINT got = win::_lread(file, header, sizeof header);
        if (size > 14 && got == sizeof header && header[0] == 'B' && header[1] == 'M') {
            // The header read left the file at byte 14, so the callback continues with the DIB
            // itself.
            block = ReadPackedDib(size - 14, name, [file](void* p, std::int32_t n) { return win::_hread(file, p, n) == n; });
        }
    }
    if (!block) {
        OhNoItsAnError(kMsgFileReadError, name ? name : "");
        if (statusOut) *statusOut = kImageUnreadable;
    } else if (statusOut) {
        *statusOut = 0;
    }
    return block;
}

std::int16_t GetImageStreamType(VQCMungeStream* stream) {
    if (!stream) return kImageUnknown;
    std::uint8_t bytes[8] = {};
    const std::int32_t got = stream->Read(bytes, sizeof bytes);
    stream->Seek(0, 0);
    return got == static_cast<std::int32_t>(sizeof bytes) ? VQImageTypeOf(bytes, sizeof bytes) : kImageUnknown;
}

win::HGLOBAL ReadBmpStream(VQCMungeStream* stream) {
    if (!stream) return nullptr;
    const char* name = stream->m_Name.GetText();
    win::HGLOBAL block = nullptr;
    std::uint8_t header[14] = {};
    if (stream->Read(header, sizeof header) == static_cast<std::int32_t>(sizeof header) && header[0] == 'B' &&
        header[1] == 'M') {
        // What remains is counted from the position after the file header, so the packed DIB runs
        // to the end of the member.
        const std::int64_t rest = static_cast<std::int64_t>(stream->DataSize()) - stream->GetPosition();
        block = ReadPackedDib(rest, name, [stream](void* p, std::int32_t n) { return stream->Read(p, n) == n; });
    }
    if (!block) OhNoItsAnError(kMsgFileReadError, name ? name : "");
    return block;
}

void VQSetPictureArchive(std::function<VQCMungeArchive*()> archive) { ArchiveSource() = std::move(archive); }

VQCDib LoadImageFromData(const char* name) {
    const auto& source = ArchiveSource();
    VQCMungeArchive* archive = source ? source() : nullptr;
    if (!archive || !name) return VQCDib();
    VQCMungeFileStream stream(name, archive);
    if (!stream.m_Entry) return VQCDib();
    switch (GetImageStreamType(&stream)) {
    case kImageBmp: {
        win::HGLOBAL block = ReadBmpStream(&stream);
        if (!block) return VQCDib();
        VQCDib dib = VQCDib::FromPackedDib(block, VQGraphicsPalette());
        // The block belongs to this function and is freed whether or not the conversion gave a
        // picture.
        win::GlobalFree(block);
        return dib;
    }
    case kImageGif: return ReadGifStream(&stream, 0);
    // PNG is recognised by the type check but has no loader here, so it gives a null picture like
    // an unknown kind.
    default: return VQCDib();
    }
}
