// The table engine's file layer: a stream interface whose operations return result codes, and
// its one implementation, a buffered C stdio file (or a memory block when opened without a name).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// Base of the engine's streams: every operation returns 0 and does nothing.
class VQCDbfStream {
public:
    VQCDbfStream() = default;
    VQCDbfStream(const VQCDbfStream&) = delete;
    VQCDbfStream& operator=(const VQCDbfStream&) = delete;
    virtual ~VQCDbfStream() = default;

    // mode 0 "rb", 1 "wb" (create or truncate), 2 "rb+".
    virtual std::uint16_t Open(const char* name, const char* extension, int mode, int bufferSize);
    virtual std::uint16_t Read(void* buffer, std::size_t size, std::size_t count);
    virtual std::uint16_t Write(const void* buffer, std::size_t size, std::size_t count);
    virtual std::uint16_t Seek(std::uint32_t position);
    virtual std::uint16_t Lock();
    virtual std::uint16_t Unlock();
    virtual std::uint16_t Flush();
    virtual std::uint16_t Length(std::uint32_t* length);
    virtual std::uint16_t Truncate(std::uint32_t length);
    virtual std::uint16_t Reserved();

    std::uint16_t GetCode() const { return m_wCode; }

protected:
    std::uint16_t m_wCode = 0;
};

class VQCDbfFile : public VQCDbfStream {
public:
    VQCDbfFile() = default;
    ~VQCDbfFile() override;

    std::uint16_t Open(const char* name, const char* extension, int mode, int bufferSize) override;
    std::uint16_t Read(void* buffer, std::size_t size, std::size_t count) override;
    std::uint16_t Write(const void* buffer, std::size_t size, std::size_t count) override;
    std::uint16_t Seek(std::uint32_t position) override;
    std::uint16_t Lock() override;
    std::uint16_t Unlock() override;
    std::uint16_t Flush() override;
    std::uint16_t Length(std::uint32_t* length) override;
    std::uint16_t Truncate(std::uint32_t length) override;

    std::uint16_t ReadAt(std::uint32_t position, void* buffer, std::size_t size, std::size_t count);
    std::uint16_t WriteAt(std::uint32_t position, const void* buffer, std::size_t size,
                          std::size_t count);
    // Reopens the same file with another mode; the previous one is restored when that fails.
    std::uint16_t Reopen(int mode);
    // Flushes and closes; with remove set the file is deleted afterwards.
    std::uint16_t Close(bool remove);

    // The name with the extension replacing the one it has, or appended.
    static std::string BuildName(const char* name, const char* extension);

    bool IsOpen() const { return m_pFile != nullptr || m_bInMemory; }
    bool IsReadOnly() const;
    const std::string& GetName() const { return m_strName; }

private:
    enum class LastOp { None, Read, Write };

    std::uint16_t SetCode(std::uint16_t code) { return m_wCode = code; }
    // The code of the last failure of the C library (errno as a Windows error).
    std::uint16_t MapLastError();
    std::uint16_t OpenStream(const char* letters);
    void InstallBuffer();
    void SwitchTo(LastOp op);

    std::string m_strName;
    const char* m_pszLetters = nullptr;
    std::FILE* m_pFile = nullptr;
    std::unique_ptr<char[]> m_pBuffer;  // the stdio buffer, or the memory block
    std::uint32_t m_dwMemPos = 0;
    std::uint32_t m_dwBufferSize = 0;
    bool m_bInMemory = false;
    LastOp m_lastOp = LastOp::None;
};

// 0 when the file opens read-only (it is closed again at once), else the code of the failure.
std::uint16_t DbfFileExists(const char* name, const char* extension);
