/*
 * Gives a table one stream over either a C stdio file or a fixed block of memory, and leaves the
 * outcome of each operation in m_wCode. Open chooses the backing by whether a name is given; later
 * calls test m_bInMemory first and then need an open m_pFile. Library calls that may fail are
 * preceded by errno = 0, so that MapLastError sees only their own failure. m_lastOp remembers the
 * last transfer's direction, because a C stream must be repositioned between reading and writing.
 * Close returns the object to its unopened state, and Open starts with it.
 */
#include "foundation/VQCDbfFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "foundation/DbfCodes.h"
#include "platform/files/CStdio.h"

namespace {

// Stdio reports the end of the file through feof and not errno, so Read feeds this Windows error
// into the mapping itself.
constexpr std::uint32_t kErrorHandleEof = 38;

// Null marks an unknown mode, which Open and Reopen refuse. The results are string literals, so
// m_pszLetters can keep them without owning anything.
const char* LettersFor(int mode) {
    switch (mode) {
    case 0: return "rb";
    case 1: return "wb";
    case 2: return "rb+";
    default: return nullptr;
    }
}

// Zero stays zero and leaves the stream with stdio's own buffer. Other sizes are held between 4096
// and 32768: 100 gives 4096, 5000 stays 5000, 40000 gives 32768, and a negative size gives 4096.
std::uint32_t AdjustBufferSize(int size) {
    if (size > 32767) return 32768;
    if (size == 0) return 0;
    if (size < 4097) return 4096;
    return static_cast<std::uint32_t>(size);
}

}  // namespace

std::uint16_t VQCDbfStream::Open(const char*, const char*, int, int) { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Read(void*, std::size_t, std::size_t) { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Write(const void*, std::size_t, std::size_t) { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Seek(std::uint32_t) { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Lock() { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Unlock() { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Flush() { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Length(std::uint32_t* length) {
    if (length) *length = 0;
    return m_wCode = 0;
}
std::uint16_t VQCDbfStream::Truncate(std::uint32_t) { return m_wCode = 0; }
std::uint16_t VQCDbfStream::Reserved() { return m_wCode = 0; }

VQCDbfFile::~VQCDbfFile() { Close(false); }

std::string VQCDbfFile::BuildName(const char* name, const char* extension) {
    std::string full(name ? name : "");
    // Only the given name is cut to 255 characters; the extension comes on top of that.
    if (full.size() > 255) full.resize(255);
    const char* ext = extension ? extension : "";
    for (std::size_t i = full.size(); i-- > 0;) {
        const char c = full[i];
        // Stopping at a separator keeps a dot in a directory name from being taken for an
        // extension: "data.v1\people" with "dbf" becomes "data.v1\people.dbf".
        if (c == '\\' || c == '/') break;
        if (c == '.') {
            // The dot itself is kept, so the extension is passed without one.
            full.resize(i + 1);
            full += ext;
            return full;
        }
    }
    full += '.';
    full += ext;
    return full;
}

std::uint16_t VQCDbfFile::MapLastError() {
    const int err = errno;
    // A failure that left errno at zero still has to return an error, hence the general code.
    if (err == 0) return SetCode(dbf::kOtherError);
    return SetCode(DbfMapSystemError(win::ErrnoToWinError(err)));
}

// Must run straight after fopen, since setvbuf is only allowed before the first transfer. If the
// allocation or setvbuf fails, the stream simply keeps its default buffer.
void VQCDbfFile::InstallBuffer() {
    if (m_dwBufferSize == 0 || !m_pFile) return;
    m_pBuffer.reset(new (std::nothrow) char[m_dwBufferSize]);
    if (!m_pBuffer) return;
    if (std::setvbuf(m_pFile, m_pBuffer.get(), _IOFBF, m_dwBufferSize) != 0) m_pBuffer.reset();
}

std::uint16_t VQCDbfFile::OpenStream(const char* letters) {
    errno = 0;
    m_pFile = win::fopen(m_strName.c_str(), letters);
    if (!m_pFile) return MapLastError();
    // Set only on success, so after a failed open the letters still tell the previous mode.
    m_pszLetters = letters;
    m_lastOp = LastOp::None;
    InstallBuffer();
    return SetCode(dbf::kOk);
}

std::uint16_t VQCDbfFile::Open(const char* name, const char* extension, int mode, int bufferSize) {
    Close(false);
    const char* letters = LettersFor(mode);
    if (!letters) return SetCode(dbf::kBadArgument);
    m_dwBufferSize = AdjustBufferSize(bufferSize);
    if (!name || !*name) {
        // A size of zero still allocates one byte to have a valid pointer, while m_dwBufferSize
        // stays 0 and the bounds checks refuse any non-empty transfer.
        m_pBuffer.reset(new (std::nothrow) char[m_dwBufferSize ? m_dwBufferSize : 1]());
        if (!m_pBuffer) return SetCode(dbf::kNoMemory);
        m_bInMemory = true;
        m_dwMemPos = 0;
        m_pszLetters = letters;
        return SetCode(dbf::kOk);
    }
    m_strName = BuildName(name, extension);
    if (OpenStream(letters) == dbf::kOk) return m_wCode;
    // Any failure is followed by a read-only attempt, whose code is the one returned. Success
    // therefore doesn't prove that the file can be written; IsReadOnly tells.
    return OpenStream("rb");
}

bool VQCDbfFile::IsReadOnly() const {
    return m_pszLetters && std::strcmp(m_pszLetters, "rb") == 0;
}

void VQCDbfFile::SwitchTo(LastOp op) {
    // C streams need a positioning call between a read and a following write (and back).
    if (m_pFile && m_lastOp != LastOp::None && m_lastOp != op) std::fseek(m_pFile, 0, SEEK_CUR);
    m_lastOp = op;
}

std::uint16_t VQCDbfFile::Read(void* buffer, std::size_t size, std::size_t count) {
    if (m_bInMemory) {
        const std::size_t total = size * count;
        // Dividing back detects a product that wrapped around.
        if (count != 0 && total / count != size) return SetCode(dbf::kOtherError);
        // The position is tested first so that the subtraction can't wrap. At position 10 of 4096,
        // 4086 bytes remain; asking for 4087 copies nothing and leaves the position alone.
        if (m_dwMemPos > m_dwBufferSize || total > m_dwBufferSize - m_dwMemPos)
            return SetCode(dbf::kOtherError);
        if (total) std::memcpy(buffer, m_pBuffer.get() + m_dwMemPos, total);
        m_dwMemPos += static_cast<std::uint32_t>(total);
        return SetCode(dbf::kOk);
    }
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    if (size == 0 || count == 0) return SetCode(dbf::kOk);
    SwitchTo(LastOp::Read);
    errno = 0;
    const std::size_t got = std::fread(buffer, size, count, m_pFile);
    if (got == count) return SetCode(dbf::kOk);
    if (!std::ferror(m_pFile) && std::feof(m_pFile)) {
        // The end-of-file flag is sticky and is cleared so that it doesn't affect later reads.
        std::clearerr(m_pFile);
        return SetCode(DbfMapSystemError(kErrorHandleEof));
    }
    std::clearerr(m_pFile);
    return MapLastError();
}

std::uint16_t VQCDbfFile::Write(const void* buffer, std::size_t size, std::size_t count) {
    if (m_bInMemory) {
        const std::size_t total = size * count;
        if (count != 0 && total / count != size) return SetCode(dbf::kOk);
        // The block never grows: a run is copied whole or not at all, the position moves only when
        // it is copied, and the result is kOk either way.
        if (m_dwMemPos <= m_dwBufferSize && total <= m_dwBufferSize - m_dwMemPos) {
            if (total) std::memcpy(m_pBuffer.get() + m_dwMemPos, buffer, total);
            m_dwMemPos += static_cast<std::uint32_t>(total);
        }
        return SetCode(dbf::kOk);
    }
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    if (size == 0 || count == 0) return SetCode(dbf::kOk);
    SwitchTo(LastOp::Write);
    errno = 0;
    const std::size_t put = std::fwrite(buffer, size, count, m_pFile);
    if (put == count) return SetCode(dbf::kOk);
    std::clearerr(m_pFile);
    return MapLastError();
}

std::uint16_t VQCDbfFile::Seek(std::uint32_t position) {
    if (m_bInMemory) {
        // The position isn't checked here; Read and Write compare it with the block's size.
        m_dwMemPos = position;
        return SetCode(dbf::kOk);
    }
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    if (position > static_cast<std::uint32_t>(INT32_MAX)) return SetCode(dbf::kOutOfRange);
    errno = 0;
    if (std::fseek(m_pFile, static_cast<long>(position), SEEK_SET) != 0) return MapLastError();
    // The fseek already allows either direction next, so SwitchTo has nothing to add.
    m_lastOp = LastOp::None;
    return SetCode(dbf::kOk);
}

std::uint16_t VQCDbfFile::ReadAt(std::uint32_t position, void* buffer, std::size_t size,
                                 std::size_t count) {
    if (Seek(position) != dbf::kOk) return m_wCode;
    return Read(buffer, size, count);
}

std::uint16_t VQCDbfFile::WriteAt(std::uint32_t position, const void* buffer, std::size_t size,
                                  std::size_t count) {
    if (Seek(position) != dbf::kOk) return m_wCode;
    return Write(buffer, size, count);
}

std::uint16_t VQCDbfFile::Lock() { return SetCode(dbf::kOk); }
std::uint16_t VQCDbfFile::Unlock() { return SetCode(dbf::kOk); }

std::uint16_t VQCDbfFile::Flush() {
    if (!m_pFile) return SetCode(dbf::kOk);
    errno = 0;
    if (std::fflush(m_pFile) != 0) return MapLastError();
    return SetCode(dbf::kOk);
}

std::uint16_t VQCDbfFile::Length(std::uint32_t* length) {
    if (length) *length = 0;
    if (m_bInMemory) {
        if (length) *length = m_dwBufferSize;
        return SetCode(dbf::kOk);
    }
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    // The length is asked of the file handle, which doesn't know about bytes still waiting in the
    // stdio buffer.
    if (m_lastOp == LastOp::Write && Flush() != dbf::kOk) return m_wCode;
    errno = 0;
    const std::int32_t n = win::_filelength(win::_fileno(m_pFile));
    if (n < 0) return MapLastError();
    if (length) *length = static_cast<std::uint32_t>(n);
    return SetCode(dbf::kOk);
}

std::uint16_t VQCDbfFile::Truncate(std::uint32_t length) {
    if (m_bInMemory) return SetCode(dbf::kOk);
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    if (length > static_cast<std::uint32_t>(INT32_MAX)) return SetCode(dbf::kOutOfRange);
    // Buffered bytes must reach the file before it is cut, or a later flush could lengthen it
    // again.
    if (Flush() != dbf::kOk) return m_wCode;
    errno = 0;
    if (win::_chsize(win::_fileno(m_pFile), static_cast<std::int32_t>(length)) != 0) return MapLastError();
    // The stream's position may now lie past the end; a seek puts it back in step.
    std::fseek(m_pFile, 0, SEEK_CUR);
    m_lastOp = LastOp::None;
    return SetCode(dbf::kOk);
}

std::uint16_t VQCDbfFile::Reopen(int mode) {
    const char* letters = LettersFor(mode);
    if (!letters) return SetCode(dbf::kBadArgument);
    if (m_bInMemory) {
        m_pszLetters = letters;
        return SetCode(dbf::kOk);
    }
    if (!m_pFile) return SetCode(dbf::kBadArgument);
    const char* previous = m_pszLetters;
    std::fflush(m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
    // The stream uses this memory until fclose, so it may be freed only afterwards.
    m_pBuffer.reset();
    if (OpenStream(letters) == dbf::kOk) return m_wCode;
    // Saved because restoring the old mode overwrites m_wCode, and the caller is to get the first
    // failure.
    const std::uint16_t code = m_wCode;
    // "wb" would truncate the file again: going back to it reopens for update instead.
    const char* restore = (previous && std::strcmp(previous, "wb") == 0) ? "rb+" : previous;
    // If this fails too, m_pFile stays null and the object is no longer open.
    if (restore) OpenStream(restore);
    return SetCode(code);
}

std::uint16_t VQCDbfFile::Close(bool remove) {
    std::uint16_t code = dbf::kOk;
    if (m_pFile) {
        errno = 0;
        if (std::fflush(m_pFile) != 0) code = MapLastError();
        std::fclose(m_pFile);
        m_pFile = nullptr;
        // Windows normally refuses to delete an open file, so this follows fclose; the name is
        // cleared only later.
        if (remove && !m_strName.empty()) win::remove(m_strName.c_str());
    }
    m_pBuffer.reset();
    m_strName.clear();
    m_pszLetters = nullptr;
    m_bInMemory = false;
    m_dwMemPos = 0;
    m_lastOp = LastOp::None;
    return SetCode(code);
}

std::uint16_t DbfFileExists(const char* name, const char* extension) {
    // Without this check an empty name would open a memory block and count as an existing file.
    if (!name || !*name) return dbf::kBadArgument;
    VQCDbfFile file;
    const std::uint16_t code = file.Open(name, extension, 0, 0);
    return code;
}
