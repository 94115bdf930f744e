// The string family: VQCStringBase (a non-owning view), VQCString (owns a heap copy and
// carries the editing, searching and substring operations), VQCStringObj (the string of
// members, locals and containers) and VQCConstString (global constants). Texts are
// zero-terminated single-byte ANSI texts; equality ignores the case of A-Z.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"

class VQCStringBase : public VQCBase {
public:
    VQCStringBase() = default;
    VQCStringBase(const char* text);  // NOLINT: implicit by design
    VQCStringBase(const VQCStringBase& other);
    ~VQCStringBase() override = default;

    VQCStringBase& operator=(const char* text);
    VQCStringBase& operator=(const VQCStringBase& other);

    std::int32_t GetLength() const { return m_Length; }
    std::int16_t IsEmpty() const { return m_Length == 0 ? 1 : 0; }
    const char* GetText() const { return m_Text; }
    operator const char*() const { return m_Text; }  // NOLINT: implicit by design

protected:
    char* m_Text = nullptr;
    std::int32_t m_Length = 0;
};

// Case-folded comparisons (A-Z folded to a-z, bytes compared unsigned).
bool operator==(const VQCStringBase& a, const VQCStringBase& b);
bool operator==(const VQCStringBase& a, const char* b);
bool operator==(const char* a, const VQCStringBase& b);
bool operator!=(const VQCStringBase& a, const VQCStringBase& b);
bool operator!=(const VQCStringBase& a, const char* b);
bool operator!=(const char* a, const VQCStringBase& b);
bool operator<(const VQCStringBase& a, const VQCStringBase& b);
bool operator<(const VQCStringBase& a, const char* b);

class VQCString : public VQCStringBase {
public:
    VQCString() = default;
    VQCString(const char* text);            // NOLINT: implicit by design
    VQCString(const VQCStringBase& other);  // NOLINT: implicit by design
    VQCString(const VQCString& other);
    VQCString(VQCString&& other) noexcept;
    // An empty text in a block of capacity + 1 bytes.
    explicit VQCString(int capacity);
    ~VQCString() override;

    VQCString& operator=(const char* text);
    VQCString& operator=(const VQCStringBase& other);
    VQCString& operator=(const VQCString& other);
    VQCString& operator=(VQCString&& other) noexcept;
    VQCString& operator=(int value);
    void AssignInt(std::int32_t value);

    void SetAt(std::int32_t index, char ch);
    // Loads a string-table text of the program; 0 (string unchanged) when there is none.
    std::int16_t LoadString(std::uint32_t id);

    const char* Find(const char* pattern) const;
    const char* FindOneOf(const char* set) const;

    VQCString& operator+=(const VQCStringBase& other);
    VQCString& operator+=(const char* text);

    VQCString Mid(std::int32_t first, std::int32_t last) const;
    VQCString Mid(std::int32_t first) const;
    VQCString LeftInclusive(std::int32_t last) const;
    VQCString UpTo(std::int32_t n) const;
    VQCString From(std::int32_t n) const;
    VQCString UpToPointer(const char* position) const;
    VQCString FromPointer(const char* position) const;

protected:
    // Replaces the text by a copy of `len` bytes of `text`; empty when memory runs out.
    void AssignBytes(const char* text, std::int32_t len);
    void Free();
};

VQCString operator+(const VQCString& a, const VQCStringBase& b);
VQCString operator+(const VQCString& a, const char* b);

class VQCStringObj : public VQCString {
public:
    VQCStringObj() = default;
    VQCStringObj(const char* text) : VQCString(text) {}              // NOLINT: implicit by design
    VQCStringObj(const VQCStringBase& other) : VQCString(other) {}   // NOLINT: implicit by design
    VQCStringObj(const VQCString& other) : VQCString(other) {}       // NOLINT: implicit by design
    VQCStringObj(const VQCStringObj& other) : VQCString(other) {}
    VQCStringObj(VQCString&& other) noexcept : VQCString(static_cast<VQCString&&>(other)) {}  // NOLINT
    VQCStringObj(VQCStringObj&& other) noexcept : VQCString(static_cast<VQCString&&>(other)) {}
    explicit VQCStringObj(int capacity) : VQCString(capacity) {}

    VQCStringObj& operator=(const VQCStringObj& other) {
        VQCString::operator=(other);
        return *this;
    }
    VQCStringObj& operator=(VQCStringObj&& other) noexcept {
        VQCString::operator=(static_cast<VQCString&&>(other));
        return *this;
    }
    using VQCString::operator=;
};

class VQCConstString : public VQCStringObj {
public:
    using VQCStringObj::VQCStringObj;
};

VQCStringObj MakeString(const char* text);

// The library's global constants.
extern const VQCConstString g_PathSeparator;  // "\\"
extern const VQCConstString g_ArrowCursorName;  // "Arrow"
extern const VQCConstString g_HandCursorName;   // "Hand"
extern const VQCConstString g_WavExtension;     // ".wav"
extern const VQCConstString g_PngExtension;     // ".png"
extern const VQCConstString g_AniExtension;     // ".ani"
extern const VQCConstString g_DibExtension;     // ".dib"
