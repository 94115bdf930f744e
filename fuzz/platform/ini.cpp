// INI documents: any bytes parse; lookups, edits and a serialise/parse round trip never read
// outside the text, and an edit that was accepted reads back as written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    win::IniDocument doc = win::IniDocument::Parse(text);
    auto names = doc.SectionNames();
    for (const std::string& s : names) {
        if (auto entries = doc.Entries(s))
            for (const auto& e : *entries) (void)doc.Get(s, e.first);
    }
    // Use the first bytes as a section, key and value to edit with.
    std::size_t third = size / 3;
    std::string section(text.substr(0, std::min<std::size_t>(third, 16)));
    std::string key(text.substr(third, std::min<std::size_t>(third, 16)));
    std::string value(text.substr(2 * third, std::min<std::size_t>(size - 2 * third, 32)));
    if (doc.Set(section, key, value)) {
        win::IniDocument again = win::IniDocument::Parse(doc.Serialize());
        auto back = again.Get(section, key);
        auto now = doc.Get(section, key);
        if (!back || !now || *back != *now) std::abort();
    }
    doc.DeleteKey(section, key);
    if (!names.empty()) doc.DeleteSection(names.front());
    (void)win::IniDocument::Parse(doc.Serialize()).SectionNames();
    return 0;
}
