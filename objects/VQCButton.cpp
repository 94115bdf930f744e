/*
 * Runs a push button from three pictures that it loads and frees itself, without the shared bitmap
 * cache. Drawing and the mouse methods first call EnsurePictures, so a button can be used before
 * anyone has realized it. A press shows the down picture, moving on and off the button while it is
 * captured swaps the two, and a release shows the up picture and may fire on_click. The Disabled
 * state flag and see-through pixels cut these paths short.
 */
#include "objects/VQCButton.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "platform/gdi/Gdi.h"

namespace {

void DeletePicture(VQCDib& picture) {
    if (!picture.IsNull()) win::DeleteObject(picture.GetHandle());
    // Nulling the picture makes a second call harmless, which Unrealize relies on, since both
    // Realize and the destructor run it.
    picture = VQCDib();
}

}  // namespace

VQCButton::VQCButton() { SetCursorName(g_HandCursorName.GetText()); }

VQCButton::~VQCButton() { VQCButton::Unrealize(); }

std::int16_t VQCButton::Realize() {
    Unrealize();
    // A button without an up or a down name counts as realized but has no pictures.
    if (m_UpName.IsEmpty() != 0 || m_DownName.IsEmpty() != 0) return 1;
    // A picture that cannot be had is reported once, not again on every move and draw, nor
    // from the cursor refresh that the report's box causes while the pictures load.
    m_LoadFailed = true;
    m_Up = LoadBitmap(m_UpName.GetText());
    if (m_Up.IsNull()) return 0;
    m_Down = LoadBitmap(m_DownName.GetText());
    if (m_Down.IsNull()) return 0;
    if (m_DisabledName.IsEmpty() == 0) {
        m_Disabled = LoadBitmap(m_DisabledName.GetText());
        if (m_Disabled.IsNull()) return 0;
    }
    m_LoadFailed = false;
    // No redraw here, as Realize may itself be running inside Draw.
    if (m_InitialState == 1) Disable(0);
    return 1;
}

std::int16_t VQCButton::Unrealize() {
    DeletePicture(m_Up);
    DeletePicture(m_Down);
    DeletePicture(m_Disabled);
    // Lets the next use try the files again after a failed load.
    m_LoadFailed = false;
    return 1;
}

std::int16_t VQCButton::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    VQReadStringRef(stream, m_UpName);
    VQReadStringRef(stream, m_DownName);
    VQReadStringRef(stream, m_DisabledName);
    stream >> m_InitialState >> m_Transparent;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCButton::ResetFlags() {
    VQCDisplayObject::ResetFlags();
    // This flag makes OnMouseDown stop media before it shows the down picture.
    SetFlags(kObjResetResources);
    return 1;
}

void VQCButton::EnsurePictures() {
    if (m_Up.IsNull() && !m_LoadFailed) Realize();
}

// Only a point on the button can lie on one of its see-through pixels: one off it while the
// button holds the press shows the up picture, and a release there draws it.
bool VQCButton::OnTransparentPixel(const VQCPoint& point) {
    return m_Transparent != 0 && GetObjectRect().Contains(point) != 0 && IsTransparentAt(m_Up, point) != 0;
}

std::int16_t VQCButton::Show(const VQCDib& picture) {
    return DrawImage(nullptr, nullptr, picture, m_Transparent != 0 ? 1 : 0);
}

std::int16_t VQCButton::Draw(VQCPort* surface, const VQCRect&) {
    if (GetVisible() == 0) return 1;
    EnsurePictures();
    // A disabled button without a disabled picture is drawn with its up picture.
    const bool disabled = TestStateFlags(kObjStateDisabled) != 0 && !m_Disabled.IsNull();
    return DrawImage(surface, nullptr, disabled ? m_Disabled : m_Up, m_Transparent != 0 ? 1 : 0);
}

std::int16_t VQCButton::OnMouseDown(const VQCPoint& point) {
    if (GetVisible() == 0) return 1;
    EnsurePictures();
    if (OnTransparentPixel(point) || TestStateFlags(kObjStateDisabled) != 0) return 1;
    if (TestFlags(kObjResetResources) != 0) StopMedia(0, VQRes::ALL);
    Show(m_Down);
    return 1;
}

std::int16_t VQCButton::OnClick(const VQCPoint& point, std::int16_t) {
    if (GetVisible() == 0) return 1;
    EnsurePictures();
    if (OnTransparentPixel(point)) return 1;
    ClearStateFlags(kObjStateSelected);
    if (TestStateFlags(kObjStateDisabled) != 0) return 1;
    // The up picture comes back even when the release is off the button; only a release inside the
    // rectangle fires the event, and a failed draw prevents it.
    if (Show(m_Up) == 0) return 0;
    if (GetObjectRect().Contains(point) != 0) FireEvent(VQEvt::on_click, GetTypeId().GetValue());
    return 1;
}

std::int16_t VQCButton::SetObjectCursor(const VQCPoint& point) {
    if (GetVisible() == 0) return 1;
    EnsurePictures();
    VQCEngine* engine = VQGetEngine();
    if (OnTransparentPixel(point)) {
        if (engine != nullptr) engine->SetCursor(g_ArrowCursorName.GetText());
        return 1;
    }
    const bool disabled = TestStateFlags(kObjStateDisabled) != 0;
    // While the button is held, leaving it shows the up picture and coming back shows the down
    // picture, so the user sees whether a release would count.
    if (IsCaptured() != 0 && !disabled) Show(GetObjectRect().Contains(point) != 0 ? m_Down : m_Up);
    if (engine != nullptr) engine->SetCursor(disabled ? g_ArrowCursorName.GetText() : GetCursorName().GetText());
    return 1;
}

std::int16_t VQCButton::GetTransparent() { return m_Transparent; }

std::int16_t VQCButton::Disable(std::int16_t redraw) {
    // The flag is set first, so the button is disabled even if the redraw fails or there is no
    // panel.
    SetStateFlags(kObjStateDisabled);
    if (redraw == 0) return redraw;
    VQCGraphic* owner = GetOwnerPanel();
    return owner != nullptr ? owner->Redraw(nullptr, &GetObjectRect(), 1) : 0;
}
