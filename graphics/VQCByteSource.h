// Where the GIF reader pulls its bytes from: a whole file or archive member read into memory
// (the normal case), a file stream opened by name, or an archive member read piece by piece.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

class VQCMungeStream;

// Opens a picture file for reading through the retrying open when it is installed, else the
// plain OpenFile; HFILE_ERROR when it cannot be opened.
win::HFILE VQOpenPictureFile(const char* name);

class VQCByteSource {
public:
    VQCByteSource() = default;
    virtual ~VQCByteSource() = default;
    VQCByteSource(const VQCByteSource&) = delete;
    VQCByteSource& operator=(const VQCByteSource&) = delete;

    // 1 when opened.
    virtual std::int16_t Open(const char* name) = 0;
    // The next byte (0 to 255), or a negative value at the end of the data or on an error.
    virtual int GetByte() = 0;
    virtual void Read(void* buffer, std::int32_t n) = 0;
    // The number of bytes read.
    virtual std::int32_t ReadCount(void* buffer, std::int32_t n) = 0;
    // whence 0 from the start, 1 from the current position, 2 from the end. The new
    // position, or a negative value on an error.
    virtual std::int32_t Seek(std::int32_t offset, int whence) = 0;
};

// The whole data in one block of movable global memory.
class VQCMemoryByteSource : public VQCByteSource {
public:
    VQCMemoryByteSource() = default;
    ~VQCMemoryByteSource() override;

    std::int16_t Open(const char* name) override;
    int GetByte() override {
        if (m_Current >= m_End) return -1;
        return *m_Current++;
    }
    void Read(void* buffer, std::int32_t n) override { ReadCount(buffer, n); }
    std::int32_t ReadCount(void* buffer, std::int32_t n) override;
    // Positions are kept between the start and the end of the data.
    std::int32_t Seek(std::int32_t offset, int whence) override;

    // The whole file from its start; closeAfter 1 closes the file afterwards (also on failure).
    std::int16_t LoadFromFile(win::HFILE file, std::int16_t closeAfter);
    // The whole member from its start; a short read fails.
    std::int16_t LoadFromStream(VQCMungeStream* stream);

    std::int32_t GetSize() const { return m_Size; }

    // Hot loops of the GIF reader take bytes straight from the block.
    const std::uint8_t* Current() const { return m_Current; }
    const std::uint8_t* End() const { return m_End; }
    void Advance(std::int32_t n) { m_Current += n; }

private:
    // A zero-filled block of `size` bytes; 0 when it cannot be had.
    std::int16_t Allocate(std::int32_t size);
    void Free();

    win::HGLOBAL m_Block = nullptr;
    const std::uint8_t* m_Start = nullptr;
    const std::uint8_t* m_End = nullptr;
    const std::uint8_t* m_Current = nullptr;
    std::int32_t m_Size = 0;
};

// A file read through a buffered input stream (an existing file only, untranslated).
class VQCFileByteSource : public VQCByteSource {
public:
    VQCFileByteSource() = default;
    ~VQCFileByteSource() override;

    std::int16_t Open(const char* name) override;
    int GetByte() override;
    void Read(void* buffer, std::int32_t n) override { ReadCount(buffer, n); }
    std::int32_t ReadCount(void* buffer, std::int32_t n) override;
    std::int32_t Seek(std::int32_t offset, int whence) override;

private:
    std::FILE* m_File = nullptr;
};

// An archive member read through its stream (not owned).
class VQCStreamByteSource : public VQCByteSource {
public:
    VQCStreamByteSource() = default;

    // Member streams are opened by their archive, never by name.
    std::int16_t Open(const char*) override { return 0; }
    // 0 for a null stream.
    std::int16_t SetStream(VQCMungeStream* stream);
    int GetByte() override;
    void Read(void* buffer, std::int32_t n) override { ReadCount(buffer, n); }
    std::int32_t ReadCount(void* buffer, std::int32_t n) override;
    // Member streams seek from their start: positions are kept between the start and the end.
    std::int32_t Seek(std::int32_t offset, int whence) override;

private:
    VQCMungeStream* m_Stream = nullptr;
};
