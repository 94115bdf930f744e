// The sources of a resource bundle: string files ("ID<TAB>text" lines, UTF-8 with \n, \t and
// \\ escapes), manifests ("TYPE NAME FILE" lines) and the version text. The build step turns
// them into the built-in bundle; tests use them to make bundles of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/ResourceBundle.h"

namespace win {

struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const;  // "file:line: message"
};

struct SourceResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> data;
    std::string file;  // where it was declared
    int line = 0;
};

class ResourceSources {
public:
    // Reads the bytes of a file named in a manifest; false when it cannot be read.
    using FileReader = std::function<bool(const std::string& path, std::vector<std::uint8_t>& bytes)>;

    // Texts are converted to code page 1252. Blank lines and lines starting with "#" are
    // skipped. An id already defined (in this or an earlier file) is an error.
    void AddStringFile(const std::string& file, std::string_view text);
    // TYPE is a number, an RT_ name (RT_BITMAP ...) or a name; NAME a number or a name; FILE
    // the rest of the line, read through `reader`. A bitmap file with a "BM" file header is
    // stored as a packed DIB, as bitmap resources are.
    void AddManifest(const std::string& file, std::string_view text, const FileReader& reader);
    // The version block, stored as resource RT_VERSION 1.
    void AddVersionFile(const std::string& file, std::string_view text);

    const std::map<UINT, std::string>& Strings() const { return m_strings; }
    const std::vector<SourceResource>& Resources() const { return m_resources; }
    const std::vector<SourceError>& Errors() const { return m_errors; }

    // Copies everything into `bundle`.
    void InstallInto(ResourceBundle& bundle) const;

private:
    void AddResource(SourceResource resource);

    std::map<UINT, std::string> m_strings;
    std::map<UINT, std::pair<std::string, int>> m_stringOrigin;
    std::vector<SourceResource> m_resources;
    std::vector<SourceError> m_errors;
};

// Splits text into lines (LF or CRLF); the last line may lack its newline.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace win
