// Big-endian binary input over a named file, a region of a file that starts at a base
// offset, an already open file handle, or a memory block. Every multi-byte value is built
// from single-byte reads, most significant byte first. Reads past the end set the stream's
// fail and end state; a memory block then delivers zeros.
#pragma once

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/core/WinTypes.h"

class VQCString;
class VQCRect;
class VQCPoint;
class VQCSize;
class VQCColour;

class VQCInStream : public std::ifstream {
public:
    // Opens a named (DOS) file for input; stream position 0 is byte `baseOffset` of the file.
    VQCInStream(std::int32_t baseOffset, const char* fileName);
    // Reads a memory block (not owned) from position 0.
    VQCInStream(const void* data, std::int32_t size);
    // Attaches to a file that is already open; position 0 is byte `baseOffset`.
    VQCInStream(win::HFILE file, std::int32_t baseOffset);
    ~VQCInStream() override = default;

    bool IsOpen() const;
    void Seek(std::int32_t position);
    std::int32_t Tell();
    void Read(void* buffer, std::int32_t n);
    // One byte; false when the stream had none to give.
    bool Get(std::uint8_t& byte);
    bool Get(char& ch);
    std::int16_t IsBad() const { return bad() ? 1 : 0; }
    // Bytes left between the position and the end of the data (0 when unknown or failed).
    std::int64_t Remaining();

    // Reads an unsigned 32-bit count of items of at least `minItemBytes` bytes each. A count
    // that the remaining bytes cannot hold fails the stream and gives 0.
    bool ReadCount(std::uint32_t& count, std::uint32_t minItemBytes);

    std::int16_t IsMemory() const { return m_Memory; }

private:
    std::int32_t m_Size = 0;
    std::int32_t m_Position = 0;
    std::int16_t m_Memory = 0;
    const std::uint8_t* m_Data = nullptr;
    std::int32_t m_BaseOffset = 0;
    win::HFILE m_Handle = win::HFILE_ERROR;  // the attached-handle form
};

VQCInStream& operator>>(VQCInStream& s, std::int16_t& v);
VQCInStream& operator>>(VQCInStream& s, std::uint16_t& v);
VQCInStream& operator>>(VQCInStream& s, std::int32_t& v);
VQCInStream& operator>>(VQCInStream& s, std::uint32_t& v);
// A 32-bit field read into a wider integer: exactly 4 bytes, sign-extended.
VQCInStream& operator>>(VQCInStream& s, long& v);
VQCInStream& operator>>(VQCInStream& s, double& v);
VQCInStream& operator>>(VQCInStream& s, VQCString& v);
VQCInStream& operator>>(VQCInStream& s, VQCRect& v);
VQCInStream& operator>>(VQCInStream& s, VQCPoint& v);
VQCInStream& operator>>(VQCInStream& s, VQCSize& v);
VQCInStream& operator>>(VQCInStream& s, VQCColour& v);

// The keyword type numbers of pages, panels, display objects, actions and events.
void ReadPageType(VQCInStream& s, std::int16_t& type);
void ReadPanelType(VQCInStream& s, std::int16_t& type);
void ReadObjectType(VQCInStream& s, std::int16_t& type);
void ReadActionType(VQCInStream& s, std::int16_t& type);
void ReadEventType(VQCInStream& s, std::int16_t& type);

// The shape-mask record: eight 16-bit fields, then the run words (low byte first).
struct VQCShapeMaskRecord {
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t rowCount = 0;
    std::int16_t scale = 0;
    std::uint16_t runCount = 0;
    std::int16_t orientation = 0;
    std::vector<std::uint32_t> runs;
};
// When the runs cannot be held (no memory, or more than the stream has left) they are
// skipped and the run count becomes 0.
VQCInStream& operator>>(VQCInStream& s, VQCShapeMaskRecord& v);
