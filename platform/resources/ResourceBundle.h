// The program's resources: the string table and typed resources (bitmaps, cursors, dialogs,
// WAVE, WINPICS, the palette, the version block). The built-in bundle is generated from
// resources/ at build time; tests can install a bundle of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

// A resource type or name: a 16-bit number or a text (kept upper-cased: names match
// without regard to case).
struct ResourceKey {
    WORD id = 0;
    std::string name;  // empty for a number

    static ResourceKey Number(WORD id) { return ResourceKey{id, {}}; }
    // A name; "#123" is the number 123, as on Windows.
    static ResourceKey Name(std::string_view text);
    // MAKEINTRESOURCE values become numbers, pointers names. Null gives the number 0.
    static ResourceKey From(LPCSTR value);

    bool IsNumber() const { return name.empty(); }
    bool operator==(const ResourceKey&) const = default;
    auto operator<=>(const ResourceKey&) const = default;
    std::string ToString() const;
};

}  // namespace win

// The resource behind an HRSRC. Its data stays valid while its bundle is installed.
struct win::HRSRC__ {
    ResourceKey type;
    ResourceKey name;
    const std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
};

namespace win {

class ResourceBundle {
public:
    ResourceBundle() = default;
    ResourceBundle(const ResourceBundle&) = delete;
    ResourceBundle& operator=(const ResourceBundle&) = delete;

    // `text` is in code page 1252. A later entry with the same id replaces the earlier one.
    void AddString(UINT id, std::string_view text);
    // Copies the data. A later resource with the same type and name replaces the earlier one.
    void AddResource(const ResourceKey& type, const ResourceKey& name, std::span<const std::uint8_t> data);
    // Refers to data with static storage duration (the generated bundle).
    void AddStaticResource(const ResourceKey& type, const ResourceKey& name, const std::uint8_t* data,
                           std::size_t size);

    // Null when the id has no text.
    const std::string* FindString(UINT id) const;
    // Null when there is no such resource.
    HRSRC Find(const ResourceKey& type, const ResourceKey& name) const;

    std::size_t StringCount() const { return m_strings.size(); }
    std::size_t ResourceCount() const { return m_index.size(); }

private:
    HRSRC Place(const ResourceKey& type, const ResourceKey& name, const std::uint8_t* data, std::size_t size);

    std::map<UINT, std::string> m_strings;
    std::deque<HRSRC__> m_resources;                       // stable addresses for HRSRC
    std::deque<std::vector<std::uint8_t>> m_owned;         // copies made by AddResource
    std::map<std::pair<ResourceKey, ResourceKey>, HRSRC> m_index;
};

// The bundle the resource functions read: the one a test installed, else the built-in one.
const ResourceBundle& CurrentResourceBundle();
// Installs `bundle` in place of the built-in one; null goes back to the built-in bundle.
void InstallResourceBundle(std::shared_ptr<const ResourceBundle> bundle);

// Called once by the generated bundle source at static initialisation.
void RegisterBuiltinResourceBundle(void (*fill)(ResourceBundle&));
// The built-in bundle (empty when the program was linked without one).
const ResourceBundle& BuiltinResourceBundle();

}  // namespace win
