/*
 * Shows one named picture that lives in the shared VQCBitmapCache. A name comes in through Load,
 * SetFile or SetStringProperty; Realize turns it into a cache entry, found or newly loaded, and
 * fits the object's rectangle to the picture; Draw then paints from that entry and loads nothing
 * itself. While m_Entry is set the object is listed among the entry's users, so dropping the
 * pointer without Release would keep the bitmap alive. m_Name may refer to text held by m_OwnName,
 * so the two are changed together.
 */
#include "objects/VQCBitmap.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQPictureLoad.h"
#include "objects/VQCBitmapCache.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQSettings.h"

namespace {

// SetStringProperty's answer when the new picture cannot be had; the object then still has its old
// name and picture.
constexpr std::int16_t kPictureCannotBeShown = 6;

// Flag properties that a Bitmap does not have.
bool IsHiddenFlag(std::int32_t id) { return (id >= 8 && id <= 12) || (id >= 16 && id <= 18); }

// Without an engine or a template store the path is empty, and a name that starts with a backslash
// is then opened as it stands.
VQCStringObj DataPath() {
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    return store != nullptr ? store->GetDataPath() : VQCStringObj();
}

}  // namespace

VQCBitmap::VQCBitmap() { SetCursorName(g_ArrowCursorName.GetText()); }

VQCBitmap::~VQCBitmap() { Release(); }

void VQCBitmap::Release() {
    if (m_Entry != nullptr) VQCBitmapCache::Get().Release(m_Entry, this);
    m_Entry = nullptr;
}

// --- properties -----------------------------------------------------------------------------

std::int16_t VQCBitmap::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    if (IsHiddenFlag(id)) return kPropertyNone;
    if (id == kPropFile || id == kPropTransparent) {
        if (nameId != nullptr) *nameId = kPropertyNameBase + id;
        return id == kPropFile ? kPropertyString : kPropertyBool;
    }
    return VQCDisplayObject::DescribeProperty(id, nameId);
}

std::int16_t VQCBitmap::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyBool); kind != kPropertyOk) return kind;
    if (out == nullptr) return kPropertyBadValue;
    return VQCDisplayObject::GetBoolProperty(id, out);
}

std::int16_t VQCBitmap::SetBoolProperty(std::int32_t id, std::int16_t value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyBool); kind != kPropertyOk) return kind;
    return VQCDisplayObject::SetBoolProperty(id, value);
}

std::int16_t VQCBitmap::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropFile) return VQCDisplayObject::GetStringProperty(id, out);
    if (out == nullptr) return kPropertyBadValue;
    *out = m_Name;
    return kPropertyOk;
}

// Tries the new picture while the old entry is still held, so that a failure can put everything
// back.
std::int16_t VQCBitmap::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (const std::int16_t kind = CheckPropertyType(id, kPropertyString); kind != kPropertyOk) return kind;
    if (id != kPropFile) return VQCDisplayObject::SetStringProperty(id, value);
    const VQCRect oldRect = GetObjectRect();
    const VQCStringBase oldName = m_Name;
    // The old text is moved out, not freed, because oldName may refer to it and is needed again on
    // failure.
    std::unique_ptr<VQCStringObj> oldOwn = std::move(m_OwnName);
    VQCBitmapCacheEntry* oldEntry = m_Entry;
    TakeName(value);
    // Cleared without a release: Realize begins with Unrealize, which would otherwise give up the
    // old entry before the new picture is known to load.
    m_Entry = nullptr;
    if (Realize() != 0 && m_Entry != nullptr) {
        if (oldEntry != nullptr) VQCBitmapCache::Get().Release(oldEntry, this);
        const VQCRect& now = GetObjectRect();
        // Realize keeps left and top, so growing the old rectangle to the right and down covers
        // both pictures. With left 10, an old right of 110 and a new picture 60 wide, the new
        // right is 70 but the area still reaches 110, and the rest of the old picture is painted
        // over.
        VQCRect area = oldRect;
        if (now.right > area.right) area.right = now.right;
        if (now.bottom > area.bottom) area.bottom = now.bottom;
        if (VQCGraphic* owner = GetOwnerPanel()) owner->Redraw(nullptr, &area, 1);
        return kPropertyOk;
    }
    // Realize fails before it touches the rectangle, so only the name, its text and the entry have
    // to be restored.
    m_OwnName = std::move(oldOwn);
    m_Name = oldName;
    m_Entry = oldEntry;
    return kPictureCannotBeShown;
}

void VQCBitmap::TakeName(const VQCStringBase& name) {
    // `name` may be this object's own name: the new one is made before the old one goes.
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr && engine->GetCompiledData() == 0) {
        const VQCStringBase interned = engine->InternString(name);
        m_OwnName.reset();
        m_Name = interned;
        return;
    }
    std::unique_ptr<VQCStringObj> copy(new (std::nothrow) VQCStringObj(name));
    m_Name = copy ? VQCStringBase(*copy) : VQCStringBase();
    m_OwnName = std::move(copy);
}

// --- life -----------------------------------------------------------------------------------

std::int16_t VQCBitmap::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    // The name read next replaces the old one, so a copy kept for the old name is no longer
    // needed.
    m_OwnName.reset();
    VQReadStringRef(stream, m_Name);
    return stream.fail() ? 0 : 1;
}

// The first character chooses the source: '@' a resource, a backslash a file below the data path,
// anything else a plain file name. A '~' first tries the image data and is then dropped, so "~\a"
// ends up as "\a" below the data path.
VQCDib VQCBitmap::LoadByName() {
    const char* name = m_Name.GetText();
    if (name == nullptr || *name == '\0') return VQCDib();
    if (name[0] == '@') return VQCDib::LoadResource(name + 1);
    if (name[0] == '~') {
        ++name;
        if (GetMungedSprites() != 0) {
            const VQCStringObj base = GetLocalizedFileName(name, 0);
            // The PNG member is tried before the DIB one; if neither loads, the search goes on
            // with the file name.
            for (const VQCConstString* extension : {&g_PngExtension, &g_DibExtension}) {
                VQCStringObj member = base;
                member += *extension;
                VQCDib dib = LoadImageFromData(member.GetText());
                if (!dib.IsNull()) return dib;
            }
        }
    }
    if (name[0] == '\\') {
        VQCStringObj below = DataPath();
        below += name;
        return LoadImageFile(below.GetText(), 1, 0);
    }
    return LoadImageFile(name, 0, 0);
}

std::int16_t VQCBitmap::Realize() {
    Unrealize();
    // The file name is part of the key, so equal picture names under different file names get
    // entries of their own.
    VQCStringObj key = GetFileName();
    key += m_Name;
    VQCBitmapCache& cache = VQCBitmapCache::Get();
    // A hit has already added this object to the entry's users; a new entry gets its first user by
    // hand below.
    m_Entry = cache.Find(key, this);
    if (m_Entry == nullptr) {
        const VQCDib dib = LoadByName();
        if (dib.IsNull()) return 0;
        auto* entry = new (std::nothrow) VQCBitmapCacheEntry(key, dib);
        if (entry == nullptr || entry->m_Users.AddItem(this) == 0 || cache.Add(entry) == 0) {
            delete entry;
            // The entry does not free its bitmap when deleted, so the handle has to be deleted
            // here.
            win::DeleteObject(dib.GetHandle());
            return 0;
        }
        m_Entry = entry;
    }
    VQCRect& rect = GetObjectRect();
    // The object's size follows the picture: left 10 and a width of 40 give a right of 50.
    rect.right = static_cast<std::int16_t>(rect.left + m_Entry->m_Bitmap.Width());
    rect.bottom = static_cast<std::int16_t>(rect.top + m_Entry->m_Bitmap.Height());
    return 1;
}

std::int16_t VQCBitmap::Unrealize() {
    Release();
    return 1;
}

std::int16_t VQCBitmap::Draw(VQCPort* surface, const VQCRect& rect) {
    if (GetVisible() == 0) return 1;
    if (m_Entry == nullptr) return 0;
    return DrawImage(surface, &rect, m_Entry->m_Bitmap, GetTransparent());
}

std::int16_t VQCBitmap::SetText(const VQCStringBase& text, std::int16_t flag) { return SetFile(text, flag); }

// Lets the old picture go before trying the new one, unlike SetStringProperty: after a failure the
// object has the new name and no picture.
std::int16_t VQCBitmap::SetFile(const VQCStringBase& name, std::int16_t redraw) {
    Unrealize();
    TakeName(name);
    Realize();
    if (m_Entry == nullptr) return 0;
    if (redraw != 0)
        if (VQCGraphic* owner = GetOwnerPanel())
            if (owner->Redraw(nullptr, &GetObjectRect(), 0) == 0) return 0;
    return 1;
}

VQCDib VQCBitmap::GetBitmap() {
    if (m_Entry == nullptr) Realize();
    return m_Entry != nullptr ? m_Entry->m_Bitmap : VQCDib();
}
