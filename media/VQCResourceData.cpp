/*
 * Binds a named resource of the running program to a data pointer and a size, which stay readable
 * until the destructor frees the handle.
 */
#include "media/VQCResourceData.h"

#include "platform/resources/Resources.h"

VQCResourceData::VQCResourceData() : m_TypeName(win::RT_RCDATA) {}

VQCResourceData::~VQCResourceData() {
    if (m_Memory != nullptr) win::FreeResource(m_Memory);
}

void VQCResourceData::LoadNamed(const char* name) {
    win::HMODULE module = win::GetModuleHandleA(nullptr);
    m_Resource = win::FindResourceA(module, name, m_TypeName);
    if (m_Resource == nullptr) return;
    m_Size = win::SizeofResource(module, m_Resource);
    m_Memory = win::LoadResource(module, m_Resource);
    if (m_Memory != nullptr) m_Data = static_cast<const std::uint8_t*>(win::LockResource(m_Memory));
    // A failed load or lock clears the size too, so a size other than zero implies readable data.
    if (m_Data == nullptr) m_Size = 0;
}

VQCWaveData::VQCWaveData(const char* name) {
    m_TypeName = "WAVE";
    LoadNamed(name);
}
