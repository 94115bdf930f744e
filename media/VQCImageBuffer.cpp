/*
 * Reads run-length coded animation frames from a stream, decodes them into an 8-bit bitmap and
 * draws that at its place on a surface. Write reads and decodes in one go, and Draw then shows the
 * frame. FirstWrite only keeps the stored bytes, and FirstDraw decodes them when the frame is
 * first shown. Both write methods record position and size through Place, and Decode uses the
 * latest values, so a Write between FirstWrite and FirstDraw would change the geometry of the kept
 * frame.
 */
#include "media/VQCImageBuffer.h"

#include <algorithm>

#include "foundation/VQCDataSource.h"
#include "foundation/VQCRect.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPixelRoutines.h"
#include "media/VQCAniStage.h"
#include "media/VQLittleEndian.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"

// Reads 22 bytes, which the caller must provide. The edges are signed, so a frame may start left
// of or above its origin.
VQAniFrameHeader VQAniFrameHeader::Parse(const std::uint8_t* b) {
    VQAniFrameHeader h;
    h.type = VQReadLe16(b);
    h.soundBytes = VQReadLe32(b + 2);
    h.left = static_cast<std::int16_t>(VQReadLe16(b + 6));
    h.top = static_cast<std::int16_t>(VQReadLe16(b + 8));
    h.right = static_cast<std::int16_t>(VQReadLe16(b + 10));
    h.bottom = static_cast<std::int16_t>(VQReadLe16(b + 12));
    h.unpackedSize = VQReadLe32(b + 14);
    h.storedSize = VQReadLe32(b + 18);
    return h;
}

VQCImageBuffer::VQCImageBuffer(win::HWND window, win::HPALETTE palette) : m_Palette(palette) {
    if (win::HDC dc = win::GetDC(window)) {
        m_ScreenDepth = win::GetDeviceCaps(dc, win::PLANES) * win::GetDeviceCaps(dc, win::BITSPIXEL);
        win::ReleaseDC(window, dc);
    }
}

VQCImageBuffer::~VQCImageBuffer() { DeleteFrame(); }

// The object owns the one bitmap it holds. Decode calls this first, so a failed decode leaves no
// frame for Draw.
void VQCImageBuffer::DeleteFrame() {
    if (!m_Frame.IsNull()) win::DeleteObject(m_Frame.GetHandle());
    m_Frame = VQCDib();
}

std::int16_t VQCImageBuffer::Place(const VQAniFrameHeader& header, std::int32_t x, std::int32_t y) {
    m_X = x + header.left;
    m_Y = y + header.top;
    m_W = static_cast<std::int32_t>(header.right) - header.left;
    m_H = static_cast<std::int32_t>(header.bottom) - header.top;
    m_ImageLength = header.unpackedSize;
    // An unpacked size of 0 is a valid header without a picture. A picture with no area is an
    // error, and the zeroed length makes a later Draw do nothing.
    if (m_ImageLength != 0 && (m_W <= 0 || m_H <= 0)) {
        m_ImageLength = 0;
        return kCellBadFrame;
    }
    return 0;
}

std::int16_t VQCImageBuffer::FirstWrite(VQCDataSource* stream, const VQAniFrameHeader& header, VQCPort*,
                                        VQCAniStage*, std::int32_t x, std::int32_t y) {
    m_FirstBytes.clear();
    m_FirstUnpacked = 0;
    m_FirstStored = 0;
    if (const std::int16_t r = Place(header, x, y); r != 0) return r;
    // Returns without touching the stream when there is no picture.
    if (m_ImageLength == 0) return 0;
    if (header.storedSize > VQCBuffer::kMaxBlock) return kCellNoMemory;
    m_FirstBytes.resize(header.storedSize);
    if (header.storedSize != 0 && stream->Read(m_FirstBytes.data(), static_cast<std::int32_t>(header.storedSize)) == 0) {
        m_FirstBytes.clear();
        return kCellShortRead;
    }
    m_FirstUnpacked = header.unpackedSize;
    m_FirstStored = header.storedSize;
    return 0;
}

std::int16_t VQCImageBuffer::Write(VQCDataSource* stream, const VQAniFrameHeader& header, VQCPort* surface,
                                   VQCAniStage* stage, std::int32_t x, std::int32_t y, std::int16_t transparent) {
    DeleteFrame();
    if (const std::int16_t r = Place(header, x, y); r != 0) return r;
    if (m_ImageLength == 0) return 0;
    const std::uint8_t* bytes = nullptr;
    if (header.storedSize != 0) {
        // The limit keeps a huge size from turning negative in the cast: 0x80000000 becomes
        // kMaxBlock + 1, which Read still refuses as out of memory.
        const std::int16_t r = m_Stored.Read(stream, static_cast<std::int32_t>(std::min<std::uint32_t>(
                                                         header.storedSize, VQCBuffer::kMaxBlock + 1)));
        if (r == kBufferNoMemory) return kCellNoMemory;
        if (r != kBufferOk) return kCellShortRead;
        bytes = m_Stored.GetData();
    }
    return Decode(bytes, header.storedSize, header.unpackedSize, surface, stage, transparent);
}

std::int16_t VQCImageBuffer::Decode(const std::uint8_t* bytes, std::uint32_t stored, std::uint32_t unpacked,
                                    VQCPort* surface, VQCAniStage* stage, std::int16_t transparent) {
    DeleteFrame();
    VQCOffscreenPort work(m_W, -m_H);
    if (work.GetDib().IsNull()) return kCellNoMemory;
    const VQCRect place(m_X, m_Y, m_X + m_W, m_Y + m_H);
    std::uint8_t* bits = work.GetDib().GetBitsPointer();
    const std::int32_t stride = (m_W + 3) & ~3;
    const std::int32_t evenWidth = (m_W + 1) & ~1;
    // Frame rows are stored at even width, bitmap rows at a multiple of four. Width 5 gives 6
    // against 8, so rows are decoded one by one to skip the padding; width 7 gives 8 against 8,
    // and the frame is decoded as one run.
    const bool rows = evenWidth % 4 == 2;
    const std::int64_t surfaceBytes = static_cast<std::int64_t>(stride) * m_H;
    // Never past the surface, whatever the header says the frame unpacks to.
    const auto length = static_cast<std::int32_t>(rows ? surfaceBytes : std::min<std::int64_t>(unpacked, surfaceBytes));
    const auto sourceLength = static_cast<std::int32_t>(std::min<std::uint32_t>(stored, 0x7FFFFFFF));
    if (transparent != 0) {
        // Gives the work surface the frame's place in panel coordinates, so stage and surface can
        // both be asked for the same rectangle. The background has to be there before decoding,
        // since transparent pixels let it show through.
        work.SetBounds(VQCRect(0, 0, m_W, m_H), place);
        // What the stage shows there; what the surface holds when there is no stage to ask.
        if ((stage == nullptr || stage->RedrawStage(&work, place, 0) == 0) && surface != nullptr)
            work.CopyFrom(surface, &place, &place, 0);
        const std::uint8_t key = VQTransparentIndex();
        if (bytes != nullptr) {
            if (rows) RleDecodeRowsTransparent(bytes, sourceLength, length, bits, static_cast<std::uint16_t>(evenWidth), key);
            else RleDecodeTransparent(bytes, sourceLength, length, bits, key);
        }
    } else if (bytes != nullptr) {
        if (rows) RleDecodeRows(bytes, sourceLength, length, bits, static_cast<std::uint16_t>(evenWidth));
        else RleDecode(bytes, sourceLength, length, bits);
    }
    m_Frame = work.GetDib();
    work.AttachDib(m_Frame);  // the port lets go of it: the frame outlives the port
    return 0;
}

std::int16_t VQCImageBuffer::Draw(VQCPort* surface) {
    if (m_ImageLength == 0 || m_Frame.IsNull() || surface == nullptr) return 1;
    // The frame is drawn with the animation's palette, and the surface gets its earlier one back
    // if it had one.
    const win::HPALETTE previous = surface->SelectPalette(m_Palette, 0);
    VQCDib::Draw(surface, nullptr, m_Frame, VQCPoint(m_X, m_Y), m_Palette, 0);
    if (previous != nullptr) surface->SelectPalette(previous, 0);
    return 1;
}

std::int16_t VQCImageBuffer::FirstDraw(VQCPort* surface, VQCAniStage* stage, std::int16_t transparent) {
    // Decoding here means that a transparent frame picks up the background as it is at this
    // moment.
    if (m_ImageLength != 0 && (m_FirstStored != 0 || m_FirstUnpacked != 0)) {
        const std::int16_t r = Decode(m_FirstBytes.empty() ? nullptr : m_FirstBytes.data(), m_FirstStored,
                                      m_FirstUnpacked, surface, stage, transparent);
        // The stored bytes are dropped even if decoding failed, so a second call decodes nothing
        // and goes straight to Draw. A decoding error comes back as its own code; otherwise the
        // result is Draw's 1, drawn or not.
        m_FirstBytes.clear();
        m_FirstBytes.shrink_to_fit();
        m_FirstStored = 0;
        m_FirstUnpacked = 0;
        if (r != 0) return r;
    }
    return Draw(surface);
}
