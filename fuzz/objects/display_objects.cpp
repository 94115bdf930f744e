// Fuzz target: the first byte names a display-object keyword (one of kTypes; any other number
// picks one of them), the rest is that object's record after its type. The object is loaded
// on the scrolling panel of a page the engine shows on the headless host, realized, opened,
// drawn, pressed, moved over, released and clicked, sent a message and wave-done records, its
// flash ended, its properties read and written, then unrealized and deleted. A sprite is also
// started and ticked; scripts run under a statement budget. An edit box is given the focus after
// it is realized and the bytes after its record as key records (two bytes each: the message and
// modifier bits of kKeyBits, then the key or character), and drawn. The title has one character
// style (1, a fixed-width font of the printable characters) and a page snapshot.
// Collages list the items of a source the target registers ("FuzzList"); before a group
// collage loads, its partners (a collage, an edit box, a scroll bar, two collage buttons) are
// placed on the panel. For both the bytes after the record are input records of three bytes
// (see Drive): keys for the group's edit box and clicks, moves and ticks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScriptScopes.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQMediaClasses.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "fuzz/sprites/SpritePanelFuzzSetup.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCBitmapFont.h"
#include "graphics/VQCScreenDC.h"
#include "graphics/VQCStyleTable.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQTextHooks.h"
#include "objects/VQCCollage.h"
#include "objects/VQCEditBox.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCListData.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCListRegistry.h"
#include "objects/VQCScrollBarBase.h"
#include "platform/core/Input.h"
#include "platform/core/Messages.h"
#include "shell/VQCKeyMessage.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"
#include "tools/aniwriter/AniWriter.h"
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

namespace {

// The keywords the target builds. A class that arrives adds its keyword here, and its seeds
// to tools/fuzzseeds.
const VQCTypeId* const kTypes[] = {&VQObj::Bitmap,        &VQObj::Hotspot,       &VQObj::Button,
                                   &VQObj::NoCloseHotspot, &VQObj::NavBarHotspot, &VQObj::ScrollBar,
                                   &VQObj::TechHelp,       &VQObj::Locator,       &VQObj::Sprite,
                                   &VQObj::ClipRect,       &VQObj::WordBox,       &VQObj::EditBox,
                                   &VQObj::StashedBitmap,  &VQObj::NonEditBox,    &VQObj::AnimHotspot,
                                   &VQObj::AnimControl,    &VQObj::MovieControl,  &VQObj::Collage,
                                   &VQObj::GroupCollage,   &VQObj::CollageButton, &VQObj::SetFirstGroupCollage};


// A key record's first byte: the message (256, 258, 260 or 0x10C) in the low two bits, then
// Shift, Ctrl and the previous-interim flag.
constexpr std::int32_t kKeyMessages[] = {0x100, 0x102, 0x104, 0x10C};
constexpr std::uint8_t kKeyShift = 0x4, kKeyCtrl = 0x8, kKeyPrevInterim = 0x10;
constexpr std::size_t kMaxKeyRecords = 400;

constexpr int kGlyphWidth = 5, kGlyphHeight = 8;

// A strip of every printable character in flat colour `index` (an 8-bit section in the
// current palette).
VQCDib Strip(std::uint8_t index) {
    const int width = (0x7F - 0x20) * kGlyphWidth;
    std::uint8_t* bits = nullptr;
    const VQCScreenDC screen;
    VQCDib dib = VQCDib::CreateSection(screen.Get(), VQGraphicsPalette(), width, -kGlyphHeight, &bits);
    if (bits != nullptr) std::memset(bits, index, static_cast<std::size_t>((width + 3) & ~3) * kGlyphHeight);
    return dib;
}

// The title's text as the text code sees it: one character style and its font.
class FuzzText {
public:
    FuzzText() {
        auto* style = new VQCCharStyle;
        style->m_Id = 1;
        style->m_Face = "Fixed";
        m_Styles.GetCharStyles().AddItem(style);
        m_Font.SetName("Fixed");
        m_Font.SetHeight(kGlyphHeight);
        for (int c = 0x20; c < 0x7F; ++c)
            m_Font.AddGlyph(new VQCBitmapGlyph(static_cast<std::uint8_t>(c), (c - 0x20) * kGlyphWidth, kGlyphWidth));
        VQTextHooks& h = VQGetTextHooks();
        h.GetCharStyle = [this](std::int32_t id) { return m_Styles.GetCharStyle(id); };
        h.FindGlyphFont = [this](const char* name) { return m_Font.GetName() == name ? &m_Font : nullptr; };
        h.GetGlyphBaseName = [this] { return m_Current.c_str(); };
        h.GetGlyphBitmap1 = [this] { return m_Normal; };
        h.GetGlyphBitmap2 = [this] { return m_Highlight; };
        h.LoadGlyphBitmaps = [this](const char* name) {
            m_Current = name;
            if (m_Normal.IsNull()) m_Normal = Strip(200);
            if (m_Highlight.IsNull()) m_Highlight = Strip(210);
        };
    }
    ~FuzzText() {
        VQGetTextHooks() = VQTextHooks();
        for (const VQCDib& strip : {m_Normal, m_Highlight})
            if (!strip.IsNull()) win::DeleteObject(strip.GetHandle());
    }
    FuzzText(const FuzzText&) = delete;
    FuzzText& operator=(const FuzzText&) = delete;

private:
    VQCStyleTable m_Styles;
    VQCBitmapFont m_Font;
    std::string m_Current;
    VQCDib m_Normal, m_Highlight;
};

// A title whose first snapshot is a flat picture, made again for each input that released it.
class FuzzTitleServices : public VQCTitleServices {
public:
    ~FuzzTitleServices() override { ReleaseSnapshot1(); }
    VQCDib GetSnapshot1() override { return m_Snapshot; }
    void ReleaseSnapshot1() override {
        if (!m_Snapshot.IsNull()) win::DeleteObject(m_Snapshot.GetHandle());
        m_Snapshot = VQCDib();
    }
    void Renew() {
        if (m_Snapshot.IsNull()) m_Snapshot = Strip(60);
    }

private:
    VQCDib m_Snapshot;
};

// The target's list source (its record: see fuzzseeds::FuzzListRecord). It draws "item0000"
// and on in the character style 1, refuses to select its item 3 and counts its choices.
class FuzzListSource : public VQCBasicListBox {
public:
    FuzzListSource() {
        SetCallbacks(Draw, Choose, m_HitItem, m_SetCursor, Approve);
        SetItemTextCallbacks(Text, FindListItemByText);
    }
    std::int16_t Load(VQCInStream& stream, VQCCollage*) override {
        std::int16_t count = 0, pattern = 0;
        stream >> count >> m_Extent >> pattern;
        if (stream.fail()) return 0;
        SetCount(std::clamp<std::int32_t>(count, 0, fuzzseeds::kFuzzListMaxItems));
        if (pattern >= 2) {
            std::int32_t row = 0;
            for (std::int32_t i = 0; i < GetCount(); ++i) m_EndRows.push_back(row += 1 + i % pattern);
            SetIndexCallbacks(EndRow, FindListItemAtRow);
        }
        return 1;
    }
    std::int16_t Character(VQCCollage* collage) override {
        if (collage->GetLayout() != nullptr) collage->GetLayout()->SetRowExtent(m_Extent);
        return 1;
    }

private:
    static std::int16_t Draw(VQCListCallContext& context, VQCRect rect, VQCPort* surface, std::int16_t selected) {
        const VQCStringObj text = Text(context);
        const auto& find = VQGetTextHooks().GetCharStyle;
        return DrawListItemText(surface, rect, text.GetText(), find ? find(1) : nullptr, selected);
    }
    static std::int16_t Choose(VQCListCallContext&, std::int32_t) { return 1; }
    static std::int32_t Approve(VQCListCallContext& context, std::int32_t, std::int32_t current) {
        return context.GetItem() == 3 ? current : context.GetItem();
    }
    static VQCStringObj Text(VQCListCallContext& context) {
        char text[16];
        std::snprintf(text, sizeof text, "item%04d", static_cast<int>(context.GetItem()));
        return VQCStringObj(text);
    }
    static std::int32_t EndRow(VQCBasicListBox* source, std::int32_t item) {
        const auto& rows = static_cast<FuzzListSource*>(source)->m_EndRows;
        return item >= 0 && static_cast<std::size_t>(item) < rows.size() ? rows[static_cast<std::size_t>(item)] : item + 1;
    }

    std::int16_t m_Extent = 1;
    std::vector<std::int32_t> m_EndRows;
};

VQCListData* NewFuzzList() { return new (std::nothrow) FuzzListSource; }

VQCTypeId TypeOf(std::uint8_t number) {
    for (const VQCTypeId* type : kTypes)
        if (type->GetValue() == number) return *type;
    return *kTypes[number % std::size(kTypes)];
}

// Three frames of 16 x 12 with 100 ms of sound each.
void WriteAnimation(const std::string& path) {
    const std::vector<std::uint8_t> bytes = aniwriter::FlatAnimation(3, 0, 0, 16, 12).Build();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

class Setup {
public:
    Setup() : m_Home("fuzz_display_objects"), m_Dir(m_Home.Dir()) {
        PrepareSpriteFuzzHome(m_Dir, [] {
            VQRegisterMediaClasses();
            VQRegisterScreenClasses();
            VQCListSourceRegistry::Register(VQCStringObj(std::string(fuzzseeds::kFuzzListSource).c_str()), NewFuzzList);
        });
        for (const char* folder : {"/data/", "/data/fuzz/"}) {
            WriteBandedPicture(m_Dir + folder + "up4x4.png", 4, 4);
            WriteBandedPicture(m_Dir + folder + "down4x4.png", 4, 4);
            WriteBandedPicture(m_Dir + folder + "off6x3.png", 6, 3);
            WriteAnimation(m_Dir + folder + "spin.ani");
        }

        m_Title = new FuzzTitleServices;
        m_Engine = StartShownEngine(m_Title);
        if (!m_Engine) {
            m_Title = nullptr;  // went with the engine
            return;
        }
        FindPanel();
        m_PageRef = m_Page != nullptr && m_Page->GetPageDefinition() != nullptr ? m_Page->GetPageDefinition()->GetPageRef() : 0;
    }
    ~Setup() {
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    FuzzTitleServices* Title() const { return m_Title; }
    static void Pump() { PumpEngineMessages(); }
    VQCGraphic* Panel() const { return m_Panel; }
    // True while the page is open. A movie control that closes its page at the end takes the
    // page, the panel and itself with it: the page is opened again for the next input.
    bool PageStays() {
        if (m_Engine == nullptr || m_Engine->IsPageOpen(m_Page) != 0) return true;
        m_Panel = nullptr;
        m_Engine->OpenPage(m_PageRef, 0, 1);
        Pump();
        FindPanel();
        return false;
    }

private:
    void FindPanel() {
        m_Page = m_Engine->GetFirstOpenPage();
        VQCPageDefinition* definition = m_Page != nullptr ? m_Page->GetPageDefinition() : nullptr;
        m_Panel = definition != nullptr ? definition->GetPanels().First() : nullptr;
    }

    EngineFuzzHome m_Home;
    std::string m_Dir;
    FuzzText m_Text;
    std::unique_ptr<VQCEngine> m_Engine;
    FuzzTitleServices* m_Title = nullptr;  // owned by the engine
    VQCPage* m_Page = nullptr;
    std::int32_t m_PageRef = 0;
    VQCGraphic* m_Panel = nullptr;
};

Setup& Once() {
    static Setup setup;
    return setup;
}

// Every property id the objects know, read and written as each kind.
void SweepProperties(VQCDisplayObject& object) {
    for (std::int32_t id = 0; id <= 40; ++id) {
        std::int32_t number = 0;
        std::int16_t flag = 0;
        VQCStringObj text;
        std::int32_t nameId = 0;
        object.DescribeProperty(id, &nameId);
        object.GetIntProperty(id, &number);
        object.GetIntProperty(id, nullptr);
        object.GetBoolProperty(id, &flag);
        object.GetStringProperty(id, &text);
        for (std::int32_t value : {-1, 3, 70000}) object.SetIntProperty(id, value);
        object.SetIntProperty(id, number);
        object.SetBoolProperty(id, static_cast<std::int16_t>(flag ^ 1));
        object.SetBoolProperty(id, flag);
        object.SetStringProperty(id, VQCStringBase("hand"));
    }
}

// Shift and Ctrl as the key records ask; pressed and released through the host's input.
class Modifiers {
public:
    ~Modifiers() { Set(0); }
    void Set(std::uint8_t bits) {
        for (const auto& [bit, vk] : {std::pair{kKeyShift, win::VK_SHIFT}, std::pair{kKeyCtrl, win::VK_CONTROL}}) {
            if (((bits ^ m_Bits) & bit) == 0) continue;
            win::InputKey(vk, (bits & bit) != 0);
            Setup::Pump();
        }
        m_Bits = bits & (kKeyShift | kKeyCtrl);
    }

private:
    std::uint8_t m_Bits = 0;
};

void TypeInto(VQCEditBox& box, const std::uint8_t* keys, std::size_t size) {
    box.GainFocus();
    Modifiers modifiers;
    for (std::size_t i = 0; i + 1 < size && i / 2 < kMaxKeyRecords; i += 2) {
        modifiers.Set(keys[i]);
        VQCKeyMessage record;
        record.m_Message = kKeyMessages[keys[i] & 3];
        record.m_Key = keys[i + 1];
        record.m_KeyDown = record.m_Message == 0x102 ? 0 : 1;
        record.m_PrevInterim = (keys[i] & kKeyPrevInterim) != 0 ? 1 : 0;
        box.OnKey(record);
    }
}

// Places the group's partners on the panel, loaded and realized; the ones that loaded.
std::vector<VQCDisplayObject*> PlacePartners(VQCGraphic& panel) {
    std::vector<VQCDisplayObject*> placed;
    for (const titlewriter::ObjectRecord& record : fuzzseeds::GroupPartners()) {
        const VQCTypeId type(record.type);
        VQCDisplayObject* partner = VQCTypeRegistry::CreateDisplayObject(type);
        if (partner == nullptr) continue;
        const std::vector<std::uint8_t> bytes = fuzzseeds::ObjectBytes(record);
        VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        if (partner->Load(stream, &panel, type) == 0 || panel.GetChildren().InsertByZOrder(partner) == 0) {
            delete partner;
            continue;
        }
        partner->Realize();
        placed.push_back(partner);
    }
    return placed;
}

// Input records of the list objects: the kind's low nibble (0 to 3 a key message of
// kKeyMessages for the group's edit box, 4 press, 5 move, 6 release, 7 double click, 8 timer
// tick of the collage), then a key or x, then y; points are taken within the object's rectangle
// (a byte of 200 or more lies past its far edge).
constexpr std::size_t kInputBytes = 3;
constexpr std::size_t kMaxInputs = 300;

void Drive(VQCGraphic& panel, VQCDisplayObject& object, VQCEditBox* box, VQCCollage* collage, const std::uint8_t* data,
           std::size_t size) {
    const VQCRect rect = object.GetObjectRect();
    const VQCPoint offset(panel.GetRect().left - panel.GetScrollPos().x, panel.GetRect().top - panel.GetScrollPos().y);
    if (box != nullptr) box->GainFocus();
    for (std::size_t i = 0; i + kInputBytes <= size && i / kInputBytes < kMaxInputs; i += kInputBytes) {
        const std::uint8_t kind = data[i] & 0x0F;
        const VQCPoint point(rect.left + data[i + 1] + offset.x, rect.top + data[i + 2] + offset.y);
        switch (kind) {
            case 0: case 1: case 2: case 3:
                if (box != nullptr) {
                    VQCKeyMessage record;
                    record.m_Message = kKeyMessages[kind];
                    record.m_Key = data[i + 1];
                    record.m_KeyDown = record.m_Message == 0x102 ? 0 : 1;
                    box->OnKey(record);
                }
                break;
            case 4: panel.OnMouseDown(point); break;
            case 5:
                win::SetCursorPos(point.x, point.y);  // where the auto-scroll looks
                panel.OnMouseMove(point);
                break;
            case 6: panel.OnMouseUp(point); break;
            case 7: panel.OnDoubleClick(point); break;
            default:
                if (collage != nullptr) collage->OnTick();
                break;
        }
    }
    Setup::Pump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Once();
    VQCGraphic* panel = setup.Panel();
    if (panel == nullptr || size < 1) return 0;
    VQSetScriptStatementBudget(20000);
    const VQCTypeId type = TypeOf(data[0]);
    VQCDisplayObject* object = VQCTypeRegistry::CreateDisplayObject(type);
    if (object == nullptr) return 0;
    auto* group = dynamic_cast<VQCGroupCollage*>(object);
    std::vector<VQCDisplayObject*> partners;
    if (group != nullptr) partners = PlacePartners(*panel);
    const auto removePartners = [&] {
        for (VQCDisplayObject* partner : partners) panel->GetChildren().RemoveItem(partner);  // deletes it
        partners.clear();
    };
    VQCInStream stream(data + 1, static_cast<std::int32_t>(size - 1));
    if (object->Load(stream, panel, type) == 0 || panel->GetChildren().InsertByZOrder(object) == 0) {
        delete object;
        removePartners();
        return 0;
    }
    if (setup.Title() != nullptr) setup.Title()->Renew();
    object->Realize();
    object->OnOpen();
    // A sprite runs: started, ticked through its frames and moves, then drawn.
    if (auto* sprite = dynamic_cast<VQCSprite*>(object)) {
        sprite->Enable();
        const win::DWORD now = win::GetTickCount();
        sprite->Start(now);
        for (win::DWORD t = 25; t <= 500; t += 25) sprite->Tick(now + t);
    }
    panel->Redraw(nullptr, nullptr, 1);
    const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(std::max(stream.Tell(), 0)), size - 1);
    if (auto* box = dynamic_cast<VQCEditBox*>(object)) {
        if (used < size - 1) TypeInto(*box, data + 1 + used, size - 1 - used);
        panel->Redraw(nullptr, nullptr, 1);
    }
    auto* collage = dynamic_cast<VQCCollage*>(object);
    if (group != nullptr) collage = group->GetCollage();
    if (collage != nullptr || group != nullptr) {
        Drive(*panel, *object, group != nullptr ? group->GetEditBox() : nullptr, collage, data + 1 + used, size - 1 - used);
        if (collage != nullptr) {
            collage->SetTopRow(3, &VQCCollage::RedrawAll);
            collage->Select(collage->GetCurrentItem() + 1, 0);
        }
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
        panel->ClearCapturedObject();
        // The partners go first or last, as the input's last byte says.
        if ((data[size - 1] & 1) != 0) removePartners();
    }

    const VQCRect rect = object->GetObjectRect();
    const VQCPoint offset(panel->GetRect().left - panel->GetScrollPos().x, panel->GetRect().top - panel->GetScrollPos().y);
    const VQCPoint inside((rect.left + rect.right) / 2 + offset.x, (rect.top + rect.bottom) / 2 + offset.y);
    const VQCPoint outside(rect.right + 5 + offset.x, rect.bottom + 5 + offset.y);
    panel->OnMouseMove(inside);
    panel->OnMouseDown(inside);
    panel->OnMouseMove(outside);
    panel->OnMouseMove(inside);
    panel->OnMouseUp(inside);
    panel->OnMouseMove(outside);
    object->OnClick(VQCPoint(rect.left, rect.top), 1);
    std::int32_t value = 0;
    object->OnMessage(&value);
    // Wave-done records, as the engine hands them to its sound-completion target.
    for (int i = 0; i < 6; ++i) object->OnTimer(VQCMessageRecord{});
    SweepProperties(*object);
    panel->Redraw(nullptr, nullptr, 1);
    Setup::Pump();
    if (!setup.PageStays()) {
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
        VQSetScriptStatementBudget(-1);
        return 0;
    }

    object->Unrealize();
    panel->GetChildren().RemoveItem(object);  // deletes it
    removePartners();
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    VQSetScriptStatementBudget(-1);
    return 0;
}
