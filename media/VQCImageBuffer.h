// The frame cell of an animation: the decoded current frame as an 8-bit DIB and where it goes,
// and the first frame's stored bytes, kept undecoded until its first draw.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/VQCDib.h"
#include "media/VQCBuffer.h"
#include "platform/core/WinTypes.h"

class VQCAniStage;
class VQCDataSource;
class VQCPort;

// The 28-byte header of an animation's frame record (little-endian in the file).
struct VQAniFrameHeader {
    std::uint16_t type = 0;
    std::uint32_t soundBytes = 0;
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    std::uint32_t unpackedSize = 0;                       // 0: no image
    std::uint32_t storedSize = 0;

    static constexpr std::size_t kBytes = 28;
    static VQAniFrameHeader Parse(const std::uint8_t* bytes);
};

// Results beside 0 (the animation's status codes).
constexpr std::int16_t kCellShortRead = 5;
constexpr std::int16_t kCellNoMemory = 6;
constexpr std::int16_t kCellBadFrame = 12;

class VQCImageBuffer {
public:
    // Reads the screen depth from the window's DC.
    VQCImageBuffer(win::HWND window, win::HPALETTE palette);
    VQCImageBuffer(const VQCImageBuffer&) = delete;
    VQCImageBuffer& operator=(const VQCImageBuffer&) = delete;
    ~VQCImageBuffer();

    // A later frame: placed at the origin (x, y) plus its rectangle, its stored bytes read and
    // decoded now (over what `stage` or `surface` shows there when transparent).
    std::int16_t Write(VQCDataSource* stream, const VQAniFrameHeader& header, VQCPort* surface, VQCAniStage* stage,
                       std::int32_t x, std::int32_t y, std::int16_t transparent);
    // The first frame: placed and its stored bytes kept for FirstDraw.
    std::int16_t FirstWrite(VQCDataSource* stream, const VQAniFrameHeader& header, VQCPort* surface,
                            VQCAniStage* stage, std::int32_t x, std::int32_t y);
    // Copies the decoded frame opaquely to the surface; nothing for a record without image.
    std::int16_t Draw(VQCPort* surface);
    // Decodes the kept first frame, frees its bytes, then draws it.
    std::int16_t FirstDraw(VQCPort* surface, VQCAniStage* stage, std::int16_t transparent);

    std::uint32_t GetImageLength() const { return m_ImageLength; }
    std::int32_t GetScreenDepth() const { return m_ScreenDepth; }
    std::int32_t GetX() const { return m_X; }
    std::int32_t GetY() const { return m_Y; }
    std::int32_t GetWidth() const { return m_W; }
    std::int32_t GetHeight() const { return m_H; }
    const VQCDib& GetFrame() const { return m_Frame; }
    bool HasFirstFrameBytes() const { return !m_FirstBytes.empty(); }

private:
    // Places the frame; 12 for an image with no area.
    std::int16_t Place(const VQAniFrameHeader& header, std::int32_t x, std::int32_t y);
    std::int16_t Decode(const std::uint8_t* bytes, std::uint32_t stored, std::uint32_t unpacked, VQCPort* surface,
                        VQCAniStage* stage, std::int16_t transparent);
    void DeleteFrame();

    VQCDib m_Frame;
    std::vector<std::uint8_t> m_FirstBytes;
    std::uint32_t m_FirstUnpacked = 0;
    std::uint32_t m_FirstStored = 0;
    VQCBuffer m_Stored;
    win::HPALETTE m_Palette = nullptr;
    std::uint32_t m_ImageLength = 0;
    std::int32_t m_ScreenDepth = 0;
    std::int32_t m_X = 0, m_Y = 0, m_W = 0, m_H = 0;
};
