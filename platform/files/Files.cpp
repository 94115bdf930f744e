/*
 * Carries out DOS-style file calls on host files. A name goes through the volume table to a
 * ResolvedPath, whose error is checked before its host path is used. Handles are plain host
 * descriptors, and the handle calls accept only registered ones. After a name is added or removed,
 * the table's cache for the parent folder has to be invalidated, or later lookups could work from
 * old contents. Failures end up as a Windows code that the caller reads with GetLastError.
 */
#include "platform/files/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/CStdio.h"
#include "platform/files/FileHandles.h"
#include "platform/files/HostPaths.h"
#include "platform/files/Volumes.h"

namespace win {

namespace {

// Kept per thread, so a failure on one thread cannot overwrite the code another is about to read;
// the error mode is shared.
thread_local DWORD g_lastError = 0;
UINT g_errorMode = 0;

// The value OF_EXIST answers: valid, but never an open descriptor.
constexpr HFILE kExistHandle = 0x7FFF;

void CopyTruncated(char* dst, std::size_t size, const std::string& src) {
    if (!dst || size == 0) return;
    std::size_t n = std::min(size - 1, src.size());
    std::memcpy(dst, src.data(), n);
    dst[n] = '\0';
}

bool IsCdDrive(char letter) {
    const Volume* v = letter ? VolumeTable::Get().Find(letter) : nullptr;
    return v && v->type == DRIVE_CDROM;
}

// Follows symbolic links. False also covers a missing path or a failed stat, so it does not prove
// that a file exists.
bool IsDir(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives ".".
std::string ParentDir(const std::string& host) {
    std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : host.substr(0, slash);
}

HFILE OpenFail(LPOFSTRUCT of, DWORD code) {
    if (of) of->nErrCode = static_cast<WORD>(code);
    SetLastError(code);
    return HFILE_ERROR;
}

// The private temporary folder, removed with what it holds when the process ends.
struct TempFolder {
    std::string host;
    // The name stays empty until GetTempPathA has made the folder, so there is nothing to remove
    // if no one asked for it.
    ~TempFolder() {
        if (host.empty()) return;
        if (DIR* d = ::opendir(host.c_str())) {
            while (dirent* e = ::readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                ::unlink((host + "/" + e->d_name).c_str());
            }
            ::closedir(d);
        }
        ::rmdir(host.c_str());
    }
};

}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD code) { g_lastError = code; }

UINT SetErrorMode(UINT mode) {
    UINT old = g_errorMode;
    g_errorMode = mode;
    return old;
}

// The style bits are tried in a fixed order: OF_PARSE, OF_DELETE, OF_EXIST without OF_CREATE, then
// a real open. OF_PARSE together with OF_DELETE therefore deletes nothing. Success returns 0 for a
// parse, 1 for a delete, kExistHandle for a test, else a registered descriptor that the caller
// must give to _lclose.
HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT of, UINT style) {
    if (of) {
        *of = OFSTRUCT{};
        // The structure takes 136 bytes, 8 of fields and 128 of path, which fits a BYTE.
        of->cBytes = static_cast<BYTE>(sizeof *of);
    }
    std::string name;
    if ((style & OF_REOPEN) && of) name = of->szPathName;
    else if (fileName) name = fileName;
    if (name.empty()) return OpenFail(of, ERROR_FILE_NOT_FOUND);

    VolumeTable& vt = VolumeTable::Get();
    if (style & OF_PARSE) {
        std::string dos;
        char drive = 0;
        // A leading slash marks a host path, kept as it is; its drive stays 0 and counts as a
        // fixed disk. The file need not exist.
        if (name[0] == '/') dos = name;
        else if (!vt.MakeAbsoluteDos(name, dos, drive)) return OpenFail(of, ERROR_PATH_NOT_FOUND);
        if (of) {
            CopyTruncated(of->szPathName, sizeof of->szPathName, dos);
            of->fFixedDisk = !IsCdDrive(drive);
        }
        SetLastError(0);
        return 0;
    }

    ResolvedPath r = vt.Resolve(name);
    if (of) {
        // Filled in before the error check, so a failed open still reports the name it tried.
        CopyTruncated(of->szPathName, sizeof of->szPathName, r.dos.empty() ? name : r.dos);
        const Volume* v = r.drive ? vt.Find(r.drive) : nullptr;
        of->fFixedDisk = v ? (v->type != DRIVE_CDROM && v->type != DRIVE_REMOVABLE) : 1;
    }
    bool creating = (style & OF_CREATE) != 0;
    // A new file is expected to be missing, so creation lets just that error pass; any other one
    // ends the call.
    if (r.error && !(creating && r.error == ERROR_FILE_NOT_FOUND)) return OpenFail(of, r.error);

    if (style & OF_DELETE) {
        if (IsCdDrive(r.drive)) return OpenFail(of, ERROR_ACCESS_DENIED);
        if (IsDir(r.host)) return OpenFail(of, ERROR_ACCESS_DENIED);
        if (::unlink(r.host.c_str()) != 0) return OpenFail(of, ErrnoToWinError(errno));
        vt.InvalidateCache(ParentDir(r.host));
        SetLastError(0);
        return 1;
    }
    if ((style & OF_EXIST) && !creating) {
        if (IsDir(r.host)) return OpenFail(of, ERROR_ACCESS_DENIED);
        if (::access(r.host.c_str(), F_OK) != 0) return OpenFail(of, ErrnoToWinError(errno));
        SetLastError(0);
        return kExistHandle;
    }

    // Only the low two bits choose the access: 0x42 & 0x3 = 2 opens for reading and writing. The
    // sharing bits have no effect on the open.
    UINT access = style & 0x3;
    int flags = O_CLOEXEC;
    if (creating) flags |= O_CREAT | O_TRUNC | (access == OF_WRITE ? O_WRONLY : O_RDWR);
    else if (access == OF_WRITE) flags |= O_WRONLY;
    else if (access == OF_READWRITE) flags |= O_RDWR;
    else flags |= O_RDONLY;
    // Creating sets a write flag as well, so this refuses it on a CD-ROM drive before O_TRUNC
    // could empty a file.
    if ((flags & (O_WRONLY | O_RDWR)) && IsCdDrive(r.drive)) return OpenFail(of, ERROR_ACCESS_DENIED);
    // Needed because a read-only open of a directory succeeds on POSIX systems.
    if (IsDir(r.host)) return OpenFail(of, ERROR_ACCESS_DENIED);
    int fd = ::open(r.host.c_str(), flags, 0644);
    if (fd < 0) return OpenFail(of, ErrnoToWinError(errno));
    if (creating) vt.InvalidateCache(ParentDir(r.host));
    RegisterFileHandle(fd);
    if (style & OF_EXIST) {
        ::close(fd);
        UnregisterFileHandle(fd);
        SetLastError(0);
        return kExistHandle;
    }
    SetLastError(0);
    return fd;
}

HFILE _lopen(LPCSTR pathName, int readWrite) {
    OFSTRUCT of;
    // The mask keeps the access and sharing bits and drops the action bits, so 0x1042 becomes 0x42
    // and cannot create a file.
    return OpenFile(pathName, &of, static_cast<UINT>(readWrite) & 0x73);
}

HFILE _lcreat(LPCSTR pathName, int) {
    OFSTRUCT of;
    return OpenFile(pathName, &of, OF_CREATE | OF_READWRITE);
}

namespace {

// Checks a handle and a buffer of a read or write; false with the last error set.
bool CheckTransfer(HFILE file, const void* buffer, LONG bytes) {
    if (!IsFileHandle(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // A null buffer is accepted only for a transfer of 0 bytes.
    if (bytes < 0 || (!buffer && bytes > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

LONG _hread(HFILE file, LPVOID buffer, LONG bytes) {
    if (!CheckTransfer(file, buffer, bytes)) return HFILE_ERROR;
    char* p = static_cast<char*>(buffer);
    LONG total = 0;
    // One read may return less than asked, so the loop goes on until the count is reached or the
    // file ends; a short result therefore means end of file. An error after some pieces returns
    // HFILE_ERROR, with the position already moved.
    while (total < bytes) {
        ssize_t n = ::read(file, p + total, static_cast<std::size_t>(bytes - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastErrorFromErrno(errno);
            return HFILE_ERROR;
        }
        if (n == 0) break;
        total += static_cast<LONG>(n);
    }
    return total;
}

UINT _lread(HFILE file, LPVOID buffer, UINT bytes) {
    // A larger count would turn negative as a LONG and be refused by CheckTransfer.
    if (bytes > 0x7FFFFFFFu) bytes = 0x7FFFFFFFu;
    LONG n = _hread(file, buffer, static_cast<LONG>(bytes));
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

LONG _hwrite(HFILE file, LPCSTR buffer, LONG bytes) {
    if (!CheckTransfer(file, buffer, bytes)) return HFILE_ERROR;
    // Windows truncates the file at the current position for a write of 0 bytes.
    if (bytes == 0) {
        // At position 100 in a file of 250 bytes, this leaves 100 bytes.
        off_t pos = ::lseek(file, 0, SEEK_CUR);
        if (pos < 0 || ::ftruncate(file, pos) != 0) {
            SetLastErrorFromErrno(errno);
            return HFILE_ERROR;
        }
        return 0;
    }
    LONG total = 0;
    // Repeats after partial writes. If a later piece fails, the earlier ones stay in the file
    // although the call returns HFILE_ERROR.
    while (total < bytes) {
        ssize_t n = ::write(file, buffer + total, static_cast<std::size_t>(bytes - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            SetLastErrorFromErrno(errno);
            return HFILE_ERROR;
        }
        total += static_cast<LONG>(n);
    }
    return total;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes) {
    if (bytes > 0x7FFFFFFFu) bytes = 0x7FFFFFFFu;
    LONG n = _hwrite(file, buffer, static_cast<LONG>(bytes));
    return n < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(n);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    if (!IsFileHandle(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : origin == 0 ? SEEK_SET : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    // Finding the end moves the file position, so the old one is remembered and restored when the
    // target is out of range. In a file of 100 bytes, offset -120 from the end gives -20 and is
    // refused.
    off_t cur = ::lseek(file, 0, SEEK_CUR);
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cur : ::lseek(file, 0, SEEK_END);
    if (cur < 0 || base < 0) {
        SetLastErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    off_t target = base + offset;
    if (target < 0) {
        ::lseek(file, cur, SEEK_SET);
        SetLastError(ERROR_NEGATIVE_SEEK);
        return HFILE_ERROR;
    }
    // The position is returned as a signed 32-bit number, so a larger one could not be told from
    // an error.
    if (target > 0x7FFFFFFF) {
        ::lseek(file, cur, SEEK_SET);
        SetLastError(ERROR_FILE_TOO_LARGE);
        return HFILE_ERROR;
    }
    if (::lseek(file, target, SEEK_SET) < 0) {
        SetLastErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(target);
}

HFILE _lclose(HFILE file) {
    if (!IsFileHandle(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    // Unregistered before the close, because the system may hand the same number to another open
    // as soon as it is free. A second _lclose then fails the check above.
    UnregisterFileHandle(file);
    if (::close(file) != 0) {
        SetLastErrorFromErrno(errno);
        return HFILE_ERROR;
    }
    return 0;
}

DWORD GetFileSize(HFILE file, DWORD* high) {
    if (!IsFileHandle(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    struct stat st {};
    if (::fstat(file, &st) != 0) {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    // A size of 0x140000000 gives high 1 and low 0x40000000. A low half of 0xFFFFFFFF looks like
    // INVALID_FILE_SIZE, so the last error is cleared to let the caller tell them apart.
    std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (high) *high = static_cast<DWORD>(size >> 32);
    SetLastError(0);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
    return GetFileSize(static_cast<HFILE>(reinterpret_cast<std::intptr_t>(file)), high);
}

DWORD GetFileAttributesA(LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    ResolvedPath r = VolumeTable::Get().Resolve(fileName);
    if (r.error) {
        SetLastError(r.error);
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st {};
    if (::stat(r.host.c_str(), &st) != 0) {
        SetLastErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only is judged by whether this process may write, not by a stored flag. A writable file
    // gives 0x20, the same file on a CD-ROM drive 0x21.
    if (IsCdDrive(r.drive) || ::access(r.host.c_str(), W_OK) != 0) a |= FILE_ATTRIBUTE_READONLY;
    if (!S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
    return a;
}

namespace {

// Resolves a name for a change of the file system; CD-ROM drives refuse every change.
bool ResolveForChange(LPCSTR name, bool mayBeMissing, ResolvedPath& r) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    r = VolumeTable::Get().Resolve(name);
    // The tolerated error stays in r.error, so a caller that creates a name can tell a new one
    // from an existing one, where it is 0.
    if (r.error && !(mayBeMissing && r.error == ERROR_FILE_NOT_FOUND)) {
        SetLastError(r.error);
        return false;
    }
    if (IsCdDrive(r.drive)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

}  // namespace

BOOL DeleteFileA(LPCSTR fileName) {
    ResolvedPath r;
    if (!ResolveForChange(fileName, false, r)) return FALSE;
    if (IsDir(r.host)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(r.host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    VolumeTable::Get().InvalidateCache(ParentDir(r.host));
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, void*) {
    ResolvedPath r;
    if (!ResolveForChange(pathName, true, r)) return FALSE;
    if (r.error == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::mkdir(r.host.c_str(), 0755) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    VolumeTable::Get().InvalidateCache(ParentDir(r.host));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    ResolvedPath r;
    if (!ResolveForChange(pathName, false, r)) return FALSE;
    if (::rmdir(r.host.c_str()) != 0) {
        SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : ErrnoToWinError(errno));
        return FALSE;
    }
    // Both caches go: the parent no longer lists the folder, and a new folder of the same name
    // must not inherit the old contents.
    VolumeTable::Get().InvalidateCache(ParentDir(r.host));
    VolumeTable::Get().InvalidateCache(r.host);
    return TRUE;
}

BOOL MoveFileA(LPCSTR existing, LPCSTR newName) {
    ResolvedPath from, to;
    if (!ResolveForChange(existing, false, from) || !ResolveForChange(newName, true, to)) return FALSE;
    // rename would silently replace an existing file, so the target is refused first.
    if (to.error == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::rename(from.host.c_str(), to.host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    VolumeTable::Get().InvalidateCache(ParentDir(from.host));
    VolumeTable::Get().InvalidateCache(ParentDir(to.host));
    return TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists) {
    if (!existing || !newName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The source is only read, so it skips ResolveForChange and may lie on a CD-ROM drive.
    ResolvedPath from = VolumeTable::Get().Resolve(existing);
    if (from.error) {
        SetLastError(from.error);
        return FALSE;
    }
    ResolvedPath to;
    if (!ResolveForChange(newName, true, to)) return FALSE;
    if (failIfExists && to.error == 0) {
        SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    std::string bytes;
    // The whole source is in memory before the target is touched, so an unreadable source leaves
    // an existing target as it was.
    if (!ReadWholeFile(from.host, bytes, std::size_t(1) << 31)) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    if (DWORD e = AtomicWriteFile(to.host, bytes)) {
        SetLastError(e);
        return FALSE;
    }
    VolumeTable::Get().InvalidateCache(ParentDir(to.host));
    return TRUE;
}

namespace {

// DOS form of a host folder when a volume holds it, else the host path; with a trailing separator.
std::string FolderForProgram(const std::string& host) {
    if (auto dos = VolumeTable::Get().HostToDos(host)) {
        std::string d = *dos;
        // A root such as "C:\" already ends in a backslash. The text must not be empty, since
        // back() needs a character.
        if (d.back() != '\\') d += '\\';
        return d;
    }
    return host.back() == '/' ? host : host + "/";
}

DWORD AnswerString(const std::string& s, DWORD size, LPSTR buffer) {
    // Success returns the length without the terminator, a short or null buffer the size needed
    // with it, and then nothing is written. "C:\TEMP\" has 8 characters: size 8 returns 9, size 9
    // copies and returns 8.
    if (!buffer || size <= s.size()) return static_cast<DWORD>(s.size() + 1);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

}  // namespace

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    // Static, so later calls answer with the same folder until the process ends. If it has
    // vanished meanwhile, a new one is made.
    static TempFolder folder;
    if (folder.host.empty() || !IsDir(folder.host)) {
        std::string tmpl = HostTempRoot() + "/qz32-XXXXXX";
        // mkdtemp replaces the X characters in place and needs a writable, terminated buffer. The
        // name is stored only once the folder exists.
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            SetLastErrorFromErrno(errno);
            return 0;
        }
        folder.host = name.data();
    }
    return AnswerString(FolderForProgram(folder.host), bufferLength, buffer);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    std::string d = FolderForProgram(HostWindowsDir());
    // "C:\" has 3 characters and keeps its backslash; "C:\WINDOWS\" loses it.
    if (d.size() > 3) d.pop_back();  // no trailing separator except at a root
    return AnswerString(d, size, buffer);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }

}  // namespace win
