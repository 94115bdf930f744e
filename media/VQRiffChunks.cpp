/*
 * Wraps the mmio chunk calls so that callers work with whole RIFF chunks and get a handle or a
 * bool back. The MMCKINFO records filled by a create or a find are what the later ascend works on,
 * so the caller keeps them until the chunk is left. When writing, the inner chunk is ascended
 * before its RIFF parent, and both before the file is closed.
 */
#include "media/VQRiffChunks.h"

#include "media/VQCWaveStream.h"

win::HMMIO RiffCreate(const char* path, win::FOURCC formType, win::FOURCC firstChunk, win::MMCKINFO& riff,
                      win::MMCKINFO& first) {
    win::HMMIO file = MmioOpen(path, nullptr, win::MMIO_CREATE | win::MMIO_WRITE);
    if (file == nullptr) return nullptr;
    riff = win::MMCKINFO{};
    riff.fccType = formType;
    first = win::MMCKINFO{};
    first.ckid = firstChunk;
    // The RIFF chunk comes first because the second is written inside it. Both stay open on
    // success; if either fails the handle is closed here, so a null result leaves nothing to
    // close.
    if (win::mmioCreateChunk(file, &riff, win::MMIO_CREATERIFF) != win::MMSYSERR_NOERROR ||
        win::mmioCreateChunk(file, &first, 0) != win::MMSYSERR_NOERROR) {
        win::mmioClose(file, 0);
        return nullptr;
    }
    return file;
}

win::HMMIO RiffOpenRead(const char* path) { return MmioOpen(path, nullptr, win::MMIO_READ | win::MMIO_ALLOCBUF); }

bool RiffFindChunk(win::HMMIO file, win::FOURCC id, const win::MMCKINFO* parent, win::MMCKINFO& chunk) {
    chunk = win::MMCKINFO{};
    chunk.ckid = id;
    if (win::mmioDescend(file, &chunk, parent, win::MMIO_FINDCHUNK) == win::MMSYSERR_NOERROR) return true;
    // Not after the current position: look again from the start of the first RIFF chunk.
    if (win::mmioSeek(file, 0, SEEK_SET) != 0) return false;
    win::MMCKINFO riff{};
    if (win::mmioDescend(file, &riff, nullptr, 0) != win::MMSYSERR_NOERROR || riff.ckid != win::FOURCC_RIFF)
        return false;
    // The failed search may have changed the record, so it is set up afresh. This search runs
    // inside the RIFF chunk just entered, not inside `parent`.
    chunk = win::MMCKINFO{};
    chunk.ckid = id;
    return win::mmioDescend(file, &chunk, &riff, win::MMIO_FINDCHUNK) == win::MMSYSERR_NOERROR;
}

bool RiffReadChunk(win::HMMIO file, win::FOURCC id, const win::MMCKINFO* parent, std::vector<std::uint8_t>& data) {
    win::MMCKINFO chunk{};
    if (!RiffFindChunk(file, id, parent, chunk)) return false;
    data.resize(chunk.cksize);
    if (win::mmioRead(file, reinterpret_cast<char*>(data.data()), static_cast<win::LONG>(chunk.cksize)) !=
        static_cast<win::LONG>(chunk.cksize))
        return false;
    return win::mmioAscend(file, &chunk, 0) == win::MMSYSERR_NOERROR;
}

bool RiffWriteChunk(win::HMMIO file, win::FOURCC id, const void* data, std::uint32_t size) {
    win::MMCKINFO chunk{};
    chunk.ckid = id;
    if (win::mmioCreateChunk(file, &chunk, 0) != win::MMSYSERR_NOERROR) return false;
    if (size != 0 &&
        win::mmioWrite(file, static_cast<const char*>(data), static_cast<win::LONG>(size)) != static_cast<win::LONG>(size))
        return false;
    // The header was created with size 0; ascending writes the real size and pads odd data, so 5
    // bytes give a size of 5 and one pad byte.
    return win::mmioAscend(file, &chunk, 0) == win::MMSYSERR_NOERROR;
}

bool RiffAscend(win::HMMIO file, win::MMCKINFO& chunk) { return win::mmioAscend(file, &chunk, 0) == win::MMSYSERR_NOERROR; }

void RiffClose(win::HMMIO file) {
    if (file != nullptr) win::mmioClose(file, 0);
}
