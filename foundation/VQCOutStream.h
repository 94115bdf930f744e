// Big-endian binary output to a file, created or truncated; writes the same bytes that
// VQCInStream reads.
#pragma once

#include <cstdint>
#include <fstream>

#include "foundation/VQCString.h"

class VQCRect;
class VQCPoint;
class VQCSize;
class VQCColour;
struct VQCShapeMaskRecord;

class VQCOutStream : public std::ofstream {
public:
    // Reports message 1136 when the file cannot be opened.
    explicit VQCOutStream(const char* fileName);
    ~VQCOutStream() override = default;

    VQCStringObj FileName() const { return m_FileName; }
    void Put(std::uint8_t byte) { std::ofstream::put(static_cast<char>(byte)); }

private:
    VQCStringObj m_FileName;
};

VQCOutStream& operator<<(VQCOutStream& s, std::int16_t v);
VQCOutStream& operator<<(VQCOutStream& s, std::uint16_t v);
VQCOutStream& operator<<(VQCOutStream& s, std::int32_t v);
VQCOutStream& operator<<(VQCOutStream& s, std::uint32_t v);
VQCOutStream& operator<<(VQCOutStream& s, double v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCStringBase& v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCRect& v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCPoint& v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCSize& v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCColour& v);
VQCOutStream& operator<<(VQCOutStream& s, const VQCShapeMaskRecord& v);
