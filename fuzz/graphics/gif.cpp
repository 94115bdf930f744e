// Fuzz target: the GIF reader over arbitrary bytes, through a memory source and the file
// stream source, into sections of the pool.
#include "PictureFuzzSetup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/VQGifReader.h"
#include "platform/gdi/Gdi.h"

namespace {

// The input itself as a byte source.
class InputSource : public VQCByteSource {
public:
    // The bytes stay the caller's and are not copied, so a source must not outlive the input it
    // was made from.
    InputSource(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(static_cast<std::int32_t>(size)) {}
    std::int16_t Open(const char*) override { return 1; }
    // At the end this gives -1 and leaves the position alone, so further calls give -1 again; a
    // data byte of 255 comes back as 255 and cannot be taken for the end.
    int GetByte() override { return m_Pos < m_Size ? m_Data[m_Pos++] : -1; }
    // Drops the count, so after a short read the tail of the buffer keeps its old contents.
    void Read(void* buffer, std::int32_t n) override { ReadCount(buffer, n); }
    std::int32_t ReadCount(void* buffer, std::int32_t n) override {
        if (n <= 0) return 0;
        // With 10 bytes and the position at 7, a request for 5 copies 3.
        const std::int32_t count = n < m_Size - m_Pos ? n : m_Size - m_Pos;
        if (count > 0) std::memcpy(buffer, m_Data + m_Pos, static_cast<std::size_t>(count));
        m_Pos += count > 0 ? count : 0;
        return count > 0 ? count : 0;
    }
    std::int32_t Seek(std::int32_t offset, int whence) override {
        // Added in 64 bits so a large offset cannot overflow before the clamp; from position 4,
        // offset -9 with whence 1 lands on 0.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureFuzzSetup();
    std::int16_t status = 0;
    VQCDib dib = DecodeGif(std::make_unique<InputSource>(data, size), &status);
    if (!dib.IsNull()) win::DeleteObject(dib.GetHandle());
    // Every few inputs also through a file, by both modes.
    if (size > 0 && data[size - 1] % 8 == 0) {
        const std::string path = PictureFuzzFile(".gif", nullptr, 0, data, size);
        if (!path.empty()) {
            // Both modes read the same file, so it is removed only after the loop.
            for (std::int16_t mode : {0, 1}) {
                VQCDib fromFile = ReadGifFile(win::HFILE_ERROR, path.c_str(), &status, mode);
                if (!fromFile.IsNull()) win::DeleteObject(fromFile.GetHandle());
            }
            std::remove(path.c_str());
        }
    }
    return 0;
}
