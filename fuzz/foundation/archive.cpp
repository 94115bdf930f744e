// Opens arbitrary bytes as an archive and reads every member its directory names, in chunks
// and after seeks, whether or not the archive came out valid.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VQCMungeArchive.h"

namespace {

// Holds the path of the archive file. If mkdtemp fails, m_dir stays empty, the path falls back to
// a fixed folder name and the destructor removes nothing.
class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/fuzz_archive.XXXXXX";
        if (const char* dir = mkdtemp(pattern)) m_dir = dir;
        m_file = (m_dir.empty() ? std::string("/tmp/fuzz_archive") : m_dir) + "/qz.mng";
    }
    ~Scratch() {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& File() const { return m_file; }

private:
    std::string m_dir;
    std::string m_file;
};

const std::string& File() {
    static const Scratch scratch;
    return scratch.File();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = File();
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    VQCMungeArchive archive(file.c_str());
    std::vector<std::string> names;
    VQCMungeDirectory& directory = archive.GetDirectory();
    // The names are copied out before any member is opened, so the reading below does not depend
    // on the directory walk. An entry without text becomes an empty name.
    for (VQCMungeEntry* e = directory.First(); e; e = directory.Next(e))
        names.emplace_back(e->m_Name.GetText() ? e->m_Name.GetText() : "");
    char buffer[257];
    for (const std::string& name : names) {
        const std::int32_t id = archive.Open(name.c_str());
        if (id == 0) continue;
        std::int32_t total = 0;
        // Caps a member at 4096 chunks of 257 bytes, about 1 MB. The odd chunk size moves the read
        // edges (257, 514, 771) off the power-of-two boundaries.
        for (int i = 0; i < 4096; ++i) {
            const std::int32_t got = archive.Read(id, buffer, static_cast<std::int32_t>(sizeof buffer));
            if (got <= 0) break;
            total += got;
        }
        // After 600 bytes were read, the seeks ask for 300, followed by a short read, and then for
        // 601, one more than the reads delivered.
        archive.Seek(id, total / 2, 0);
        archive.Read(id, buffer, 16);
        archive.Seek(id, total + 1, 0);
        archive.Close(id);
    }
    // Two fixed lookups run even when the directory is empty, one of them with a path separator in
    // the name.
    directory.Find("a");
    directory.Find("zzzz\\zzzz");
    return 0;
}
