/*
 * Answers version queries for one file, the running program, from its RT_VERSION 1 resource. A
 * caller asks for the size, provides a buffer, has the block copied and then queries that copy.
 * VerQueryValueA works on the copy alone and returns pointers into it, so the buffer must outlive
 * them.
 */
#include "platform/resources/Version.h"

#include <cstring>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/VersionBlock.h"

namespace win {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
}

std::string LastComponent(const std::string& path) {
    const auto at = path.find_last_of("/\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

bool IsProgramFile(LPCSTR fileName) {
    if (!fileName || !*fileName) return false;
    char own[1024];
    if (!GetModuleFileNameA(nullptr, own, sizeof own)) return false;
    // Directories and ASCII case are ignored, so "C:\Games\APP.EXE" matches a program running as
    // "D:\app.exe".
    return Lower(LastComponent(fileName)) == Lower(LastComponent(own));
}

HRSRC ProgramVersionBlock() {
    return FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_VERSION);
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle) {
    if (handle) *handle = 0;
    if (!IsProgramFile(fileName)) return 0;
    const HRSRC res = ProgramVersionBlock();
    if (!res) return 0;
    return VersionBlockSize(res->data, res->size);
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
    if (!data || !IsProgramFile(fileName)) return FALSE;
    const HRSRC res = ProgramVersionBlock();
    if (!res) return FALSE;
    const std::uint32_t size = VersionBlockSize(res->data, res->size);
    // A size of 0 means the block's header did not pass its check. A larger buffer is fine; only
    // `size` bytes are written.
    if (!size || length < size) return FALSE;
    std::memcpy(data, res->data, size);
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length) {
    if (!block || !subBlock) return FALSE;
    // The block carries its own size; the caller's copy holds at least that much.
    const std::uint32_t size = VersionBlockSize(block, 1u << 20);
    if (!size) return FALSE;
    const void* value = nullptr;
    std::uint32_t len = 0;
    if (!QueryVersionBlock({static_cast<const std::uint8_t*>(block), size}, subBlock, &value, &len)) return FALSE;
    // Both outputs are optional, and neither is touched when the query fails.
    if (buffer) *buffer = const_cast<void*>(value);
    if (length) *length = len;
    return TRUE;
}

}  // namespace win
