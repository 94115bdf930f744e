/*
 * Resolves a file name through the volume table, opens the host file and writes values to it as
 * raw bytes. Numbers pass through WriteValue, and compound types are written field by field, so
 * the order of fields in each operator is the file format and must match the reader.
 */
#include "foundation/VQCOutStream.h"

#include <cstring>
#include <string>

#include "foundation/VQCColour.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCRect.h"
#include "foundation/VQMessageIds.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"

namespace {

// Writes the high byte first, whatever the machine's byte order: the 16-bit value 0x1234 gives
// 0x12, then 0x34.
template <class T>
void WriteValue(VQCOutStream& s, T v) {
    using U = std::make_unsigned_t<T>;
    const auto u = static_cast<U>(v);
    for (int i = static_cast<int>(sizeof(T)) - 1; i >= 0; --i) s.Put(static_cast<std::uint8_t>(u >> (8 * i)));
}
}  // namespace

VQCOutStream::VQCOutStream(const char* fileName) : m_FileName(fileName) {
    flags(std::ios_base::fmtflags{});
    std::string host;
    if (fileName && *fileName) {
        win::ResolvedPath r = win::VolumeTable::Get().Resolve(fileName);
        // A file that does not exist yet is fine, since open creates it; other errors leave host
        // empty and end in the failure branch below.
        if (r.error == 0 || r.error == win::ERROR_FILE_NOT_FOUND) host = r.host;
    }
    if (!host.empty()) open(host, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
    if (!is_open()) {
        // When open was skipped the stream would still look good, so the failure is set by hand.
        setstate(std::ios_base::failbit);
        OhNoItsAnError(kMsgUnableToOpenFile, fileName ? fileName : "");
    }
}

VQCOutStream& operator<<(VQCOutStream& s, std::int16_t v) {
    WriteValue(s, v);
    return s;
}
VQCOutStream& operator<<(VQCOutStream& s, std::uint16_t v) {
    WriteValue(s, v);
    return s;
}
VQCOutStream& operator<<(VQCOutStream& s, std::int32_t v) {
    WriteValue(s, v);
    return s;
}
VQCOutStream& operator<<(VQCOutStream& s, std::uint32_t v) {
    WriteValue(s, v);
    return s;
}
VQCOutStream& operator<<(VQCOutStream& s, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    WriteValue(s, bits);
    return s;
}

VQCOutStream& operator<<(VQCOutStream& s, const VQCStringBase& v) {
    // The length prefix is a signed 16-bit number, so a text of 40000 bytes is cut to 32767 and
    // the prefix agrees with the bytes that follow.
    const std::int32_t len = v.GetLength() > 0x7FFF ? 0x7FFF : v.GetLength();
    WriteValue(s, static_cast<std::int16_t>(len));
    if (len > 0) s.write(v.GetText(), len);
    return s;
}

VQCOutStream& operator<<(VQCOutStream& s, const VQCRect& v) {
    return s << v.left << v.top << v.right << v.bottom;
}
VQCOutStream& operator<<(VQCOutStream& s, const VQCPoint& v) { return s << v.x << v.y; }
VQCOutStream& operator<<(VQCOutStream& s, const VQCSize& v) { return s << v.width << v.height; }
VQCOutStream& operator<<(VQCOutStream& s, const VQCColour& v) {
    s.Put(v.red);
    s.Put(v.green);
    s.Put(v.blue);
    return s;
}

VQCOutStream& operator<<(VQCOutStream& s, const VQCShapeMaskRecord& v) {
    s << v.originX << v.originY << v.width << v.height << v.rowCount << v.scale << v.runCount << v.orientation;
    // The header has already promised runCount runs, so missing ones are written as zero: a
    // runCount of 5 with 3 runs held gives two zero words.
    for (std::size_t i = 0; i < v.runCount; ++i) {
        const std::uint32_t run = i < v.runs.size() ? v.runs[i] : 0;
        // Unlike the other numbers, a run goes out low byte first: 0x11223344 becomes 44 33 22 11.
        for (int b = 0; b < 4; ++b) s.Put(static_cast<std::uint8_t>(run >> (8 * b)));
    }
    return s;
}
