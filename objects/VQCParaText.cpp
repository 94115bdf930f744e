/*
 * Shows one styled paragraph, leaving line breaking, measuring and drawing to a VQCTextWriter made
 * afresh for each job. Load takes the text and a finished layout from the record, and Realize
 * looks up the style by its id. A new rectangle goes through SetRect to Layout, which counts the
 * lines again and may change the height. Without text or a style, layout and drawing do nothing.
 */
#include "objects/VQCParaText.h"

#include <algorithm>
#include <climits>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCTextWriter.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCScreenDC.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQTextHooks.h"

VQCParaText::VQCParaText() { SetCursorName("Arrow"); }

VQCParaText::~VQCParaText() = default;

std::int16_t VQCParaText::Realize() {
    // The lookup is a hook that may be unset; m_Style is then null, as the other methods expect it
    // may be.
    const auto& find = VQGetTextHooks().GetParaStyle;
    m_Style = find ? find(m_StyleId) : nullptr;
    // A paragraph without text or without a style draws nothing, but does not keep its page shut.
    return 1;
}

std::int16_t VQCParaText::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    std::int32_t kept = 0, length = 0;
    stream >> m_StyleId >> kept >> m_LineHeight >> length;
    m_KeptByte = static_cast<std::uint8_t>(kept & 0xFF);
    // The text and the auto-height word must be in the record.
    if (stream.fail() || length < 0 || static_cast<std::int64_t>(length) + 2 > stream.Remaining()) return 0;
    // The view is built on this buffer, so both are emptied together before a new text is read.
    m_Text.reset();
    m_TextView = VQCStringBase();
    m_TextLength = 0;
    if (length > 0) {
        // One byte more than the record's length, for the terminator that the writer's calls rely
        // on to find the end.
        m_Text.reset(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
        if (!m_Text) return 0;
        stream.Read(m_Text.get(), length);
        m_Text[length] = '\0';
        m_TextLength = length;
        m_TextView = VQCStringBase(m_Text.get());
    }
    stream >> m_AutoHeight;
    // The record's rectangle and line height count as a layout, so the first Draw does not measure
    // again.
    m_LaidOut = 1;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCParaText::Layout() {
    if (m_Text == nullptr || m_TextLength <= 0 || m_Style == nullptr) return 0;
    win::HDC dc = GetDC();
    // Only a device context from GetDC is released below; the screen's, used when there is none,
    // belongs to `screen`.
    const bool own = dc != nullptr;
    const VQCScreenDC screen;
    if (dc == nullptr) dc = screen.Get();
    VQCRect rect = GetObjectRect();
    {
        // The writer lives in its own block so that it is gone before the device context it uses
        // is released.
        VQCTextWriter writer(dc, m_Style, rect.GetTopLeft(), &rect);
        const std::int32_t lines = writer.CountLines(m_Text.get());
        m_LineHeight = writer.LineHeight();
        const std::int32_t height = writer.HeightOfLines(lines);
        if (m_AutoHeight != 0) {
            rect.bottom = static_cast<std::int16_t>(std::clamp<std::int32_t>(rect.top + height, INT16_MIN, INT16_MAX));
            // The base's SetRect is called on purpose: this class's own calls Layout and would
            // recurse without end.
            VQCDisplayObject::SetRect(rect);
        }
    }
    if (own) ReleaseDC(dc);
    m_LaidOut = 1;
    return 1;
}

// The whole paragraph is drawn whatever part of it `rect` asks for.
std::int16_t VQCParaText::Draw(VQCPort* surface, const VQCRect&) {
    if (surface == nullptr) return 1;
    if (m_LaidOut == 0) Layout();
    // The writer draws on the device context, so the rectangle is mapped to device coordinates
    // first.
    const VQCRect object = surface->GetState().m_LogicalToDevice.MapRect(GetObjectRect());
    if (surface->GetHDC() == nullptr || m_Style == nullptr || m_Text == nullptr) return 1;
    VQCTextWriter writer(surface->GetHDC(), m_Style, object.GetTopLeft(), &object);
    writer.DrawParagraph(m_Text.get(), 0);
    return 1;
}

std::int16_t VQCParaText::OnMouseDown(const VQCPoint&) { return 1; }

std::int16_t VQCParaText::OnClick(const VQCPoint& point, std::int16_t flag) {
    VQCDisplayObject::OnClick(point, flag);
    FireEvent(VQEvt::on_click, GetTypeId().GetValue());
    return 1;
}

std::int16_t VQCParaText::SetObjectCursor(const VQCPoint&) {
    if (VQCEngine* engine = VQGetEngine())
        engine->SetCursor(TestStateFlags(kObjStateDisabled) != 0 ? "Arrow" : GetCursorName().GetText());
    return 1;
}

std::int16_t VQCParaText::OnOpen() { return 1; }

void VQCParaText::SetRect(const VQCRect& rect) {
    VQCDisplayObject::SetRect(rect);
    Layout();
}

const VQCStringBase* VQCParaText::GetText() { return &m_TextView; }

const char* VQCParaText::FindBreak(VQCTextWriter& writer, std::int32_t offset, std::int32_t width) {
    // An offset equal to the length is allowed and points at the terminator.
    if (m_Text == nullptr || offset < 0 || offset > m_TextLength) return nullptr;
    return writer.FindBreak(m_Text.get() + offset, width);
}

VQCPoint VQCParaText::CharPosition(std::int32_t index) {
    const VQCRect rect = GetObjectRect();
    const VQCPoint corner = rect.GetTopLeft();
    if (m_Text == nullptr || index < 0 || index > m_TextLength || m_Style == nullptr) return corner;
    const std::int32_t top = rect.top + m_Style->m_SpaceBefore;
    // The first character needs no measuring: it stands at the first line's indent, below the
    // space before the paragraph.
    if (index == 0)
        return VQCPoint(static_cast<std::int16_t>(rect.left + m_Style->m_FirstIndent), static_cast<std::int16_t>(top));
    const VQCScreenDC screen;
    VQCTextWriter writer(screen.Get(), m_Style, corner, &rect);
    std::int64_t y = top;
    std::int32_t start = 0;
    std::int32_t indent = m_Style->m_FirstIndent;
    // Walks line by line until the one holding `index`. With breaks at 20 and 41, index 25 passes
    // the first line, adds one line height and stops on the second, where x is the width of the 5
    // characters from 20. Index 20 itself belongs to the second line.
    for (;;) {
        const char* end = FindBreak(writer, start, rect.GetWidth() - 1 - indent);
        if (end == nullptr || index < end - m_Text.get()) break;
        y += writer.LineHeight();
        start = static_cast<std::int32_t>(end - m_Text.get());
        // Lines after the first have their own indent, which also changes the width left for the
        // next break search.
        indent = m_Style->m_OtherIndent;
    }
    const std::int64_t x = static_cast<std::int64_t>(rect.left) + indent + writer.TextWidth(m_Text.get() + start, index - start);
    // Clamped before narrowing, so a far position stays at the 16-bit limit instead of wrapping to
    // the other side.
    return VQCPoint(static_cast<std::int16_t>(std::clamp<std::int64_t>(x, INT16_MIN, INT16_MAX)),
                    static_cast<std::int16_t>(std::clamp<std::int64_t>(y, INT16_MIN, INT16_MAX)));
}
