/*
 * Converts integers, points and rectangles to and from text, and point lists to text. Reading
 * works on a copy from which NextToken takes one item at a time; writing builds on IntToText,
 * which fills a caller's buffer backwards.
 */
#include "foundation/VQTextConversions.h"

#include <cstring>
#include <initializer_list>

namespace {
constexpr const char* kBlanks = " \t\n\r";
constexpr const char* kTokenSeparators = " \t,";

bool IsTrimmed(char c, const char* extra) { return IsCharInSet(c, kBlanks) || IsCharInSet(c, extra); }
}  // namespace

// The result starts at the returned pointer, not at the start of the buffer. There must be 11
// writable bytes before `end`, enough for "-2147483648", and one at it for the terminator.
char* IntToText(std::int32_t value, char* end) {
    char* p = end;
    *p = '\0';
    // Negating as unsigned also works for -2147483648, whose magnitude has no signed 32-bit form.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--p = '-';
    return p;
}

// Reads an optional sign and then digits up to the first other character: "12ab" gives 12, while a
// leading blank gives 0.
std::int32_t TextToInt(const VQCStringBase& text) {
    const char* p = text.GetText();
    if (!p || text.GetLength() <= 0) return 0;
    const char* end = p + text.GetLength();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    std::uint32_t value = 0;  // accumulates with 32-bit wrap-around
    for (; p < end && *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

bool IsIntegerText(const VQCStringBase& text) {
    const char* p = text.GetText();
    if (!p || text.GetLength() <= 0) return false;
    // Stops at an embedded terminator and never looks past the stated length.
    const char* end = p + strnlen(p, static_cast<std::size_t>(text.GetLength()));
    if (p < end && (*p == '-' || *p == '+')) ++p;
    if (p == end || end - p > 10) return false;
    for (; p < end; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool IsCharInSet(char ch, const char* set) {
    // strchr would find the set's own terminator for '\0', so that character is refused first.
    if (!set || ch == '\0') return false;
    return std::strchr(set, ch) != nullptr;
}

void TrimText(VQCString& text, const char* extra) {
    const char* t = text.GetText();
    const std::int32_t len = text.GetLength();
    if (!t || len == 0) return;
    std::int32_t first = 0;
    while (first < len && IsTrimmed(t[first], extra)) ++first;
    if (first == len) {
        text = "";
        return;
    }
    if (first > 0) text = text.From(first);
    // The text may have been reassigned above, so pointer and length are fetched again.
    t = text.GetText();
    std::int32_t last = text.GetLength();
    while (last > 0 && IsTrimmed(t[last - 1], extra)) --last;
    if (last < text.GetLength()) text = text.UpTo(last);
}

// Returns 1 with the next item in `token`, or 0 when nothing is left. The trim at the start drops
// a whole run of blanks and commas, so "1,,2" gives 1 and then 2, with no empty item between.
std::int16_t NextToken(VQCString& token, VQCString& rest) {
    TrimText(rest, ",");
    if (rest.GetLength() == 0) {
        token = "";
        return 0;
    }
    const char* sep = rest.FindOneOf(kTokenSeparators);
    if (!sep) {
        token = rest;
        rest = "";
        return 1;
    }
    // `sep` points into `rest`, so the token must be taken before `rest` is replaced.
    token = rest.UpToPointer(sep);
    rest = rest.FromPointer(sep);
    return 1;
}

VQCPoint TextToPoint(const VQCStringBase& text) {
    VQCString rest(text);
    VQCString token;
    VQCPoint pt;
    if (NextToken(token, rest)) pt.x = static_cast<std::int16_t>(TextToInt(token));
    if (NextToken(token, rest)) pt.y = static_cast<std::int16_t>(TextToInt(token));
    return pt;
}

// Missing numbers leave their edges at 0: "10 20" gives 10, 20, 0, 0.
VQCRect TextToRect(const VQCStringBase& text) {
    VQCString rest(text);
    VQCString token;
    std::int32_t edges[4] = {0, 0, 0, 0};
    for (auto& edge : edges) {
        if (!NextToken(token, rest)) break;
        edge = TextToInt(token);
        if (rest.GetLength() == 0) break;
    }
    return VQCRect(edges[0], edges[1], edges[2], edges[3]);
}

VQCStringObj PointToText(std::int32_t x, std::int32_t y) {
    // Room for a sign, ten digits and the terminator, which goes to buf[11].
    char buf[12];
    VQCStringObj out(IntToText(x, buf + 11));
    out += ", ";
    out += IntToText(y, buf + 11);
    return out;
}

VQCStringObj PointToText(const VQCPoint& pt) { return PointToText(pt.x, pt.y); }

VQCStringObj RectToText(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    char buf[12];
    VQCStringObj out(IntToText(left, buf + 11));
    for (std::int32_t v : {top, right, bottom}) {
        out += ", ";
        out += IntToText(v, buf + 11);
    }
    return out;
}

VQCStringObj RectToText(const VQCRect& rc) { return RectToText(rc.left, rc.top, rc.right, rc.bottom); }

VQCStringObj PointListToText(VQCPointList& points) {
    VQCStringObj out("");
    for (std::int32_t i = 0; i < points.GetCount(); ++i) {
        const VQCPoint* pt = points.GetAt(i);
        // Null entries are skipped. The separator follows each point, the last one too: "1, 2; 3,
        // 4; ".
        if (!pt) continue;
        out += PointToText(*pt);
        out += "; ";
    }
    return out;
}
