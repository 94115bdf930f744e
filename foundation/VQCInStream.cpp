/*
 * Reads big-endian numbers, strings and small records from a memory block, a Windows file handle
 * or the underlying ifstream. The basic operations (Seek, Tell, Remaining, Get and Read) pick the
 * source in that order, and the extraction operators are built on them. All three sources report
 * trouble through the ifstream state bits, and a failure sticks: Seek does not clear it and later
 * reads deliver nothing new. On failure the memory form gives zeros, while the file forms mostly
 * leave the target's old value. File positions count from the base offset.
 */
#include "foundation/VQCInStream.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/VQCColour.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"

namespace {

// An empty result stands for a null, empty or unresolvable name, which the constructor turns into
// a failed stream.
std::string HostPathOf(const char* name) {
    if (!name || !*name) return {};
    win::ResolvedPath r = win::VolumeTable::Get().Resolve(name);
    if (r.error != 0) return {};
    return r.host;
}

// Reads `n` bytes (n <= 8) most significant first into `bytes`. A byte that cannot be read
// keeps the value already in `bytes`, which the caller fills with the target's own bytes
// (file forms) or zeros (memory form).
void ReadBigEndian(VQCInStream& s, std::uint8_t* bytes, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint8_t b = 0;
        if (s.Get(b)) bytes[i] = b;
    }
}

template <class T>
void ReadValue(VQCInStream& s, T& v) {
    using U = std::make_unsigned_t<T>;
    constexpr int n = sizeof(T);
    std::uint8_t bytes[n];
    const U old = static_cast<U>(v);
    // Seeding with the old value means a file that ends midway changes only the leading bytes: a
    // 16-bit 0x1234 with one byte 0xAB left becomes 0xAB34.
    for (int i = 0; i < n; ++i) bytes[i] = s.IsMemory() ? 0 : static_cast<std::uint8_t>(old >> (8 * (n - 1 - i)));
    ReadBigEndian(s, bytes, n);
    U out = 0;
    // Bytes 01 2C give (1 << 8) | 0x2C = 300. Working in the unsigned type keeps the shifts clear
    // of the sign bit.
    for (int i = 0; i < n; ++i) out = static_cast<U>((out << 8) | bytes[i]);
    // A memory block that ran out delivers a zero value, not a partial one.
    if (s.IsMemory() && s.fail()) out = 0;
    v = static_cast<T>(out);
}

}  // namespace

// The base offset is only stored; opening leaves the position at the start of the file, so a Seek
// is needed to reach the base.
VQCInStream::VQCInStream(std::int32_t baseOffset, const char* fileName) : m_BaseOffset(baseOffset) {
    flags(std::ios_base::fmtflags{});
    const std::string host = HostPathOf(fileName);
    if (host.empty()) {
        setstate(std::ios_base::failbit);
        return;
    }
    open(host, std::ios_base::in | std::ios_base::binary);
}

// Keeps the pointer, not a copy, so the block must outlive the stream. A negative size or null
// data makes the stream empty, and null data also makes IsOpen false.
VQCInStream::VQCInStream(const void* data, std::int32_t size)
    : m_Size(size < 0 ? 0 : size), m_Memory(1), m_Data(static_cast<const std::uint8_t*>(data)) {
    if (!m_Data) m_Size = 0;
}

// Reading starts wherever the handle stands, and moves the handle's own position.
VQCInStream::VQCInStream(win::HFILE file, std::int32_t baseOffset) : m_BaseOffset(baseOffset), m_Handle(file) {
    flags(std::ios_base::fmtflags{});
    if (file == win::HFILE_ERROR) setstate(std::ios_base::failbit);
}

bool VQCInStream::IsOpen() const {
    if (m_Memory) return m_Data != nullptr;
    if (m_Handle != win::HFILE_ERROR) return true;
    return is_open();
}

void VQCInStream::Seek(std::int32_t position) {
    // Drops only the end-of-file bit, so a stream that has failed cannot be revived by seeking
    // back.
    clear(rdstate() & ~std::ios_base::eofbit);
    if (fail()) return;
    if (m_Memory) {
        // The position just past the last byte is allowed; the next read there fails. Anything
        // outside moves to the end and fails at once.
        if (position < 0 || position > m_Size) {
            m_Position = m_Size;
            setstate(std::ios_base::failbit | std::ios_base::eofbit);
            return;
        }
        m_Position = position;
        return;
    }
    // Added in 64 bits so the sum cannot wrap before the range check: base 2000000000 plus
    // 200000000 exceeds INT32_MAX and fails instead of turning negative.
    const std::int64_t target = static_cast<std::int64_t>(m_BaseOffset) + position;
    if (target < 0 || target > INT32_MAX) {
        setstate(std::ios_base::failbit);
        return;
    }
    if (m_Handle != win::HFILE_ERROR) {
        if (win::_llseek(m_Handle, static_cast<win::LONG>(target), 0) != target) setstate(std::ios_base::failbit);
        return;
    }
    seekg(static_cast<std::streamoff>(target), std::ios_base::beg);
}

// The memory form still answers after a failure, whereas the file forms return -1.
std::int32_t VQCInStream::Tell() {
    if (m_Memory) return m_Position;
    if (fail()) return -1;
    std::int64_t pos = -1;
    if (m_Handle != win::HFILE_ERROR)
        pos = win::_llseek(m_Handle, 0, 1);
    else
        pos = static_cast<std::int64_t>(tellg());
    if (pos < 0) return -1;
    return static_cast<std::int32_t>(pos - m_BaseOffset);
}

// For files this counts to the end of the file, not to the end of some section that began at the
// base offset.
std::int64_t VQCInStream::Remaining() {
    if (m_Memory) return m_Size - m_Position;
    if (fail()) return 0;
    if (m_Handle != win::HFILE_ERROR) {
        const win::LONG cur = win::_llseek(m_Handle, 0, 1);
        const win::DWORD size = win::GetFileSize(m_Handle, nullptr);
        if (cur < 0 || size == win::INVALID_FILE_SIZE) return 0;
        return size > static_cast<win::DWORD>(cur) ? static_cast<std::int64_t>(size) - cur : 0;
    }
    const std::streampos cur = tellg();
    if (cur < 0) return 0;
    std::filebuf* fb = rdbuf();
    const std::streampos end = fb->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    // Finding the end moved the buffer's position, so it must be put back or the next read would
    // start at the end.
    fb->pubseekpos(cur, std::ios_base::in);
    if (end < 0 || end < cur) return 0;
    return static_cast<std::int64_t>(end - cur);
}

bool VQCInStream::Get(std::uint8_t& byte) {
    if (m_Memory) {
        if (fail() || m_Position >= m_Size) {
            setstate(std::ios_base::failbit | std::ios_base::eofbit);
            byte = 0;
            return false;
        }
        byte = m_Data[m_Position++];
        return true;
    }
    if (fail()) return false;
    if (m_Handle != win::HFILE_ERROR) {
        std::uint8_t b = 0;
        if (win::_hread(m_Handle, &b, 1) != 1) {
            setstate(std::ios_base::failbit | std::ios_base::eofbit);
            return false;
        }
        byte = b;
        return true;
    }
    // Kept as an int so that a data byte of 0xFF (255) is not mistaken for the end-of-file value.
    const int c = std::ifstream::get();
    if (c == traits_type::eof()) return false;  // get() set the state bits
    byte = static_cast<std::uint8_t>(c);
    return true;
}

bool VQCInStream::Get(char& ch) {
    // Starts from the caller's value, so a failed file read writes the same character back.
    std::uint8_t b = static_cast<std::uint8_t>(ch);
    const bool ok = Get(b);
    ch = static_cast<char>(b);
    return ok;
}

void VQCInStream::Read(void* buffer, std::int32_t n) {
    if (n <= 0 || !buffer) return;
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (m_Memory) {
        // A failed stream counts as having nothing left, so the whole buffer is zeroed below. With
        // 3 bytes left, a read of 8 copies 3, zeroes 5 and fails.
        const std::int32_t avail = fail() ? 0 : m_Size - m_Position;
        const std::int32_t take = n < avail ? n : avail;
        if (take > 0) std::memcpy(out, m_Data + m_Position, static_cast<std::size_t>(take));
        m_Position += take;
        if (take < n) {
            std::memset(out + take, 0, static_cast<std::size_t>(n - take));
            setstate(std::ios_base::failbit | std::ios_base::eofbit);
        }
        return;
    }
    if (fail()) return;
    if (m_Handle != win::HFILE_ERROR) {
        if (win::_hread(m_Handle, out, n) != n) setstate(std::ios_base::failbit | std::ios_base::eofbit);
        return;
    }
    std::ifstream::read(reinterpret_cast<char*>(out), n);
}

// Rejects a count whose items could not fit in the rest of the stream, so callers can size storage
// from it: 1000 items of at least 4 bytes need 4000 bytes remaining. A rejected count is returned
// as 0 and fails the stream.
bool VQCInStream::ReadCount(std::uint32_t& count, std::uint32_t minItemBytes) {
    std::uint32_t n = 0;
    *this >> n;
    if (fail()) {
        count = 0;
        return false;
    }
    const std::uint64_t need = static_cast<std::uint64_t>(n) * minItemBytes;
    // The second test also matters when minItemBytes is 0, because the size test then passes for
    // any count.
    if (need > static_cast<std::uint64_t>(Remaining()) || n > 0x7FFFFFFFu) {
        setstate(std::ios_base::failbit);
        count = 0;
        return false;
    }
    count = n;
    return true;
}

VQCInStream& operator>>(VQCInStream& s, std::int16_t& v) {
    ReadValue(s, v);
    return s;
}
VQCInStream& operator>>(VQCInStream& s, std::uint16_t& v) {
    ReadValue(s, v);
    return s;
}
VQCInStream& operator>>(VQCInStream& s, std::int32_t& v) {
    ReadValue(s, v);
    return s;
}
VQCInStream& operator>>(VQCInStream& s, std::uint32_t& v) {
    ReadValue(s, v);
    return s;
}
VQCInStream& operator>>(VQCInStream& s, long& v) {
    // The stream holds 32 bits whatever the width of long; going through a signed 32-bit value
    // keeps negative numbers negative.
    auto narrow = static_cast<std::int32_t>(v);
    ReadValue(s, narrow);
    v = narrow;
    return s;
}

VQCInStream& operator>>(VQCInStream& s, double& v) {
    std::uint64_t bits = 0;
    // The double travels as its 64-bit pattern. Loading the old bits first lets a failed file read
    // leave the value unchanged.
    std::memcpy(&bits, &v, sizeof bits);
    ReadValue(s, bits);
    std::memcpy(&v, &bits, sizeof bits);
    return s;
}

VQCInStream& operator>>(VQCInStream& s, VQCString& v) {
    std::int16_t len = 0;
    s >> len;
    // Covers an empty string, a negative length and a length that could not be read.
    if (len <= 0) {
        v = "";
        return s;
    }
    char buf[512];
    int kept = 0;
    for (int i = 0; i < len; ++i) {
        char c = 0;
        if (!s.Get(c)) break;  // the stream ended: nothing more will come
        // Bytes beyond 511 are still consumed, so the stream ends up at the next item: a length of
        // 600 keeps 511 and discards 89.
        if (kept < 511) buf[kept++] = c;
    }
    buf[kept] = '\0';
    v = buf;
    return s;
}

VQCInStream& operator>>(VQCInStream& s, VQCRect& v) {
    std::int16_t l = v.left, t = v.top, r = v.right, b = v.bottom;
    s >> l >> t >> r >> b;
    v.left = l;
    v.top = t;
    v.right = r;
    v.bottom = b;
    return s;
}

VQCInStream& operator>>(VQCInStream& s, VQCPoint& v) {
    s >> v.x >> v.y;
    return s;
}

VQCInStream& operator>>(VQCInStream& s, VQCSize& v) {
    s >> v.width >> v.height;
    return s;
}

VQCInStream& operator>>(VQCInStream& s, VQCColour& v) {
    std::uint8_t rgb[3] = {v.red, v.green, v.blue};
    for (auto& c : rgb) {
        std::uint8_t b = 0;
        if (s.Get(b))
            c = b;
        else if (s.IsMemory())
            c = 0;
    }
    v.red = rgb[0];
    v.green = rgb[1];
    v.blue = rgb[2];
    return s;
}

// All five read a plain signed 16-bit number without checking it, so an unknown type reaches the
// caller.
void ReadPageType(VQCInStream& s, std::int16_t& type) { s >> type; }
void ReadPanelType(VQCInStream& s, std::int16_t& type) { s >> type; }
void ReadObjectType(VQCInStream& s, std::int16_t& type) { s >> type; }
void ReadActionType(VQCInStream& s, std::int16_t& type) { s >> type; }
void ReadEventType(VQCInStream& s, std::int16_t& type) { s >> type; }

// The header fields are big-endian like other numbers here, but the runs are stored least
// significant byte first. On the early exits runCount is reset to 0 to agree with the empty list.
VQCInStream& operator>>(VQCInStream& s, VQCShapeMaskRecord& v) {
    s >> v.originX >> v.originY >> v.width >> v.height >> v.rowCount >> v.scale >> v.runCount >> v.orientation;
    v.runs.clear();
    const std::int64_t bytes = 4 * static_cast<std::int64_t>(v.runCount);
    if (v.runCount == 0 || s.fail()) {
        v.runCount = 0;
        return s;
    }
    // Checked before allocating, so a damaged count does not request memory for runs the stream
    // cannot contain.
    bool held = bytes <= s.Remaining();
    if (held) {
        try {
            v.runs.assign(v.runCount, 0);
        } catch (const std::bad_alloc&) {
            held = false;
        }
    }
    if (!held) {
        const std::int32_t pos = s.Tell();
        // When the allocation failed, the runs are stepped over so that reading can go on after
        // the record.
        s.Seek(pos + static_cast<std::int32_t>(bytes));
        v.runs.clear();
        v.runCount = 0;
        return s;
    }
    for (auto& run : v.runs) {
        std::uint8_t b[4] = {0, 0, 0, 0};
        s.Read(b, 4);
        // Bytes 10 00 02 00 give 0x00020010.
        run = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
              (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    return s;
}
