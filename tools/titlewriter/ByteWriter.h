// A growable buffer of big-endian fields, the encoding of title data records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace titlewriter {

class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v);
    ByteWriter& U16(std::uint16_t v);
    ByteWriter& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    ByteWriter& U32(std::uint32_t v);
    ByteWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    ByteWriter& F64(double v);
    // A string as a 16-bit length followed by its bytes, no terminator.
    ByteWriter& Str16(std::string_view s);
    // A colour as three bytes: red, green, blue.
    ByteWriter& Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // A rectangle as four 16-bit edges: left, top, right, bottom.
    ByteWriter& Rect(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b);
    ByteWriter& Bytes(const void* p, std::size_t n);
    ByteWriter& Bytes(const std::vector<std::uint8_t>& v) { return Bytes(v.data(), v.size()); }

    // Overwrite a 32-bit field written earlier (for sizes known only later).
    void PatchU32(std::size_t offset, std::uint32_t v);

    std::size_t Size() const { return m_Bytes.size(); }
    const std::vector<std::uint8_t>& Data() const { return m_Bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_Bytes); }

private:
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace titlewriter
