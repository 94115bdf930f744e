// RIFF files through mmio handles: a file (a DOS path through the file layer) or a block of
// memory (FOURCC_MEM), chunk descent and ascent, reads and seeks; and the writing of a new file
// (MMIO_CREATE | MMIO_WRITE) chunk by chunk. Every chunk's size is checked against its parent
// and the end of the file before it is entered or skipped.
#pragma once

#include <cstdio>

#include "platform/core/WinTypes.h"
#include "platform/sound/WaveOut.h"

namespace win {

using HPSTR = char*;
struct MMIOINFO;
using LPMMIOPROC = LRESULT (*)(LPSTR, UINT, LPARAM, LPARAM);

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<BYTE>(a)) | (static_cast<FOURCC>(static_cast<BYTE>(b)) << 8) |
           (static_cast<FOURCC>(static_cast<BYTE>(c)) << 16) | (static_cast<FOURCC>(static_cast<BYTE>(d)) << 24);
}

constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');
constexpr FOURCC FOURCC_DOS = mmioFOURCC('D', 'O', 'S', ' ');
constexpr FOURCC FOURCC_MEM = mmioFOURCC('M', 'E', 'M', ' ');

// Open flags.
constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_WRITE = 0x00000001;
constexpr DWORD MMIO_READWRITE = 0x00000002;
constexpr DWORD MMIO_RWMODE = 0x00000003;
constexpr DWORD MMIO_SHAREMODE = 0x00000070;
constexpr DWORD MMIO_DENYWRITE = 0x00000020;
constexpr DWORD MMIO_DENYNONE = 0x00000040;
constexpr DWORD MMIO_CREATE = 0x00001000;
constexpr DWORD MMIO_PARSE = 0x00000100;
constexpr DWORD MMIO_DELETE = 0x00000200;
constexpr DWORD MMIO_EXIST = 0x00004000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr DWORD MMIO_GETTEMP = 0x00020000;

// Descend flags.
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;

// Create-chunk flags, and the flag a created chunk carries until its ascent writes its size.
constexpr UINT MMIO_CREATERIFF = 0x0020;
constexpr UINT MMIO_CREATELIST = 0x0040;
constexpr DWORD MMIO_DIRTY = 0x10000000;

constexpr UINT MMIOERR_BASE = 256;
constexpr UINT MMIOERR_FILENOTFOUND = MMIOERR_BASE + 1;
constexpr UINT MMIOERR_OUTOFMEMORY = MMIOERR_BASE + 2;
constexpr UINT MMIOERR_CANNOTOPEN = MMIOERR_BASE + 3;
constexpr UINT MMIOERR_CANNOTCLOSE = MMIOERR_BASE + 4;
constexpr UINT MMIOERR_CANNOTREAD = MMIOERR_BASE + 5;
constexpr UINT MMIOERR_CANNOTWRITE = MMIOERR_BASE + 6;
constexpr UINT MMIOERR_CANNOTSEEK = MMIOERR_BASE + 7;
constexpr UINT MMIOERR_CANNOTEXPAND = MMIOERR_BASE + 8;
constexpr UINT MMIOERR_CHUNKNOTFOUND = MMIOERR_BASE + 9;
constexpr UINT MMIOERR_UNBUFFERED = MMIOERR_BASE + 10;
constexpr UINT MMIOERR_PATHNOTFOUND = MMIOERR_BASE + 11;
constexpr UINT MMIOERR_ACCESSDENIED = MMIOERR_BASE + 12;
constexpr UINT MMIOERR_SHARINGVIOLATION = MMIOERR_BASE + 13;
constexpr UINT MMIOERR_NETWORKERROR = MMIOERR_BASE + 14;
constexpr UINT MMIOERR_TOOMANYOPENFILES = MMIOERR_BASE + 15;
constexpr UINT MMIOERR_INVALIDFILE = MMIOERR_BASE + 16;

struct MMIOINFO {
    DWORD dwFlags = 0;
    FOURCC fccIOProc = 0;     // FOURCC_MEM: read pchBuffer's cchBuffer bytes
    LPMMIOPROC pIOProc = nullptr;
    UINT wErrorRet = 0;       // the reason an open failed
    HANDLE htask = nullptr;
    LONG cchBuffer = 0;
    HPSTR pchBuffer = nullptr;
    HPSTR pchNext = nullptr;
    HPSTR pchEndRead = nullptr;
    HPSTR pchEndWrite = nullptr;
    LONG lBufOffset = 0;
    LONG lDiskOffset = 0;
    DWORD adwInfo[3] = {};
    DWORD dwReserved1 = 0;
    DWORD dwReserved2 = 0;
    HMMIO hmmio = nullptr;
};
using LPMMIOINFO = MMIOINFO*;

struct MMCKINFO {
    FOURCC ckid = 0;
    DWORD cksize = 0;
    FOURCC fccType = 0;     // form or list type of a RIFF or LIST chunk
    DWORD dwDataOffset = 0;  // file offset of the chunk's data (a RIFF/LIST type included)
    DWORD dwFlags = 0;
};
using LPMMCKINFO = MMCKINFO*;
using LPCMMCKINFO = const MMCKINFO*;

// Opens `fileName` for reading, or, when `info` names FOURCC_MEM, the caller's block
// (pchBuffer, cchBuffer), which must outlive the handle. MMIO_CREATE | MMIO_WRITE makes a new
// (empty) file to write. Parsing, deleting and writing into memory are not offered. On failure
// returns null with info->wErrorRet set.
HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags);
inline HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags) { return mmioOpenA(fileName, info, flags); }
MMRESULT mmioClose(HMMIO mmio, UINT flags);
// Bytes read (fewer at the end of the file), or -1.
LONG mmioRead(HMMIO mmio, HPSTR buffer, LONG count);
// origin SEEK_SET, SEEK_CUR or SEEK_END. The new position, or -1 for one outside the file.
LONG mmioSeek(HMMIO mmio, LONG offset, int origin);
// Enters the chunk at the current position, or with MMIO_FINDCHUNK / MMIO_FINDRIFF /
// MMIO_FINDLIST the first matching one from there, within `parent` when given. Afterwards
// the position is at the chunk's data (after the type of a RIFF or LIST chunk).
// MMIOERR_CHUNKNOTFOUND when none is found, MMIOERR_INVALIDFILE for a chunk that runs past its
// parent or the file.
MMRESULT mmioDescend(HMMIO mmio, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
// Moves past the end of the chunk (and its pad byte). A chunk made by mmioCreateChunk gets
// its size written (and a pad byte when it is odd).
MMRESULT mmioAscend(HMMIO mmio, LPMMCKINFO chunk, UINT flags);
// Bytes written at the current position of a file opened for writing, or -1.
LONG mmioWrite(HMMIO mmio, const char* buffer, LONG count);
// Writes a chunk header at the current position (with MMIO_CREATERIFF / MMIO_CREATELIST the
// chunk's form or list type, chunk->fccType, follows) and enters it; its size is written when
// it is ascended.
MMRESULT mmioCreateChunk(HMMIO mmio, LPMMCKINFO chunk, UINT flags);

}  // namespace win
