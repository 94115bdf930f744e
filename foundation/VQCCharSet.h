// Character-set objects: how the bytes of a text map to characters. A plain single-byte set,
// a double-byte set for the East Asian code pages, and a code-page map that translates
// character codes between several character sets and carries its own case pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCRefCounted.h"

class VQCInStream;
class VQCOutStream;

class VQCCharSet : public VQCRefCounted {
public:
    VQCRefCounted* QueryCharSet() override { return this; }
    // Character sets answer 1 here.
    virtual std::int16_t IsCharSet() const { return 1; }

    virtual void Reserved1() {}
    virtual void Reserved2() {}
    // Upper-case or lower-case the character at `text` in place (one or two bytes).
    virtual void ToUpper(char* text) const = 0;
    virtual void ToLower(char* text) const = 0;
    // The byte length of the character at `text` (0 at the end of the text).
    virtual int CharLength(const char* text) const = 0;
};

// One byte per character, cased by the language's case maps.
class VQCSingleByteCharSet : public VQCCharSet {
public:
    void ToUpper(char* text) const override;
    void ToLower(char* text) const override;
    int CharLength(const char* text) const override;
    VQCRefCounted* Clone() const override;
};

// Lead bytes start two-byte characters; two-byte characters keep their case.
class VQCDbcsCharSet : public VQCCharSet {
public:
    // The lead bytes of `codePage` (932, 949, 950); none for any other code page.
    explicit VQCDbcsCharSet(int codePage);

    void ToUpper(char* text) const override;
    void ToLower(char* text) const override;
    // 2 at a lead byte followed by a byte, else 1 (0 at the end).
    int CharLength(const char* text) const override;
    VQCRefCounted* Clone() const override;

private:
    std::uint8_t m_Lengths[256] = {};
};

class VQCCodePageMap : public VQCCharSet {
public:
    // `tables` mapping tables of 256 character codes each.
    explicit VQCCodePageMap(int tables = 0);

    void ToUpper(char* text) const override;
    void ToLower(char* text) const override;
    // A code-page map gives 0.
    int CharLength(const char* text) const override;
    VQCRefCounted* Clone() const override;

    // Stores a code; without `allowDuplicates` nothing happens when the table already holds it.
    virtual void SetEntry(int table, int position, std::uint16_t code, bool allowDuplicates);
    // Only for the current table: the first case map sends y to x, the second x to y.
    virtual void SetCasePair(int table, int x, int y);
    // Both case maps' entries at `position`.
    virtual void GetCasePair(int position, std::uint16_t& first, std::uint16_t& second) const;
    virtual void SetCurrentTable(int table);

    // The current table's code at the first position where `fromTable` holds `code`
    // (position 0 when it holds none).
    std::uint16_t Map(std::uint16_t code, int fromTable) const;
    std::uint16_t GetEntry(int table, int position) const;
    // "Unicode" sets the Unicode table; "Windows" and "All" the current table. 0 for other
    // names or a table that does not exist.
    std::int16_t SelectTable(const char* name, int table);

    // The big-endian stream form. Load answers 1 when the whole map was read and valid.
    std::int16_t Load(VQCInStream& in);
    void Save(VQCOutStream& out) const;

    std::int16_t IsLoaded() const { return m_Loaded; }
    int GetTableCount() const { return m_TableCount; }
    int GetCurrentTable() const { return m_Current; }
    int GetUnicodeTable() const { return m_Unicode; }
    std::uint16_t GetClass(int position) const;

    // More tables than this fail a load.
    static constexpr int kMaxTables = 64;

private:
    bool Holds(int table, std::uint16_t code) const;

    std::int16_t m_Loaded = 0;
    std::vector<std::uint16_t> m_Tables;  // m_TableCount × 256
    int m_TableCount = 0;
    int m_Current = 0;
    int m_Unicode = 0;
    std::uint16_t m_CaseFirst[256] = {};
    std::uint16_t m_CaseSecond[256] = {};
    std::uint16_t m_Class[256] = {};
};
