// Lays out and draws styled text on a device context with the title's glyph-strip fonts:
// breaks paragraphs into lines after spaces, tabs and hyphens, applies a paragraph style's
// spacing, indents and alignment, and measures text for the objects that show it. The pen is
// the DC's current position (the top-left of the next glyph). Made for one job.
#pragma once

#include <cstdint>

#include "engine/VQCEventObject.h"
#include "foundation/VQCColour.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"

class VQCBitmapFont;
class VQCCharStyle;
class VQCParaStyle;

class VQCTextWriter : public VQCEventObject {
public:
    // Without a clip rectangle the writer is 1000 wide and has no right clip.
    VQCTextWriter(win::HDC hdc, VQCCharStyle* style, const VQCPoint& start, const VQCRect* clip);
    VQCTextWriter(win::HDC hdc, VQCParaStyle* style, const VQCPoint& start, const VQCRect* clip);
    ~VQCTextWriter() override;

    // Draws `count` characters (all of them when negative or past the end) at the pen in the
    // normal or highlight colours; nothing without a DC, style, text or count. 1.
    std::int16_t DrawRun(std::int32_t count, const char* text, std::int16_t highlight);
    // The whole paragraph with its breaks, indents, spacing and alignment; the last run's result.
    std::int16_t DrawParagraph(const char* text, std::int16_t highlight);
    // The break after which the longest prefix narrower than `width` (0: the writer's width)
    // ends; null when the whole text fits or when even its first word is too wide.
    const char* FindBreak(const char* text, std::int32_t width);

    // Lines DrawParagraph would make; 0 for a null text.
    std::int32_t CountLines(const char* text);
    // Sum of the glyph widths of n characters from text + offset (n = -1: to the terminator);
    // kept as the last width.
    std::int32_t TextWidth(const char* text, std::int32_t n = -1, std::int32_t offset = 0);
    // The smallest number of leading characters whose width reaches `width`, or the text's
    // length when it never does; 0 without DC, text or a positive width.
    std::int32_t CharsInWidth(const char* text, std::int32_t width);
    std::int32_t LineHeight();
    // n lines, with the paragraph style's space before and after.
    std::int32_t HeightOfLines(std::int32_t n);
    // Black without a character style.
    VQCColour GetHighlightBackColour() const;

    void BeginParagraph();
    void NewLine();
    void EndParagraph();
    VQCPoint GetPosition() const;

    std::int32_t GetWidth() const { return m_Width; }
    std::int32_t GetLastWidth() const { return m_LastWidth; }
    VQCCharStyle* GetCharStyle() const { return m_CharStyle; }
    VQCBitmapFont* GetFont() const { return m_Font; }

private:
    void Start(win::HDC hdc, const VQCPoint& start, const VQCRect* clip);
    void MoveTo(std::int64_t x, std::int64_t y);
    win::POINT Pen() const;
    std::int32_t FirstIndent() const;
    std::int32_t OtherIndent() const;
    std::int32_t Width(const char* text, std::int32_t n) const;

    VQCCharStyle* m_CharStyle = nullptr;
    VQCParaStyle* m_ParaStyle = nullptr;
    VQCBitmapFont* m_Font = nullptr;
    win::HDC m_Hdc = nullptr;
    std::int32_t m_LineHeight = -1;
    std::int32_t m_Width = 1000;
    std::int32_t m_LeftOrigin = 0;
    std::int32_t m_LastWidth = 0;
    std::int32_t m_ClipLeft = 0;
    std::int32_t m_ClipTop = 0;
    std::int32_t m_ClipRight = 0;
    std::int32_t m_ClipBottom = 0;
    std::int16_t m_HasClip = 0;
};
