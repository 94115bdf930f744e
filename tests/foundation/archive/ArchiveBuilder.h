// Writes archive files for the tests: members' bytes, then the directory (count, entries of
// name, two times, size and data offset), then the directory's offset, all big-endian.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace archivetest {

struct Member {
    std::string name;
    std::string data;
};

inline void Put32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

inline void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

inline std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The archive bytes; members are sorted case-insensitively as the reader expects unless
// `keepOrder` is set.
inline std::string BuildArchive(std::vector<Member> members, bool keepOrder = false) {
    if (!keepOrder)
        std::sort(members.begin(), members.end(),
                  [](const Member& a, const Member& b) { return Lower(a.name) < Lower(b.name); });
    std::string out;
    std::vector<std::uint32_t> offsets;
    for (const Member& m : members) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out += m.data;
    }
    const auto dirOffset = static_cast<std::uint32_t>(out.size());
    Put32(out, static_cast<std::uint32_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        Put16(out, static_cast<std::uint16_t>(members[i].name.size()));
        out += members[i].name;
        Put32(out, 0x30000000u);  // times: not used by the reader
        Put32(out, 0x30000001u);
        Put32(out, static_cast<std::uint32_t>(members[i].data.size()));
        Put32(out, offsets[i]);
    }
    Put32(out, dirOffset);
    return out;
}

}  // namespace archivetest
