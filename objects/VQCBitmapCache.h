// The one cache of loaded pictures that every Bitmap object draws from: a picture is loaded
// once per key (the naming page's folder and the picture name) and freed when the last object
// that uses it lets it go.
#pragma once

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCList.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCBitmapCacheEntry : public VQCBase {
public:
    VQCBitmapCacheEntry(const VQCStringBase& key, const VQCDib& bitmap);

    VQCStringObj m_Key;
    VQCDib m_Bitmap;
    // Every object using the picture, in Z order; not owned.
    VQCDisplayObjectList m_Users;
};

class VQCBitmapCache : public VQCTypedList<VQCBitmapCacheEntry> {
public:
    static VQCBitmapCache& Get();

    // The entry of `key` (compared without regard to case), with `object` added to its users;
    // null when the picture is not loaded.
    VQCBitmapCacheEntry* Find(const VQCStringBase& key, VQCDisplayObject* object);
    // Takes one use of `object` off the entry; the last use frees the bitmap and the entry. An
    // entry that is not in the cache is ignored.
    void Release(VQCBitmapCacheEntry* entry, VQCDisplayObject* object);
    std::int16_t Add(VQCBitmapCacheEntry* entry) { return AddItem(entry); }
};
