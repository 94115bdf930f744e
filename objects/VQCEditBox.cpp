/*
 * Shows one line of text over a picture, with a caret, a selection and editing by keyboard and
 * mouse. m_Text holds the characters, the caret and the anchor; measuring and drawing turn them
 * into pixels through the character style that Realize looks up. A key that changes m_Text leads
 * to a new overflow check, then either the group is told or the box redraws itself. Keys work only
 * while the page names this box as its focus object. Text measures are lazy: Realize marks them
 * stale and the next use computes them.
 */
#include "objects/VQCEditBox.h"

#include <algorithm>
#include <climits>

#include "engine/VQCActionQueue.h"
#include "engine/VQCCaret.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCTextWriter.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCSavedState.h"
#include "graphics/VQCScreenDC.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQCWindowPort.h"
#include "graphics/VQTextHooks.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCKeyMessage.h"

namespace {

constexpr std::int32_t kMsgKeyDown = 0x100;
constexpr std::int32_t kMsgChar = 0x102;
constexpr std::int32_t kMsgSysKeyDown = 0x104;
constexpr std::int32_t kMsgInterim = 0x10C;

constexpr std::int16_t kKeyDelete = 46;
constexpr char kBackspace = 8;

// MoveCaret commands.
constexpr std::int32_t kMoveLeft = 3;
constexpr std::int32_t kMoveRight = 4;
constexpr std::int32_t kMoveHome = 5;
constexpr std::int32_t kMoveEnd = 6;
constexpr std::int32_t kExtend = 4;  // added to 3 to 6: the caret alone moves

// A box that moves its selection under a drag redraws, which can move the mouse over another
// box: only one follows the mouse at a time.
bool g_InDragStep = false;

bool IsKeyDownMessage(std::int32_t message) { return message == kMsgKeyDown || message == kMsgSysKeyDown; }
bool IsCharacterMessage(std::int32_t message) { return message == kMsgChar || message == kMsgInterim; }
bool Held(win::UINT vk) { return (win::GetKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

// Coordinates are handed on as 16 bits, so a wider result is clamped instead of wrapping: 40000
// becomes 32767.
std::int16_t Narrow(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX)); }

VQCCaret* EngineCaret() {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->GetCaret() : nullptr;
}

}  // namespace

const VQCConstString VQCEditBox::s_CursorName("IBeam");

VQCEditBox::VQCEditBox() { SetCursorName(s_CursorName.GetText()); }

VQCEditBox::~VQCEditBox() {
    if (VQCCaret* caret = EngineCaret()) caret->ReleaseOwner(this);
    if (m_Group != nullptr) m_Group->Notify(kEditBoxGone, 0, 0, 0);
    FreePictures();
    // The panel forgets its focus child in the base destructor; the page asks the panel.
}

// Realize lets slots share one picture, so each handle is deleted only at its first place in the
// list. With only a normal picture loaded, the disabled slot equals it and is skipped. The slots
// are emptied at the end, so a second call deletes nothing.
void VQCEditBox::FreePictures() {
    const VQCDib pictures[] = {m_Focused, m_Normal, m_Disabled};
    for (std::size_t i = 0; i < std::size(pictures); ++i) {
        if (pictures[i].IsNull()) continue;
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j) seen = seen || pictures[j] == pictures[i];
        if (!seen) win::DeleteObject(pictures[i].GetHandle());
    }
    m_Focused = m_Normal = m_Disabled = VQCDib();
}

// --- properties -----------------------------------------------------------------------------

std::int16_t VQCEditBox::GetIntProperty(std::int32_t id, std::int32_t* out) {
    // The text is a string property, so for its id the type check alone gives the answer and out
    // is not written.
    return id == kPropText ? CheckPropertyType(id, kPropertyInt) : VQCDisplayObject::GetIntProperty(id, out);
}

std::int16_t VQCEditBox::SetIntProperty(std::int32_t id, std::int32_t value) {
    return id == kPropText ? CheckPropertyType(id, kPropertyInt) : VQCDisplayObject::SetIntProperty(id, value);
}

std::int16_t VQCEditBox::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    return id == kPropText ? CheckPropertyType(id, kPropertyBool) : VQCDisplayObject::GetBoolProperty(id, out);
}

std::int16_t VQCEditBox::SetBoolProperty(std::int32_t id, std::int16_t value) {
    return id == kPropText ? CheckPropertyType(id, kPropertyBool) : VQCDisplayObject::SetBoolProperty(id, value);
}

std::int16_t VQCEditBox::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropText) return VQCDisplayObject::GetStringProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = m_Text.GetText();
    return kPropertyOk;
}

std::int16_t VQCEditBox::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropText) return VQCDisplayObject::SetStringProperty(id, value);
    SetText(value, 1);
    return kPropertyOk;
}

std::int16_t VQCEditBox::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    if (id != kPropText) return VQCDisplayObject::DescribeProperty(id, nameId);
    if (nameId != nullptr) *nameId = kPropTextNameId;
    return kPropertyString;
}

// --- realize, load, measure and draw ----------------------------------------------------------

std::int16_t VQCEditBox::Realize() {
    SetFlags(kObjOwnCapture);
    FreePictures();
    // A text set before the style was known measured nothing.
    ResetMeasure();
    std::int16_t result = 1;
    // An empty name is no failure and leaves the slot null. A named picture that does not load
    // makes the result 0, but the other steps still run.
    const auto load = [&](const VQCStringBase& name, VQCDib& slot) {
        if (name.IsEmpty() != 0) return;
        slot = LoadBitmap(name.GetText());
        if (slot.IsNull()) result = 0;
    };
    load(m_FocusedName, m_Focused);
    load(m_NormalName, m_Normal);
    load(m_DisabledName, m_Disabled);
    // Missing pictures are borrowed. With only a focused name, all three slots share that picture;
    // with only a normal name, the disabled slot takes the normal one.
    if (m_Normal.IsNull() && m_Disabled.IsNull()) m_Normal = m_Disabled = m_Focused;
    if (m_Disabled.IsNull()) m_Disabled = m_Normal;
    if (m_Normal.IsNull()) m_Normal = m_Disabled;

    const auto& find = VQGetTextHooks().GetCharStyle;
    m_CharStyle = find ? find(m_CharStyleId) : nullptr;
    if (m_CharStyle == nullptr) {
        OhNoItsAnError(kMsgTemporaryError, "VQCEditBox::Character style specified was not defined");
        return 0;
    }
    return result;
}

// Only names and the style id are read here; Realize turns them into pictures and a style.
std::int16_t VQCEditBox::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    VQReadStringRef(stream, m_FocusedName);
    VQReadStringRef(stream, m_NormalName);
    VQReadStringRef(stream, m_DisabledName);
    stream >> m_CharStyleId;
    return stream.fail() ? 0 : 1;
}

// A negative height marks the measures as stale. Zero is a finished result, as when there is no
// style, and is not measured again until a reset.
void VQCEditBox::ResetMeasure() { m_LineHeight = -1; }

void VQCEditBox::MeasureText() {
    std::int32_t height = 0;
    if (m_CharStyle != nullptr) {
        win::HDC dc = GetDC();
        const VQCScreenDC screen;
        VQCTextWriter writer(dc != nullptr ? dc : screen.Get(), m_CharStyle, VQCPoint(0, 0), nullptr);
        height = writer.LineHeight();
        if (dc != nullptr) ReleaseDC(dc);
    }
    m_LineHeight = height;
    const VQCRect& rect = GetObjectRect();
    // Centres the line, relative to the top of the box. A box 30 high with a line of 16 gives (30
    // - 16 + 1) / 2 - 1 = 6 as the top and 6 + 16 + 1 = 23 as the bottom. A line taller than the
    // box gives a negative top.
    const std::int64_t top = (static_cast<std::int64_t>(rect.GetHeight()) - height + 1) / 2 - 1;
    m_TextRect.Set(0, Narrow(top), Narrow(rect.GetWidth()), Narrow(top + height + 1));
}

void VQCEditBox::EnsureMeasured() {
    if (m_LineHeight < 0) MeasureText();
}

std::int32_t VQCEditBox::TextLeft() { return GetObjectRect().left + m_TextRect.left; }

std::int32_t VQCEditBox::WidthOf(std::int32_t n) {
    if (m_CharStyle == nullptr) return 0;
    const VQCScreenDC screen;
    VQCTextWriter writer(screen.Get(), m_CharStyle, VQCPoint(0, 0), nullptr);
    return writer.TextWidth(m_Text.GetChars(), n);
}

// The point must be in the same coordinates as the object's rectangle, since the text's left edge
// is subtracted from it. Without a style the answer is 0.
std::int32_t VQCEditBox::CharAt(const VQCPoint& point) {
    if (m_CharStyle == nullptr) return 0;
    EnsureMeasured();
    const VQCScreenDC screen;
    VQCTextWriter writer(screen.Get(), m_CharStyle, VQCPoint(0, 0), nullptr);
    return writer.CharsInWidth(m_Text.GetChars(), point.x - TextLeft());
}

std::int16_t VQCEditBox::DrawPicture(VQCPort& surface, const VQCDib& picture) {
    if (picture.IsNull()) return 1;
    return DrawBitmap(&surface, picture, GetObjectRect(), VQCPoint(0, 0), 0);
}

void VQCEditBox::DrawText(VQCPort& surface, std::int32_t x, std::int32_t lo, std::int32_t hi) {
    const char* text = m_Text.GetChars();
    if (m_CharStyle == nullptr || text == nullptr || text[0] == '\0' || surface.GetHDC() == nullptr) return;
    // m_TextRect is relative to the box, hence the offset. The writer works on the device context
    // itself, so the start point and the clip are mapped to device coordinates first.
    VQCRect area = m_TextRect;
    area.Offset(GetObjectRect().left, GetObjectRect().top);
    const VQCTransform& toDevice = surface.GetState().m_LogicalToDevice;
    const VQCRect clip = toDevice.MapRect(area);
    const VQCPoint start = toDevice.MapPoint(VQCPoint(Narrow(x), area.top));
    VQCTextWriter writer(surface.GetHDC(), m_CharStyle, start, &clip);
    if (lo >= hi) {
        writer.DrawRun(-1, text, 0);
        return;
    }
    // With lo 2 and hi 5, characters 0 and 1 are drawn plain, 2 to 4 as selected, and the rest
    // from 5 on plain; -1 runs to the end of the string.
    writer.DrawRun(lo, text, 0);
    writer.DrawRun(hi - lo, text + lo, 1);
    writer.DrawRun(-1, text + hi, 0);
}

std::int16_t VQCEditBox::Draw(VQCPort* surface, const VQCRect&) {
    if (GetVisible() == 0 || surface == nullptr) return 0;
    // While the measures are stale, a focused box may have no caret yet or one of the old height,
    // so it is made here once the line height is known.
    if (m_LineHeight < 0) {
        MeasureText();
        if (HasFocus() && m_LineHeight > 0) MakeCaret();
    }
    VQCSavedState saved(*surface);
    surface->SetClipRect(GetObjectRect());
    const VQCDib* picture = &m_Normal;
    if (TestStateFlags(kObjStateDisabled) != 0 && !m_Disabled.IsNull())
        picture = &m_Disabled;
    else if (HasFocus())
        picture = &m_Focused;
    const std::int16_t result = DrawPicture(*surface, *picture);
    const std::int32_t caret = m_Text.GetCaret(), anchor = m_Text.GetAnchor();
    DrawText(*surface, TextLeft(), std::min(caret, anchor), std::max(caret, anchor));
    return result;
}

// --- caret and selection --------------------------------------------------------------------

void VQCEditBox::MakeCaret() {
    VQCCaret* caret = EngineCaret();
    if (caret == nullptr || m_LineHeight <= 0) return;
    caret->Create(this, m_TextRect.GetTopLeft(), Narrow(m_LineHeight));
    m_CaretHolder = 1;
    PlaceCaret();
}

void VQCEditBox::OnCaretLost() { m_CaretHolder = -1; }

void VQCEditBox::PlaceCaret() {
    VQCCaret* caret = EngineCaret();
    if (TestStateFlags(kObjStateDisabled) != 0 || caret == nullptr) return;
    EnsureMeasured();
    std::int32_t x = WidthOf(m_Text.GetCaret());
    // An offset at or past the width of the text rectangle sends the caret to the left edge. With
    // a width of 100, an offset of 99 stays and 100 becomes 0.
    if (x >= m_TextRect.GetWidth()) x = 0;
    caret->SetPosition(this, VQCPoint(Narrow(static_cast<std::int64_t>(m_TextRect.left) + x), m_TextRect.top));
}

// A negative caret or anchor leaves that end alone. A change redraws even with redraw 0, while a
// nonzero redraw forces it without a change. The result is 1 for a change, but also for a disabled
// box, where nothing is touched.
std::int16_t VQCEditBox::SetSelection(std::int32_t caret, std::int32_t anchor, std::int16_t redraw) {
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    bool changed = false;
    if (anchor >= 0 && anchor != m_Text.GetAnchor()) {
        m_Text.SetAnchor(anchor);
        changed = true;
    }
    if (caret >= 0 && caret != m_Text.GetCaret()) {
        m_Text.SetCaret(caret);
        changed = true;
    }
    if (!changed && redraw == 0) return 0;
    PlaceCaret();
    RedrawInOwner(GetObjectRect());
    return changed ? 1 : 0;
}

void VQCEditBox::GetSelection(std::int32_t* caret, std::int32_t* anchor) const {
    if (caret != nullptr) *caret = m_Text.GetCaret();
    if (anchor != nullptr) *anchor = m_Text.GetAnchor();
}

std::int16_t VQCEditBox::SetText(const VQCStringBase& text, std::int16_t redraw) {
    const std::int16_t result = m_Text.SetText(text.GetText() != nullptr ? text.GetText() : "");
    // Text wider than the box puts the caret at 0, other text puts it at the end. The new text
    // must be in first, because UpdateOverflow measures m_Text.
    const std::int32_t caret = UpdateOverflow() != 0 ? 0 : m_Text.GetLength();
    SetSelection(caret, caret, redraw);
    // Needed besides SetSelection, which returns early on a disabled box.
    if (redraw != 0) RedrawInOwner(GetObjectRect());
    return result;
}

std::int16_t VQCEditBox::SetTextAndCaret(const VQCStringBase& text, std::int16_t redraw, std::int16_t caretFlag) {
    const std::int16_t result = m_Text.SetText(text.GetText() != nullptr ? text.GetText() : "");
    if (caretFlag != 0) {
        const std::int32_t caret = UpdateOverflow() != 0 ? 0 : m_Text.GetLength();
        SetSelection(caret, caret, 0);
    }
    if (redraw != 0) RedrawInOwner(GetObjectRect());
    return result;
}

// The result points at a member that each call rebuilds, so a caller must not hold it across calls
// or beyond the life of the box.
const VQCStringBase* VQCEditBox::GetText() {
    m_TextView = VQCStringBase(m_Text.GetChars() != nullptr ? m_Text.GetChars() : "");
    return &m_TextView;
}

std::int16_t VQCEditBox::UpdateOverflow() {
    EnsureMeasured();
    const std::int16_t overflow = m_TextRect.GetWidth() < WidthOf(-1) ? 1 : 0;
    m_Text.SetLimit(overflow);
    return overflow;
}

// Measuring reads m_Text itself, so the longer text is put in for the test and the kept copy is
// put back afterwards.
std::int16_t VQCEditBox::WouldOverflow(char c) {
    const VQCStringObj kept = m_Text.GetText();
    VQCStringObj longer = kept;
    const char add[2] = {c, '\0'};
    longer += add;
    m_Text.SetText(longer.GetText());
    const std::int16_t overflow = UpdateOverflow();
    m_Text.SetText(kept.GetText());
    return overflow;
}

// --- focus ----------------------------------------------------------------------------------

bool VQCEditBox::HasFocus() {
    // Focus is not stored in the box. The page is asked each time, so a box without a panel or
    // page has none.
    VQCGraphic* panel = GetOwnerPanel();
    VQCPage* page = panel != nullptr ? panel->GetPage() : nullptr;
    return page != nullptr && page->GetFocusObject() == this;
}

void VQCEditBox::Refresh() {
    VQCPort* surface = CreateSurface();
    if (surface == nullptr) return;
    if (surface->IsWindowPort() != 0) static_cast<VQCWindowPort*>(surface)->Refresh(&GetObjectRect(), 0);
    DeleteSurface(surface);
}

VQCDisplayObject* VQCEditBox::GainFocus() {
    VQCGraphic* panel = GetOwnerPanel();
    VQCPage* page = panel != nullptr ? panel->GetPage() : nullptr;
    if (page == nullptr) return nullptr;
    VQCDisplayObject* previous = page->GetFocusObject();
    if (previous == this) return previous;
    page->SetFocusObject(this);
    // Set on m_Text directly, as SetSelection would refuse a disabled box; the Refresh below shows
    // the result.
    m_Text.SetCaret(m_Text.GetLength());
    m_Text.SetAnchor(m_Text.GetLength());
    if (TestStateFlags(kObjStateDisabled) == 0) {
        EnsureMeasured();
        MakeCaret();
    }
    Refresh();
    return previous;
}

VQCDisplayObject* VQCEditBox::LoseFocus() {
    if (!HasFocus()) return nullptr;
    m_Drag = 0;
    // HasFocus has proved that the panel and the page exist. Focus is cleared before the redraws,
    // so they show the box without it.
    GetOwnerPanel()->GetPage()->ClearFocusObject();
    SetSelection(0, 0, 1);
    if (VQCCaret* caret = EngineCaret()) caret->Hide(this);
    Refresh();
    return nullptr;
}

void VQCEditBox::Disable(std::int16_t redraw) {
    // The flag comes first, so SetSelection inside LoseFocus leaves the caret and the anchor as
    // they are. A box that had the focus is refreshed by LoseFocus even when redraw is 0.
    SetStateFlags(kObjStateDisabled);
    LoseFocus();
    if (redraw != 0) Refresh();
}

void VQCEditBox::Enable(std::int16_t redraw) {
    ClearStateFlags(kObjStateDisabled);
    if (redraw != 0) Refresh();
}

VQCDisplayObject* VQCEditBox::SetGroup(VQCDisplayObject* group) {
    VQCDisplayObject* previous = m_Group;
    m_Group = group;
    return previous;
}

// --- mouse ----------------------------------------------------------------------------------

std::int16_t VQCEditBox::OnMouseDown(const VQCPoint& point) {
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    if (GetObjectRect().Contains(point) == 0) return 1;
    if (VQCGraphic* panel = GetOwnerPanel()) panel->CaptureObject(this);
    StopMedia(0, VQRes::ALL);
    // A press on a box without focus moves no caret: focus comes with the release, in OnClick.
    if (HasFocus()) {
        m_Drag = 1;
        if (m_Text.GetLength() > 0) {
            const std::int32_t at = CharAt(point);
            SetSelection(at, at, 1);
        }
    }
    return 1;
}

std::int16_t VQCEditBox::OnClick(const VQCPoint& point, std::int16_t) {
    // Capture is given back before the disabled test, so a box disabled during the press does not
    // keep the mouse.
    if (VQCGraphic* panel = GetOwnerPanel(); panel != nullptr && panel->GetCapturedObject() == this)
        panel->ClearCapturedObject();
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    m_Drag = 0;
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    if (HasFocus()) {
        // Passing -1 keeps the anchor set by the press: pressed at 2 and released at 6, characters
        // 2 to 5 are selected.
        if (m_Text.GetLength() > 0) SetSelection(CharAt(point), -1, 1);
    } else if (GetObjectRect().Contains(point) != 0) {
        GainFocus();
    }
    return 1;
}

std::int16_t VQCEditBox::SetObjectCursor(const VQCPoint& point) {
    if (VQCEngine* engine = VQGetEngine()) {
        const char* name = TestStateFlags(kObjStateDisabled) != 0 ? g_ArrowCursorName.GetText()
                           : HasFocus()                           ? s_CursorName.GetText()
                                                                  : GetCursorName().GetText();
        engine->SetCursor(name);
    }
    if (m_Drag != 0 && !g_InDragStep) {
        g_InDragStep = true;
        SetSelection(CharAt(point), -1, 0);
        g_InDragStep = false;
    }
    return 1;
}

std::int16_t VQCEditBox::OnOpen() { return 1; }

// --- keys -----------------------------------------------------------------------------------

std::int32_t VQCEditBox::CaretCommandForKey(const VQCKeyMessage& key) const {
    std::int32_t command = 0;
    switch (key.m_Key) {
    case 35: command = kMoveEnd; break;
    case 36: command = kMoveHome; break;
    case 37: command = kMoveLeft; break;
    case 39: command = kMoveRight; break;
    default: return 0;
    }
    // Control is applied before Shift, because it compares the plain commands. Control with Shift
    // and Left goes from 3 to 5 to 9, which moves the caret to the start and leaves the anchor.
    if (Held(win::VK_CONTROL)) {
        if (command == kMoveLeft) command = kMoveHome;
        if (command == kMoveRight) command = kMoveEnd;
    }
    if (Held(win::VK_SHIFT)) command += kExtend;
    return command;
}

std::int16_t VQCEditBox::InsertCharacter(const VQCKeyMessage& key, char c) {
    const char text[2] = {c, '\0'};
    const bool interim = key.m_Message == kMsgInterim;
    // A plain character that follows no interim one just replaces the selection. The other cases
    // go on below, where an earlier interim character is selected first so that Replace overwrites
    // it.
    if (!interim && key.m_PrevInterim == 0) return m_Text.Replace(text, 0);
    if (m_Text.IsSelectionEmpty() != 0) {
        PlaceCaret();
        // The interim character shown before goes.
        if (key.m_PrevInterim != 0) m_Text.MoveCaret(kMoveRight + kExtend);
    }
    const std::int16_t result = m_Text.Replace(text, interim ? 1 : 0);
    // Leaves the selection empty, which the branch above tests for when the next character comes.
    m_Text.SetCaret(m_Text.GetAnchor());
    return result;
}

std::int16_t VQCEditBox::HandleKey(VQCKeyMessage& key) {
    if (IsKeyDownMessage(key.m_Message)) {
        if (key.m_Key != kKeyDelete) return m_Text.MoveCaret(CaretCommandForKey(key));
        // With nothing selected, the character to the right is selected first, so both cases end
        // in the same Replace. Backspace does the same to the left.
        if (m_Text.IsSelectionEmpty() != 0) m_Text.MoveCaret(kMoveRight + kExtend);
        return m_Text.Replace("", 0);
    }
    // Returning 0 tells OnKey that nothing changed, so it neither redraws nor notifies the group.
    if (!IsCharacterMessage(key.m_Message)) return 0;
    const char c = static_cast<char>(key.m_Key & 0xFF);
    if (c == kBackspace) {
        if (m_Text.IsSelectionEmpty() != 0) m_Text.MoveCaret(kMoveLeft + kExtend);
        return m_Text.Replace("", 0);
    }
    // A NUL cannot be part of the text.
    if (c == 0 || c == 9 || c == 10 || c == 13 || c == 27) return 0;
    return InsertCharacter(key, c);
}

std::int16_t VQCEditBox::OnKey(VQCKeyMessage& key) {
    // Pages without a focus object hand keys to every object.
    if (!HasFocus()) return 1;
    // The group sees the key first, and a nonzero answer keeps it from the box.
    if (m_Group != nullptr && m_Group->OnKey(key) != 0) return 1;
    if (HandleKey(key) == 0) return 1;
    UpdateOverflow();
    if (m_Group != nullptr) {
        // With a group, the box neither places the caret nor redraws here; the last argument marks
        // an interim character.
        m_Group->Notify(kEditBoxTextTyped, 0, 0, key.m_Message == kMsgInterim ? 1 : 0);
        return 1;
    }
    if (key.m_Message != kMsgInterim) PlaceCaret();
    RedrawInOwner(GetObjectRect());
    return 1;
}

void VQEditBoxCaretLost(VQCDisplayObject* owner) {
    // The cast gives null for a null owner and for owners of other classes, which are ignored.
    if (auto* box = dynamic_cast<VQCEditBox*>(owner)) box->OnCaretLost();
}
