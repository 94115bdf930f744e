// A child process rewrites one key of an INI file until it is killed at a random moment: the
// file is never torn, it holds the value the child last reported written or the one it was
// writing, and the temporaries killed writers left behind go at the next write.
#include "FilesFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/Profile.h"

namespace {

constexpr const char* kIni = "C:\\TITLE\\QZ32.INI";

std::string Value(std::uint32_t n) { return "v" + std::to_string(n) + "-" + std::string(n % 7, 'x'); }

// The child's endless loop: each value written is then logged as its number, one write() of
// four bytes, so the log never holds a number whose write had not returned.
[[noreturn]] void Rewrite(const std::string& log, std::uint32_t first) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) _exit(3);
    for (std::uint32_t n = first;; ++n) {
        if (!win::WritePrivateProfileStringA("Directory", "Data", Value(n).c_str(), kIni)) _exit(3);
        if (::write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(3);
    }
}

// The last number the child logged; `fallback` when it logged none.
std::uint32_t LastLogged(const std::string& log, std::uint32_t fallback) {
    std::ifstream in(log, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(std::uint32_t)) return fallback;
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + (bytes.size() / sizeof n - 1) * sizeof n, sizeof n);
    return n;
}

std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("QZ32.INI.~", 0) == 0) found.push_back(e.path().filename().string());
    return found;
}

}  // namespace

class ProfileDurability : public FilesFixture {};

TEST_F(ProfileDurability, AKilledWriterLeavesTheOldOrTheNewValueAndNoTornFile) {
    // Other sections around the key, and enough text that a write in place would be seen.
    std::string others;
    for (int i = 0; i < 200; ++i) others += "Key" + std::to_string(i) + "=" + std::string(40, 'a' + i % 26) + "\r\n";
    Write(C("Title/QZ32.INI"), "; settings\r\n[Directory]\r\nData=" + Value(0) + "\r\nNetWork=1\r\n\r\n[Other]\r\n" + others);
    ASSERT_TRUE(win::WritePrivateProfileStringA("Directory", "Data", Value(0).c_str(), kIni));
    const std::string before = Read(C("Title/QZ32.INI"));
    const std::size_t at = before.find(Value(0));
    ASSERT_NE(at, std::string::npos);
    auto fileWith = [&](std::uint32_t n) {
        return before.substr(0, at) + Value(n) + before.substr(at + Value(0).size());
    };

    const std::string log = (m_root / "written.log").string();
    std::mt19937 random(20240917u);
    std::uint32_t current = 0;  // the value the file holds
    std::vector<pid_t> killed;
    constexpr int kRounds = 30;
    for (int round = 1; round <= kRounds; ++round) {
        // Emptied here, not by the child: a child killed before it gets to the log must not
        // leave the last round's numbers behind.
        std::ofstream(log, std::ios::binary | std::ios::trunc).close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Rewrite(log, current + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        killed.push_back(child);

        const std::uint32_t acknowledged = LastLogged(log, current);
        const std::string now = Read(C("Title/QZ32.INI"));
        if (now == fileWith(acknowledged)) {
            current = acknowledged;
        } else {
            ASSERT_EQ(now, fileWith(acknowledged + 1))
                << "round " << round << ": neither the value written last (" << acknowledged << ") nor the next";
            current = acknowledged + 1;
        }
    }
    EXPECT_GT(current, 0u) << "the writer never got to write";

    // One more left by a writer that is gone, then a write of this process cleans up.
    const fs::path stale = C("Title/QZ32.INI.~" + std::to_string(killed.back()) + "-AbC123");
    Write(stale, "half a file");
    ASSERT_TRUE(win::WritePrivateProfileStringA("Directory", "Data", "done", kIni));
    EXPECT_EQ(Temporaries(C("Title")), std::vector<std::string>{});
    char value[16] = {};
    win::GetPrivateProfileStringA("Directory", "Data", "", value, sizeof value, kIni);
    EXPECT_STREQ(value, "done");
}

TEST_F(ProfileDurability, ATemporaryOfALiveWriterAndOtherFilesStay) {
    Write(C("Title/QZ32.INI"), "[Directory]\r\nData=x\r\n");
    const std::vector<std::string> kept = {
        "QZ32.INI.~1-AbC123",                                           // process 1 is alive
        "QZ32.INI.backup",                                              // not of the pattern
        "QZ32.INI.~" + std::to_string(::getpid()) + "-AbC12",          // one character short
        "OTHER.INI.~999999999-AbC123",                                  // another file's
    };
    for (const std::string& name : kept) Write(C("Title/" + name), "x");
    ASSERT_TRUE(win::WritePrivateProfileStringA("Directory", "Data", "y", kIni));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(C("Title/" + name))) << name;
}
