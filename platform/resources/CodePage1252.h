// Windows code page 1252 <-> UTF-8, for the resource build step and the host boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win {

// The Unicode character of a 1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
char32_t Cp1252ToUnicode(unsigned char byte);

// The 1252 byte of a Unicode character, or nothing when the code page has none.
std::optional<unsigned char> UnicodeToCp1252(char32_t ch);

std::string Cp1252ToUtf8(std::string_view text);

// Nothing when the text is not valid UTF-8 or holds a character outside the code page;
// `badOffset` then receives the byte offset of the first offending sequence.
std::optional<std::string> Utf8ToCp1252(std::string_view text, std::size_t* badOffset = nullptr);

}  // namespace win
