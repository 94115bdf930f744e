// Base of everything the title data attaches behaviour to (the engine, page windows, page
// definitions, panels, display objects, script procedures, players): owns the object's event
// bindings and optional script scope, raises events and exposes properties by numeric id.
#pragma once

#include "graphics/VQCDib.h"

#include <cstdint>

#include "engine/VQCEventBinding.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCObject.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

class VQCInStream;
class VQCPort;
class VQCScriptScopeBase;

// Object kinds answered by GetObjectKind.
constexpr std::int16_t kObjectKindBase = 0;
constexpr std::int16_t kObjectKindDisplayObject = 1;
constexpr std::int16_t kObjectKindPageWindow = 2;
constexpr std::int16_t kObjectKindPanel = 3;
constexpr std::int16_t kObjectKindScriptFunction = 5;
constexpr std::int16_t kObjectKindScriptBody = 6;

// Property kinds answered by DescribeProperty, and the codes of the property operations.
constexpr std::int16_t kPropertyNone = 0;
constexpr std::int16_t kPropertyInt = 1;
constexpr std::int16_t kPropertyBool = 2;
constexpr std::int16_t kPropertyString = 3;
constexpr std::int16_t kPropertyOk = 0;
constexpr std::int16_t kPropertyMissing = 1;
constexpr std::int16_t kPropertyBadValue = 2;
constexpr std::int16_t kPropertyOutside = 3;
constexpr std::int16_t kPropertyReadOnly = 5;
constexpr std::int16_t kPropertyWrongKind = 7;
// The property that passes every type check.
constexpr std::int32_t kPropertyAnyKind = 32;

class VQCEventObject : public VQCObject {
public:
    VQCEventObject();
    VQCEventObject(const VQCEventObject&) = delete;
    VQCEventObject& operator=(const VQCEventObject&) = delete;
    ~VQCEventObject() override;

    virtual std::int16_t ReservedQuery(std::int32_t x);
    virtual VQCStringObj GetFileName();
    virtual win::HDC GetDC();
    virtual std::int16_t ReleaseDC(win::HDC dc);
    // A picture file (BMP, GIF or PNG) in the current palette; empty on failure, with message
    // 1094 when a BMP cannot be made into a bitmap unless `quiet` is set.
    VQCDib LoadPicture(const char* name, std::int16_t quiet = 0);
    // Draws the part of `bitmap` from `source` on into `rect` of `surface` (a surface of this
    // object's own when null) with the current palette; `flag` leaves the transparent index
    // undrawn. 0 for an empty bitmap or when there is no surface.
    std::int16_t DrawBitmap(VQCPort* surface, const VQCDib& bitmap, const VQCRect& rect, const VQCPoint& source,
                            std::int16_t flag);
    virtual VQCPort* CreateSurface();
    virtual std::int16_t DeleteSurface(VQCPort* surface);
    virtual std::int16_t OnDC(win::HDC dc);
    virtual VQCEventObject* GetOwner();
    // Called on an action's owner when its shared sound or animation has been rewound.
    virtual std::int16_t OnMediaReset();
    virtual std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out);
    virtual std::int16_t SetIntProperty(std::int32_t id, std::int32_t value);
    virtual std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out);
    virtual std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value);
    virtual std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out);
    virtual std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value);
    // The kind of property `id` (kPropertyNone when there is none) and the string-table id of
    // its name (1299 + id for the base's properties).
    virtual std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId);
    virtual std::int16_t GlobalWord();
    virtual std::int16_t GetObjectKind();
    virtual std::int16_t Realize();
    virtual std::int16_t Unrealize();

    // Runs the before hooks, the bindings of this object, of the input page window, its page
    // definition and template, the title-wide bindings and the after hooks; every matching
    // action is posted, none runs.
    void FireEvent(VQCTypeId eventType, std::int16_t subId);
    // Posts every enabled action of every binding of `eventType` in `bindings`.
    void RunBindings(VQCEventBindingList* bindings, VQCTypeId eventType);
    // 0 while an action of one of this object's own bindings for the event reports running.
    std::int16_t IsEventIdle(VQCTypeId eventType);
    std::int16_t CheckPropertyType(std::int32_t id, std::int16_t expectedKind);
    // The scope block: a BE int16 present flag, then the scope when it is non-zero.
    std::int16_t LoadScope(VQCInStream& stream);

    VQCEventBindingList& GetBindings() { return m_Bindings; }
    VQCScriptScopeBase* GetScope() const { return m_Scope; }

private:
    VQCEventBindingList m_Bindings;
    VQCScriptScopeBase* m_Scope = nullptr;
};
