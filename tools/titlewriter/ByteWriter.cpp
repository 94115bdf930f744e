/*
 * Appends values to one byte vector, high byte first. The multi-byte writers reduce to single
 * pushes or to a raw append, and each returns the writer so that a record can be written as one
 * chain in field order. Nothing is aligned or tagged, so the order and width of the calls are the
 * whole format.
 */
#include "tools/titlewriter/ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace titlewriter {

ByteWriter& ByteWriter::U8(std::uint8_t v) {
    m_Bytes.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::U16(std::uint16_t v) {
    m_Bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    m_Bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
}

ByteWriter& ByteWriter::U32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) m_Bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
}

// The bits are copied out as an integer first, so the shifts fix the byte order whatever the
// host's: 1.0 gives 3F F0 and six zero bytes.
ByteWriter& ByteWriter::F64(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8) m_Bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    return *this;
}

// The length is checked before anything is written, so a throw leaves the buffer unchanged. The
// limit keeps the length positive when read as a signed 16-bit value.
ByteWriter& ByteWriter::Str16(std::string_view s) {
    if (s.size() > 0x7FFF) throw std::length_error("title string longer than 32767 bytes");
    U16(static_cast<std::uint16_t>(s.size()));
    return Bytes(s.data(), s.size());
}

ByteWriter& ByteWriter::Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return U8(r).U8(g).U8(b);
}

ByteWriter& ByteWriter::Rect(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
    return I16(l).I16(t).I16(r).I16(b);
}

ByteWriter& ByteWriter::Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_Bytes.insert(m_Bytes.end(), b, b + n);
    return *this;
}

// Overwrites in place and never grows the buffer: with 10 bytes written, offset 6 is the last one
// accepted.
void ByteWriter::PatchU32(std::size_t offset, std::uint32_t v) {
    if (offset + 4 > m_Bytes.size()) throw std::out_of_range("patch past the end of the buffer");
    for (int i = 0; i < 4; ++i) m_Bytes[offset + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace titlewriter
