/*
 * Reads the title's text styles from a stream and finds them again by id. The table loads the
 * character styles first and the paragraph styles after them, in the order the stream holds them.
 * A paragraph style stores just the id of its character style and resolves it later through a
 * global hook, so it needs no pointer to the table.
 */
#include "graphics/VQCStyleTable.h"

#include <new>

#include "foundation/VQCInStream.h"
#include "graphics/VQTextHooks.h"
#include "platform/gdi/Gdi.h"

VQCCharStyle::VQCCharStyle() : m_NormalBack(255, 255, 255), m_Face("Arial") {}

VQCCharStyle::~VQCCharStyle() {
    // GDI will not delete a font that is still selected into a DC, so it has to be deselected
    // before the style goes.
    if (m_Font != nullptr) win::DeleteObject(m_Font);
}

std::int16_t VQCCharStyle::Load(VQCInStream& stream) {
    stream >> m_Id >> m_Value2 >> m_NormalBack >> m_NormalText >> m_HighlightBack >> m_HighlightText >> m_Size >>
        m_Bold >> m_Italic >> m_Underline >> m_Transparent >> m_Face >> m_Weight;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCParaStyle::Load(VQCInStream& stream) {
    std::uint8_t alignment = 'L';
    // The reading order is the record's layout and must not change. Seven 4-byte numbers and the
    // single alignment byte make up the 29 bytes of kMinRecordBytes.
    stream >> m_Id >> m_Value2 >> m_CharStyleId;
    stream.Get(alignment);
    m_Alignment = static_cast<char>(alignment);
    stream >> m_SpaceBefore >> m_SpaceAfter >> m_FirstIndent >> m_OtherIndent;
    return stream.fail() ? 0 : 1;
}

VQCCharStyle* VQCParaStyle::GetCharStyle() {
    if (m_CharStyle == nullptr) {
        const auto& hook = VQGetTextHooks().GetCharStyle;
        // Once found, the pointer is kept and m_CharStyleId is not consulted again, so the id has
        // to be set before the first successful call. The character style is not owned here.
        if (hook) m_CharStyle = hook(m_CharStyleId);
    }
    return m_CharStyle;
}

namespace {

template <class Style>
std::int16_t LoadStyles(VQCInStream& stream, VQCTypedList<Style>& list) {
    std::uint32_t count = 0;
    // The minimum record size lets an impossible count be refused before anything is allocated: 10
    // paragraph styles need at least 290 bytes.
    if (!stream.ReadCount(count, Style::kMinRecordBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* style = new (std::nothrow) Style;
        if (style == nullptr) return 0;
        if (style->Load(stream) == 0 || list.AddItem(style) == 0) {
            // The list has not taken this style, so it is deleted here. Styles added before the
            // failure stay in the list.
            delete style;
            return 0;
        }
    }
    return 1;
}

template <class Style>
Style* FindStyle(VQCTypedList<Style>& list, std::int32_t id) {
    for (Style* s = list.First(); s != nullptr; s = list.Next(s))
        if (s->m_Id == id) return s;
    return nullptr;
}

}  // namespace

std::int16_t VQCStyleTable::Load(VQCInStream& stream) {
    if (LoadStyles(stream, m_CharStyles) == 0) return 0;
    return LoadStyles(stream, m_ParaStyles);
}

VQCCharStyle* VQCStyleTable::GetCharStyle(std::int32_t id) { return FindStyle(m_CharStyles, id); }

VQCParaStyle* VQCStyleTable::GetParaStyle(std::int32_t id) { return FindStyle(m_ParaStyles, id); }
