// Fuzz target: the first byte names a display-object keyword (one of kTypes; any other number
// picks one of them), the rest is that object's record after its type. The object is loaded
// on the scrolling panel of a page the engine shows on the headless host, realized, drawn,
// pressed, moved over, released and clicked, sent a message, its flash ended, its properties
// read and written, then unrealized and deleted. A sprite is also started and ticked; scripts
// run under a statement budget.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScriptScopes.h"
#include "engine/VQCTypeRegistry.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "foundation/VQCInStream.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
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
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

namespace {

// The keywords the target builds. A class that arrives adds its keyword here, and its seeds
// to tools/fuzzseeds.
const VQCTypeId* const kTypes[] = {&VQObj::Bitmap,        &VQObj::Hotspot,   &VQObj::Button,   &VQObj::NoCloseHotspot,
                                   &VQObj::NavBarHotspot, &VQObj::ScrollBar, &VQObj::TechHelp, &VQObj::Locator,
                                   &VQObj::Sprite,        &VQObj::ClipRect};

VQCTypeId TypeOf(std::uint8_t number) {
    for (const VQCTypeId* type : kTypes)
        if (type->GetValue() == number) return *type;
    return *kTypes[number % std::size(kTypes)];
}

class Setup {
public:
    Setup() : m_Home("fuzz_display_objects"), m_Dir(m_Home.Dir()) {
        // Made before this object is complete, the scope list is destroyed after it at exit: the
        // engine's template store removes its scopes from the list when it goes.
        VQCScriptScopeList::Get();
        win::Volume c;
        c.letter = 'C';
        c.type = 3;  // fixed
        c.root = m_Dir;
        win::VolumeTable::Get().SetVolumes({c}, 'C');
        VQRegisterObjectClasses();
        VQRegisterScreenClasses();
        VQRegisterSpriteClasses();
        VQInstallScriptSystem();
        VQCStartupInfo info{nullptr, nullptr, nullptr};
        VQRegisterWindowClasses(info);
        // Bindings stay loaded but post nothing: the target is about the objects.
        for (std::int16_t t = 1; t < VQAct::LAST_ACT.GetValue(); ++t) DisableActionType(VQCTypeId(t));
        std::filesystem::create_directories(m_Dir + "/data/fuzz");
        VQWriteDataPath("C:\\data");
        fuzzseeds::DisplayObjectFuzzTitle().WriteFile(m_Dir + "/qz32.png");
        for (const char* folder : {"/data/", "/data/fuzz/"}) {
            WriteBandedPicture(m_Dir + folder + "back.png", 64, 48);
            WriteBandedPicture(m_Dir + folder + "up4x4.png", 4, 4);
            WriteBandedPicture(m_Dir + folder + "down4x4.png", 4, 4);
            WriteBandedPicture(m_Dir + folder + "off6x3.png", 6, 3);
            for (const char* frame : {"kite0001.png", "kite0002.png", "kite0003.png"})
                WriteBandedPicture(m_Dir + folder + frame, 12, 10);
        }

        m_Engine = StartShownEngine();
        if (!m_Engine) return;
        VQCPage* page = m_Engine->GetFirstOpenPage();
        VQCPageDefinition* definition = page != nullptr ? page->GetPageDefinition() : nullptr;
        m_Panel = definition != nullptr ? definition->GetPanels().First() : nullptr;
    }
    ~Setup() {
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    static void Pump() { PumpEngineMessages(); }
    VQCGraphic* Panel() const { return m_Panel; }

private:
    EngineFuzzHome m_Home;
    std::string m_Dir;
    std::unique_ptr<VQCEngine> m_Engine;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& setup = Once();
    VQCGraphic* panel = setup.Panel();
    if (panel == nullptr || size < 1) return 0;
    VQSetScriptStatementBudget(20000);
    const VQCTypeId type = TypeOf(data[0]);
    VQCDisplayObject* object = VQCTypeRegistry::CreateDisplayObject(type);
    if (object == nullptr) return 0;
    VQCInStream stream(data + 1, static_cast<std::int32_t>(size - 1));
    if (object->Load(stream, panel, type) == 0 || panel->GetChildren().InsertByZOrder(object) == 0) {
        delete object;
        return 0;
    }
    object->Realize();
    // A sprite runs: started, ticked through its frames and moves, then drawn.
    if (auto* sprite = dynamic_cast<VQCSprite*>(object)) {
        sprite->Enable();
        const win::DWORD now = win::GetTickCount();
        sprite->Start(now);
        for (win::DWORD t = 25; t <= 500; t += 25) sprite->Tick(now + t);
    }
    panel->Redraw(nullptr, nullptr, 1);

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
    object->OnTimer(VQCMessageRecord{});
    SweepProperties(*object);
    panel->Redraw(nullptr, nullptr, 1);
    Setup::Pump();

    object->Unrealize();
    panel->GetChildren().RemoveItem(object);  // deletes it
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    VQSetScriptStatementBudget(-1);
    return 0;
}
