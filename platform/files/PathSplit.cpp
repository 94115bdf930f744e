// _splitpath, _makepath and GetFileTitleA.
#include <cstring>
#include <string>

#include "platform/files/Files.h"

namespace win {

namespace {

// Copies at most size - 1 bytes and then writes the terminator, so `size` must be at least 1. A
// null `dst` is skipped, which lets callers of _splitpath leave out parts, and n = 0 yields an
// empty string.
void Put(char* dst, std::size_t size, const char* src, std::size_t n) {
    if (!dst) return;
    if (n >= size) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

// For "C:\a.b\x.tar.gz" the parts are "C:", "\a.b\", "x.tar" and ".gz". The dot is searched for
// only after the last separator, so a dot in a folder name starts no extension.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    if (!path) path = "";
    const char* p = path;
    if (p[0] && p[1] == ':') {
        Put(drive, _MAX_DRIVE, p, 2);
        p += 2;
    } else {
        Put(drive, _MAX_DRIVE, p, 0);
    }
    const char* lastSep = nullptr;
    for (const char* q = p; *q; ++q)
        if (IsSep(*q)) lastSep = q;
    const char* name = lastSep ? lastSep + 1 : p;
    Put(dir, _MAX_DIR, p, static_cast<std::size_t>(name - p));
    const char* dot = std::strrchr(name, '.');
    std::size_t nameLen = std::strlen(name);
    if (dot) {
        Put(fname, _MAX_FNAME, name, static_cast<std::size_t>(dot - name));
        Put(ext, _MAX_EXT, dot, nameLen - static_cast<std::size_t>(dot - name));
    } else {
        Put(fname, _MAX_FNAME, name, nameLen);
        Put(ext, _MAX_EXT, name + nameLen, 0);
    }
}

void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext) {
    if (!path) return;
    // The whole path is composed here before `path` is written, so a part may point into that same
    // buffer.
    std::string out;
    if (drive && *drive) {
        out += drive[0];
        out += ':';
    }
    if (dir && *dir) {
        out += dir;
        if (!IsSep(out.back())) out += '\\';
    }
    if (fname) out += fname;
    if (ext && *ext) {
        if (ext[0] != '.') out += '.';
        out += ext;
    }
    Put(path, _MAX_PATH, out.data(), out.size());
}

// Answers 0 when the title was copied, -1 for a name that can't be a file, else the buffer size
// needed: "C:\a\b.txt" with a 4-byte buffer gives 6, five characters and the terminator.
short GetFileTitleA(LPCSTR file, LPSTR buffer, WORD size) {
    if (!file || !*file) return -1;
    std::string f = file;
    if (IsSep(f.back()) || f.back() == ':') return -1;
    if (f.find_first_of("*?<>|\"") != std::string::npos) return -1;
    std::size_t cut = f.find_last_of("\\/:");
    std::string title = cut == std::string::npos ? f : f.substr(cut + 1);
    if (!buffer || size < title.size() + 1) return static_cast<short>(title.size() + 1);
    std::memcpy(buffer, title.c_str(), title.size() + 1);
    return 0;
}

}  // namespace win
