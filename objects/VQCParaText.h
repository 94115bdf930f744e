// The display object of the keyword "ParaText": one paragraph of text from the title data,
// drawn in a paragraph style of the title's style table by the text writer. The record comes
// laid out (rectangle and line height); the object lays itself out again when its rectangle
// changes. A click stops media and raises on_click.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCParaStyle;
class VQCTextWriter;

class VQCParaText : public VQCDisplayObject {
public:
    VQCParaText();
    ~VQCParaText() override;

    // 1 only with text and a paragraph style of the style id.
    std::int16_t Realize() override;
    // The base block, then style id, a kept value, line height, text length, the text and the
    // auto-height word. 0 for a length the record cannot hold or when the buffer cannot be had.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnOpen() override;
    // Takes the rectangle and lays the paragraph out again.
    void SetRect(const VQCRect& rect) override;
    // The paragraph (a view of the object's own text); empty without text.
    const VQCStringBase* GetText() override;

    // The point (panel coordinates) of character `index`; the object's top-left without text
    // or for an index outside 0 to the length.
    virtual VQCPoint CharPosition(std::int32_t index);
    // Counts the lines at the object's width and takes the height, with auto height, from them.
    virtual std::int16_t Layout();
    // The writer's break search on the text from `offset`.
    virtual const char* FindBreak(VQCTextWriter& writer, std::int32_t offset, std::int32_t width);

    std::int32_t GetTextLength() const { return m_TextLength; }
    std::int32_t GetStyleId() const { return m_StyleId; }
    VQCParaStyle* GetStyle() const { return m_Style; }
    std::uint8_t GetKeptByte() const { return m_KeptByte; }
    std::int16_t IsLaidOut() const { return m_LaidOut; }
    std::int16_t GetAutoHeight() const { return m_AutoHeight; }
    std::int32_t GetLineHeight() const { return m_LineHeight; }

private:
    std::unique_ptr<char[]> m_Text;
    VQCStringBase m_TextView;
    std::int32_t m_TextLength = 0;
    std::int32_t m_StyleId = 0;
    VQCParaStyle* m_Style = nullptr;
    std::uint8_t m_KeptByte = 0;
    std::int16_t m_LaidOut = 0;
    std::int16_t m_AutoHeight = 1;
    std::int32_t m_LineHeight = -1;
};
