// Shared helpers of the table engine tests: a scratch directory, file bytes, the user schemas.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/VQCDbfRecord.h"

namespace dbftest {

// The five user tables: name, schema, field count, record length.
struct UserSchema {
    const char* name;
    const char* schema;
    int fields;
    int recordLength;
};

inline const std::vector<UserSchema>& UserSchemas() {
    static const std::vector<UserSchema> schemas = {
        {"users",
         "USERID:N3|NAME:C20|PHOTOID:N2|AGE:C20|ADDRESS1:C20|ADDRESS2:C20|ADDRESS3:C20|SEENROSETTE:N1|"
         "NEWPOST:N1|CERTDATE:C40|MOVIESEEN:N2|TREKNUM:N2|TREKPART:N2|TREKSKILL:N2|WILEDIT1:C20|"
         "WILEDIT2:C20|WILEDIT3:C20|WILEDIT4:C20|WILEDIT5:C20|MAPPINX:N3|MAPPINY:N3",
         21, 262},
        {"pcards",
         "USERID:N3|PCARDID:N2|FROMID:N3|MESSAGE1:C20|MESSAGE2:C20|MESSAGE3:C20|MESSAGE4:C20|"
         "MESSAGE5:C20|ATTITUDE:N2|POSITION:N2|FROMNAME:C20|ADDRESS1:C20|ADDRESS2:C20|ADDRESS3:C20|"
         "DESTNAME:C20",
         15, 213},
        {"stickers", "USERID:N3|STICKERID:N2|SLAPPEDON:N1", 3, 7},
        {"treks",
         "USERID:N3|TREKNUM:N2|PLACE1:N2|PLACE2:N2|PLACE3:N2|PLACE4:N2|PLACE5:N2|PLACE6:N2|PLACE7:N2|"
         "PLACE8:N2|PLACE9:N2|PLACE10:N2|FACE1:N2|FACE2:N2|FACE3:N2|FACE4:N2|FACE5:N2|FACE6:N2|"
         "FACE7:N2|FACE8:N2|FACE9:N2|FACE10:N2",
         22, 46},
        {"weathers", "USERID:N3|REGION:N2|SYMBOL:N2|DATE:C40", 4, 48},
    };
    return schemas;
}

// A fresh directory removed again with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbftest.XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (made) m_path = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A path below the directory (no extension: the engine adds it).
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Root() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::uint32_t LE32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) | (static_cast<std::uint32_t>(b.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(b.at(at + 2)) << 16) | (static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}

inline std::uint16_t LE16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// A row's field as text (the bytes of the first row of a record buffer).
inline std::string FieldBytes(const std::uint8_t* row, std::uint32_t offset, int width) {
    return std::string(reinterpret_cast<const char*>(row) + offset, static_cast<std::size_t>(width));
}

// A field of the buffer's first row without its trailing blanks.
inline std::string TrimmedText(VQCDbfRecord& record, int field) {
    char text[256];
    if (DbfGetText(&record, field, text, sizeof text) != 0) return "<no text>";
    std::string s = text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace dbftest
