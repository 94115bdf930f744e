/*
 * Reads whole files, and replaces them by filling a temporary beside the target and renaming it
 * into place, so an error before the rename leaves the target as it was. A write can first make
 * the folders, then clears leftover temporaries of the same target. Leftovers are recognised by
 * name alone, so the name built in AtomicWriteFile and the parsing in TemporaryOwner have to
 * change together.
 */
#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/files/CStdio.h"

namespace win {

bool ReadWholeFile(const std::string& hostPath, std::string& out, std::size_t maxBytes) {
    out.clear();
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // st starts zeroed, so a failed fstat takes the errno branch; the code is saved because
        // close may overwrite errno.
        int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = e;
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0) break;
        // A file of exactly maxBytes passes and one byte more fails with EFBIG; out then still
        // holds the part read so far.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool MakeDirectories(const std::string& hostDir) {
    if (hostDir.empty()) return false;
    std::string path;
    std::size_t pos = 0;
    while (pos <= hostDir.size()) {
        std::size_t slash = hostDir.find('/', pos);
        if (slash == std::string::npos) slash = hostDir.size();
        path = hostDir.substr(0, slash);
        if (!path.empty()) {
            if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        pos = slash + 1;
    }
    // EEXIST was accepted above even where the name belongs to a plain file, so the last word is
    // whether hostDir is a folder.
    struct stat st {};
    return ::stat(hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The temporary of a write in progress: the target's name, ".~", the writer's process id, "-"
// and six characters of mkstemp.
std::string TemporaryPrefix(const std::string& fileName) {
    std::string prefix = fileName;
    prefix += ".~";
    return prefix;
}

// The process id of a temporary of ours for `fileName`, or -1 when `entry` is not one.
long TemporaryOwner(const std::string& entry, const std::string& fileName) {
    const std::string prefix = TemporaryPrefix(fileName);
    if (entry.compare(0, prefix.size(), prefix) != 0) return -1;
    const std::size_t first = prefix.size();
    std::size_t i = first;
    long pid = 0;
    while (i < entry.size() && i - first < 10 && entry[i] >= '0' && entry[i] <= '9') pid = pid * 10 + (entry[i++] - '0');
    // For the file "a.ini" the entry "a.ini.~123-AbCdEf" yields 123. Zero is refused because kill
    // would take it as the caller's own process group.
    if (i == first || i >= entry.size() || entry[i] != '-' || entry.size() - i - 1 != 6 || pid <= 0) return -1;
    return pid;
}

// Temporaries left by a writer that was killed before its rename: its process is gone, or it
// is this one (which writes one file at a time, so none of its own is in progress).
void RemoveStaleTemporaries(const std::string& dir, const std::string& fileName) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const long pid = TemporaryOwner(e->d_name, fileName);
        if (pid < 0) continue;
        // Signal 0 only probes. ESRCH alone proves the process gone; EPERM means it runs under
        // another user, so its file stays.
        if (pid == static_cast<long>(::getpid()) || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
            stale.push_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& name : stale) ::unlink((dir + "/" + name).c_str());
}

}  // namespace

DWORD AtomicWriteFile(const std::string& hostPath, std::string_view bytes, bool createDirs) {
    std::size_t slash = hostPath.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : hostPath.substr(0, slash));
    if (createDirs && !MakeDirectories(dir)) return SetLastErrorFromErrno(errno);
    const std::string fileName = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    RemoveStaleTemporaries(dir, fileName);
    // Built from the full path, so the temporary lands in the target's folder: rename cannot cross
    // file systems.
    std::string tmpl = TemporaryPrefix(hostPath);
    tmpl += std::to_string(static_cast<long>(::getpid()));
    tmpl += "-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return SetLastErrorFromErrno(errno);
    struct stat st {};
    mode_t mode;
    if (::stat(hostPath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, hence the second call to restore it. A mask of
        // 077 turns 0644 into 0600.
        mode_t mask = ::umask(022);
        ::umask(mask);
        mode = 0644 & ~mask;
    }
    ::fchmod(fd, mode);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int err = 0;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the target's name does not come to refer to data still
    // unwritten. The first error is the one kept.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(name.data(), hostPath.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(name.data());
        return SetLastErrorFromErrno(err);
    }
    return 0;
}

}  // namespace win
