/*
 * Reads and writes RIFF data through handles that stand for an open file or a caller's memory
 * block. Opening builds a record and puts it in a table under a lock; the calls that take a handle
 * look it up there first and refuse an unknown one. A reader descends into a chunk, which leaves
 * the position at its data, and ascends past it. A writer creates a chunk, writes its bytes and
 * ascends, which fills in the size; inner chunks must be ascended before the ones that hold them.
 */
#include "platform/sound/Mmio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/files/Files.h"

namespace win {

// The position stays within 0 to size, and reads are cut to that range, so size serves as the end
// for both kinds of source.
struct HMMIO__ {
    HFILE file = HFILE_ERROR;           // a file, or
    const BYTE* memory = nullptr;       // the caller's block
    std::int64_t size = 0;
    std::int64_t position = 0;
    // False after a move or a failed read; ReadHere then seeks before it reads.
    bool fileAtPosition = true;         // the file handle stands at `position`
    bool writable = false;

    ~HMMIO__() {
        if (file != HFILE_ERROR) _lclose(file);
    }
};

namespace {

std::mutex g_lock;
std::unordered_map<HMMIO__*, std::unique_ptr<HMMIO__>>& Handles() {
    static std::unordered_map<HMMIO__*, std::unique_ptr<HMMIO__>> handles;
    return handles;
}

// Compares the handle only as a key, so a null or closed one gives null without being
// dereferenced.
HMMIO__* Find(HMMIO mmio) {
    std::lock_guard lock(g_lock);
    auto it = Handles().find(mmio);
    return it == Handles().end() ? nullptr : it->second.get();
}

UINT OpenErrorFromLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND: return MMIOERR_FILENOTFOUND;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_NAME: return MMIOERR_PATHNOTFOUND;
        case ERROR_ACCESS_DENIED: return MMIOERR_ACCESSDENIED;
        case ERROR_SHARING_VIOLATION: return MMIOERR_SHARINGVIOLATION;
        case ERROR_TOO_MANY_OPEN_FILES: return MMIOERR_TOOMANYOPENFILES;
        default: return MMIOERR_CANNOTOPEN;
    }
}

// Reads up to `count` bytes at the current position; -1 on an error.
std::int64_t ReadHere(HMMIO__& m, void* buffer, std::int64_t count) {
    // With 10 bytes left, a request for 16 becomes 10. An empty memory block with a null pointer
    // returns 0 here and so never reaches the file branch.
    const std::int64_t n = std::min(count, m.size - m.position);
    if (n <= 0) return 0;
    if (m.memory) {
        std::memcpy(buffer, m.memory + m.position, static_cast<std::size_t>(n));
        m.position += n;
        return n;
    }
    if (!m.fileAtPosition) {
        if (_llseek(m.file, static_cast<LONG>(m.position), SEEK_SET) != m.position) return -1;
        m.fileAtPosition = true;
    }
    const LONG got = _hread(m.file, buffer, static_cast<LONG>(n));
    if (got < 0) {
        m.fileAtPosition = false;
        return -1;
    }
    m.position += got;
    return got;
}

// Records the new position without touching the file. A position equal to size is allowed, as
// ascending from the last chunk ends there.
bool MoveTo(HMMIO__& m, std::int64_t position) {
    if (position < 0 || position > m.size) return false;
    if (position != m.position) m.fileAtPosition = m.memory != nullptr;
    m.position = position;
    return true;
}

bool ReadExactly(HMMIO__& m, void* buffer, std::int64_t count) { return ReadHere(m, buffer, count) == count; }

DWORD Le32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
    auto fail = [info](UINT error) -> HMMIO {
        if (info) info->wErrorRet = error;
        return nullptr;
    };
    if (info) info->wErrorRet = 0;
    // Writing is accepted only as MMIO_CREATE together with MMIO_WRITE; MMIO_READWRITE, or either
    // flag alone, leaves create false and is refused below.
    const bool create = (flags & MMIO_CREATE) != 0 && (flags & MMIO_RWMODE) == MMIO_WRITE;
    if ((flags & (MMIO_DELETE | MMIO_PARSE | MMIO_EXIST | MMIO_GETTEMP)) ||
        ((flags & (MMIO_RWMODE | MMIO_CREATE)) != 0 && !create)) {
        return fail(MMIOERR_CANNOTOPEN);
    }
    auto m = std::make_unique<HMMIO__>();
    if (info && info->pIOProc) return fail(MMIOERR_CANNOTOPEN);
    if (create) {
        if ((info && info->fccIOProc == FOURCC_MEM) || !fileName) return fail(MMIOERR_CANNOTOPEN);
        m->file = _lcreat(fileName, 0);
        if (m->file == HFILE_ERROR) return fail(OpenErrorFromLastError());
        m->writable = true;
    } else if (info && info->fccIOProc == FOURCC_MEM) {
        if ((!info->pchBuffer && info->cchBuffer != 0) || info->cchBuffer < 0) return fail(MMIOERR_CANNOTOPEN);
        m->memory = reinterpret_cast<const BYTE*>(info->pchBuffer);
        m->size = info->cchBuffer;
    } else {
        if (info && info->fccIOProc != 0 && info->fccIOProc != FOURCC_DOS) return fail(MMIOERR_CANNOTOPEN);
        if (!fileName) return fail(MMIOERR_FILENOTFOUND);
        m->file = _lopen(fileName, static_cast<int>(OF_READ));
        if (m->file == HFILE_ERROR) return fail(OpenErrorFromLastError());
        const LONG end = _llseek(m->file, 0, SEEK_END);
        if (end < 0 || _llseek(m->file, 0, SEEK_SET) != 0) return fail(MMIOERR_CANNOTSEEK);
        m->size = end;
    }
    // Taken before the move below, which leaves m null.
    HMMIO handle = m.get();
    {
        std::lock_guard lock(g_lock);
        Handles().emplace(handle, std::move(m));
    }
    if (info) info->hmmio = handle;
    return handle;
}

MMRESULT mmioClose(HMMIO mmio, UINT flags) {
    (void)flags;
    // Declared outside the locked block so that the file is closed after the lock is released.
    std::unique_ptr<HMMIO__> owned;
    {
        std::lock_guard lock(g_lock);
        auto it = Handles().find(mmio);
        if (it == Handles().end()) return MMSYSERR_INVALHANDLE;
        owned = std::move(it->second);
        Handles().erase(it);
    }
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count) {
    HMMIO__* m = Find(mmio);
    if (!m || count < 0 || (!buffer && count > 0)) return -1;
    return static_cast<LONG>(ReadHere(*m, buffer, count));
}

LONG mmioSeek(HMMIO mmio, LONG offset, int origin) {
    HMMIO__* m = Find(mmio);
    if (!m) return -1;
    std::int64_t base = 0;
    switch (origin) {
        case SEEK_SET: base = 0; break;
        case SEEK_CUR: base = m->position; break;
        case SEEK_END: base = m->size; break;
        default: return -1;
    }
    // The sum is made in 64 bits. In a 100-byte source, offset -8 from SEEK_END gives 92, while
    // offset 1 gives -1 and leaves the position as it was.
    if (!MoveTo(*m, base + offset)) return -1;
    return static_cast<LONG>(m->position);
}

// Walks from header to header and doesn't enter the lists it passes. A chunk of size 5 whose
// header is at 12 has its data at 20, so the next header is looked for at 26, after the pad byte.
// When nothing matches, the position isn't put back to where the search began.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
    HMMIO__* m = Find(mmio);
    if (!m) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    std::int64_t lower = 0;
    std::int64_t limit = m->size;
    if (parent) {
        lower = parent->dwDataOffset;
        const std::int64_t parentEnd = lower + static_cast<std::int64_t>(parent->cksize);
        if (parentEnd > m->size) return MMIOERR_INVALIDFILE;
        limit = parentEnd;
    }
    std::int64_t at = m->position;
    if (at < lower) return MMIOERR_CHUNKNOTFOUND;
    const FOURCC wantId = chunk->ckid;
    const FOURCC wantType = chunk->fccType;
    for (;;) {
        if (at + 8 > limit) return MMIOERR_CHUNKNOTFOUND;
        BYTE header[8];
        if (!MoveTo(*m, at) || !ReadExactly(*m, header, 8)) return MMIOERR_CANNOTREAD;
        const FOURCC id = Le32(header);
        const DWORD size = Le32(header + 4);
        const std::int64_t data = at + 8;
        if (data + static_cast<std::int64_t>(size) > limit) return MMIOERR_INVALIDFILE;
        const bool isList = id == FOURCC_RIFF || id == FOURCC_LIST;
        FOURCC type = 0;
        if (isList) {
            BYTE typeBytes[4];
            if (size < 4) return MMIOERR_INVALIDFILE;
            if (!ReadExactly(*m, typeBytes, 4)) return MMIOERR_CANNOTREAD;
            type = Le32(typeBytes);
        }
        // With no find flag the first chunk is taken, whatever its id.
        bool match = true;
        if (flags & MMIO_FINDCHUNK) {
            match = id == wantId;
        } else if (flags & MMIO_FINDRIFF) {
            match = id == FOURCC_RIFF && type == wantType;
        } else if (flags & MMIO_FINDLIST) {
            match = id == FOURCC_LIST && type == wantType;
        }
        // cksize and dwDataOffset count the type, but the position goes after it: a RIFF header at
        // 0 gives data offset 8 and position 12. Clearing dwFlags makes mmioAscend skip the chunk
        // rather than write its size.
        if (match) {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = type;
            chunk->dwDataOffset = static_cast<DWORD>(data);
            chunk->dwFlags = 0;
            return MoveTo(*m, data + (isList ? 4 : 0)) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
        }
        // A missing pad byte at the very end is tolerated.
        at = std::min(data + static_cast<std::int64_t>(size) + (size & 1), limit);
    }
}

namespace {

// Writes at an absolute position and leaves the current position just after the bytes. Size only
// grows, so rewriting a field in the middle doesn't shorten the file.
bool WriteAt(HMMIO__& m, std::int64_t position, const void* data, std::int64_t count) {
    if (!m.writable || position < 0) return false;
    if (_llseek(m.file, static_cast<LONG>(position), SEEK_SET) != position) return false;
    if (count > 0 && _hwrite(m.file, static_cast<const char*>(data), static_cast<LONG>(count)) != count) return false;
    m.position = position + count;
    m.size = std::max(m.size, m.position);
    m.fileAtPosition = true;
    return true;
}

void Le32To(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

LONG mmioWrite(HMMIO mmio, const char* buffer, LONG count) {
    HMMIO__* m = Find(mmio);
    if (!m || !m->writable || count < 0 || (!buffer && count > 0)) return -1;
    return WriteAt(*m, m->position, buffer, count) ? count : -1;
}

MMRESULT mmioCreateChunk(HMMIO mmio, LPMMCKINFO chunk, UINT flags) {
    HMMIO__* m = Find(mmio);
    if (!m) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    if (!m->writable) return MMIOERR_CANNOTWRITE;
    const bool list = (flags & (MMIO_CREATERIFF | MMIO_CREATELIST)) != 0;
    if (flags & MMIO_CREATERIFF) chunk->ckid = FOURCC_RIFF;
    if (flags & MMIO_CREATELIST) chunk->ckid = FOURCC_LIST;
    BYTE header[12];
    Le32To(header, chunk->ckid);
    // The type is part of the data, so a list starts with size 4 and a plain chunk with 0. Both
    // are provisional until mmioAscend.
    Le32To(header + 4, list ? 4 : 0);
    Le32To(header + 8, chunk->fccType);
    const std::int64_t at = m->position;
    if (!WriteAt(*m, at, header, list ? 12 : 8)) return MMIOERR_CANNOTWRITE;
    chunk->cksize = list ? 4 : 0;
    chunk->dwDataOffset = static_cast<DWORD>(at + 8);
    chunk->dwFlags = MMIO_DIRTY;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags) {
    (void)flags;
    HMMIO__* m = Find(mmio);
    if (!m) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    if (m->writable && (chunk->dwFlags & MMIO_DIRTY)) {
        // The chunk ends where writing stands now.
        const std::int64_t end = m->position;
        // The caller must be at the chunk's end. With data at 20 and the position at 25 the size
        // is 5: it goes into the field at 16, a pad byte goes to 25, and the position ends at 26.
        const std::int64_t size = end - chunk->dwDataOffset;
        if (size < 0) return MMIOERR_CANNOTSEEK;
        BYTE field[4];
        Le32To(field, static_cast<DWORD>(size));
        if (!WriteAt(*m, chunk->dwDataOffset - 4, field, 4)) return MMIOERR_CANNOTWRITE;
        const BYTE pad = 0;
        // Called for an even size as well: writing no bytes still brings the position back from
        // the size field to the chunk's end.
        if (!WriteAt(*m, end, &pad, size & 1)) return MMIOERR_CANNOTWRITE;
        chunk->cksize = static_cast<DWORD>(size);
        chunk->dwFlags &= ~MMIO_DIRTY;
        return MMSYSERR_NOERROR;
    }
    std::int64_t end = static_cast<std::int64_t>(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1);
    end = std::min(end, m->size);
    return MoveTo(*m, end) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

}  // namespace win
