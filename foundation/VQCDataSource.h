// A byte source with a success result for every read: a DOS file, a "WINPICS" resource of
// the program, or a member of the engine's archive.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

class VQCDataSource : public VQCBase {
public:
    enum Kind : std::int32_t { kFile = 0, kResource = 1, kArchive = 2 };

    VQCDataSource(const char* name, std::int32_t kind);
    ~VQCDataSource() override;
    VQCDataSource(const VQCDataSource&) = delete;
    VQCDataSource& operator=(const VQCDataSource&) = delete;

    // 1 only when all `n` bytes came.
    std::int16_t Read(void* buffer, std::int32_t n);
    // 1 when the source is then at `position`.
    std::int16_t Seek(std::int32_t position);
    void Close();
    std::int16_t IsOpen() const { return m_Open; }

private:
    std::int32_t m_Kind = kFile;
    std::int16_t m_Open = 0;
    std::int32_t m_File = -1;  // file handle (kind 0) or member stream id (kind 2)
    win::HGLOBAL m_Resource = nullptr;
    const std::uint8_t* m_Start = nullptr;
    const std::uint8_t* m_End = nullptr;
    const std::uint8_t* m_Cursor = nullptr;  // null after a failed seek: reads fail
};
