/*
 * Serves picture bytes from memory, a C file stream or an archive member behind one interface. The
 * memory source copies all its data into a global block first and then only moves a pointer
 * through it, while the other two pass each request on to their stream. In all three, GetByte
 * gives -1 when there is no byte, ReadCount gives a short count, and Seek gives -1 when nothing is
 * open.
 */
#include "graphics/VQCByteSource.h"

#include <algorithm>
#include <cstring>

#include "foundation/VQCMungeArchive.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/files/CStdio.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"

win::HFILE VQOpenPictureFile(const char* name) {
    if (!name) return win::HFILE_ERROR;
    const auto& hooks = VQGetFoundationHooks();
    if (hooks.OpenFileRetry) {
        std::int16_t error = 0;
        // The error code is dropped; callers see only the handle.
        return hooks.OpenFileRetry(name, win::OF_READ, &error);
    }
    win::OFSTRUCT of{};
    return win::OpenFile(name, &of, win::OF_READ);
}

// ---- memory ------------------------------------------------------------------------------------

VQCMemoryByteSource::~VQCMemoryByteSource() { Free(); }

void VQCMemoryByteSource::Free() {
    if (m_Block) {
        win::GlobalUnlock(m_Block);
        win::GlobalFree(m_Block);
    }
    m_Block = nullptr;
    // With all pointers null, GetByte finds the current position at the end and ReadCount sees no
    // data, so an emptied source can still be called.
    m_Start = m_End = m_Current = nullptr;
    m_Size = 0;
}

std::int16_t VQCMemoryByteSource::Allocate(std::int32_t size) {
    // The old data goes before the size is checked, so a refused size leaves the source empty, not
    // holding the previous picture.
    Free();
    if (size < 0) return 0;
    // A block of at least one byte, so that an empty file still has a valid start.
    m_Block = win::GlobalAlloc(win::GHND, size > 0 ? static_cast<std::size_t>(size) : 1);
    if (!m_Block) return 0;
    auto* p = static_cast<std::uint8_t*>(win::GlobalLock(m_Block));
    if (!p) {
        win::GlobalFree(m_Block);
        m_Block = nullptr;
        return 0;
    }
    m_Start = m_Current = p;
    // The end comes from the requested size, not the block's: for size 0 it equals the start, and
    // the spare byte is never served.
    m_End = p + size;
    m_Size = size;
    return 1;
}

std::int16_t VQCMemoryByteSource::LoadFromFile(win::HFILE file, std::int16_t closeAfter) {
    std::int16_t ok = 0;
    if (file != win::HFILE_ERROR) {
        // Seeking to the end gives the length, and a negative result means the seek failed. The
        // file must then be rewound before the read.
        const std::int32_t size = win::_llseek(file, 0, 2);
        if (size >= 0 && Allocate(size)) {
            win::_llseek(file, 0, 0);
            const win::LONG got =
                size > 0 ? win::_hread(file, const_cast<std::uint8_t*>(m_Start), size) : 0;
            if (got == size) {
                ok = 1;
            } else {
                // Fewer bytes than the length counts as failure, so no half-filled block is left
                // behind.
                Free();
            }
        }
        if (closeAfter == 1) win::_lclose(file);
    }
    return ok;
}

std::int16_t VQCMemoryByteSource::LoadFromStream(VQCMungeStream* stream) {
    if (!stream) return 0;
    // Held in 64 bits so that a size above 0x7FFFFFFF is refused rather than cut by the cast. An
    // empty member skips the read and succeeds.
    const auto size = static_cast<std::int64_t>(stream->DataSize());
    if (size > 0x7FFFFFFF || !Allocate(static_cast<std::int32_t>(size))) return 0;
    stream->Seek(0, 0);
    if (size > 0 && stream->Read(const_cast<std::uint8_t*>(m_Start), static_cast<std::int32_t>(size)) != size) {
        Free();
        return 0;
    }
    return 1;
}

std::int16_t VQCMemoryByteSource::Open(const char* name) {
    const win::HFILE file = VQOpenPictureFile(name);
    if (file == win::HFILE_ERROR) return 0;
    return LoadFromFile(file, 1);
}

std::int32_t VQCMemoryByteSource::ReadCount(void* buffer, std::int32_t n) {
    if (n <= 0 || !buffer || !m_Current) return 0;
    // Cut to what is left: asking for 16 bytes with 10 remaining copies 10, and at the end of the
    // data the count is 0.
    const std::int32_t count = std::min<std::int32_t>(n, static_cast<std::int32_t>(m_End - m_Current));
    std::memcpy(buffer, m_Current, static_cast<std::size_t>(count));
    m_Current += count;
    return count;
}

std::int32_t VQCMemoryByteSource::Seek(std::int32_t offset, int whence) {
    if (!m_Start) return -1;
    std::int64_t base = 0;
    if (whence == 1) {
        base = m_Current - m_Start;
    } else if (whence == 2) {
        base = m_Size;
    }
    // The 64-bit sum cannot overflow before it is clamped. With 100 bytes and the position at 90,
    // moving on by 20 gives 110 and lands on 100. A whence other than 1 or 2 counts from the
    // start.
    const std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, m_Size);
    m_Current = m_Start + target;
    return static_cast<std::int32_t>(target);
}

// ---- file stream -------------------------------------------------------------------------------

VQCFileByteSource::~VQCFileByteSource() {
    if (m_File) std::fclose(m_File);
}

std::int16_t VQCFileByteSource::Open(const char* name) {
    // Any earlier file is closed first. If the new open fails, m_File is null and the other calls
    // report no data.
    if (m_File) std::fclose(m_File);
    m_File = name ? win::fopen(name, "rb") : nullptr;
    return m_File ? 1 : 0;
}

int VQCFileByteSource::GetByte() {
    if (!m_File) return -1;
    const int c = std::fgetc(m_File);
    return c == EOF ? -1 : c;
}

std::int32_t VQCFileByteSource::ReadCount(void* buffer, std::int32_t n) {
    if (!m_File || n <= 0 || !buffer) return 0;
    return static_cast<std::int32_t>(std::fread(buffer, 1, static_cast<std::size_t>(n), m_File));
}

std::int32_t VQCFileByteSource::Seek(std::int32_t offset, int whence) {
    if (!m_File) return -1;
    const int origin = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
    if (std::fseek(m_File, offset, origin) != 0) return -1;
    // fseek reports only success, so the new position has to be asked for separately. Unlike the
    // other sources, nothing is clamped here.
    return static_cast<std::int32_t>(std::ftell(m_File));
}

// ---- archive member ----------------------------------------------------------------------------

std::int16_t VQCStreamByteSource::SetStream(VQCMungeStream* stream) {
    // The stream is not rewound, so reading goes on from wherever it stands.
    m_Stream = stream;
    return stream ? 1 : 0;
}

int VQCStreamByteSource::GetByte() {
    std::uint8_t byte = 0;
    if (!m_Stream || m_Stream->Read(&byte, 1) != 1) return -1;
    return byte;
}

std::int32_t VQCStreamByteSource::ReadCount(void* buffer, std::int32_t n) {
    if (!m_Stream || n <= 0 || !buffer) return 0;
    const std::int32_t got = m_Stream->Read(buffer, n);
    // A negative result becomes 0, so callers see a short read, not a negative count.
    return got > 0 ? got : 0;
}

std::int32_t VQCStreamByteSource::Seek(std::int32_t offset, int whence) {
    if (!m_Stream) return -1;
    const std::int64_t size = m_Stream->DataSize();
    std::int64_t base = 0;
    if (whence == 1) {
        base = m_Stream->GetPosition();
    } else if (whence == 2) {
        base = size;
    }
    // whence is resolved here, so the stream is only ever asked to seek from its start: in a
    // 500-byte member, -20 from the end becomes 480.
    const std::int64_t target = std::clamp<std::int64_t>(base + offset, 0, size);
    return m_Stream->Seek(static_cast<std::int32_t>(target), 0);
}
