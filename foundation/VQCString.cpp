/*
 * Implements a text view that only points at characters and an owning string that keeps its own
 * heap copy. Most changes to the owning string go through AssignBytes, which builds the new block
 * before freeing the old one. Allocation does not throw: when it fails, the string ends up with
 * null text and length 0, so callers can meet a null GetText. The comparison operators share one
 * case-folding routine, while the searches stay case-sensitive.
 */
#include "foundation/VQCString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/resources/Resources.h"

namespace {

std::int32_t TextLength(const char* text) { return text ? static_cast<std::int32_t>(std::strlen(text)) : 0; }

// Bytes of a view that are really text: up to its length or an earlier terminator.
std::int32_t ViewLength(const VQCStringBase& s) {
    const char* t = s.GetText();
    if (!t || s.GetLength() <= 0) return 0;
    // The stored length can exceed the real text, because SetAt may write a zero: after SetAt(2,
    // 0) on "abcd" the length is still 4, but this gives 2.
    return static_cast<std::int32_t>(strnlen(t, static_cast<std::size_t>(s.GetLength())));
}

// Only A-Z change; accented letters in the upper half of the code page are compared as they are.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

int FoldedCompare(const VQCStringBase& a, const VQCStringBase& b) {
    const std::int32_t la = ViewLength(a);
    const std::int32_t lb = ViewLength(b);
    const auto* pa = reinterpret_cast<const unsigned char*>(a.GetText());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.GetText());
    // Past its end a text reads as 0, so a prefix sorts first: "AB" against "abc" differs at index
    // 2, 0 against 'c', and gives -1. A null text has length 0 and is never read.
    for (std::int32_t i = 0;; ++i) {
        const unsigned char ca = i < la ? Fold(pa[i]) : 0;
        const unsigned char cb = i < lb ? Fold(pb[i]) : 0;
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

}  // namespace

// ---- VQCStringBase ----

VQCStringBase::VQCStringBase(const char* text) : m_Text(const_cast<char*>(text)), m_Length(TextLength(text)) {}

// Copies the pointer, not the characters, so the view is valid only while the original text lives.
VQCStringBase::VQCStringBase(const VQCStringBase& other)
    : VQCBase(), m_Text(other.m_Text), m_Length(other.m_Length) {}

VQCStringBase& VQCStringBase::operator=(const char* text) {
    m_Text = const_cast<char*>(text);
    m_Length = TextLength(text);
    return *this;
}

VQCStringBase& VQCStringBase::operator=(const VQCStringBase& other) {
    m_Text = other.m_Text;
    m_Length = other.m_Length;
    return *this;
}

bool operator==(const VQCStringBase& a, const VQCStringBase& b) {
    // A null text and an empty one are equal, as both have length 0.
    if (a.GetLength() == 0 || b.GetLength() == 0) return a.GetLength() == 0 && b.GetLength() == 0;
    return FoldedCompare(a, b) == 0;
}
bool operator==(const VQCStringBase& a, const char* b) { return a == VQCStringBase(b); }
bool operator==(const char* a, const VQCStringBase& b) { return VQCStringBase(a) == b; }
bool operator!=(const VQCStringBase& a, const VQCStringBase& b) { return !(a == b); }
bool operator!=(const VQCStringBase& a, const char* b) { return !(a == VQCStringBase(b)); }
bool operator!=(const char* a, const VQCStringBase& b) { return !(VQCStringBase(a) == b); }

bool operator<(const VQCStringBase& a, const VQCStringBase& b) {
    if (a.GetText() == b.GetText()) return false;
    return FoldedCompare(a, b) < 0;
}
bool operator<(const VQCStringBase& a, const char* b) { return a < VQCStringBase(b); }

// ---- VQCString ----

VQCString::VQCString(const char* text) { AssignBytes(text, TextLength(text)); }

// A null source leaves the new string null rather than empty.
VQCString::VQCString(const VQCStringBase& other) {
    if (other.GetText()) AssignBytes(other.GetText(), ViewLength(other));
}

// The base is built empty instead of copied; otherwise both strings would hold the same block and
// free it twice.
VQCString::VQCString(const VQCString& other) : VQCStringBase() {
    if (other.m_Text) AssignBytes(other.m_Text, ViewLength(other));
}

// Takes over the block and clears the source, so that only one destructor frees it.
VQCString::VQCString(VQCString&& other) noexcept : VQCStringBase() {
    m_Text = other.m_Text;
    m_Length = other.m_Length;
    other.m_Text = nullptr;
    other.m_Length = 0;
}

// The capacity is not remembered: the length starts at 0, and a later assignment or append
// allocates a new block.
VQCString::VQCString(int capacity) {
    if (capacity < 0) capacity = 0;
    m_Text = new (std::nothrow) char[static_cast<std::size_t>(capacity) + 1];
    if (m_Text) m_Text[0] = '\0';
    m_Length = 0;
}

VQCString::~VQCString() { Free(); }

void VQCString::Free() {
    delete[] m_Text;
    m_Text = nullptr;
    m_Length = 0;
}

// The caller must supply len readable bytes, as no terminator is looked for here. Null text clears
// the string.
void VQCString::AssignBytes(const char* text, std::int32_t len) {
    if (!text) {
        Free();
        return;
    }
    if (len < 0) len = 0;
    // Copy before the old block goes: the source may point into it.
    char* block = new (std::nothrow) char[static_cast<std::size_t>(len) + 1];
    if (block) {
        std::memcpy(block, text, static_cast<std::size_t>(len));
        block[len] = '\0';
    }
    Free();
    m_Text = block;
    m_Length = block ? len : 0;
}

VQCString& VQCString::operator=(const char* text) {
    // Assigning the string's own text is skipped. A pointer into the middle of it still works,
    // since AssignBytes copies before it frees.
    if (text != m_Text) AssignBytes(text, TextLength(text));
    return *this;
}

VQCString& VQCString::operator=(const VQCStringBase& other) {
    if (other.GetText() != m_Text) {
        if (other.GetText())
            AssignBytes(other.GetText(), ViewLength(other));
        else
            Free();
    }
    return *this;
}

VQCString& VQCString::operator=(const VQCString& other) {
    return operator=(static_cast<const VQCStringBase&>(other));
}

VQCString& VQCString::operator=(VQCString&& other) noexcept {
    // Moving a string onto itself would otherwise free the text it is meant to keep.
    if (&other != this) {
        Free();
        m_Text = other.m_Text;
        m_Length = other.m_Length;
        other.m_Text = nullptr;
        other.m_Length = 0;
    }
    return *this;
}

VQCString& VQCString::operator=(int value) {
    AssignInt(value);
    return *this;
}

void VQCString::AssignInt(std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    AssignBytes(buf, n);
}

void VQCString::SetAt(std::int32_t index, char ch) {
    // Indexes outside the text are ignored, so the terminator cannot be overwritten. The length
    // does not change, even when ch is 0.
    if (m_Text && index >= 0 && index < m_Length) m_Text[index] = ch;
}

std::int16_t VQCString::LoadString(std::uint32_t id) {
    char buf[512];
    buf[0] = '\0';
    const int n = win::LoadStringA(win::GetModuleHandleA(nullptr), id, buf, static_cast<int>(sizeof buf));
    // An empty table entry also has length 0 and so counts as missing. Longer texts are cut to fit
    // the buffer.
    if (n <= 0) return 0;
    AssignBytes(buf, static_cast<std::int32_t>(strnlen(buf, sizeof buf - 1)));
    return 1;
}

// The result points into this string's own block and is valid until the text is changed.
// UpToPointer and FromPointer accept it as a split position.
const char* VQCString::Find(const char* pattern) const {
    if (!m_Text || m_Length == 0 || !pattern) return nullptr;
    return std::strstr(m_Text, pattern);
}

const char* VQCString::FindOneOf(const char* set) const {
    if (!m_Text || !set) return nullptr;
    return std::strpbrk(m_Text, set);
}

// Both parts are copied before the old block is freed, so a string can be appended to itself. Null
// text adds nothing; if allocation fails, the existing text is lost too.
VQCString& VQCString::operator+=(const VQCStringBase& other) {
    if (!other.GetText()) return *this;
    const std::int32_t own = m_Text ? ViewLength(*this) : 0;
    const std::int32_t add = ViewLength(other);
    char* block = new (std::nothrow) char[static_cast<std::size_t>(own) + add + 1];
    if (!block) {
        Free();
        return *this;
    }
    if (own) std::memcpy(block, m_Text, static_cast<std::size_t>(own));
    std::memcpy(block + own, other.GetText(), static_cast<std::size_t>(add));
    block[own + add] = '\0';
    Free();
    m_Text = block;
    m_Length = TextLength(block);
    return *this;
}

VQCString& VQCString::operator+=(const char* text) { return operator+=(VQCStringBase(text)); }

// Both ends are inclusive and clamped to the text: Mid(1, 3) of "abcdef" is "bcd". An empty range
// gives "" rather than null, even for a null string.
VQCString VQCString::Mid(std::int32_t first, std::int32_t last) const {
    VQCString out;
    first = std::max(first, 0);
    last = std::min(last, m_Length - 1);
    if (!m_Text || last < first) {
        out.AssignBytes("", 0);
        return out;
    }
    const std::int32_t want = last - first + 1;
    const auto got = static_cast<std::int32_t>(strnlen(m_Text + first, static_cast<std::size_t>(want)));
    out.AssignBytes(m_Text + first, got);
    return out;
}

VQCString VQCString::Mid(std::int32_t first) const { return Mid(first, m_Length - 1); }

VQCString VQCString::LeftInclusive(std::int32_t last) const { return Mid(0, last); }

// Takes the first n characters, with -1 meaning the whole text; other negative values count as 0.
// UpTo(2) and From(2) split "abcdef" into "ab" and "cdef".
VQCString VQCString::UpTo(std::int32_t n) const {
    if (n == -1 || n >= m_Length) return *this;
    if (n < 0) n = 0;
    VQCString out;
    if (m_Text) out.AssignBytes(m_Text, n);
    return out;
}

VQCString VQCString::From(std::int32_t n) const {
    VQCString out;
    if (!m_Text) return out;
    // Here -1 means nothing is left, the counterpart of UpTo returning everything for it.
    if (n == -1 || n >= m_Length) {
        out.AssignBytes("", 0);
        return out;
    }
    if (n < 0) n = 0;
    out.AssignBytes(m_Text + n, m_Length - n);
    return out;
}

VQCString VQCString::UpToPointer(const char* position) const {
    VQCString out;
    if (!m_Text) return out;
    // A null or foreign pointer returns the whole text, so a failed Find leaves everything on this
    // side and FromPointer gives a null string. For "a=b" split at "=", the parts are "a" and
    // "=b".
    if (!position || position < m_Text || position > m_Text + m_Length) return *this;
    out.AssignBytes(m_Text, static_cast<std::int32_t>(position - m_Text));
    return out;
}

VQCString VQCString::FromPointer(const char* position) const {
    VQCString out;
    if (!m_Text || !position || position < m_Text || position > m_Text + m_Length) return out;
    out.AssignBytes(position, static_cast<std::int32_t>(m_Text + m_Length - position));
    return out;
}

VQCString operator+(const VQCString& a, const VQCStringBase& b) {
    VQCString out(a);
    out += b;
    return out;
}

VQCString operator+(const VQCString& a, const char* b) {
    VQCString out(a);
    out += b;
    return out;
}

VQCStringObj MakeString(const char* text) { return VQCStringObj(text); }

// These constants are built by constructors at program start, so static objects in other source
// files cannot rely on them during their own construction.
const VQCConstString g_PathSeparator("\\");
const VQCConstString g_ArrowCursorName("Arrow");
const VQCConstString g_HandCursorName("Hand");
const VQCConstString g_WavExtension(".wav");
const VQCConstString g_PngExtension(".png");
const VQCConstString g_AniExtension(".ani");
const VQCConstString g_DibExtension(".dib");
