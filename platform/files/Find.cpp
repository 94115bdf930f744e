// _findfirst/_findnext/_findclose over the volume table.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/CStdio.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"
#include "platform/files/Wildcard.h"

namespace win {

namespace {

// The whole result list is built in _findfirst, so a directory that changes during the walk does
// not alter what _findnext returns. next is the index of the entry to hand out on the following
// call.
struct Search {
    std::vector<_finddata_t> entries;
    std::size_t next = 0;
};

std::map<std::intptr_t, std::unique_ptr<Search>>& Searches() {
    static std::map<std::intptr_t, std::unique_ptr<Search>> searches;
    return searches;
}
// Handles count up from 1 and are not reused after _findclose, so a closed handle is not mistaken
// for a newer search or for the -1 failure value.
std::intptr_t g_nextHandle = 1;

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

bool Fill(const std::string& hostPath, const std::string& dosName, bool readOnlyVolume, _finddata_t& out) {
    // The name must leave room for its terminating NUL, because the memcpy below copies size() + 1
    // bytes. A name that does not fit is left out of the listing rather than cut short.
    if (dosName.size() >= sizeof out.name) return false;
    struct stat st {};
    // stat follows links; the lstat fallback still lists a link whose target is gone.
    if (::stat(hostPath.c_str(), &st) != 0 && ::lstat(hostPath.c_str(), &st) != 0) return false;
    out = _finddata_t{};
    if (S_ISDIR(st.st_mode)) out.attrib |= _A_SUBDIR;
    else out.attrib |= _A_ARCH;
    if (readOnlyVolume || ::access(hostPath.c_str(), W_OK) != 0) out.attrib |= _A_RDONLY;
    if (!dosName.empty() && dosName[0] == '.' && dosName != "." && dosName != "..") out.attrib |= _A_HIDDEN;
    out.time_create = static_cast<std::int64_t>(st.st_ctime);
    out.time_access = static_cast<std::int64_t>(st.st_atime);
    out.time_write = static_cast<std::int64_t>(st.st_mtime);
    // The size is narrowed to 32 bits, so larger files report the maximum: 5 GiB becomes
    // 0xFFFFFFFF.
    out.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), 0xFFFFFFFFu));
    std::memcpy(out.name, dosName.c_str(), dosName.size() + 1);
    return true;
}

int FindFail(DWORD code) {
    SetLastError(code);
    errno = ENOENT;
    return -1;
}

}  // namespace

std::intptr_t _findfirst(const char* pattern, _finddata_t* data) {
    if (!pattern || !data) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::string pat = pattern;
    // "C:\DATA\*.TXT" splits into "C:\DATA\" and "*.TXT", while "C:*.TXT" has no separator and
    // splits after the colon. A pattern that ends in a separator leaves no name and fails below.
    std::size_t sep = pat.find_last_of("\\/");
    std::string dirPart, namePart;
    if (sep != std::string::npos) {
        dirPart = pat.substr(0, sep + 1);
        namePart = pat.substr(sep + 1);
    } else if (pat.size() >= 2 && pat[1] == ':') {
        dirPart = pat.substr(0, 2);
        namePart = pat.substr(2);
    } else {
        namePart = pat;
    }
    if (namePart.empty()) return FindFail(ERROR_FILE_NOT_FOUND);
    if (dirPart.empty()) dirPart.assign(1, '.');

    VolumeTable& vt = VolumeTable::Get();
    ResolvedPath dir = vt.Resolve(dirPart);
    // What could not be found here is the directory, not the file sought, so the code becomes the
    // path error.
    if (dir.error) return FindFail(dir.error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : dir.error);
    struct stat st {};
    if (::stat(dir.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FindFail(ERROR_PATH_NOT_FOUND);

    const Volume* vol = dir.drive ? vt.Find(dir.drive) : nullptr;
    bool readOnly = vol && vol->type == DRIVE_CDROM;
    bool atRoot = vol ? (dir.host == vol->root) : (dir.host == "/");
    auto search = std::make_unique<Search>();
    auto consider = [&](const std::string& hostName) {
        std::string dosName = hostName == "." || hostName == ".." ? hostName : HostNameToDos(hostName);
        bool match = HasWildcard(namePart) ? DosWildcardMatch(namePart, dosName) : DosNameEquals(namePart, dosName);
        if (!match) return;
        _finddata_t e;
        std::string host = dir.host;
        // "." describes the directory itself, so its host path is used without a suffix.
        if (hostName != ".") {
            if (host.back() != '/') host.push_back('/');
            host.append(hostName);
        }
        if (Fill(host, dosName, readOnly, e)) search->entries.push_back(e);
    };
    // The root of a volume lists no dot entries; other directories list them first.
    if (!atRoot) {
        consider(".");
        consider("..");
    }
    if (const std::vector<std::string>* names = vt.ListDir(dir.host, true))
        for (const std::string& n : *names) consider(n);
    if (search->entries.empty()) return FindFail(ERROR_FILE_NOT_FOUND);
    *data = search->entries[0];
    search->next = 1;
    std::intptr_t h = g_nextHandle++;
    Searches()[h] = std::move(search);
    SetLastError(0);
    return h;
}

int _findnext(std::intptr_t handle, _finddata_t* data) {
    auto it = Searches().find(handle);
    if (it == Searches().end() || !data) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    Search& s = *it->second;
    // With three entries, _findfirst returns index 0, two calls here return 1 and 2, and the next
    // one fails. The search stays registered until _findclose.
    if (s.next >= s.entries.size()) return FindFail(ERROR_NO_MORE_FILES);
    *data = s.entries[s.next++];
    return 0;
}

int _findclose(std::intptr_t handle) {
    if (Searches().erase(handle) == 0) {
        errno = EINVAL;
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return 0;
}

}  // namespace win
