// The C runtime file calls the table engine uses, on DOS paths resolved through the volume
// table. Failures set errno and the Windows last-error code (see ErrnoToWinError).
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/core/WinTypes.h"

namespace win {

std::FILE* fopen(const char* dosPath, const char* mode);
int _fileno(std::FILE* file);
int _open(const char* dosPath, int oflag, int pmode = 0644);
int _close(int fd);
int _read(int fd, void* buffer, unsigned count);
int _write(int fd, const void* buffer, unsigned count);
std::int32_t _lseek(int fd, std::int32_t offset, int origin);
// Sets the length of an open file (grows with zeros). 0 or -1.
int _chsize(int fd, std::int32_t size);
// The length of an open file, or -1.
std::int32_t _filelength(int fd);
// mode 0 existence, 2 write, 4 read, 6 both. 0 or -1.
int _access(const char* dosPath, int mode);
int remove(const char* dosPath);
int rename(const char* oldDosPath, const char* newDosPath);

// _open flags (host values; _O_BINARY and _O_TEXT are accepted and ignored).
constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0400;
constexpr int _O_CREAT = 0x0040;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0080;
constexpr int _O_BINARY = 0x8000;
constexpr int _O_TEXT = 0x4000;

// The Windows system error code for an errno value (ENOENT -> 2, EACCES -> 5, ...).
DWORD ErrnoToWinError(int err);
// Sets the last error from errno and returns it.
DWORD SetLastErrorFromErrno(int err);

}  // namespace win
