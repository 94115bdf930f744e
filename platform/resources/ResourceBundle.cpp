/*
 * Stores strings and binary resources for lookup by number or upper-cased name, and selects the
 * bundle in use. Both ways of adding a resource end in Place, which records an entry and indexes
 * it for Find. An installed bundle takes precedence over the built-in one, which is filled on
 * first use, so its fill function must be registered before then.
 */
#include "platform/resources/ResourceBundle.h"

#include <cctype>
#include <charconv>

namespace win {
namespace {

void (*g_fillBuiltin)(ResourceBundle&) = nullptr;
std::shared_ptr<const ResourceBundle> g_installed;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

ResourceKey ResourceKey::Name(std::string_view text) {
    // "#123" becomes the number 123. "#12a", "#70000" and a lone "#" remain names, because the
    // digits must run to the end and fit in 16 bits.
    if (text.size() > 1 && text[0] == '#') {
        unsigned value = 0;
        const char* first = text.data() + 1;
        const char* last = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last && value <= 0xFFFF) return Number(static_cast<WORD>(value));
    }
    return ResourceKey{0, Upper(text)};
}

ResourceKey ResourceKey::From(LPCSTR value) {
    // Tested first because such a value is a number carried in a pointer, which Name must not read
    // as text.
    if (IS_INTRESOURCE(value)) return Number(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(value)));
    return Name(value);
}

std::string ResourceKey::ToString() const { return IsNumber() ? std::to_string(id) : name; }

void ResourceBundle::AddString(UINT id, std::string_view text) { m_strings[id] = std::string(text); }

void ResourceBundle::AddResource(const ResourceKey& type, const ResourceKey& name,
                                 std::span<const std::uint8_t> data) {
    // The entry points into this copy, so the caller's data may go away after the call.
    m_owned.emplace_back(data.begin(), data.end());
    Place(type, name, m_owned.back().data(), m_owned.back().size());
}

void ResourceBundle::AddStaticResource(const ResourceKey& type, const ResourceKey& name, const std::uint8_t* data,
                                       std::size_t size) {
    // No copy is made, so the caller's bytes must outlive the bundle's use of them.
    Place(type, name, data, size);
}

HRSRC ResourceBundle::Place(const ResourceKey& type, const ResourceKey& name, const std::uint8_t* data,
                            std::size_t size) {
    static const std::uint8_t kEmpty = 0;
    HRSRC__& entry = m_resources.emplace_back();
    entry.type = type;
    entry.name = name;
    entry.data = size ? data : &kEmpty;  // a locked empty resource is still a valid pointer
    entry.size = static_cast<std::uint32_t>(size);
    // The index holds the entry's address, so growing m_resources must not move its elements.
    // Adding the same key again redirects lookups to the newer entry, while the older one stays in
    // m_resources.
    m_index[{type, name}] = &entry;
    return &entry;
}

const std::string* ResourceBundle::FindString(UINT id) const {
    const auto it = m_strings.find(id);
    // An empty string counts as absent, so callers get null for both.
    return it == m_strings.end() || it->second.empty() ? nullptr : &it->second;
}

HRSRC ResourceBundle::Find(const ResourceKey& type, const ResourceKey& name) const {
    const auto it = m_index.find({type, name});
    return it == m_index.end() ? nullptr : it->second;
}

void RegisterBuiltinResourceBundle(void (*fill)(ResourceBundle&)) { g_fillBuiltin = fill; }

const ResourceBundle& BuiltinResourceBundle() {
    static ResourceBundle builtin;
    // The static initialiser runs the fill once. If no function is registered by then, the bundle
    // stays empty and a later registration has no effect.
    static const bool filled = [] {
        if (g_fillBuiltin) g_fillBuiltin(builtin);
        return true;
    }();
    (void)filled;
    return builtin;
}

const ResourceBundle& CurrentResourceBundle() { return g_installed ? *g_installed : BuiltinResourceBundle(); }

// Passing null brings the built-in bundle back. The previous bundle is released, so references and
// entries taken from it stay valid only while another owner holds it.
void InstallResourceBundle(std::shared_ptr<const ResourceBundle> bundle) { g_installed = std::move(bundle); }

}  // namespace win
