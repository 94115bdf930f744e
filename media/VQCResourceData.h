// A resource block of the program, loaded and locked so that its bytes can be read in place:
// the base for raw data, and the WAVE sounds that the wave stream opens from memory.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

class VQCResourceData : public VQCBase {
public:
    VQCResourceData();
    VQCResourceData(const VQCResourceData&) = delete;
    VQCResourceData& operator=(const VQCResourceData&) = delete;
    // Frees the loaded resource.
    ~VQCResourceData() override;

    const std::uint8_t* GetData() const { return m_Data; }
    std::uint32_t GetSize() const { return m_Size; }
    const char* GetTypeName() const { return m_TypeName; }
    std::int16_t IsLoaded() const { return m_Data != nullptr ? 1 : 0; }

protected:
    // Finds, sizes, loads and locks the resource `name` (a text, or MAKEINTRESOURCE of an id)
    // of the type; a resource that is not there leaves everything null.
    void LoadNamed(const char* name);

    const char* m_TypeName;  // RT_RCDATA unless a subclass sets another

private:
    win::HGLOBAL m_Memory = nullptr;
    win::HRSRC m_Resource = nullptr;
    const std::uint8_t* m_Data = nullptr;
    std::uint32_t m_Size = 0;
};

// A "WAVE" resource of the program, by name or numeric id.
class VQCWaveData : public VQCResourceData {
public:
    explicit VQCWaveData(const char* name);
};
