/*
 * Prepares a DC for one outline or one fill and undoes the selection when the scope ends. Each
 * constructor picks a stock object or creates one, selects it, and selects a null object for the
 * other role, so a pen scope fills nothing and a brush scope draws no border. The destructors put
 * the old objects back before deleting a created one, as GDI will not delete an object still
 * selected into a DC. Background colour and mode are set too but not restored.
 */
#include "graphics/VQCDrawScopes.h"

#include "platform/gdi/Gdi.h"

namespace {

bool IsBlack(const VQCColour& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }
bool IsWhite(const VQCColour& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }

void SetBackground(win::HDC hdc, const VQCColour& back, std::int32_t transparent) {
    win::SetBkColor(hdc, back.GetPaletteRGB());
    win::SetBkMode(hdc, transparent ? win::TRANSPARENT : win::OPAQUE);
}

}  // namespace

VQCPenScope::VQCPenScope(win::HDC hdc, const VQCPen& pen, const VQCColour& back, std::int32_t transparent)
    : m_Hdc(hdc) {
    // With a null DC m_Hdc is null as well, so the destructor also returns at once.
    if (!hdc) return;
    win::HGDIOBJ use = nullptr;
    // The stock pens are solid and one unit wide, so a black pen of width 2 or a dashed one has to
    // be created.
    if (pen.m_Style == VQCPen::kSolid && pen.m_Width == 1 && IsBlack(pen.m_Colour)) {
        use = win::GetStockObject(win::BLACK_PEN);
    } else if (pen.m_Style == VQCPen::kSolid && pen.m_Width == 1 && IsWhite(pen.m_Colour)) {
        use = win::GetStockObject(win::WHITE_PEN);
    } else {
        const int style = pen.m_Style == VQCPen::kDashed   ? win::PS_DASH
                          : pen.m_Style == VQCPen::kDotted ? win::PS_DOT
                                                           : win::PS_SOLID;
        m_Created = win::CreatePen(style, pen.m_Width, pen.m_Colour.GetPaletteRGB());
        use = m_Created;
    }
    // If CreatePen failed, `use` is null and the DC keeps the pen it had; m_OldPen stays null and
    // the destructor skips it.
    if (use) m_OldPen = win::SelectObject(hdc, use);
    m_OldBrush = win::SelectObject(hdc, win::GetStockObject(win::NULL_BRUSH));
    SetBackground(hdc, back, transparent);
}

VQCPenScope::~VQCPenScope() {
    if (!m_Hdc) return;
    if (m_OldPen) win::SelectObject(m_Hdc, m_OldPen);
    if (m_OldBrush) win::SelectObject(m_Hdc, m_OldBrush);
    if (m_Created) win::DeleteObject(m_Created);
}

VQCBrushScope::VQCBrushScope(win::HDC hdc, const VQCPattern& pattern, const VQCColour& back,
                             std::int32_t transparent)
    : m_Hdc(hdc) {
    if (!hdc) return;
    win::HGDIOBJ use = nullptr;
    if (pattern.m_UsePattern == 0) {
        if (IsBlack(pattern.m_Colour)) {
            use = win::GetStockObject(win::BLACK_BRUSH);
        } else if (IsWhite(pattern.m_Colour)) {
            use = win::GetStockObject(win::WHITE_BRUSH);
        } else {
            m_Created = win::CreateSolidBrush(pattern.m_Colour.GetPaletteRGB());
            use = m_Created;
        }
    } else {
        // Monochrome rows are 16-bit words, each holding one pattern byte in its low byte.
        win::WORD rows[8];
        for (int i = 0; i < 8; ++i) rows[i] = pattern.m_Bits[i];
        // In a brush made from a monochrome bitmap, GDI paints 0 bits in the DC's text colour and
        // 1 bits in its background colour, so m_Colour plays no part here. The brush does not need
        // the bitmap once created, which is why it can be deleted at once.
        win::HBITMAP bitmap = win::CreateBitmap(8, 8, 1, 1, rows);
        if (bitmap) {
            m_Created = win::CreatePatternBrush(bitmap);
            win::DeleteObject(bitmap);
        }
        use = m_Created;
    }
    if (use) m_OldBrush = win::SelectObject(hdc, use);
    m_OldPen = win::SelectObject(hdc, win::GetStockObject(win::NULL_PEN));
    SetBackground(hdc, back, transparent);
}

VQCBrushScope::~VQCBrushScope() {
    if (!m_Hdc) return;
    if (m_OldBrush) win::SelectObject(m_Hdc, m_OldBrush);
    if (m_OldPen) win::SelectObject(m_Hdc, m_OldPen);
    if (m_Created) win::DeleteObject(m_Created);
}
