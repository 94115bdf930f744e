/*
 * Shares loaded bitmaps among display objects by counting users per key. Find registers the object
 * as a user on a hit, and each such use is given back through Release, which frees the bitmap with
 * the last one.
 */
#include "objects/VQCBitmapCache.h"

#include "platform/gdi/Gdi.h"

VQCBitmapCacheEntry::VQCBitmapCacheEntry(const VQCStringBase& key, const VQCDib& bitmap)
    : m_Key(key), m_Bitmap(bitmap) {
    m_Users.SetDeleteItems(0);
}

VQCBitmapCache& VQCBitmapCache::Get() {
    static VQCBitmapCache cache;
    return cache;
}

VQCBitmapCacheEntry* VQCBitmapCache::Find(const VQCStringBase& key, VQCDisplayObject* object) {
    for (VQCBitmapCacheEntry* e = First(); e != nullptr; e = Next(e)) {
        if (e->m_Key != key) continue;
        if (object != nullptr) e->m_Users.InsertByZOrder(object);
        return e;
    }
    return nullptr;
}

void VQCBitmapCache::Release(VQCBitmapCacheEntry* entry, VQCDisplayObject* object) {
    if (entry == nullptr) return;
    bool known = false;
    // Only the pointer's value is compared, so an entry already freed is not read.
    for (VQCBitmapCacheEntry* e = First(); e != nullptr && !known; e = Next(e)) known = e == entry;
    if (!known) return;
    entry->m_Users.SetDeleteItems(0);
    entry->m_Users.RemoveItem(object);
    if (entry->m_Users.IsEmpty() == 0) return;
    if (!entry->m_Bitmap.IsNull()) win::DeleteObject(entry->m_Bitmap.GetHandle());
    entry->m_Bitmap = VQCDib();
    // Makes the list delete the entry as it removes it.
    SetDeleteItems(1);
    RemoveItem(entry);
}
