/*
 * Offers one way to read, seek and close over a file, a resource in memory or an archive reached
 * through hooks, chosen by `kind`. The constructor opens the source and sets m_Open, which the
 * other methods test first, so after a failed open Read and Seek return 0. File and archive keep
 * their handle in m_File; a resource moves m_Cursor between m_Start and m_End.
 */
#include "foundation/VQCDataSource.h"

#include <cstring>

#include "foundation/VQFoundationHooks.h"
#include "platform/files/Files.h"
#include "platform/resources/Resources.h"

VQCDataSource::VQCDataSource(const char* name, std::int32_t kind) : m_Kind(kind) {
    if (!name) return;
    auto& hooks = VQGetFoundationHooks();
    switch (kind) {
    case kFile: {
        std::int16_t error = 0;
        win::HFILE h = win::HFILE_ERROR;
        if (hooks.OpenFileRetry) {
            h = hooks.OpenFileRetry(name, win::OF_READ, &error);
        } else {
            win::OFSTRUCT of{};
            h = win::OpenFile(name, &of, win::OF_READ);
        }
        m_File = h;
        m_Open = h != win::HFILE_ERROR ? 1 : 0;
        break;
    }
    case kResource: {
        win::HMODULE module = win::GetModuleHandleA(nullptr);
        win::HRSRC res = win::FindResourceA(module, name, "WINPICS");
        if (!res) break;
        m_Resource = win::LoadResource(module, res);
        const auto* data = static_cast<const std::uint8_t*>(m_Resource ? win::LockResource(m_Resource) : nullptr);
        if (!data) break;
        m_Start = m_Cursor = data;
        m_End = data + win::SizeofResource(module, res);
        m_Open = 1;
        break;
    }
    case kArchive:
        if (hooks.ArchiveOpen) {
            m_File = hooks.ArchiveOpen(name);
            m_Open = m_File != 0 ? 1 : 0;
        }
        break;
    default:
        break;
    }
}

VQCDataSource::~VQCDataSource() { Close(); }

std::int16_t VQCDataSource::Read(void* buffer, std::int32_t n) {
    // A null buffer is accepted only for a read of zero bytes.
    if (!m_Open || n < 0 || (!buffer && n > 0)) return 0;
    switch (m_Kind) {
    case kFile:
        // A short read counts as failure, even though some bytes may already be in the buffer.
        return win::_hread(m_File, buffer, n) == n ? 1 : 0;
    case kResource:
        // The cursor is null after a failed Seek. A request beyond the remaining bytes copies
        // nothing and leaves the cursor in place.
        if (!m_Cursor || n > m_End - m_Cursor) return 0;
        if (n > 0) std::memcpy(buffer, m_Cursor, static_cast<std::size_t>(n));
        m_Cursor += n;
        return 1;
    case kArchive: {
        auto& hooks = VQGetFoundationHooks();
        return hooks.ArchiveRead && hooks.ArchiveRead(m_File, buffer, n) == n ? 1 : 0;
    }
    default:
        return 0;
    }
}

std::int16_t VQCDataSource::Seek(std::int32_t position) {
    if (!m_Open) return 0;
    switch (m_Kind) {
    case kFile:
        return win::_llseek(m_File, position, 0) == position ? 1 : 0;
    case kResource:
        // For a resource of 100 bytes, 99 is the last position accepted.
        if (position >= 0 && position < m_End - m_Start) {
            m_Cursor = m_Start + position;
            return 1;
        }
        // Dropping the cursor makes later reads fail until a Seek succeeds.
        m_Cursor = nullptr;
        return 0;
    case kArchive: {
        auto& hooks = VQGetFoundationHooks();
        return hooks.ArchiveSeek && hooks.ArchiveSeek(m_File, position) ? 1 : 0;
    }
    default:
        return 0;
    }
}

void VQCDataSource::Close() {
    if (!m_Open) return;
    // Cleared first, so the destructor does nothing after an explicit Close.
    m_Open = 0;
    switch (m_Kind) {
    case kFile:
        win::_lclose(m_File);
        break;
    case kResource:
        if (m_Resource) win::FreeResource(m_Resource);
        m_Resource = nullptr;
        m_Start = m_End = m_Cursor = nullptr;
        break;
    case kArchive: {
        auto& hooks = VQGetFoundationHooks();
        if (hooks.ArchiveClose) hooks.ArchiveClose(m_File);
        break;
    }
    default:
        break;
    }
    m_File = -1;
}
