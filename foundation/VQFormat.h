// printf-style formatting over typed arguments: the conversions of a message text take their
// values from the arguments actually given, so a text that asks for more, or for another
// type, than the caller passed formats a 0 or an empty text instead of reading past them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

class VQCStringBase;

struct VQFormatArg {
    enum Kind { kInt, kUInt, kDouble, kText, kPointer };

    VQFormatArg(bool v) : kind(kInt), i(v ? 1 : 0) {}                      // NOLINT
    VQFormatArg(char v) : kind(kInt), i(v) {}                              // NOLINT
    VQFormatArg(signed char v) : kind(kInt), i(v) {}                       // NOLINT
    VQFormatArg(unsigned char v) : kind(kUInt), u(v) {}                    // NOLINT
    VQFormatArg(short v) : kind(kInt), i(v) {}                             // NOLINT
    VQFormatArg(unsigned short v) : kind(kUInt), u(v) {}                   // NOLINT
    VQFormatArg(int v) : kind(kInt), i(v) {}                               // NOLINT
    VQFormatArg(unsigned v) : kind(kUInt), u(v) {}                         // NOLINT
    VQFormatArg(long v) : kind(kInt), i(v) {}                              // NOLINT
    VQFormatArg(unsigned long v) : kind(kUInt), u(v) {}                    // NOLINT
    VQFormatArg(long long v) : kind(kInt), i(v) {}                         // NOLINT
    VQFormatArg(unsigned long long v) : kind(kUInt), u(v) {}               // NOLINT
    VQFormatArg(double v) : kind(kDouble), d(v) {}                         // NOLINT
    VQFormatArg(const char* v) : kind(kText), s(v) {}                      // NOLINT
    VQFormatArg(const VQCStringBase& v);                                   // NOLINT
    VQFormatArg(const void* v) : kind(kPointer), p(v) {}                   // NOLINT
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    VQFormatArg(E v) : kind(kInt), i(static_cast<long long>(v)) {}         // NOLINT

    Kind kind;
    union {
        long long i;
        unsigned long long u;
        double d;
        const char* s;
        const void* p;
    };
};

using VQFormatArgs = std::initializer_list<VQFormatArg>;

// Formats into `out` (always terminated, cut at size - 1); returns the length written.
std::size_t VQFormatText(char* out, std::size_t size, const char* format, VQFormatArgs args);
std::size_t VQFormatText(char* out, std::size_t size, const char* format, const VQFormatArg* args, std::size_t count);
