// DOS-style file access of the layer: OpenFile and the _l* handle calls, find-first/next,
// the volume table's drive queries, the per-drive current directory, path splitting and the
// Windows error codes. Every name is a DOS path resolved through the volume table (see Volumes.h).
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/core/WinTypes.h"

namespace win {

constexpr int MAX_PATH = 260;
constexpr int OFS_MAXPATHNAME = 128;

// Windows system error codes the layer reports.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_DRIVE = 15;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_BAD_UNIT = 20;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_HANDLE_DISK_FULL = 39;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_BUFFER_OVERFLOW = 111;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_SEEK_ON_DEVICE = 132;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_BAD_PATHNAME = 161;
constexpr DWORD ERROR_BUSY = 170;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_DIRECTORY = 267;
constexpr DWORD ERROR_IO_DEVICE = 1117;
constexpr DWORD ERROR_NOT_CONNECTED = 2250;

// The CD-ROM drive states that OpenFile and GetVolumeInformationA report for a drive that is
// not ready; the program turns them into its own messages.
constexpr DWORD CDSTATE_NOT_READY = 101;
constexpr DWORD CDSTATE_EMS_ERROR = 102;
constexpr DWORD CDSTATE_NOT_ISO = 103;
constexpr DWORD CDSTATE_DOOR_OPEN = 104;

DWORD GetLastError();
void SetLastError(DWORD code);

// Critical-error boxes do not exist here; the mode is only kept and answered.
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
UINT SetErrorMode(UINT mode);

// ---- OpenFile ----
struct OFSTRUCT {
    BYTE cBytes = 0;
    BYTE fFixedDisk = 0;
    WORD nErrCode = 0;
    WORD Reserved1 = 0;
    WORD Reserved2 = 0;
    CHAR szPathName[OFS_MAXPATHNAME] = {};
};
using LPOFSTRUCT = OFSTRUCT*;

constexpr UINT OF_READ = 0x0000;
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_READWRITE = 0x0002;
constexpr UINT OF_SHARE_COMPAT = 0x0000;
constexpr UINT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr UINT OF_SHARE_DENY_WRITE = 0x0020;
constexpr UINT OF_SHARE_DENY_READ = 0x0030;
constexpr UINT OF_SHARE_DENY_NONE = 0x0040;
constexpr UINT OF_PARSE = 0x0100;
constexpr UINT OF_DELETE = 0x0200;
constexpr UINT OF_VERIFY = 0x0400;
constexpr UINT OF_CANCEL = 0x0800;
constexpr UINT OF_CREATE = 0x1000;
constexpr UINT OF_PROMPT = 0x2000;
constexpr UINT OF_EXIST = 0x4000;
constexpr UINT OF_REOPEN = 0x8000;

// Opens, creates, tests or deletes a file. The OFSTRUCT receives the full DOS name and the
// error code (0 on success). Returns the handle, or HFILE_ERROR.
HFILE OpenFile(LPCSTR fileName, LPOFSTRUCT reOpenBuff, UINT style);

HFILE _lopen(LPCSTR pathName, int readWrite);
HFILE _lcreat(LPCSTR pathName, int attribute);
UINT _lread(HFILE file, LPVOID buffer, UINT bytes);
LONG _hread(HFILE file, LPVOID buffer, LONG bytes);
UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes);
LONG _hwrite(HFILE file, LPCSTR buffer, LONG bytes);
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
// The size of an open file; `file` is the HFILE cast to a HANDLE.
DWORD GetFileSize(HANDLE file, DWORD* fileSizeHigh);
DWORD GetFileSize(HFILE file, DWORD* fileSizeHigh);

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
DWORD GetFileAttributesA(LPCSTR fileName);
BOOL DeleteFileA(LPCSTR fileName);
BOOL CreateDirectoryA(LPCSTR pathName, void* securityAttributes);
BOOL RemoveDirectoryA(LPCSTR pathName);
BOOL MoveFileA(LPCSTR existing, LPCSTR newName);
BOOL CopyFileA(LPCSTR existing, LPCSTR newName, BOOL failIfExists);

// A private temporary folder of this process (created with a unique name), as a DOS path
// with its trailing backslash. Returns the length, or the size needed when `buffer` is short.
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
// The Windows-directory stand-in: the system profile's folder, without a trailing backslash.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);

// ---- find-first / find-next ----
constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

struct _finddata_t {
    unsigned attrib = 0;
    std::int64_t time_create = 0;  // seconds since 1970, -1 when unknown
    std::int64_t time_access = 0;
    std::int64_t time_write = 0;
    std::uint32_t size = 0;
    char name[MAX_PATH] = {};
};

// Wildcards `*` and `?` in the last component, matched without regard to case; "*.*" matches
// every name. Entries come in name order, "." and ".." first below a root.
// Returns a search handle, or -1 with errno ENOENT (and the Windows error) when nothing matched.
std::intptr_t _findfirst(const char* pattern, _finddata_t* data);
int _findnext(std::intptr_t handle, _finddata_t* data);
int _findclose(std::intptr_t handle);

// ---- drives ----
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// `rootPath` like "D:\" (or "D:", "d:\*.*"); null means the current drive.
UINT GetDriveTypeA(LPCSTR rootPath);
BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize,
                           DWORD* serialNumber, DWORD* maxComponentLength, DWORD* fileSystemFlags,
                           LPSTR fileSystemName, DWORD fileSystemNameSize);
// `localName` like "N:". Returns ERROR_SUCCESS, ERROR_NOT_CONNECTED, ERROR_BAD_DEVICE (1200)
// or ERROR_MORE_DATA (with the length needed in *length).
constexpr DWORD ERROR_BAD_DEVICE = 1200;
DWORD WNetGetConnectionA(LPCSTR localName, LPSTR remoteName, DWORD* length);
DWORD GetLogicalDrives();

// Current drive (1 = A) and per-drive current directories: state of the layer, never the
// process's working directory.
int _getdrive();
int _chdrive(int drive);               // 0 on success, -1 when the drive is missing or not ready
char* _getcwd(char* buffer, int maxLength);   // "X:\DIR"; null buffer allocates with malloc
char* _getdcwd(int drive, char* buffer, int maxLength);
int _chdir(const char* dirName);        // may name another drive; 0 or -1
int _mkdir(const char* dirName);
int _rmdir(const char* dirName);

constexpr int _MAX_PATH = 260;
constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;
// Splits "X:\DIR\NAME.EXT" into "X:", "\DIR\", "NAME", ".EXT"; any output may be null.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins the pieces: adds ":" after a drive letter, a backslash after a directory that lacks one
// and a "." before an extension that lacks one.
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// The file title (name and extension) of a path. Returns 0 on success, the size needed when
// `buffer` is too short, -1 for an invalid name.
short GetFileTitleA(LPCSTR file, LPSTR buffer, WORD size);

}  // namespace win
