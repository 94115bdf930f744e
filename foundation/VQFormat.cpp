/*
 * Formats printf-style text from typed arguments instead of C varargs. VQFormatText parses each
 * conversion, rebuilds it as a spec for the host's snprintf with a matching argument type, and
 * collects the pieces in a Writer that cuts them to the caller's buffer. The As functions turn an
 * argument into the type a conversion wants; a missing or unsuitable one becomes zero or empty
 * text, so a format that does not fit its arguments reads no stray memory.
 */
#include "foundation/VQFormat.h"

#include <cstdio>
#include <cstring>

#include "foundation/VQCString.h"

// Keeps a pointer to the text, not a copy, so the string must live until the formatting is done.
VQFormatArg::VQFormatArg(const VQCStringBase& v) : kind(kText), s(v.GetText()) {}

namespace {

class Writer {
public:
    Writer(char* out, std::size_t size) : m_Out(out), m_Size(size) {}
    void Add(const char* text, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k) Put(text[k]);
    }
    void Put(char c) {
        // One byte is held back for the terminator. The length goes on counting what no longer
        // fits, and Finish cuts it back.
        if (m_Size && m_Len + 1 < m_Size) m_Out[m_Len] = c;
        ++m_Len;
    }
    std::size_t Finish() {
        if (!m_Size) return 0;
        // The result is the length stored, unlike snprintf's: 11 characters into a buffer of 8
        // give 7. A size of zero writes nothing, not even a terminator.
        const std::size_t end = m_Len < m_Size ? m_Len : m_Size - 1;
        m_Out[end] = '\0';
        return end;
    }

private:
    char* m_Out;
    std::size_t m_Size;
    std::size_t m_Len = 0;
};

long long AsSigned(const VQFormatArg* a) {
    if (!a) return 0;
    switch (a->kind) {
    case VQFormatArg::kInt: return a->i;
    case VQFormatArg::kUInt: return static_cast<long long>(a->u);
    case VQFormatArg::kDouble: return static_cast<long long>(a->d);
    default: return 0;
    }
}

unsigned long long AsUnsigned(const VQFormatArg* a) {
    if (!a) return 0;
    switch (a->kind) {
    case VQFormatArg::kInt: return static_cast<unsigned long long>(a->i);
    case VQFormatArg::kUInt: return a->u;
    case VQFormatArg::kDouble: return static_cast<unsigned long long>(a->d);
    case VQFormatArg::kPointer: return reinterpret_cast<std::uintptr_t>(a->p);
    default: return 0;
    }
}

double AsDouble(const VQFormatArg* a) {
    if (!a) return 0.0;
    switch (a->kind) {
    case VQFormatArg::kInt: return static_cast<double>(a->i);
    case VQFormatArg::kUInt: return static_cast<double>(a->u);
    case VQFormatArg::kDouble: return a->d;
    default: return 0.0;
    }
}

const char* AsText(const VQFormatArg* a) {
    if (!a || a->kind != VQFormatArg::kText) return "";
    // Null text is shown as (null), whereas an argument of another kind gives an empty string.
    return a->s ? a->s : "(null)";
}

}  // namespace

std::size_t VQFormatText(char* out, std::size_t size, const char* format, VQFormatArgs args) {
    return VQFormatText(out, size, format, args.begin(), args.size());
}

std::size_t VQFormatText(char* out, std::size_t size, const char* format, const VQFormatArg* args, std::size_t count) {
    Writer w(out, size);
    std::size_t next = 0;
    // Arguments are taken strictly in order: a starred width first, then a starred precision, then
    // the value.
    auto take = [&]() -> const VQFormatArg* { return next < count ? &args[next++] : nullptr; };
    if (!format) return w.Finish();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            w.Put(*p++);
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            w.Put('%');
            ++p;
            continue;
        }
        // Rebuild the conversion as a host printf spec with a known argument type.
        char spec[32];
        std::size_t n = 0;
        // At most seven flags are kept, and width and precision stay within three digits, so the
        // rebuilt spec fits its 32 bytes. A leading zero is read as a flag, so %05d has flag 0 and
        // width 5.
        spec[n++] = '%';
        while (*p && std::strchr("-+ #0", *p) && n < 8) spec[n++] = *p++;
        int width = -1, precision = -1;
        if (*p == '*') {
            width = static_cast<int>(AsSigned(take()));
            ++p;
        } else {
            for (width = 0; *p >= '0' && *p <= '9'; ++p) {
                width = width * 10 + (*p - '0');
                // Capping at each digit keeps a long run of digits from overflowing the int.
                if (width > 999) width = 999;
            }
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                // A negative starred precision counts as none, since only values from 0 up are
                // written into the spec.
                precision = static_cast<int>(AsSigned(take()));
                ++p;
            } else {
                for (precision = 0; *p >= '0' && *p <= '9'; ++p) {
                    precision = precision * 10 + (*p - '0');
                    if (precision > 999) precision = 999;
                }
            }
        }
        int longs = 0, shorts = 0;
        while (*p && std::strchr("hlLqjzt", *p)) {
            // The other size letters are skipped without effect, so %zu is treated as 32-bit.
            if (*p == 'h') ++shorts;
            if (*p == 'l' || *p == 'q' || *p == 'j' || *p == 'L') ++longs;
            ++p;
        }
        const char conv = *p;
        if (!conv) {
            // The format ended inside a conversion; what there is of it is copied as plain text.
            w.Add(start, static_cast<std::size_t>(p - start));
            break;
        }
        ++p;
        // Starred values have not been capped yet. This must precede the negation below, which
        // would overflow for the smallest int.
        if (width < -999) width = -999;
        if (width > 999) width = 999;
        if (precision > 999) precision = 999;
        if (width != 0) {
            // A negative width means left-aligned, so -5 is written as a minus flag and 5.
            std::snprintf(spec + n, sizeof spec - n, "%s%d", width < 0 ? "-" : "", width < 0 ? -width : width);
            n = std::strlen(spec);
        }
        if (precision >= 0) {
            std::snprintf(spec + n, sizeof spec - n, ".%d", precision);
            n = std::strlen(spec);
        }
        char buf[1100];
        buf[0] = '\0';
        int len = 0;
        switch (conv) {
        case 'd':
        case 'i': {
            long long v = AsSigned(take());
            // Without "ll" the value is a 32-bit (or 16-bit) integer as on the original system.
            if (longs < 2) v = shorts ? static_cast<short>(v) : static_cast<std::int32_t>(v);
            // The value is held as a long long whatever the format said, so the host spec must use
            // ll. Before that it was narrowed: 70000 under %hd prints 4464.
            std::snprintf(spec + n, sizeof spec - n, "lld");
            len = std::snprintf(buf, sizeof buf, spec, v);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v = AsUnsigned(take());
            // Narrowing also drops the sign extension of negative arguments: -1 prints as
            // 4294967295 with %u and as ffff with %hx.
            if (longs < 2) v = shorts ? static_cast<unsigned short>(v) : static_cast<std::uint32_t>(v);
            std::snprintf(spec + n, sizeof spec - n, "ll%c", conv);
            len = std::snprintf(buf, sizeof buf, spec, v);
            break;
        }
        case 'c': {
            std::snprintf(spec + n, sizeof spec - n, "c");
            len = std::snprintf(buf, sizeof buf, spec, static_cast<int>(static_cast<unsigned char>(AsSigned(take()))));
            break;
        }
        case 's': {
            const char* text = AsText(take());
            std::snprintf(spec + n, sizeof spec - n, "s");
            // Long texts go straight through when no width or precision shapes them.
            if (width <= 0 && precision < 0) {
                w.Add(text, std::strlen(text));
                // Continues the outer loop, passing over the shared copy from buf below.
                continue;
            }
            len = std::snprintf(buf, sizeof buf, spec, text);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            std::snprintf(spec + n, sizeof spec - n, "%c", conv);
            len = std::snprintf(buf, sizeof buf, spec, AsDouble(take()));
            break;
        }
        case 'p': {
            // Pointers come out as plain hexadecimal digits without a 0x prefix.
            std::snprintf(spec + n, sizeof spec - n, "llx");
            len = std::snprintf(buf, sizeof buf, spec, AsUnsigned(take()));
            break;
        }
        default:
            // Not a conversion: copy it as it stands.
            w.Add(start, static_cast<std::size_t>(p - start));
            continue;
        }
        // snprintf returns the length it wanted, which can exceed buf: 1e308 under %.999f needs
        // 1309 characters, of which 1099 are kept. A negative result, meaning an error, adds
        // nothing.
        if (len > 0) w.Add(buf, static_cast<std::size_t>(len) < sizeof buf ? static_cast<std::size_t>(len) : sizeof buf - 1);
    }
    return w.Finish();
}
