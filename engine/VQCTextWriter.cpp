/*
 * Draws and measures text with a bitmap font, using the device context's current position as the
 * pen. The constructors take the styles and pass to Start, which sets the clip, finds the font,
 * places the pen and caches the line height. DrawParagraph moves the pen to the first line, has
 * FindBreak cut the text into runs for DrawRun, and calls NewLine between them. CountLines repeats
 * the same break and indent steps without drawing, so the two must change together. Styles and
 * font are borrowed pointers that the destructor does not delete.
 */
#include "engine/VQCTextWriter.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQTextHooks.h"
#include "platform/gdi/Gdi.h"

namespace {

bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '-'; }

// Positions and sizes from the title data can be anything: sums are made wide and cut.
std::int32_t Cut(std::int64_t v) {
    // Saturates instead of wrapping: a sum of 3000000000 becomes INT32_MAX rather than a negative
    // coordinate.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

VQCTextWriter::VQCTextWriter(win::HDC hdc, VQCCharStyle* style, const VQCPoint& start, const VQCRect* clip) {
    if (hdc != nullptr) m_CharStyle = style;
    Start(hdc, start, clip);
}

VQCTextWriter::VQCTextWriter(win::HDC hdc, VQCParaStyle* style, const VQCPoint& start, const VQCRect* clip)
    : m_ParaStyle(style) {
    if (hdc != nullptr && style != nullptr) m_CharStyle = style->GetCharStyle();
    Start(hdc, start, clip);
}

VQCTextWriter::~VQCTextWriter() {
    m_CharStyle = nullptr;
    m_ParaStyle = nullptr;
    m_Hdc = nullptr;
}

void VQCTextWriter::Start(win::HDC hdc, const VQCPoint& start, const VQCRect* clip) {
    if (clip != nullptr) {
        m_HasClip = 1;
        m_ClipLeft = clip->left;
        m_ClipTop = clip->top;
        m_ClipRight = clip->right;
        m_ClipBottom = clip->bottom;
        // One less than the clip's extent: edges at 10 and 110 give a width of 99.
        m_Width = m_ClipRight - m_ClipLeft - 1;
    }
    // The clip and width are set before this return, so a writer without a device context still
    // knows its width, but it has no font and measures text as 0.
    if (hdc == nullptr) return;
    m_Hdc = hdc;
    const auto& find = VQGetTextHooks().FindGlyphFont;
    if (m_CharStyle != nullptr && find) m_Font = find(m_CharStyle->m_Face.GetText() ? m_CharStyle->m_Face.GetText() : "");
    if (m_Font != nullptr) m_Font->Realize();
    MoveTo(start.x, start.y);
    m_LeftOrigin = start.x;
    // Called for its side effect: it fills m_LineHeight now that the font is known.
    LineHeight();
}

void VQCTextWriter::MoveTo(std::int64_t x, std::int64_t y) {
    if (m_Hdc != nullptr) win::MoveToEx(m_Hdc, Cut(x), Cut(y), nullptr);
}

win::POINT VQCTextWriter::Pen() const {
    win::POINT pen{};
    if (m_Hdc != nullptr) win::GetCurrentPositionEx(m_Hdc, &pen);
    return pen;
}

VQCPoint VQCTextWriter::GetPosition() const {
    const win::POINT pen = Pen();
    return VQCPoint(static_cast<std::int16_t>(pen.x), static_cast<std::int16_t>(pen.y));
}

std::int32_t VQCTextWriter::FirstIndent() const { return m_ParaStyle != nullptr ? m_ParaStyle->m_FirstIndent : 0; }

std::int32_t VQCTextWriter::OtherIndent() const { return m_ParaStyle != nullptr ? m_ParaStyle->m_OtherIndent : 0; }

std::int32_t VQCTextWriter::Width(const char* text, std::int32_t n) const {
    if (m_Font == nullptr || text == nullptr) return 0;
    // A negative count means the whole text, which is passed to the font as the largest possible
    // count.
    return m_Font->TextWidth(text, n < 0 ? INT32_MAX : n);
}

std::int16_t VQCTextWriter::DrawRun(std::int32_t count, const char* text, std::int16_t highlight) {
    if (m_Hdc == nullptr || text == nullptr || count == 0 || m_CharStyle == nullptr) return 1;
    // strnlen stops at the terminator, so a count beyond the end of the text is cut to its real
    // length.
    const std::size_t length = count < 0 ? std::strlen(text) : ::strnlen(text, static_cast<std::size_t>(count));
    const VQCCharStyle& s = *m_CharStyle;
    // Highlighted text is drawn opaque even in a transparent style, since otherwise the highlight
    // background colour would not show.
    const int mode = (s.m_Transparent == 0 || highlight != 0) ? win::OPAQUE : win::TRANSPARENT;
    const int oldMode = win::SetBkMode(m_Hdc, mode);
    const win::COLORREF oldText =
        win::SetTextColor(m_Hdc, (highlight != 0 ? s.m_HighlightText : s.m_NormalText).GetPaletteRGB());
    const win::COLORREF oldBack =
        win::SetBkColor(m_Hdc, (highlight != 0 ? s.m_HighlightBack : s.m_NormalBack).GetPaletteRGB());
    if (m_Font != nullptr)
        m_Font->DrawText(m_Hdc, text, highlight, m_ClipLeft, m_ClipTop, m_HasClip != 0 ? m_ClipRight : INT32_MAX,
                         m_ClipBottom, static_cast<std::int32_t>(length));
    // The context belongs to the caller, so its colours and background mode are put back as they
    // were.
    win::SetBkColor(m_Hdc, oldBack);
    win::SetTextColor(m_Hdc, oldText);
    win::SetBkMode(m_Hdc, oldMode);
    return 1;
}

// Returns a pointer just past the break character, so the space or hyphen stays on the line it
// ends. With glyphs 10 wide and a width of 35, "ab cd" has a break at 30, then "c" reaches 40, and
// the result points at "cd".
const char* VQCTextWriter::FindBreak(const char* text, std::int32_t width) {
    if (text == nullptr) return nullptr;
    if (width == 0) width = m_Width;
    // Widths only grow along the text, so one pass answers both questions: whether all of
    // it fits, and the last break whose prefix is narrower than the width.
    std::int64_t sum = 0;
    const char* last = nullptr;
    for (const char* p = text; *p != '\0'; ++p) {
        if (m_Font != nullptr) sum += m_Font->CharWidth(static_cast<std::uint8_t>(*p));
        if (sum > width) return last;
        // The comparison is strict: a break that ends exactly at the width is not taken, although
        // text of exactly that width still counts as fitting.
        if (IsBreak(*p) && sum < width) last = p + 1;
    }
    return nullptr;
}

std::int16_t VQCTextWriter::DrawParagraph(const char* text, std::int16_t highlight) {
    const char alignment = m_ParaStyle != nullptr && (m_ParaStyle->m_Alignment == 'C' || m_ParaStyle->m_Alignment == 'R')
                               ? m_ParaStyle->m_Alignment
                               : 'L';
    std::int32_t indent = FirstIndent();
    std::int16_t result = 1;
    BeginParagraph();
    const auto align = [&](const char* line, std::int32_t n) {
        if (alignment == 'L') return;
        // With a width of 200 and a line of 120, the spare 80 becomes the offset for 'R' and 40
        // for 'C'. The new position is counted from the left origin, so it replaces the indent set
        // by BeginParagraph or NewLine.
        std::int64_t offset = static_cast<std::int64_t>(m_Width) - Width(line, n);
        if (alignment == 'C') offset /= 2;
        MoveTo(m_LeftOrigin + offset, Pen().y);
    };
    // The indent belongs to the line about to be broken: the first line uses the first indent, and
    // the loop step switches to the other indent for the rest.
    for (const char* p = text; p != nullptr && *p != '\0'; indent = OtherIndent()) {
        const char* end = FindBreak(p, Cut(static_cast<std::int64_t>(m_Width) - indent));
        // Null means the rest goes out as one run, either because it fits or because no usable
        // break was found, and that run is the last.
        if (end == nullptr) {
            align(p, -1);
            result = DrawRun(-1, p, highlight);
            break;
        }
        const auto n = static_cast<std::int32_t>(end - p);
        align(p, n);
        result = DrawRun(n, p, highlight);
        NewLine();
        p = end;
    }
    EndParagraph();
    return result;
}

std::int32_t VQCTextWriter::CountLines(const char* text) {
    if (text == nullptr) return 0;
    std::int32_t lines = 0;
    std::int32_t indent = FirstIndent();
    const char* p = text;
    // The test comes after the body, so an empty text counts as one line, though DrawParagraph
    // draws no run for it.
    do {
        ++lines;
        p = FindBreak(p, Cut(static_cast<std::int64_t>(m_Width) - indent));
        indent = OtherIndent();
    } while (p != nullptr && *p != '\0');
    return lines;
}

std::int32_t VQCTextWriter::TextWidth(const char* text, std::int32_t n, std::int32_t offset) {
    m_LastWidth = 0;
    if (text == nullptr || n == 0) return 0;
    // Checks each character up to the offset, so an offset beyond the terminator gives 0 instead
    // of reading past the text.
    for (std::int32_t i = 0; i < offset; ++i)
        if (text[i] == '\0') return 0;
    m_LastWidth = Width(text + (offset > 0 ? offset : 0), n);
    return m_LastWidth;
}

std::int32_t VQCTextWriter::CharsInWidth(const char* text, std::int32_t width) {
    if (m_Hdc == nullptr || text == nullptr || width <= 0) return 0;
    std::int64_t sum = 0;
    std::int32_t i = 0;
    for (; text[i] != '\0'; ++i) {
        if (m_Font != nullptr) sum += m_Font->CharWidth(static_cast<std::uint8_t>(text[i]));
        // The character that reaches the width is included: with glyphs 10 wide and a width of 25,
        // the sum gets to 30 at the third character and the result is 3.
        if (sum >= width) return i + 1;
    }
    return i;
}

std::int32_t VQCTextWriter::LineHeight() {
    if (m_LineHeight < 1) m_LineHeight = m_Font != nullptr ? m_Font->GetHeight() : 0;
    return m_LineHeight;
}

std::int32_t VQCTextWriter::HeightOfLines(std::int32_t n) {
    // Three lines of height 12 with 4 before and 6 after give 36 + 10 = 46.
    std::int64_t height = static_cast<std::int64_t>(n) * LineHeight();
    if (m_ParaStyle != nullptr) height += static_cast<std::int64_t>(m_ParaStyle->m_SpaceBefore) + m_ParaStyle->m_SpaceAfter;
    return Cut(height);
}

VQCColour VQCTextWriter::GetHighlightBackColour() const {
    return m_CharStyle != nullptr ? m_CharStyle->m_HighlightBack : VQCColour(0, 0, 0);
}

void VQCTextWriter::BeginParagraph() {
    const win::POINT pen = Pen();
    MoveTo(static_cast<std::int64_t>(m_LeftOrigin) + FirstIndent(), static_cast<std::int64_t>(pen.y) + (m_ParaStyle != nullptr ? m_ParaStyle->m_SpaceBefore : 0));
}

void VQCTextWriter::NewLine() {
    LineHeight();
    const win::POINT pen = Pen();
    // Moves down from the pen's current y but takes x from the left origin, so the width of the
    // run just drawn has no effect.
    MoveTo(static_cast<std::int64_t>(m_LeftOrigin) + OtherIndent(), static_cast<std::int64_t>(pen.y) + m_LineHeight);
}

void VQCTextWriter::EndParagraph() {
    const win::POINT pen = Pen();
    MoveTo(m_LeftOrigin, static_cast<std::int64_t>(pen.y) + (m_ParaStyle != nullptr ? m_ParaStyle->m_SpaceAfter : 0));
}
