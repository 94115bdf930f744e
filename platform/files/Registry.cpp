/*
 * Implements the registry calls on top of two RegistryStore objects, one for the current user and
 * one for the local machine. Each call turns its handle and optional sub-key into a hive index and
 * a normalized path, then passes the work to that store and returns its error code. Handles
 * remember a hive and a path but no pointer into a store, so they outlive a reload. Stores are set
 * up lazily: the default places are worked out on first use and again after the host settings
 * change, unless explicit files or memory stores were chosen.
 */
#include "platform/files/Registry.h"

#include <cstring>
#include <memory>
#include <set>
#include <unistd.h>

#include "platform/core/HostSettings.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/HostPaths.h"
#include "platform/files/IniDocument.h"
#include "platform/files/RegistryStore.h"

// What a non-root HKEY points to. It stays valid as a handle even if its key is deleted; value
// calls through it then find no such key.
struct win::HKEY__ {
    int hive = 0;       // 0 current user, 1 local machine
    std::string path;
};

namespace win {

namespace {

// Process-wide state. `open` owns the handles given out, so a handle lives until RegCloseKey
// erases it.
struct Registry {
    RegistryStore hives[2];
    bool configured = false;
    bool byDefault = false;       // from the host settings (followed when they change)
    std::uint32_t generation = 0;
    std::set<std::unique_ptr<HKEY__>> open;
};

// Gives the state without configuring it. The functions that choose the stores use this instead of
// Ready, which could set up the defaults first.
Registry& Reg() {
    static Registry r;
    return r;
}

bool Writable(const std::string& file) {
    // An existing file is judged by its own permission. For a missing one the nearest existing
    // folder above decides: if only /a exists, /a/b/machine.reg is writable when /a is.
    if (::access(file.c_str(), F_OK) == 0) return ::access(file.c_str(), W_OK) == 0;
    std::size_t slash = file.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
    // A folder that does not exist yet is made on the first write, where it can be.
    while (::access(dir.c_str(), F_OK) != 0) {
        std::size_t s = dir.rfind('/');
        if (s == std::string::npos || s == 0) {
            dir.assign(1, '/');  // a one-character literal here trips GCC 12's -Wrestrict (bug 105329)
            break;
        }
        dir = dir.substr(0, s);
    }
    return ::access(dir.c_str(), W_OK) == 0;
}

// The system profile is read directly here, and its non-empty User and Machine entries replace the
// default places. A missing profile keeps both defaults.
void ConfigureDefault() {
    Registry& r = Reg();
    r.configured = true;
    r.byDefault = true;
    // Remembered so that Ready can tell when the host settings have moved on and these paths must
    // be worked out again.
    r.generation = HostSettingsGeneration();
    // Both stores live beside the system profile ($XDG_CONFIG_HOME/qz32 unless configured).
    std::string user = HostWindowsDir() + "/user.reg";
    std::string machine = HostWindowsDir() + "/machine.reg";
    bool machineReadOnly = false;
    std::string text;
    if (ReadWholeFile(HostSystemProfilePath(), text, 4u << 20)) {
        IniDocument doc = IniDocument::Parse(text);
        if (auto v = doc.Get("Registry", "User"); v && !v->empty()) user = *v;
        if (auto v = doc.Get("Registry", "Machine"); v && !v->empty()) machine = *v;
        if (auto v = doc.Get("Registry", "MachineReadOnly")) machineReadOnly = *v == "1";
    }
    r.hives[0].Configure(user, false);
    // Only the machine store can be read-only; the user store is configured writable whatever its
    // file allows.
    r.hives[1].Configure(machine, machineReadOnly || !Writable(machine));
}

// Calls reach the stores through this, so a settings change takes effect at the next call.
// Reconfiguring discards loaded keys, which are then read from the new files.
Registry& Ready() {
    if (!Reg().configured || (Reg().byDefault && Reg().generation != HostSettingsGeneration())) ConfigureDefault();
    return Reg();
}

// The hive and path a handle plus a sub-key name stand for; false for an unknown handle.
bool Target(HKEY key, LPCSTR subKey, int& hive, std::string& path) {
    std::string base;
    if (key == HKEY_CURRENT_USER) hive = 0;
    else if (key == HKEY_LOCAL_MACHINE) hive = 1;
    else {
        Registry& r = Ready();
        bool found = false;
        // The pointer is compared with the open handles before it is dereferenced, so a value that
        // was never handed out, or was closed, isn't read through.
        for (const auto& h : r.open) found = found || h.get() == key;
        if (!found) return false;
        hive = key->hive;
        base = key->path;
    }
    std::string sub = subKey ? subKey : "";
    // Normalize drops the trailing separator left when `sub` is empty, so a null sub-key means the
    // handle's own key.
    path = RegistryStore::Normalize(base.empty() ? sub : base + "\\" + sub);
    return true;
}

HKEY NewHandle(int hive, const std::string& path) {
    auto h = std::make_unique<HKEY__>();
    h->hive = hive;
    h->path = path;
    HKEY raw = h.get();
    // The raw pointer is taken before the move, because `h` is empty afterwards.
    Ready().open.insert(std::move(h));
    return raw;
}

}  // namespace

void SetRegistryFiles(const std::string& userFile, const std::string& machineFile) {
    Registry& r = Reg();
    r.configured = true;
    r.byDefault = false;
    r.hives[0].Configure(userFile, false);
    r.hives[1].Configure(machineFile, !Writable(machineFile));
}

void UseInMemoryRegistry(bool machineReadOnly) {
    Registry& r = Reg();
    r.configured = true;
    r.byDefault = false;
    r.hives[0].Configure("", false);
    r.hives[1].Configure("", machineReadOnly);
}

// Nothing is loaded here; the next Ready sees the cleared flag and configures the defaults.
void UseDefaultRegistryFiles() { Reg().configured = false; }

void ReloadRegistry() {
    Registry& r = Reg();
    if (!r.configured) return;
    // Configuring a store with its own settings discards its keys and makes the next access read
    // the file. A memory store has no file, so it ends up empty.
    for (RegistryStore& h : r.hives) h.Configure(h.File(), h.ReadOnly());
}

// Options, class, access mask and security are ignored, so the rights asked for don't limit the
// handle. An existing key is opened even in a read-only store, since CreateKey refuses only when
// it would have to add something.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result, DWORD* disposition) {
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    int hive;
    std::string path;
    if (!Target(key, subKey, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    bool created = false;
    if (DWORD e = Ready().hives[hive].CreateKey(path, created)) return static_cast<LONG>(e);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(hive, path);
    return ERROR_SUCCESS;
}

// Each successful open makes a new handle, even for the same key, and each one needs its own
// RegCloseKey. An empty path, meaning the root, opens too.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    int hive;
    std::string path;
    if (!Target(key, subKey, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (!Ready().hives[hive].HasKey(path)) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    *result = NewHandle(hive, path);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    int hive;
    std::string path;
    if (!Target(key, nullptr, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (data && !dataSize) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    const RegistryStore::Value* v = Ready().hives[hive].GetValue(path, valueName ? valueName : "");
    if (!v) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    // Set before the size checks, so the type is known even when the buffer is too short.
    if (type) *type = v->type;
    DWORD size = static_cast<DWORD>(v->data.size());
    if (!dataSize) return ERROR_SUCCESS;
    if (!data) {
        *dataSize = size;
        return ERROR_SUCCESS;
    }
    // A 6-byte value with a 4-byte buffer copies nothing, stores 6 in *dataSize and answers
    // ERROR_MORE_DATA, so the caller can retry with enough room.
    if (*dataSize < size) {
        *dataSize = size;
        return static_cast<LONG>(ERROR_MORE_DATA);
    }
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (size) std::memcpy(data, v->data.data(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    int hive;
    std::string path;
    if (!Target(key, nullptr, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    if (dataSize && !data) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    // A number must be exactly four bytes, and any value is limited to 1 MiB by the next check.
    if (type == REG_DWORD && dataSize != 4) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (dataSize > (1u << 20)) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    std::vector<BYTE> bytes(data, data + dataSize);
    return static_cast<LONG>(Ready().hives[hive].SetValue(path, valueName ? valueName : "", type, std::move(bytes)));
}

LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    int hive;
    std::string path;
    if (!Target(key, nullptr, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    return static_cast<LONG>(Ready().hives[hive].DeleteValue(path, valueName ? valueName : ""));
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
    int hive;
    std::string path;
    // Without this, Target would read a missing name as the handle's own key, and that key would
    // be deleted.
    if (!subKey || !*subKey) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (!Target(key, subKey, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    return static_cast<LONG>(Ready().hives[hive].DeleteKey(path));
}

LONG RegFlushKey(HKEY key) {
    int hive;
    std::string path;
    if (!Target(key, nullptr, hive, path)) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    return static_cast<LONG>(Ready().hives[hive].Flush());
}

LONG RegCloseKey(HKEY key) {
    // The two roots are constants, not allocated handles, so closing them succeeds and changes
    // nothing.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    Registry& r = Ready();
    for (auto it = r.open.begin(); it != r.open.end(); ++it) {
        if (it->get() == key) {
            r.open.erase(it);
            return ERROR_SUCCESS;
        }
    }
    return static_cast<LONG>(ERROR_INVALID_HANDLE);
}

}  // namespace win
