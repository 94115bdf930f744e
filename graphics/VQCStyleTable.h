// The title's text styles: character styles (colours, size, face, emphasis) and paragraph
// styles (alignment, spacing, indents, the character style to use), read once from the title
// data into a style table and handed out by id.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCColour.h"
#include "foundation/VQCList.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

class VQCInStream;

class VQCCharStyle : public VQCBase {
public:
    // Bytes of the smallest record (an empty face).
    static constexpr std::uint32_t kMinRecordBytes = 38;

    VQCCharStyle();
    ~VQCCharStyle() override;
    VQCCharStyle(const VQCCharStyle&) = delete;
    VQCCharStyle& operator=(const VQCCharStyle&) = delete;

    // One record; 0 when the stream ran out.
    std::int16_t Load(VQCInStream& stream);

    std::int32_t m_Id = 0;
    std::int32_t m_Value2 = 0;  // kept, not interpreted
    VQCColour m_NormalBack;
    VQCColour m_NormalText;
    VQCColour m_HighlightBack;
    VQCColour m_HighlightText;
    std::int32_t m_Size = 200;  // twips
    std::int16_t m_Bold = 0;
    std::int16_t m_Italic = 0;
    std::int16_t m_Underline = 0;
    std::int16_t m_Transparent = 1;
    VQCStringObj m_Face;  // the glyph-strip font
    std::int32_t m_Weight = 0;
    win::HFONT m_Font = nullptr;  // made on demand by a GDI path; deleted with the style
};

class VQCParaStyle : public VQCBase {
public:
    static constexpr std::uint32_t kMinRecordBytes = 29;

    std::int16_t Load(VQCInStream& stream);
    // The character style of m_CharStyleId in the title's style table, looked up on first use;
    // null (and looked up again next time) while the table has none.
    VQCCharStyle* GetCharStyle();

    std::int32_t m_Id = 0;
    std::int32_t m_Value2 = 0;  // kept, not interpreted
    std::int32_t m_CharStyleId = 0;
    char m_Alignment = 'L';
    std::int32_t m_SpaceBefore = 0;
    std::int32_t m_SpaceAfter = 0;
    std::int32_t m_FirstIndent = 0;
    std::int32_t m_OtherIndent = 0;

private:
    VQCCharStyle* m_CharStyle = nullptr;
};

class VQCStyleTable : public VQCBase {
public:
    // A count of character styles and the styles, then the same for paragraph styles. 0 when
    // a count is more than the stream can hold, a record is cut short or memory runs out.
    std::int16_t Load(VQCInStream& stream);
    // The first style of that id, in load order; null when there is none.
    VQCCharStyle* GetCharStyle(std::int32_t id);
    VQCParaStyle* GetParaStyle(std::int32_t id);

    VQCTypedList<VQCCharStyle>& GetCharStyles() { return m_CharStyles; }
    VQCTypedList<VQCParaStyle>& GetParaStyles() { return m_ParaStyles; }

private:
    VQCTypedList<VQCCharStyle> m_CharStyles;
    VQCTypedList<VQCParaStyle> m_ParaStyles;
};
