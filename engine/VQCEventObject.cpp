/*
 * Gives objects their event, script scope and picture handling. FireEvent posts the actions bound
 * to an event at the object first, then at the active page, its definition, its template and the
 * title, with hooks run before and after. A scope loaded for an object is shared with the global
 * scope list, which decides who deletes it. Many of the remaining methods are fixed default
 * answers.
 */
#include "engine/VQCEventObject.h"

#include "engine/VQCAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScriptScopes.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQPictureLoad.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"

VQCEventObject::VQCEventObject() = default;

VQCEventObject::~VQCEventObject() {
    // The member is cleared before the scope goes, so nothing reached during its removal finds it
    // through this object. A 0 from Remove means that the list did not hold the scope, and it is
    // then deleted here.
    if (m_Scope != nullptr) {
        VQCScriptScopeBase* scope = m_Scope;
        m_Scope = nullptr;
        if (!VQCScriptScopeList::Exists() || VQCScriptScopeList::Get().Remove(scope) == 0) delete scope;
    }
}

std::int16_t VQCEventObject::ReservedQuery(std::int32_t) { return 0; }
VQCStringObj VQCEventObject::GetFileName() { return VQCStringObj(); }
win::HDC VQCEventObject::GetDC() { return nullptr; }
std::int16_t VQCEventObject::ReleaseDC(win::HDC) { return 0; }
VQCPort* VQCEventObject::CreateSurface() { return nullptr; }
std::int16_t VQCEventObject::DeleteSurface(VQCPort*) { return 0; }
std::int16_t VQCEventObject::OnDC(win::HDC) { return 1; }
VQCEventObject* VQCEventObject::GetOwner() { return nullptr; }
std::int16_t VQCEventObject::OnMediaReset() { return 0; }
// The property accessors report kPropertyMissing and leave the output argument untouched.
std::int16_t VQCEventObject::GetIntProperty(std::int32_t, std::int32_t*) { return kPropertyMissing; }
std::int16_t VQCEventObject::SetIntProperty(std::int32_t, std::int32_t) { return kPropertyMissing; }
std::int16_t VQCEventObject::GetBoolProperty(std::int32_t, std::int16_t*) { return kPropertyMissing; }
std::int16_t VQCEventObject::SetBoolProperty(std::int32_t, std::int16_t) { return kPropertyMissing; }
std::int16_t VQCEventObject::GetStringProperty(std::int32_t, VQCStringObj*) { return kPropertyMissing; }
std::int16_t VQCEventObject::SetStringProperty(std::int32_t, const VQCStringBase&) { return kPropertyMissing; }
// kPropertyNone is the answer that CheckPropertyType turns into kPropertyMissing.
std::int16_t VQCEventObject::DescribeProperty(std::int32_t, std::int32_t*) { return kPropertyNone; }
std::int16_t VQCEventObject::GlobalWord() { return 0; }
std::int16_t VQCEventObject::GetObjectKind() { return kObjectKindBase; }
std::int16_t VQCEventObject::Realize() { return 1; }
std::int16_t VQCEventObject::Unrealize() { return 1; }

// Goes from the narrowest level to the widest. Without an engine only the object's own bindings
// run, still between the two hook calls.
void VQCEventObject::FireEvent(VQCTypeId eventType, std::int16_t subId) {
    const auto self = reinterpret_cast<VQHookParam>(this);
    VQRunEventHooksBefore(eventType, subId, self);
    RunBindings(&m_Bindings, eventType);
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) {
        VQCPage* page = engine->GetActivePage();
        // The page, definition and template levels need an active page whose window is open; the
        // title bindings below run without one.
        if (page != nullptr && engine->IsPageWindowOpen(page) != 0) {
            RunBindings(&page->GetBindings(), eventType);
            if (VQCPageDefinition* definition = page->GetPageDefinition()) {
                RunBindings(&definition->GetBindings(), eventType);
                if (VQCTemplateStore* store = engine->GetTemplateStore())
                    RunBindings(store->GetTemplateBindings(definition->GetTemplateId()), eventType);
            }
        }
        if (VQCTemplateStore* store = engine->GetTemplateStore()) RunBindings(&store->GetTitleBindings(), eventType);
    }
    VQRunEventHooksAfter(eventType, subId, self);
}

// Accepts null, because the template store's lookup result is passed in unchecked. Matching
// actions are posted in list order.
void VQCEventObject::RunBindings(VQCEventBindingList* bindings, VQCTypeId eventType) {
    if (bindings == nullptr) return;
    bool failed = false;
    for (VQCEventBinding* b = bindings->First(); b != nullptr; b = bindings->Next(b)) {
        if (b->GetEventType() != eventType || b->GetActions() == nullptr) continue;
        VQCActionList* actions = b->GetActions();
        for (VQCAction* a = actions->First(); a != nullptr; a = actions->Next(a)) {
            if (IsActionTypeDisabled(a->GetType()) != 0) continue;
            // A failed post does not stop the actions after it; it is only remembered.
            if (a->Post() == 0) failed = true;
        }
    }
    // Ends the busy state once for the whole list, however many posts failed.
    if (failed)
        if (VQCEngine* engine = VQGetEngine()) engine->EndBusy();
}

// Looks only at this object's own bindings, not at those of the page, template or title that
// FireEvent also runs. One running action is enough for 0; an event without bindings is idle.
std::int16_t VQCEventObject::IsEventIdle(VQCTypeId eventType) {
    for (VQCEventBinding* b = m_Bindings.First(); b != nullptr; b = m_Bindings.Next(b)) {
        if (b->GetEventType() != eventType || b->GetActions() == nullptr) continue;
        VQCActionList* actions = b->GetActions();
        for (VQCAction* a = actions->First(); a != nullptr; a = actions->Next(a))
            if (a->IsRunning() != 0) return 0;
    }
    return 1;
}

// Tells a property that is absent from one of another kind: kPropertyNone gives kPropertyMissing,
// any other mismatch kPropertyWrongKind. The id kPropertyAnyKind passes without a look-up.
std::int16_t VQCEventObject::CheckPropertyType(std::int32_t id, std::int16_t expectedKind) {
    if (id == kPropertyAnyKind) return kPropertyOk;
    std::int32_t nameId = 0;
    const std::int16_t kind = DescribeProperty(id, &nameId);
    if (kind == expectedKind) return kPropertyOk;
    return kind != kPropertyNone ? kPropertyWrongKind : kPropertyMissing;
}

std::int16_t VQCEventObject::LoadScope(VQCInStream& stream) {
    std::int16_t present = 0;
    stream >> present;
    if (stream.fail()) return 0;
    // An object without a scope is valid, so this counts as a successful load.
    if (present == 0) return 1;
    VQCScriptScopeBase* scope = VQCreateScriptScope();
    if (scope == nullptr) return 0;
    // The old scope goes only after the new one exists, so a failed creation leaves it in place.
    if (m_Scope != nullptr && VQCScriptScopeList::Get().Remove(m_Scope) == 0) delete m_Scope;
    scope->SetOwner(this);
    m_Scope = scope;
    const std::int16_t kind = GetObjectKind();
    // Script functions and script bodies keep their scope off the global list; the destructor then
    // finds it missing there and deletes it directly.
    if (kind != kObjectKindScriptFunction && kind != kObjectKindScriptBody) VQCScriptScopeList::Get().Push(scope);
    // The scope is attached before it loads and stays attached when the load fails.
    return scope->Load(stream);
}

// GetImageFileType both names the format and hands back the open file. Any failure or unknown
// format ends in a null picture; quiet holds back only the out-of-memory message for bitmaps.
VQCDib VQCEventObject::LoadPicture(const char* name, std::int16_t quiet) {
    win::HFILE file = win::HFILE_ERROR;
    const std::int16_t kind = GetImageFileType(name, &file);
    VQCDib dib;
    if (kind == kImageGif) {
        std::int16_t status = 0;
        dib = ReadGifFile(file, name, &status, 0);
    } else if (kind == kImagePng) {
        ReadPngFile(file, name, dib);
    } else if (kind == kImageBmp) {
        std::int16_t status = 0;
        if (win::HGLOBAL packed = ReadBmpFile(file, name, &status)) {
            dib = VQCDib::FromPackedDib(packed, VQGetPalette());
            if (dib.IsNull() && quiet == 0) ErrorBoxOK(kMsgBitmapNoMemory, name, VQGetAvailableMemoryKB());
            // The packed block is released here whether or not a picture could be made from it.
            win::GlobalFree(packed);
        }
    }
    // One close serves all formats, including a file that was opened but not recognised.
    if (file != win::HFILE_ERROR) win::_lclose(file);
    return dib;
}

// Draws without scaling, since the source part gets the size of rect: from the point 10, 20 with a
// rect of 100 by 50 it runs to 110, 70. With no surface given, one is created for this call.
std::int16_t VQCEventObject::DrawBitmap(VQCPort* surface, const VQCDib& bitmap, const VQCRect& rect,
                                        const VQCPoint& source, std::int16_t flag) {
    if (bitmap.IsNull()) return 0;
    VQCPort* own = nullptr;
    if (surface == nullptr) {
        own = CreateSurface();
        if (own == nullptr) return 0;
        surface = own;
    }
    const VQCRect part(source.x, source.y, source.x + rect.GetWidth(), source.y + rect.GetHeight());
    const std::int16_t result = VQCDib::Draw(surface, &part, bitmap, rect, VQGetPalette(), flag);
    // Only a surface created here is deleted; the caller's own is left alone.
    if (own != nullptr) DeleteSurface(own);
    return result;
}
