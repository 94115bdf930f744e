/*
 * Reads and changes INI files by parsing the whole file on each call, so no document is kept
 * between calls and edits made by other programs are seen at once. A file name first becomes a
 * host path, then the text is loaded into an IniDocument, and the answer is copied into the
 * caller's buffer as a single value or a NUL-separated list. Writing follows the same path, then
 * serializes the document and replaces the file only if its text changed. The calls without a file
 * name pass null, which selects the system profile.
 */
#include "platform/files/Profile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/CStdio.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/IniDocument.h"
#include "platform/files/Volumes.h"
#include "platform/resources/CodePage1252.h"
#include "platform/files/Wildcard.h"

namespace win {

namespace {

// Size limit, 16 MiB, handed to the reads for both lookups and writes.
constexpr std::size_t kMaxProfileBytes = 16u << 20;

bool IsBareName(const char* name) { return std::strpbrk(name, "\\/:") == nullptr; }

// `host` is meaningful only when `valid` is set; a failed lookup leaves it empty.
struct ProfileFile {
    std::string host;
    bool bare = false;
    bool readOnly = false;
    bool valid = false;
};

// Null, empty and bare names are accepted without checking that the file exists. Names with a
// separator or colon go through the volume table instead, and a failure there sets the last error.
ProfileFile Locate(LPCSTR fileName) {
    ProfileFile f;
    if (!fileName || !*fileName) {
        f.host = HostSystemProfilePath();
        f.bare = true;
        f.valid = true;
        return f;
    }
    if (IsBareName(fileName)) {
        std::string dir = HostWindowsDir();
        f.bare = true;
        f.valid = true;
        f.host = dir + "/" + Cp1252ToUtf8(fileName);
        // The Windows directory is searched without regard to case, like any DOS folder.
        if (const std::vector<std::string>* names = VolumeTable::Get().ListDir(dir, true)) {
            // An existing file's own spelling replaces the one asked for, so that on a
            // case-sensitive host a write updates that file instead of creating a second one
            // beside it.
            for (const std::string& n : *names)
                if (DosNameEquals(HostNameToDos(n), fileName)) f.host = dir + "/" + n;
        }
        return f;
    }
    ResolvedPath r = VolumeTable::Get().Resolve(fileName);
    // A file that isn't there yet is accepted, because a write may create it; other errors leave
    // the result invalid.
    if (r.error && r.error != ERROR_FILE_NOT_FOUND) {
        SetLastError(r.error);
        return f;
    }
    const Volume* v = r.drive ? VolumeTable::Get().Find(r.drive) : nullptr;
    f.readOnly = v && v->type == DRIVE_CDROM;
    f.host = r.host;
    f.valid = true;
    return f;
}

// An invalid location or an unreadable file gives an empty document, so the reading calls fall
// back to their defaults instead of failing.
IniDocument Load(const ProfileFile& f) {
    std::string text;
    if (!f.valid || !ReadWholeFile(f.host, text, kMaxProfileBytes)) return IniDocument::Parse("");
    return IniDocument::Parse(text);
}

// `size` must be at least 1, since size - 1 would wrap at zero; the callers return early in that
// case.
DWORD CopyValue(const std::string& value, LPSTR buffer, DWORD size) {
    std::size_t n = std::min<std::size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// A list of NUL-terminated strings ending with a second NUL; a list that does not fit is cut,
// still ends with two NULs and answers size - 2.
DWORD CopyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t pos = 0;
    for (const std::string& s : items) {
        // One byte must stay free for the NUL that ends the list. With "ab" and "cd" in 6 bytes,
        // "ab" takes 3 and "cd" would need 3 of the 2 left, so only "c" is copied and the answer
        // is 4.
        if (pos + s.size() + 1 > size - 1) {
            std::size_t room = pos + 2 <= size ? size - 2 - pos : 0;
            if (room > 0) std::memcpy(buffer + pos, s.data(), std::min(room, s.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, s.c_str(), s.size() + 1);
        pos += s.size() + 1;
    }
    // `pos` counts each string's own NUL but not this last one: "ab" and "cd" in a large enough
    // buffer answer 6. An empty list gets two NULs and answers 0.
    buffer[pos] = '\0';
    if (pos == 0 && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(pos == 0 ? 0 : pos);
}

}  // namespace

std::string SystemProfilePath() { return HostSystemProfilePath(); }

std::string ProfileHostPath(LPCSTR fileName) { return Locate(fileName).host; }

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    IniDocument doc = Load(Locate(fileName));
    if (!section) return CopyList(doc.SectionNames(), buffer, size);
    if (!key) {
        // A section that doesn't exist gives an empty list, not an error.
        std::vector<std::string> keys;
        if (auto entries = doc.Entries(section))
            for (auto& e : *entries) keys.push_back(e.first);
        return CopyList(keys, buffer, size);
    }
    // A key that is present with an empty value gives that empty value; the default serves only
    // for a missing key. Trailing spaces are cut from the default, so "on  " is returned as "on".
    if (auto v = doc.Get(section, key)) return CopyValue(*v, buffer, size);
    std::string def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.pop_back();
    return CopyValue(def, buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    IniDocument doc = Load(Locate(fileName));
    auto v = doc.Get(section, key);
    if (!v || v->empty()) return static_cast<UINT>(defaultValue);
    const std::string& s = *v;
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed here, so the digit loop starts behind it; "-12abc" stops at "a" and
    // gives 4294967284, which is -12 when read as an INT.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::uint32_t value = 0;
    // Unsigned arithmetic makes large numbers wrap instead of overflowing: "4294967297" gives 1.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10u + static_cast<std::uint32_t>(s[i] - '0');
    return negative ? 0u - value : value;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section) {
        if (!key && !value) return TRUE;  // a flush: nothing is cached
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ProfileFile f = Locate(fileName);
    if (!f.valid) return FALSE;
    if (f.readOnly) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::string before;
    bool existed = ReadWholeFile(f.host, before, kMaxProfileBytes);
    // Only a missing file may be treated as empty. Going on after another read error would replace
    // existing contents with just the new key. errno has to be looked at before another call can
    // change it.
    if (!existed && errno != ENOENT) {
        SetLastErrorFromErrno(errno);
        return FALSE;
    }
    IniDocument doc = IniDocument::Parse(existed ? before : std::string());
    if (!key) doc.DeleteSection(section);
    else if (!value) doc.DeleteKey(section, key);
    else if (!doc.Set(section, key, value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string after = doc.Serialize();
    // An unchanged document isn't written, so deleting an absent key or setting the same value
    // again leaves the file alone if parsing and serializing reproduce its text.
    if (existed && after == before) return TRUE;
    if (!existed && (!key || !value)) return TRUE;  // nothing to delete in a missing file
    if (DWORD e = AtomicWriteFile(f.host, after, f.bare)) {
        SetLastError(e);
        return FALSE;
    }
    std::size_t slash = f.host.rfind('/');
    // The folder may have gained a file, and Locate depends on its listing to find existing
    // spellings, so the cached listing is dropped after a successful write.
    if (slash != std::string::npos) VolumeTable::Get().InvalidateCache(slash == 0 ? "/" : f.host.substr(0, slash));
    return TRUE;
}

DWORD GetPrivateProfileSectionA(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    if (!section) {
        buffer[0] = '\0';
        return 0;
    }
    IniDocument doc = Load(Locate(fileName));
    std::vector<std::string> lines;
    if (auto entries = doc.Entries(section))
        for (auto& e : *entries) lines.push_back(e.first + "=" + e.second);
    return CopyList(lines, buffer, size);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR buffer, DWORD size, LPCSTR fileName) {
    if (!buffer || size == 0) return 0;
    return CopyList(Load(Locate(fileName)).SectionNames(), buffer, size);
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, nullptr);
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, nullptr);
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, nullptr);
}

}  // namespace win
