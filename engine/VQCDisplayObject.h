// The base of every visual object on a panel: identity, a rectangle in the panel's content
// coordinates, two flag words, a cursor, a Z order, an optional hit shape, the visible and
// transparent words and the object's own bindings. It reads the base block of every object
// record, answers the common properties, hit-tests, sets the cursor under the mouse and loads
// and draws pictures for the object classes. VQCDisplayObjectList keeps a panel's objects in
// Z order.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCEventObject.h"
#include "foundation/VQCList.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "graphics/VQCDib.h"

class VQCGraphic;
class VQCInStream;
class VQCKeyMessage;
class VQCPort;
class VQCShapeMask;

// Bits of the flags word.
constexpr std::uint32_t kObjAlwaysActive = 0x1;
constexpr std::uint32_t kObjOwnCapture = 0x2;
constexpr std::uint32_t kObjResetResources = 0x4;
constexpr std::uint32_t kObjPreload = 0x8;
constexpr std::uint32_t kObjLoadOnDemand = 0x10;
constexpr std::uint32_t kObjAutoPlay = 0x20;
constexpr std::uint32_t kObjAutoRewind = 0x40;
constexpr std::uint32_t kObjPlayInChild = 0x80;
constexpr std::uint32_t kObjNoRectScrunge = 0x100;
constexpr std::uint32_t kObjFixedPosition = 0x200;
constexpr std::uint32_t kObjNoRefresh = 0x400;
constexpr std::uint32_t kObjPolyRegion = 0x800;
// Bits of the state flags.
constexpr std::uint32_t kObjStateDisabled = 0x1;
constexpr std::uint32_t kObjStateOverButton = 0x2;
constexpr std::uint32_t kObjStateSelected = 0x4;

// Property ids shared by panels and display objects.
constexpr std::int32_t kPropLeft = 1;
constexpr std::int32_t kPropTop = 2;
constexpr std::int32_t kPropWidth = 3;
constexpr std::int32_t kPropHeight = 4;
constexpr std::int32_t kPropScrollWidth = 6;
constexpr std::int32_t kPropScrollHeight = 7;
constexpr std::int32_t kPropDisabled = 8;
constexpr std::int32_t kPropNoRefresh = 21;
constexpr std::int32_t kPropPageCloseIfClicked = 22;
constexpr std::int32_t kPropName = 23;
constexpr std::int32_t kPropFile = 24;
constexpr std::int32_t kPropTransparent = 26;
constexpr std::int32_t kPropPolyRegion = 27;
constexpr std::int32_t kPropZOrder = 29;
constexpr std::int32_t kPropVisible = 30;
constexpr std::int32_t kPropCursor = 33;
// The string id of a property's name: 1299 + id.
constexpr std::int32_t kPropertyNameBase = 1299;

class VQCDisplayObject : public VQCEventObject {
public:
    VQCDisplayObject();
    ~VQCDisplayObject() override;

    // Event-object slots.
    VQCStringObj GetFileName() override;
    win::HDC GetDC() override;
    std::int16_t ReleaseDC(win::HDC dc) override;
    VQCPort* CreateSurface() override;
    std::int16_t DeleteSurface(VQCPort* surface) override;
    VQCEventObject* GetOwner() override;
    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    std::int16_t GetObjectKind() override { return kObjectKindDisplayObject; }

    // The object's own operations, in slot order.
    virtual std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type);
    virtual std::int16_t ResetFlags();
    // The rectangle itself (its address, so that callers may move it in place).
    virtual VQCRect& GetObjectRect();
    virtual VQCRect GetPlacementRect();
    virtual std::int16_t HitTest(const VQCPoint& point);
    virtual std::int16_t Draw(VQCPort* surface, const VQCRect& rect);
    virtual std::int16_t OnMouseDown(const VQCPoint& point);
    virtual std::int16_t OnClick(const VQCPoint& point, std::int16_t flag);
    virtual std::int16_t OnDoubleClick(const VQCPoint& point);
    virtual std::int16_t SetObjectCursor(const VQCPoint& point);
    virtual std::int16_t OnRollOn();
    virtual std::int16_t OnRollOff();
    virtual std::int16_t OnOpen();
    virtual void SetId(std::int32_t id);
    virtual void SetLinkId(std::int32_t id);
    virtual void MoveBy(const VQCPoint& offset);
    virtual void SetRect(const VQCRect& rect);
    virtual std::int16_t IsSprite();
    virtual std::int16_t GetTransparent();
    virtual std::uint32_t GetStateFlags();
    virtual void SetStateFlags(std::uint32_t bits);
    virtual void ClearStateFlags(std::uint32_t bits);
    virtual std::int16_t TestStateFlags(std::uint32_t bits);
    virtual std::uint32_t GetFlags();
    virtual void SetFlags(std::uint32_t bits);
    virtual void ClearFlags(std::uint32_t bits);
    virtual std::int16_t TestFlags(std::uint32_t bits);
    virtual std::int16_t OnKey(VQCKeyMessage& key);
    virtual VQCDisplayObject* GainFocus();
    virtual VQCDisplayObject* LoseFocus();
    virtual std::int16_t Notify(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c);
    // Takes the binding; the object keeps at most one binding per event type this way.
    virtual void AddEventBinding(VQCEventBinding* binding);
    // Gives the object another text or picture by name; 0 in the base.
    virtual std::int16_t SetText(const VQCStringBase& text, std::int16_t flag);
    virtual const VQCStringBase* GetText();
    // The rectangle popups placed at this object take; none in the base.
    virtual const VQCRect* GetAnchorRect();
    virtual void SetTransparent();
    virtual void ClearTransparent();
    virtual const VQCStringObj& GetDefaultName();
    virtual std::int16_t OnGroupPoint(const VQCPoint& point);
    virtual std::int16_t IsGroupActive();
    virtual void SetGroupState(std::int16_t flag);

    std::int16_t Init(VQCGraphic* owner, VQCTypeId type);
    VQCTypeId GetTypeId() const { return m_Type; }
    std::int32_t GetId() const { return m_Id; }
    std::int32_t GetLinkId() const { return m_LinkId; }
    std::int32_t GetZOrder() const { return m_ZOrder; }
    std::int16_t GetVisible() const { return m_Visible; }
    void SetVisible(std::int16_t word) { m_Visible = word; }
    const VQCStringObj& GetCursorName() const { return m_CursorName; }
    void SetCursorName(const char* name) { m_CursorName = name; }
    void KeepOriginalRect();
    std::int16_t IsCaptured();
    VQCGraphic* GetOwnerPanel() const { return m_Owner; }
    // Called by the owner when it goes first, so that nothing reaches back into it.
    void ForgetOwner() { m_Owner = nullptr; }
    const VQCShapeMask* GetShapeMask() const { return m_Mask.get(); }
    const VQCRect& GetHomeRect() const { return m_HomeRect; }

    // Pictures: "@" names a bitmap resource, "~" a localised picture (from the archive when
    // archives are on), anything else a file through LoadImageFile.
    VQCDib LoadBitmap(const char* name);
    // A BMP, GIF or PNG file (".dib" tried before ".png"); empty on failure, with message 1094
    // when `report` is set.
    VQCDib LoadImageFile(const char* name, std::int16_t absolute, std::int16_t report);
    VQCStringObj FindImageFile(const char* name, std::int16_t absolute, std::int16_t* found, std::int16_t pngFirst);
    VQCStringObj GetLocalizedFileName(const char* name, std::int16_t absolute);
    // Draws `bitmap` for `rect` (the object's rectangle when null), the source moved by the
    // rectangle's distance from the object's corner.
    std::int16_t DrawImage(VQCPort* surface, const VQCRect* rect, const VQCDib& bitmap, std::int16_t flag);
    // Whether the picture shows the title's transparent index under a content point.
    std::int16_t IsTransparentAt(const VQCDib& bitmap, const VQCPoint& point);

protected:
    // The owner's content width and height: the bound of Left, Top, Width and Height.
    bool FitsOwner(const VQCRect& rect);
    void RedrawInOwner(const VQCRect& rect);

private:
    VQCTypeId m_Type;
    std::uint32_t m_Flags = 0;
    VQCRect m_Rect;
    std::unique_ptr<VQCShapeMask> m_Mask;
    VQCStringObj m_CursorName;
    VQCGraphic* m_Owner = nullptr;
    std::uint32_t m_StateFlags = 0;
    std::int32_t m_Id = 0;
    std::int32_t m_LinkId = 0;
    VQCRect m_HomeRect;
    std::int16_t m_Visible = 1;
    std::int32_t m_ZOrder = 0;
    std::int16_t m_Transparent = 0;
};

// A panel's objects, back (first) to front (last).
class VQCDisplayObjectList : public VQCTypedList<VQCDisplayObject> {
public:
    // Before the first object of a greater Z order; equal orders keep their insertion order.
    std::int16_t InsertByZOrder(VQCDisplayObject* object);
};

// Left, Top, Width and Height (ids 1 to 4) of a rectangle, and the rectangle with one of them
// changed: Left and Top move it and keep its size, Width and Height move its right or bottom.
std::int32_t VQRectProperty(const VQCRect& rect, std::int32_t id);
VQCRect VQRectWithProperty(const VQCRect& rect, std::int32_t id, std::int32_t value);

// Outlines a rectangle with four lines in the selected pen.
void DrawFrameRect(win::HDC dc, int left, int top, int right, int bottom);
