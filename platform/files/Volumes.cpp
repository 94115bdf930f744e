/*
 * Maps DOS drive letters to host directories and turns DOS paths into host paths and back. The
 * volumes come from the profile's [Drives] section or, failing that, from the host's mounts; both
 * routes end in SetVolumes, which resets the current directories, current drive and listing cache.
 * Resolve makes a path absolute in DOS form, checks the medium, then walks down from the volume's
 * root one component at a time with the help of cached listings. Callers of Get share one table,
 * so a change of directory or a medium countdown is seen by them all.
 */
#include "platform/files/Volumes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/IniDocument.h"
#include "platform/files/Wildcard.h"
#include "platform/resources/CodePage1252.h"

namespace win {

namespace {

bool Equal1252NoCase(const std::string& a, const std::string& b) { return DosNameEquals(a, b); }

// Follows symbolic links, so a link to a directory counts as one; Exists below uses lstat, so
// there even a dangling link counts as present.
bool IsDirectory(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& host) {
    struct stat st {};
    return ::lstat(host.c_str(), &st) == 0;
}

std::string JoinHost(const std::string& dir, const std::string& name) {
    // The root already ends in a slash; without this case the result would be "//name".
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

// Splits a DOS path body at '\' and '/', dropping empty pieces.
std::vector<std::string> SplitComponents(const std::string& s) {
    // Leading, doubled and trailing separators leave no piece: "\A\\B/" gives "A" and "B".
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// DOS drops trailing dots and spaces of a name ("FILE." is "FILE").
std::string CleanComponent(std::string c) {
    // These two must survive for MakeAbsoluteDos, since the trimming below would empty them. A
    // piece of three or more dots does end up empty and is dropped there.
    if (c == "." || c == "..") return c;
    while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
    return c;
}

std::string UpperLetter(char c) { return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))); }

// Accepts a word in either case or a single digit 0 to 6. The 0xFFFF result lies outside the valid
// types, which is how ParseVolumeSpec recognises a bad one.
UINT ParseDriveType(const std::string& t) {
    std::string s(IniDocument::Trim(t));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "fixed") return DRIVE_FIXED;
    if (s == "cdrom" || s == "cd") return DRIVE_CDROM;
    if (s == "remote" || s == "network") return DRIVE_REMOTE;
    if (s == "removable") return DRIVE_REMOVABLE;
    if (s == "ramdisk") return DRIVE_RAMDISK;
    if (s.size() == 1 && s[0] >= '0' && s[0] <= '6') return static_cast<UINT>(s[0] - '0');
    return 0xFFFF;
}

// The volume identifier of an ISO 9660 image or disc, when the device can be read.
std::string ReadIsoLabel(const std::string& device) {
    int fd = ::open(device.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    unsigned char pvd[2048];
    // ISO 9660 keeps its first volume descriptor in sector 16, so with 2048-byte sectors the read
    // starts at byte 32768.
    ssize_t n = ::pread(fd, pvd, sizeof pvd, 16 * 2048);
    ::close(fd);
    // Only a full sector holding a primary descriptor (type 1, "CD001") is accepted; otherwise the
    // label stays empty and LoadDefault falls back to the mount point's name.
    if (n != static_cast<ssize_t>(sizeof pvd) || pvd[0] != 1 || std::memcmp(pvd + 1, "CD001", 5) != 0) return {};
    // The volume identifier is a fixed 32-byte field padded with blanks, hence the trimming that
    // follows.
    std::string label(reinterpret_cast<const char*>(pvd + 40), 32);
    while (!label.empty() && (label.back() == ' ' || label.back() == '\0')) label.pop_back();
    return label;
}

// /proc/mounts escapes blanks as octal (\040).
std::string UnescapeMount(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Needs three octal digits after the backslash; anything shorter is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // For \040 this is 0*64 + 4*8 + 0 = 32, a blank.
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

// Decodes UTF-8 by hand and writes one byte per character, so the result can be compared position
// by position with a code page 1252 name.
std::string HostNameToDos(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // A stray continuation byte, an invalid lead byte or a sequence cut off by the end costs
        // one '?' and one byte of input.
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The shift keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : (c & (0x7F >> len));
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = ok && (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is consumed, so the bytes after it are decoded afresh and a valid
        // character among them is not lost.
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += len;
        std::optional<unsigned char> b = UnicodeToCp1252(cp);
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

bool ParseVolumeSpec(char letter, const std::string& spec, Volume& out) {
    std::vector<std::string> fields;
    std::string cur;
    for (char c : spec) {
        if (c == '|') { fields.push_back(cur); cur.clear(); }
        else cur += c;
    }
    // The last field has no '|' after it and is stored here. A spec without any '|' therefore has
    // one field and is refused.
    fields.push_back(cur);
    if (fields.size() < 2) return false;
    unsigned char l = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
    if (l < 'A' || l > 'Z') return false;
    UINT type = ParseDriveType(fields[0]);
    if (type > 6) return false;
    std::string root(IniDocument::Trim(fields[1]));
    // Types 0 and 1 describe a drive without a usable root, so only higher types must name an
    // absolute host directory.
    if (type > 1 && (root.empty() || root.front() != '/')) return false;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // `out` is untouched until every check has passed, then fully reset so no old state or label
    // remains.
    out = Volume{};
    out.letter = static_cast<char>(l);
    out.type = type;
    out.root = root;
    if (fields.size() > 2) out.label = std::string(IniDocument::Trim(fields[2]));
    if (fields.size() > 3) out.remoteName = std::string(IniDocument::Trim(fields[3]));
    return true;
}

VolumeTable& VolumeTable::Get() {
    static VolumeTable table;
    return table;
}

VolumeTable::VolumeTable() { Reload(); }

void VolumeTable::Reload() {
    m_volumes.clear();
    m_cwd.clear();
    m_cache.clear();
    std::string text;
    if (ReadWholeFile(HostSystemProfilePath(), text, 4u << 20)) {
        IniDocument doc = IniDocument::Parse(text);
        if (auto entries = doc.Entries("Drives")) {
            std::optional<char> current;
            std::vector<Volume> vols;
            for (const auto& [key, value] : *entries) {
                // Tested before the one-letter rule below, which would otherwise skip this key.
                if (IniDocument::NameEquals(key, "Current") && !value.empty()) {
                    current = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
                    continue;
                }
                if (key.size() != 1) continue;
                Volume v;
                if (ParseVolumeSpec(key[0], value, v)) vols.push_back(v);
            }
            // A section without a single valid drive is treated like a missing one, and its
            // Current entry is dropped with it.
            if (!vols.empty()) {
                SetVolumes(std::move(vols), current);
                return;
            }
        }
    }
    LoadDefault();
}

// Gives C: to the host's root, then hands out letters from D in mount order to optical, network
// and removable-style mounts. Other mounts get no letter but stay reachable through C:.
void VolumeTable::LoadDefault() {
    std::vector<Volume> vols;
    Volume c;
    c.letter = 'C';
    c.type = DRIVE_FIXED;
    c.root = "/";
    vols.push_back(c);
    std::string mounts;
    if (ReadWholeFile("/proc/self/mounts", mounts, 4u << 20) || ReadWholeFile("/proc/mounts", mounts, 4u << 20)) {
        char next = 'D';
        std::size_t pos = 0;
        while (pos < mounts.size() && next <= 'Z') {
            std::size_t end = mounts.find('\n', pos);
            std::string line = mounts.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? mounts.size() : end + 1;
            char src[1024], dst[1024], fs[128];
            // The widths are one less than the buffers, leaving room for the terminator. Fields
            // are split at blanks first and unescaped afterwards, since an unescaped blank would
            // break the split.
            if (std::sscanf(line.c_str(), "%1023s %1023s %127s", src, dst, fs) != 3) continue;
            std::string source = UnescapeMount(src), mountPoint = UnescapeMount(dst), fstype = fs;
            if (mountPoint == "/") continue;
            Volume v;
            v.root = mountPoint;
            if (fstype == "iso9660" || fstype == "udf") {
                v.type = DRIVE_CDROM;
                v.label = fstype == "iso9660" ? ReadIsoLabel(source) : std::string();
                if (v.label.empty()) v.label = HostNameToDos(mountPoint.substr(mountPoint.rfind('/') + 1));
            } else if (fstype == "nfs" || fstype == "nfs4" || fstype == "cifs" || fstype == "smb3" ||
                       fstype == "smbfs" || fstype == "fuse.sshfs" || fstype == "afs" || fstype == "ncpfs" ||
                       fstype == "9p" || fstype == "davfs" || fstype == "fuse.davfs") {
                v.type = DRIVE_REMOTE;
                std::string r = source;
                std::replace(r.begin(), r.end(), '/', '\\');
                std::size_t colon = r.find(':');
                // Turns the "host:path" form into a network name: "srv:/data" has become
                // "srv:\data" and ends as "\\srv\data". A source written as "//srv/data" already
                // starts with two backslashes and is kept.
                if (!StartsWith(r, "\\\\") && colon != std::string::npos) r = "\\\\" + r.substr(0, colon) + (r.size() > colon + 1 && r[colon + 1] == '\\' ? "" : "\\") + r.substr(colon + 1);
                v.remoteName = r;
                v.label = HostNameToDos(mountPoint.substr(mountPoint.rfind('/') + 1));
            } else if (StartsWith(source, "/dev/") &&
                       (StartsWith(mountPoint, "/media/") || StartsWith(mountPoint, "/mnt/") || StartsWith(mountPoint, "/run/media/"))) {
                v.type = DRIVE_FIXED;
                v.label = HostNameToDos(mountPoint.substr(mountPoint.rfind('/') + 1));
            } else {
                continue;
            }
            // Advanced only for a mount that is kept, so skipped mounts leave no gaps; the loop
            // stops once Z is used.
            v.letter = next++;
            vols.push_back(v);
        }
    }
    SetVolumes(std::move(vols));
}

// Letters and roots are normalised first because Find and HostToDos, used below to choose the
// current drive, rely on upper-case letters and roots without a trailing slash.
void VolumeTable::SetVolumes(std::vector<Volume> volumes, std::optional<char> currentDrive) {
    m_volumes = std::move(volumes);
    for (Volume& v : m_volumes) {
        v.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v.letter)));
        while (v.root.size() > 1 && v.root.back() == '/') v.root.pop_back();
    }
    m_cwd.clear();
    m_cache.clear();
    // Zero means no current drive. It remains so only for an empty table, and MakeAbsoluteDos then
    // refuses paths without a letter.
    m_current = 0;
    if (currentDrive && Find(*currentDrive)) {
        m_current = std::toupper(static_cast<unsigned char>(*currentDrive)) - 'A' + 1;
        return;
    }
    // The program directory's drive and folder, as when started from its own folder.
    if (auto dos = HostToDos(HostProgramDir())) {
        // For "D:\GAMES\X" the drive becomes 4 and the directory "\GAMES\X", the part after the
        // colon.
        m_current = (*dos)[0] - 'A' + 1;
        SetCurrentDir((*dos)[0], dos->substr(2));
        return;
    }
    if (Find('C')) m_current = 3;
    else if (!m_volumes.empty()) m_current = m_volumes.front().letter - 'A' + 1;
}

// The pointer leads into m_volumes and is good only until the volumes are replaced. If a letter
// occurs twice, the first entry wins.
const Volume* VolumeTable::Find(char letter) const {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Volume& v : m_volumes)
        if (v.letter == l) return &v;
    return nullptr;
}

Volume* VolumeTable::FindMutable(char letter) { return const_cast<Volume*>(Find(letter)); }

void VolumeTable::SetState(char letter, VolumeState state, int failures) {
    if (Volume* v = FindMutable(letter)) {
        v->state = state;
        v->failuresLeft = failures;
    }
}

// Each call counts as one access and may change the state, so call it once per operation.
DWORD VolumeTable::CheckReady(char letter) {
    Volume* v = FindMutable(letter);
    if (!v) return ERROR_PATH_NOT_FOUND;
    if (v->state == VolumeState::Ready) return 0;
    DWORD code = CDSTATE_NOT_READY;
    switch (v->state) {
        case VolumeState::EmsError: code = CDSTATE_EMS_ERROR; break;
        case VolumeState::NotIso: code = CDSTATE_NOT_ISO; break;
        case VolumeState::DoorOpen: code = CDSTATE_DOOR_OPEN; break;
        default: break;
    }
    // A count of zero means no failures are left, so the drive recovers without reporting one.
    if (v->failuresLeft == 0) {
        v->state = VolumeState::Ready;
        return 0;
    }
    // The code was chosen before this change, so the last failure still reports it. With
    // failuresLeft 2, two calls fail and the third returns 0; a negative count is never lowered.
    if (v->failuresLeft > 0 && --v->failuresLeft == 0) v->state = VolumeState::Ready;
    return code;
}

std::string VolumeTable::CurrentDir(char letter) const {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& [k, dir] : m_cwd)
        if (k == l) return dir;
    return "\\";
}

// Stores the text with a leading backslash added if needed; whether the directory exists is not
// checked here.
void VolumeTable::SetCurrentDir(char letter, const std::string& dir) {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::string d = dir.empty() ? std::string("\\") : dir;
    if (d.front() != '\\') d = "\\" + d;
    for (auto& [k, cur] : m_cwd)
        if (k == l) { cur = d; return; }
    m_cwd.emplace_back(l, d);
}

bool VolumeTable::SetCurrentDrive(int drive) {
    if (drive < 1 || drive > 26) return false;
    const Volume* v = Find(static_cast<char>('A' + drive - 1));
    if (!v || v->type <= DRIVE_NO_ROOT_DIR) return false;
    // Selecting a drive counts as an access, so it uses up one of the pending failures.
    if (CheckReady(v->letter) != 0) return false;
    m_current = drive;
    return true;
}

// A letter without a following separator is relative to that drive's own directory: with "\GAMES"
// current on C, "C:..\DATA\A.TXT" becomes "\GAMES\..\DATA\A.TXT" and then "C:\DATA\A.TXT".
bool VolumeTable::MakeAbsoluteDos(const std::string& path, std::string& dos, char& drive) const {
    std::string rest = path;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        rest = path.substr(2);
    } else {
        if (m_current < 1 || m_current > 26) return false;
        drive = static_cast<char>('A' + m_current - 1);
    }
    std::string full;
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) full = rest;
    else full = CurrentDir(drive) + "\\" + rest;
    std::vector<std::string> out;
    for (std::string& c : SplitComponents(full)) {
        c = CleanComponent(c);
        if (c.empty() || c == ".") continue;
        if (c == "..") {
            // At the root there is nothing to remove, so extra ".." pieces are ignored and the
            // path cannot climb above the drive.
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(c);
    }
    dos = UpperLetter(drive) + ":";
    // Only the bare root ends in a backslash; "C:" alone would mean the drive's current directory.
    if (out.empty()) dos += "\\";
    for (const std::string& c : out) dos += "\\" + c;
    return true;
}

// The returned pointer leads into the cache, and a later ListDir or InvalidateCache call can make
// it invalid. Null means the directory could not be opened, in which case its old listing is
// dropped too.
const std::vector<std::string>* VolumeTable::ListDir(const std::string& hostDir, bool refresh) {
    auto it = std::find_if(m_cache.begin(), m_cache.end(), [&](const auto& e) { return e.first == hostDir; });
    if (it != m_cache.end() && !refresh) return &it->second;
    DIR* d = ::opendir(hostDir.c_str());
    if (!d) {
        if (it != m_cache.end()) m_cache.erase(it);
        return nullptr;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // Sorting makes the choice repeatable when several host names differ only in case, as
    // MatchComponent takes the first match.
    std::sort(names.begin(), names.end());
    if (it != m_cache.end()) {
        it->second = std::move(names);
        return &it->second;
    }
    // New listings go to the end, so at 256 entries the one added first is dropped, however
    // recently it was used.
    if (m_cache.size() >= 256) m_cache.erase(m_cache.begin());
    m_cache.emplace_back(hostDir, std::move(names));
    return &m_cache.back().second;
}

void VolumeTable::InvalidateCache(const std::string& hostDir) {
    if (hostDir.empty()) {
        m_cache.clear();
        return;
    }
    m_cache.erase(std::remove_if(m_cache.begin(), m_cache.end(), [&](const auto& e) { return e.first == hostDir; }),
                  m_cache.end());
}

// Tries the exact spelling first, which needs no listing and wins over names differing in case.
bool VolumeTable::MatchComponent(const std::string& hostDir, const std::string& component, std::string& found) {
    std::string utf8 = Cp1252ToUtf8(component);
    if (Exists(JoinHost(hostDir, utf8))) {
        found = utf8;
        return true;
    }
    // The first pass may use a cached listing; the second reads the directory again, so a name
    // created since then is still found.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::string>* names = ListDir(hostDir, pass == 1);
        if (!names) return false;
        for (const std::string& n : *names) {
            if (Equal1252NoCase(HostNameToDos(n), component)) {
                found = n;
                return true;
            }
        }
    }
    return false;
}

ResolvedPath VolumeTable::Resolve(const std::string& path, bool checkMedium) {
    ResolvedPath r;
    if (path.empty()) {
        r.error = ERROR_PATH_NOT_FOUND;
        return r;
    }
    // POSIX absolute paths pass through unchanged.
    if (path[0] == '/' && !(path.size() > 1 && path[1] == '/')) {
        // Such a path belongs to no drive: `dos` and `drive` stay empty and no medium is checked.
        r.host = path;
        if (!Exists(path)) {
            std::size_t slash = path.rfind('/');
            std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
            r.error = IsDirectory(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        }
        return r;
    }
    std::string dosInput = path;
    // A network name: \\server\share\rest through the drive connected to it.
    if (path.size() > 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
        std::vector<std::string> parts = SplitComponents(path);
        bool mapped = false;
        if (parts.size() >= 2) {
            // With N: connected to "\\SRV\DATA", the path "\\srv\data\A\B.TXT" is rewritten to
            // "N:\A\B.TXT" and resolved like any other.
            std::string unc = "\\\\" + parts[0] + "\\" + parts[1];
            for (const Volume& v : m_volumes) {
                if (v.type == DRIVE_REMOTE && Equal1252NoCase(v.remoteName, unc)) {
                    dosInput = UpperLetter(v.letter) + ":\\";
                    for (std::size_t i = 2; i < parts.size(); ++i) dosInput += (i > 2 ? "\\" : "") + parts[i];
                    mapped = true;
                    break;
                }
            }
        }
        if (!mapped) {
            r.error = ERROR_PATH_NOT_FOUND;
            return r;
        }
    }
    char drive = 0;
    if (!MakeAbsoluteDos(dosInput, r.dos, drive)) {
        r.error = ERROR_PATH_NOT_FOUND;
        return r;
    }
    r.drive = drive;
    const Volume* v = Find(drive);
    if (!v || v->type <= DRIVE_NO_ROOT_DIR || v->root.empty()) {
        r.error = ERROR_PATH_NOT_FOUND;
        return r;
    }
    // Done before any host access. On failure `dos` and `drive` are already set, but `host` is
    // empty.
    if (checkMedium) {
        if (DWORD st = CheckReady(drive)) {
            r.error = st;
            return r;
        }
    }
    std::vector<std::string> comps = SplitComponents(r.dos.substr(2));
    std::string host = v->root;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        std::string found;
        if (MatchComponent(host, comps[i], found)) {
            host = JoinHost(host, found);
            continue;
        }
        // Must be taken before the loop below extends `host` past the directory that was searched.
        bool parentIsDir = IsDirectory(host);
        // The missing remainder is appended as given, so a caller can use `host` to create the
        // file.
        for (std::size_t k = i; k < comps.size(); ++k) host = JoinHost(host, Cp1252ToUtf8(comps[k]));
        // For "C:\A\B.TXT", a missing B.TXT inside directory A is a missing file; a missing A is a
        // missing path.
        r.error = (i + 1 == comps.size() && parentIsDir) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        break;
    }
    r.host = host;
    return r;
}

std::optional<std::string> VolumeTable::HostToDos(const std::string& hostPath) const {
    if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
    const Volume* best = nullptr;
    for (const Volume& v : m_volumes) {
        if (v.type <= DRIVE_NO_ROOT_DIR || v.root.empty()) continue;
        // The added slash stops a root "/mnt/cd" from claiming "/mnt/cd2".
        bool holds = v.root == "/" || hostPath == v.root || StartsWith(hostPath, (v.root + "/").c_str());
        // The longest root wins: with C: on "/" and D: on "/mnt/cd", "/mnt/cd/A" becomes "D:\A",
        // not "C:\mnt\cd\A".
        if (holds && (!best || v.root.size() > best->root.size())) best = &v;
    }
    if (!best) return std::nullopt;
    std::string rest = best->root == "/" ? hostPath : hostPath.substr(best->root.size());
    std::string dos = UpperLetter(best->letter) + ":";
    std::vector<std::string> comps = SplitComponents(rest);
    if (comps.empty()) return dos + "\\";
    for (const std::string& c : comps) {
        dos += '\\';
        dos += HostNameToDos(c);
    }
    return dos;
}

std::string DosToHostPath(const char* dosPath) {
    if (!dosPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return {};
    }
    ResolvedPath r = VolumeTable::Get().Resolve(dosPath);
    // A missing last component is an error here too, so callers that mean to create a file need
    // Resolve, which still fills in `host`.
    if (r.error) {
        SetLastError(r.error);
        return {};
    }
    return r.host;
}

}  // namespace win
