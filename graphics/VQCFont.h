// Fonts for GDI text: the description of a font (VQCFontSpec), the GDI font made once per
// distinct description and kept in a process-wide cache (VQCFont, VQCFontCache), and the
// selector that puts a font and its colours into a DC for one text operation.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/VQCColour.h"
#include "platform/core/WinTypes.h"

class VQCFontSpec {
public:
    VQCFontSpec() = default;

    void Init(std::int32_t family, int size, int weight, int italic);
    void Init(const char* faceName, int size, int weight, int italic);

    void SetFamily(std::int32_t family);
    void SetFaceName(const char* text);
    void SetSize(int size) { m_Size = static_cast<std::int16_t>(size > 0 ? size : 12); }
    void SetWidth(int width) { m_Width = static_cast<std::int16_t>(width > 0 ? width : 0); }
    void SetWeight(int weight) { m_Weight = static_cast<std::int16_t>(weight > 0 ? weight : 400); }
    void SetBold(int bold) { m_Weight = static_cast<std::int16_t>(bold ? 700 : 400); }
    void SetItalic(int italic) { m_Flags = italic ? (m_Flags | 1u) : (m_Flags & ~1u); }

    std::int32_t GetFamily() const { return m_Family; }
    const char* GetFaceName() const { return m_FaceName; }
    std::int16_t GetSize() const { return m_Size; }
    std::int16_t GetWidth() const { return m_Width; }
    std::int16_t GetWeight() const { return m_Weight; }
    std::int16_t GetItalic() const { return static_cast<std::int16_t>(m_Flags & 1u); }
    std::uint32_t GetCharSet() const { return m_CharSet; }

    std::int32_t m_Family = 1;
    char m_FaceName[32] = {};
    std::int16_t m_Size = 12;
    std::int16_t m_Width = 0;
    std::int16_t m_Weight = 400;
    std::uint32_t m_Flags = 0;
    std::uint32_t m_CharSet = 0;
};

bool operator==(const VQCFontSpec& a, const VQCFontSpec& b);
inline bool operator!=(const VQCFontSpec& a, const VQCFontSpec& b) { return !(a == b); }

class VQCFont {
public:
    explicit VQCFont(const VQCFontSpec& spec);
    ~VQCFont();
    VQCFont(const VQCFont&) = delete;
    VQCFont& operator=(const VQCFont&) = delete;

    const VQCFontSpec& GetSpec() const { return m_Spec; }
    win::HFONT GetHandle() const { return m_Font; }

private:
    VQCFontSpec m_Spec;
    win::HFONT m_Font = nullptr;
};

class VQCFontCache {
public:
    // The cached font equal to `spec`, made and put first when there is none.
    static const VQCFont* GetFont(const VQCFontSpec& spec);
    // Times New Roman, size 12, weight 400, upright.
    static const VQCFont* GetDefaultFont();
    // Distinct fonts made so far (the default one included).
    static std::size_t Count();
};

class VQCFontSelector {
public:
    VQCFontSelector() = default;
    ~VQCFontSelector() { Restore(); }
    VQCFontSelector(const VQCFontSelector&) = delete;
    VQCFontSelector& operator=(const VQCFontSelector&) = delete;

    void Select(win::HDC hdc, const VQCFont* font, const VQCColour& text, const VQCColour& back,
                std::int32_t transparent);
    // Puts the previous font back; colours, mode and alignment stay.
    void Restore();

private:
    win::HDC m_Hdc = nullptr;
    win::HGDIOBJ m_Previous = nullptr;
};
