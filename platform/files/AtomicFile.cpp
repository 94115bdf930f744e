#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
    struct stat st {};
    return ::stat(hostDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

DWORD AtomicWriteFile(const std::string& hostPath, std::string_view bytes, bool createDirs) {
    std::size_t slash = hostPath.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : hostPath.substr(0, slash));
    if (createDirs && !MakeDirectories(dir)) return SetLastErrorFromErrno(errno);
    std::string tmpl = hostPath + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return SetLastErrorFromErrno(errno);
    struct stat st {};
    mode_t mode;
    if (::stat(hostPath.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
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
