// Fuzz target: the GIF reader over arbitrary bytes, through a memory source and the file
// stream source, into sections of the pool.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/VQCDCPool.h"
#include "graphics/VQGifReader.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"

namespace {

// The input itself as a byte source.
class InputSource : public VQCByteSource {
public:
    InputSource(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(static_cast<std::int32_t>(size)) {}
    std::int16_t Open(const char*) override { return 1; }
    int GetByte() override { return m_Pos < m_Size ? m_Data[m_Pos++] : -1; }
    void Read(void* buffer, std::int32_t n) override { ReadCount(buffer, n); }
    std::int32_t ReadCount(void* buffer, std::int32_t n) override {
        if (n <= 0) return 0;
        const std::int32_t count = n < m_Size - m_Pos ? n : m_Size - m_Pos;
        if (count > 0) std::memcpy(buffer, m_Data + m_Pos, static_cast<std::size_t>(count));
        m_Pos += count > 0 ? count : 0;
        return count > 0 ? count : 0;
    }
    std::int32_t Seek(std::int32_t offset, int whence) override {
        const std::int64_t base = whence == 1 ? m_Pos : whence == 2 ? m_Size : 0;
        std::int64_t target = base + offset;
        if (target < 0) target = 0;
        if (target > m_Size) target = m_Size;
        m_Pos = static_cast<std::int32_t>(target);
        return m_Pos;
    }

private:
    const std::uint8_t* m_Data;
    std::int32_t m_Size;
    std::int32_t m_Pos = 0;
};

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    win::HeadlessHost::Options options;
    options.closeAtEnd = false;
    if (!win::HasHost()) win::SetHost(std::make_unique<win::HeadlessHost>(options));
    VQCDCPool::Init(4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup();
    std::int16_t status = 0;
    VQCDib dib = DecodeGif(std::make_unique<InputSource>(data, size), &status);
    if (!dib.IsNull()) win::DeleteObject(dib.GetHandle());
    // Every few inputs also through a file, by both modes.
    if (size > 0 && data[size - 1] % 8 == 0) {
        const std::string path = "/tmp/qz32-fuzz-gif-" + std::to_string(::getpid()) + ".gif";
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
            for (std::int16_t mode : {0, 1}) {
                VQCDib fromFile = ReadGifFile(win::HFILE_ERROR, path.c_str(), &status, mode);
                if (!fromFile.IsNull()) win::DeleteObject(fromFile.GetHandle());
            }
            std::remove(path.c_str());
        }
    }
    return 0;
}
