/*
 * Serves the Windows resource calls from the current ResourceBundle. An HRSRC points at the
 * bundle's own entry, and LoadResource and LockResource only pass its data pointer on. Nothing is
 * allocated, so FreeResource has nothing to release, and callers must not write through the
 * pointer or keep it after the bundle is replaced.
 */
#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstring>

#include "platform/resources/ResourceBundle.h"

namespace win {
namespace {

// Resources live in the program's module; null means that module too.
bool IsProgramModule(HMODULE module) { return !module || module == GetModuleHandleA(nullptr); }

}  // namespace

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    if (!IsProgramModule(instance)) return 0;
    const std::string* text = CurrentResourceBundle().FindString(id);
    if (!text) return 0;
    // One place is kept for the NUL: "Hello" with `bufferMax` 4 copies "Hel" and returns 3.
    const std::size_t n = std::min<std::size_t>(text->size(), static_cast<std::size_t>(bufferMax) - 1);
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!IsProgramModule(module) || !name || !type) return nullptr;
    return CurrentResourceBundle().Find(ResourceKey::From(type), ResourceKey::From(name));
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    if (!IsProgramModule(module) || !resource) return nullptr;
    return const_cast<std::uint8_t*>(resource->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    if (!IsProgramModule(module) || !resource) return 0;
    return resource->size;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

}  // namespace win
