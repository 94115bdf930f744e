/*
 * Carries out C runtime file calls on the host. Calls that take a name resolve it through the
 * volume table, refuse changes on a CD-ROM volume, run the host call and translate a failure into
 * errno and the Windows last error. Calls that add or remove a name then invalidate the cached
 * folder. _open registers its descriptor, and _read, _write, _lseek and _close accept registered
 * descriptors only.
 */
#include "platform/files/CStdio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileHandles.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"

namespace win {

// Several errno values share one code, so the mapping cannot be reversed. ENOENT does not tell a
// missing folder from a missing file, so both come out as ERROR_FILE_NOT_FOUND. Values not listed
// become ERROR_GEN_FAILURE.
DWORD ErrnoToWinError(int err) {
    switch (err) {
        case 0: return ERROR_SUCCESS;
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case ELOOP: return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ENXIO:
        case ENOMEDIUM:
        case ENODEV: return ERROR_NOT_READY;
        case EBUSY:
        case ETXTBSY: return ERROR_BUSY;
        case EAGAIN: return ERROR_SHARING_VIOLATION;
        case EEXIST: return ERROR_FILE_EXISTS;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENOSPC:
        case EDQUOT: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case ESPIPE: return ERROR_SEEK_ON_DEVICE;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        case EFBIG:
        case EOVERFLOW: return ERROR_FILE_TOO_LARGE;
        case EIO: return ERROR_IO_DEVICE;
        default: return ERROR_GEN_FAILURE;
    }
}

DWORD SetLastErrorFromErrno(int err) {
    DWORD code = ErrnoToWinError(err);
    SetLastError(code);
    return code;
}

namespace {

// Reports a resolution failure through errno and the last error. The CD-ROM states are
// "not ready" to the runtime library.
void FailResolve(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
        case CDSTATE_NOT_READY:
        case CDSTATE_EMS_ERROR:
        case CDSTATE_NOT_ISO:
        // This case also rewrites code, so the caller sees ERROR_NOT_READY as the last error and
        // not the CDSTATE value.
        case CDSTATE_DOOR_OPEN: errno = ENOMEDIUM; code = ERROR_NOT_READY; break;
        case ERROR_ACCESS_DENIED: errno = EACCES; break;
        default: errno = EINVAL; break;
    }
    SetLastError(code);
}

// A zero drive, or a letter the table does not know, counts as not being a CD-ROM.
bool OnCdRom(char drive) {
    const Volume* v = drive ? VolumeTable::Get().Find(drive) : nullptr;
    return v && v->type == DRIVE_CDROM;
}

// Resolves a name; a missing last component is accepted when the call may create it.
bool ResolveName(const char* name, bool mayCreate, bool writes, ResolvedPath& r) {
    if (!name) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    r = VolumeTable::Get().Resolve(name);
    // Only a missing last component is forgiven. ERROR_PATH_NOT_FOUND still fails, so a creating
    // call does not make folders.
    if (r.error && !(mayCreate && r.error == ERROR_FILE_NOT_FOUND)) {
        FailResolve(r.error);
        return false;
    }
    // Refused here, before the host is asked, so the permissions of the host files behind the
    // volume do not matter.
    if (writes && OnCdRom(r.drive)) {
        FailResolve(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

// Drops what the volume table has cached for the folder holding `host`: "/a/b" invalidates "/a",
// and "/b" invalidates "/". Needed after a name is created, removed or renamed, or later lookups
// could work from the old state.
void Touched(const std::string& host) {
    std::size_t slash = host.rfind('/');
    if (slash != std::string::npos) VolumeTable::Get().InvalidateCache(slash == 0 ? "/" : host.substr(0, slash));
}

// True (with errno and the last error set) for a descriptor the layer did not hand out.
bool NotOurs(int fd) {
    if (IsFileHandle(fd)) return false;
    errno = EBADF;
    SetLastError(ERROR_INVALID_HANDLE);
    return true;
}

bool IsDirFd(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::FILE* fopen(const char* dosPath, const char* mode) {
    if (!mode || !*mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The host mode is rebuilt from the parts that matter, with "+" after any "b": "r+b" becomes
    // "rb+e" and "wt" becomes "we". Other letters are dropped.
    std::string hostMode(1, mode[0]);
    bool plus = false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+') plus = true;
        else if (*p == 'b') hostMode += 'b';
    }
    if (plus) hostMode += '+';
    bool writes = mode[0] != 'r' || plus;
    ResolvedPath r;
    if (!ResolveName(dosPath, mode[0] != 'r', writes, r)) return nullptr;
    hostMode += 'e';  // close on exec
    std::FILE* f = std::fopen(r.host.c_str(), hostMode.c_str());
    if (!f) {
        SetLastErrorFromErrno(errno);
        return nullptr;
    }
    // The host lets a folder be opened for reading, so it has to be turned away after the open.
    if (IsDirFd(::fileno(f))) {
        std::fclose(f);
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Modes starting with "w" or "a" may have created the file; "r" and "r+" cannot.
    if (mode[0] != 'r') Touched(r.host);
    SetLastError(0);
    return f;
}

int _fileno(std::FILE* file) {
    if (!file) {
        errno = EINVAL;
        return -1;
    }
    return ::fileno(file);
}

int _open(const char* dosPath, int oflag, int pmode) {
    int acc = oflag & 3;
    // Truncating or appending counts as writing even with read-only access, so such a call is
    // refused on a CD-ROM.
    bool writes = acc != _O_RDONLY || (oflag & (_O_TRUNC | _O_APPEND));
    ResolvedPath r;
    if (!ResolveName(dosPath, (oflag & _O_CREAT) != 0, writes, r)) return -1;
    // Flags are translated one by one, which is how _O_BINARY and _O_TEXT fall away before the
    // host call.
    int flags = O_CLOEXEC | (acc == _O_WRONLY ? O_WRONLY : acc == _O_RDWR ? O_RDWR : O_RDONLY);
    if (oflag & _O_APPEND) flags |= O_APPEND;
    if (oflag & _O_CREAT) flags |= O_CREAT;
    if (oflag & _O_TRUNC) flags |= O_TRUNC;
    if (oflag & _O_EXCL) flags |= O_EXCL;
    int fd = ::open(r.host.c_str(), flags, pmode);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    if (IsDirFd(fd)) {
        ::close(fd);
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    if (oflag & _O_CREAT) Touched(r.host);
    // Registered last, so a failed open leaves no entry behind.
    RegisterFileHandle(fd);
    return fd;
}

int _close(int fd) {
    if (NotOurs(fd)) return -1;
    // Unregistered before the close: once closed, the number can be handed out again, and the new
    // owner's entry must not be removed.
    UnregisterFileHandle(fd);
    if (::close(fd) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    return 0;
}

int _read(int fd, void* buffer, unsigned count) {
    if (NotOurs(fd)) return -1;
    ssize_t n;
    // The count is capped so that the result fits an int. Only an interrupted call is repeated; a
    // short read goes back to the caller as it is, and 0 means end of file.
    do n = ::read(fd, buffer, std::min(count, 0x7FFFFFFFu)); while (n < 0 && errno == EINTR);
    if (n < 0) SetLastErrorFromErrno(errno);
    return static_cast<int>(n);
}

int _write(int fd, const void* buffer, unsigned count) {
    if (NotOurs(fd)) return -1;
    ssize_t n;
    // A partial write is not continued here, so the caller has to compare the result with count.
    do n = ::write(fd, buffer, std::min(count, 0x7FFFFFFFu)); while (n < 0 && errno == EINTR);
    if (n < 0) SetLastErrorFromErrno(errno);
    return static_cast<int>(n);
}

std::int32_t _lseek(int fd, std::int32_t offset, int origin) {
    if (NotOurs(fd)) return -1;
    // An unknown origin becomes -1 and is rejected before the host sees it, so EINVAL from lseek
    // below can be reported as a negative seek.
    int whence = origin == SEEK_CUR ? SEEK_CUR : origin == SEEK_END ? SEEK_END : origin == SEEK_SET ? SEEK_SET : -1;
    if (whence < 0) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    off_t pos = ::lseek(fd, offset, whence);
    if (pos < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrnoToWinError(errno));
        return -1;
    }
    // The largest position the 32-bit result can carry is 0x7FFFFFFF, one byte short of 2 GB.
    if (pos > 0x7FFFFFFF) {
        errno = EOVERFLOW;
        SetLastError(ERROR_FILE_TOO_LARGE);
        return -1;
    }
    return static_cast<std::int32_t>(pos);
}

// Works on the bare descriptor without the NotOurs check, so one obtained through _fileno is
// accepted too, as in _filelength.
int _chsize(int fd, std::int32_t size) {
    if (size < 0) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    int r;
    do r = ::ftruncate(fd, size); while (r != 0 && errno == EINTR);
    if (r != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    return 0;
}

std::int32_t _filelength(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    // The length comes from fstat, so the file position is not moved; the size limit is the same
    // as in _lseek.
    if (st.st_size > 0x7FFFFFFF) {
        errno = EOVERFLOW;
        SetLastError(ERROR_FILE_TOO_LARGE);
        return -1;
    }
    return static_cast<std::int32_t>(st.st_size);
}

int _access(const char* dosPath, int mode) {
    ResolvedPath r;
    // Resolved as a non-writing call, so that existence and read checks still succeed on a CD-ROM;
    // the write bit is tested separately below.
    if (!ResolveName(dosPath, false, false, r)) return -1;
    if ((mode & 2) && OnCdRom(r.drive)) {
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    int m = F_OK;
    if (mode & 2) m |= W_OK;
    if (mode & 4) m |= R_OK;
    if (::access(r.host.c_str(), m) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    return 0;
}

int remove(const char* dosPath) {
    ResolvedPath r;
    if (!ResolveName(dosPath, false, true, r)) return -1;
    struct stat st {};
    // Folders are refused up front, which gives errno EACCES whatever the host's unlink would
    // report.
    if (::stat(r.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    if (::unlink(r.host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    Touched(r.host);
    return 0;
}

int rename(const char* oldDosPath, const char* newDosPath) {
    ResolvedPath from, to;
    // The old name must exist, while the new one may lack its last component. Both count as
    // writes, so neither may be on a CD-ROM.
    if (!ResolveName(oldDosPath, false, true, from) || !ResolveName(newDosPath, true, true, to)) return -1;
    // The runtime library refuses to replace an existing file.
    struct stat st {};
    if (::stat(to.host.c_str(), &st) == 0) {
        errno = EEXIST;
        SetLastError(ERROR_ALREADY_EXISTS);
        return -1;
    }
    if (::rename(from.host.c_str(), to.host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return -1;
    }
    // A move between folders changes both, so both caches are dropped.
    Touched(from.host);
    Touched(to.host);
    return 0;
}

}  // namespace win
