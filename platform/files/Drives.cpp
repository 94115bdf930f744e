// Drive queries and the per-drive current directories.
#include <algorithm>
#include <cctype>
#include <strings.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/CStdio.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"

namespace win {

namespace {

// The drive letter a root path names ("D:\", "d:", "D:\*.*"); the current drive for null.
char LetterOf(LPCSTR root) {
    // The table counts drives from 1, so 3 becomes 'A' + 3 - 1 = 'C'. A number outside 1 to 26
    // gives 0, which the callers take as no drive.
    if (!root) {
        int d = VolumeTable::Get().CurrentDrive();
        return d >= 1 && d <= 26 ? static_cast<char>('A' + d - 1) : 0;
    }
    if (std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':')
        return static_cast<char>(std::toupper(static_cast<unsigned char>(root[0])));
    return 0;
}

// Matches a name that opens with two separators against the share names, after turning slashes
// into backslashes and dropping trailing ones: "//SRV/cd/" is compared as "\\SRV\cd", without
// regard to case. The first match in table order wins; null sends the caller on to LetterOf.
const Volume* RemoteByName(LPCSTR root) {
    if (!root || !((root[0] == '\\' || root[0] == '/') && (root[1] == '\\' || root[1] == '/'))) return nullptr;
    std::string r = root;
    for (char& c : r)
        if (c == '/') c = '\\';
    while (!r.empty() && r.back() == '\\') r.pop_back();
    for (const Volume& v : VolumeTable::Get().Volumes())
        if (v.type == DRIVE_REMOTE && !v.remoteName.empty() && r.size() >= v.remoteName.size() &&
            strncasecmp(r.c_str(), v.remoteName.c_str(), v.remoteName.size()) == 0)
            return &v;
    return nullptr;
}

// `size` counts the terminator, so 8 leaves room for 7 characters. A null or zero-sized target is
// skipped, which makes the outputs optional and keeps size - 1 from wrapping.
void CopyOut(LPSTR dst, DWORD size, const std::string& s) {
    if (!dst || size == 0) return;
    std::size_t n = std::min<std::size_t>(size - 1, s.size());
    std::memcpy(dst, s.data(), n);
    dst[n] = '\0';
}

// A null buffer is replaced by a malloc block that the caller must free; it grows past maxLength
// if needed: "C:\GAMES" with maxLength 4 gets 9 bytes. A caller's own buffer must fit the text and
// its terminator, or it stays untouched and errno is ERANGE.
char* AnswerCwd(const std::string& cwd, char* buffer, int maxLength) {
    if (!buffer) {
        std::size_t n = std::max<std::size_t>(cwd.size() + 1, maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0);
        buffer = static_cast<char*>(std::malloc(n));
        if (!buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    } else if (maxLength <= 0 || cwd.size() + 1 > static_cast<std::size_t>(maxLength)) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return buffer;
}

}  // namespace

UINT GetDriveTypeA(LPCSTR rootPath) {
    if (const Volume* v = RemoteByName(rootPath)) return v->type;
    char l = LetterOf(rootPath);
    if (!l) return DRIVE_NO_ROOT_DIR;
    const Volume* v = VolumeTable::Get().Find(l);
    return v ? v->type : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    VolumeTable& vt = VolumeTable::Get();
    const Volume* v = RemoteByName(rootPath);
    if (!v) {
        char l = LetterOf(rootPath);
        v = l ? vt.Find(l) : nullptr;
    }
    if (!v || v->type <= DRIVE_NO_ROOT_DIR) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // The checks run from table entry to readiness to host folder, and the outputs are filled only
    // after all three, so a failed call leaves the buffers unchanged.
    if (DWORD st = vt.CheckReady(v->letter)) {
        SetLastError(st);
        return FALSE;
    }
    struct stat sb {};
    if (v->root.empty() || ::stat(v->root.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
        SetLastError(v->type == DRIVE_CDROM ? CDSTATE_NOT_READY : ERROR_NOT_READY);
        return FALSE;
    }
    CopyOut(volumeName, volumeNameSize, v->label);
    if (serialNumber) {
        // An FNV-1a hash of label and root: the same pair gives the same number on each call, and
        // the unsigned overflow is part of the calculation.
        DWORD h = 2166136261u;
        for (char c : v->label + v->root) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        *serialNumber = h;
    }
    if (maxComponentLength) *maxComponentLength = 255;
    if (fileSystemFlags) *fileSystemFlags = 0x2 | (v->type == DRIVE_CDROM ? 0x80000u : 0u);
    CopyOut(fileSystemName, fileSystemNameSize, v->type == DRIVE_CDROM ? "CDFS" : "FAT");
    SetLastError(0);
    return TRUE;
}

DWORD WNetGetConnectionA(LPCSTR localName, LPSTR remoteName, DWORD* length) {
    char l = LetterOf(localName);
    // LetterOf answers null with the current drive, so null has to be refused here. Results are
    // returned as codes; the last error is not set.
    if (!localName || !l || !length) return ERROR_BAD_DEVICE;
    const Volume* v = VolumeTable::Get().Find(l);
    if (!v || v->type != DRIVE_REMOTE || v->remoteName.empty()) return ERROR_NOT_CONNECTED;
    // A caller can ask with a null buffer first: an 8-character name stores 9 in *length,
    // terminator included.
    if (!remoteName || *length < v->remoteName.size() + 1) {
        *length = static_cast<DWORD>(v->remoteName.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(remoteName, v->remoteName.c_str(), v->remoteName.size() + 1);
    return ERROR_SUCCESS;
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    // Bit 0 is A, so drives A and D give 1 + 8 = 9.
    for (const Volume& v : VolumeTable::Get().Volumes())
        if (v.type > DRIVE_NO_ROOT_DIR) mask |= 1u << (v.letter - 'A');
    return mask;
}

int _getdrive() { return VolumeTable::Get().CurrentDrive(); }

int _chdrive(int drive) {
    if (!VolumeTable::Get().SetCurrentDrive(drive)) {
        errno = EACCES;
        SetLastError(ERROR_INVALID_DRIVE);
        return -1;
    }
    return 0;
}

char* _getdcwd(int drive, char* buffer, int maxLength) {
    VolumeTable& vt = VolumeTable::Get();
    if (drive == 0) drive = vt.CurrentDrive();
    if (drive < 1 || drive > 26 || !vt.Find(static_cast<char>('A' + drive - 1))) {
        errno = EACCES;
        return nullptr;
    }
    char l = static_cast<char>('A' + drive - 1);
    // The stored directory supplies the backslash: drive 4 with "\MAPS" gives "D:\MAPS".
    return AnswerCwd(std::string(1, l) + ":" + vt.CurrentDir(l), buffer, maxLength);
}

char* _getcwd(char* buffer, int maxLength) { return _getdcwd(0, buffer, maxLength); }

int _chdir(const char* dirName) {
    if (!dirName || !*dirName) {
        errno = EINVAL;
        return -1;
    }
    VolumeTable& vt = VolumeTable::Get();
    ResolvedPath r = vt.Resolve(dirName);
    struct stat st {};
    // The folder is proved to exist before anything is stored. A result without a drive letter
    // fails too, since directories are kept per drive.
    if (r.error || !r.drive || ::stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(r.error ? r.error : ERROR_PATH_NOT_FOUND);
        errno = ENOENT;
        return -1;
    }
    // Keep the folder as the disk spells it.
    const Volume* v = vt.Find(r.drive);
    std::string dir = r.dos.substr(2);
    if (v && r.host.compare(0, v->root.size(), v->root) == 0) {
        // With root "/mnt/cd" and host "/mnt/cd/Data/Maps" the rest is "/Data/Maps", converted
        // name by name and joined with backslashes. A root of "/" keeps the host path whole.
        std::string rest = v->root == "/" ? r.host : r.host.substr(v->root.size());
        std::string d;
        std::size_t pos = 0;
        while (pos < rest.size()) {
            std::size_t slash = rest.find('/', pos);
            if (slash == std::string::npos) slash = rest.size();
            if (slash > pos) {
                d += '\\';
                d += HostNameToDos(rest.substr(pos, slash - pos));
            }
            pos = slash + 1;
        }
        // The root folder itself yields no names and becomes a single backslash.
        dir = d.empty() ? std::string("\\") : d;
    }
    vt.SetCurrentDir(r.drive, dir);
    // A drive letter in the name makes that drive current too.
    if (std::isalpha(static_cast<unsigned char>(dirName[0])) && dirName[1] == ':') {
        if (!vt.SetCurrentDrive(r.drive - 'A' + 1)) return -1;
    }
    return 0;
}

// Each failure becomes EACCES here; the finer cause stays in GetLastError.
int _mkdir(const char* dirName) { return CreateDirectoryA(dirName, nullptr) ? 0 : (errno = EACCES, -1); }
int _rmdir(const char* dirName) { return RemoveDirectoryA(dirName) ? 0 : (errno = EACCES, -1); }

}  // namespace win
