/*
 * Three character sets change the case of the character at a pointer and measure it. The
 * single-byte set uses the common case functions, the double-byte set first checks a length table
 * built from its code page, and the code-page map uses case tables of its own. That map also keeps
 * parallel tables of 256 codes in one flat array; a position links them, so Map finds a code's
 * position in one table and reads the same position in the current one. Its case mapping works
 * only after a successful Load, and Save writes the layout Load reads.
 */
#include "foundation/VQCCharSet.h"

#include <cstring>

#include "foundation/VQCInStream.h"
#include "foundation/VQCLanguage.h"
#include "foundation/VQCOutStream.h"
#include "foundation/VQLocaleTables.h"

namespace {

// T is the concrete class, so the copy keeps that class's tables instead of being cut down to a
// base.
template <typename T>
VQCRefCounted* OwnedCopy(const T& object) {
    auto* copy = new T(object);
    copy->SetOwned(1);
    return copy;
}

// Changes one byte at most and leaves the terminator alone. The cast keeps bytes above 127 in the
// range 128 to 255.
void MapByte(char* text, unsigned char (*map)(unsigned char)) {
    if (text != nullptr && *text != '\0') *text = static_cast<char>(map(static_cast<unsigned char>(*text)));
}

}  // namespace

// ---- single byte ----

void VQCSingleByteCharSet::ToUpper(char* text) const { MapByte(text, VQToUpper); }
void VQCSingleByteCharSet::ToLower(char* text) const { MapByte(text, VQToLower); }
int VQCSingleByteCharSet::CharLength(const char* text) const { return text != nullptr && *text != '\0' ? 1 : 0; }
VQCRefCounted* VQCSingleByteCharSet::Clone() const { return OwnedCopy(*this); }

// ---- double byte ----

VQCDbcsCharSet::VQCDbcsCharSet(int codePage) {
    const std::uint8_t* leads = VQLeadByteTable(codePage);
    // Without a lead-byte table for the code page every length is 1, and the set behaves as a
    // single-byte one.
    for (int b = 0; b < 256; ++b) m_Lengths[b] = leads != nullptr && leads[b] != 0 ? 2 : 1;
}

int VQCDbcsCharSet::CharLength(const char* text) const {
    if (text == nullptr || *text == '\0') return 0;
    // A lead byte at the end of the text is a character of its own.
    if (m_Lengths[static_cast<unsigned char>(*text)] == 2 && text[1] != '\0') return 2;
    return 1;
}

void VQCDbcsCharSet::ToUpper(char* text) const {
    // Length 2 is skipped because mapping the lead byte alone would turn the pair into another
    // character. The pointer must stand at the start of a character: a trail byte can have the
    // value of a letter.
    if (CharLength(text) == 1) MapByte(text, VQToUpper);
}

void VQCDbcsCharSet::ToLower(char* text) const {
    if (CharLength(text) == 1) MapByte(text, VQToLower);
}

VQCRefCounted* VQCDbcsCharSet::Clone() const { return OwnedCopy(*this); }

// ---- code-page map ----

VQCCodePageMap::VQCCodePageMap(int tables) {
    // A count out of range gives a map without tables, for which GetEntry returns 0.
    m_TableCount = tables > 0 && tables <= kMaxTables ? tables : 0;
    m_Tables.assign(static_cast<std::size_t>(m_TableCount) * 256, 0);
}

VQCRefCounted* VQCCodePageMap::Clone() const { return OwnedCopy(*this); }

int VQCCodePageMap::CharLength(const char*) const { return 0; }

void VQCCodePageMap::ToUpper(char* text) const {
    if (m_Loaded == 0 || text == nullptr) return;
    // A mapped value of 0 means the byte has no counterpart and stays as it is.
    const std::uint16_t mapped = m_CaseSecond[static_cast<unsigned char>(*text)];
    if (mapped != 0) *text = static_cast<char>(mapped & 0xFF);
}

void VQCCodePageMap::ToLower(char* text) const {
    if (m_Loaded == 0 || text == nullptr) return;
    const std::uint16_t mapped = m_CaseFirst[static_cast<unsigned char>(*text)];
    if (mapped != 0) *text = static_cast<char>(mapped & 0xFF);
}

bool VQCCodePageMap::Holds(int table, std::uint16_t code) const {
    const std::uint16_t* t = &m_Tables[static_cast<std::size_t>(table) * 256];
    for (int i = 0; i < 256; ++i) {
        if (t[i] == code) return true;
    }
    return false;
}

void VQCCodePageMap::SetEntry(int table, int position, std::uint16_t code, bool allowDuplicates) {
    if (table < 0 || table >= m_TableCount || position < 0 || position > 255) return;
    // The first position of a code wins. If 65 stands at position 65 and comes again for position
    // 200, entry 200 keeps its old value, which is 0 during Load.
    if (!allowDuplicates && Holds(table, code)) return;
    m_Tables[static_cast<std::size_t>(table) * 256 + static_cast<std::size_t>(position)] = code;
}

std::uint16_t VQCCodePageMap::GetEntry(int table, int position) const {
    if (table < 0 || table >= m_TableCount || position < 0 || position > 255) return 0;
    return m_Tables[static_cast<std::size_t>(table) * 256 + static_cast<std::size_t>(position)];
}

// x is the lower-case byte and y the upper-case one: the pair (97, 65) makes ToLower turn 65 into
// 97 and ToUpper turn 97 into 65. Pairs for a table other than the current one are ignored.
void VQCCodePageMap::SetCasePair(int table, int x, int y) {
    if (table != m_Current || x < 0 || x > 255 || y < 0 || y > 255) return;
    m_CaseFirst[y] = static_cast<std::uint16_t>(x);
    m_CaseSecond[x] = static_cast<std::uint16_t>(y);
}

void VQCCodePageMap::GetCasePair(int position, std::uint16_t& first, std::uint16_t& second) const {
    first = second = 0;
    if (position < 0 || position > 255) return;
    first = m_CaseFirst[position];
    second = m_CaseSecond[position];
}

void VQCCodePageMap::SetCurrentTable(int table) {
    if (table >= 0 && table < m_TableCount) m_Current = table;
}

std::uint16_t VQCCodePageMap::Map(std::uint16_t code, int fromTable) const {
    // Stays 0 when the source table is out of range or lacks the code, so the result is then entry
    // 0 of the current table.
    int position = 0;
    if (fromTable >= 0 && fromTable < m_TableCount) {
        const std::uint16_t* t = &m_Tables[static_cast<std::size_t>(fromTable) * 256];
        for (int i = 0; i < 256; ++i) {
            if (t[i] == code) {
                position = i;
                break;
            }
        }
    }
    return GetEntry(m_Current, position);
}

// The names must match exactly, case included. "Windows" and "All" change the table Map converts
// into; "Unicode" does not.
std::int16_t VQCCodePageMap::SelectTable(const char* name, int table) {
    if (name == nullptr || table < 0 || table >= m_TableCount) return 0;
    if (std::strcmp(name, "Unicode") == 0) {
        m_Unicode = table;
        return 1;
    }
    if (std::strcmp(name, "Windows") == 0 || std::strcmp(name, "All") == 0) {
        m_Current = table;
        return 1;
    }
    return 0;
}

std::uint16_t VQCCodePageMap::GetClass(int position) const {
    return position >= 0 && position <= 255 ? m_Class[position] : 0;
}

std::int16_t VQCCodePageMap::Load(VQCInStream& in) {
    // Cleared first, so a failed load turns case mapping off. A bad header or a short stream
    // leaves the old tables in place; a read failure after that leaves them partly replaced.
    m_Loaded = 0;
    std::int16_t current = 0;
    std::int16_t unicode = 0;
    std::int16_t count = 0;
    in >> current >> unicode >> count;
    if (in.fail() || count <= 0 || count > kMaxTables || current < 0 || current >= count || unicode < 0 ||
        unicode >= count) {
        return 0;
    }
    // The rest must be there before anything is allocated: codes, case pairs, classes.
    const std::int64_t needed = 256LL * count * 2 + 256LL * 8 + 256LL * 2;
    // For two tables this is 1024 + 2048 + 512 = 3584 bytes.
    if (in.Remaining() < needed) return 0;
    m_TableCount = count;
    m_Tables.assign(static_cast<std::size_t>(count) * 256, 0);
    m_Current = current;
    m_Unicode = unicode;
    std::memset(m_CaseFirst, 0, sizeof m_CaseFirst);
    std::memset(m_CaseSecond, 0, sizeof m_CaseSecond);
    // The codes lie position by position across the tables, not table after table; Save nests its
    // loops the same way.
    for (int position = 0; position < 256; ++position) {
        for (int table = 0; table < count; ++table) {
            std::uint16_t code = 0;
            in >> code;
            SetEntry(table, position, code, false);
        }
    }
    for (int i = 0; i < 256; ++i) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        in >> x >> y;
        // Needs m_Current to be set already, as SetCasePair accepts pairs for that table only.
        // Pairs outside 0 to 255 are dropped without failing the load.
        SetCasePair(m_Current, x, y);
    }
    for (std::uint16_t& c : m_Class) in >> c;
    if (in.fail()) return 0;
    m_Loaded = 1;
    return 1;
}

void VQCCodePageMap::Save(VQCOutStream& out) const {
    out << static_cast<std::int16_t>(m_Current) << static_cast<std::int16_t>(m_Unicode)
        << static_cast<std::int16_t>(m_TableCount);
    for (int position = 0; position < 256; ++position) {
        for (int table = 0; table < m_TableCount; ++table) out << GetEntry(table, position);
    }
    // Each case pair as (x, y): the second map sends x to y.
    for (int x = 0; x < 256; ++x) {
        // An unmapped x goes out as (0, 0), which keeps the count at 256 pairs. Written as (x, 0),
        // it would make Load map byte 0 to x in ToLower.
        out << static_cast<std::int32_t>(m_CaseSecond[x] != 0 ? x : 0) << static_cast<std::int32_t>(m_CaseSecond[x]);
    }
    for (std::uint16_t c : m_Class) out << c;
}
