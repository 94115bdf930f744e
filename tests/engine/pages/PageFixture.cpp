/*
 * Supplies the page tests with probes, record makers and a running engine. The probes write each
 * event into one shared log before any inherited handling, so a test clears the log, sends input
 * and compares the order of what arrived. SetUp registers the probe classes, the test then adds
 * templates and pages, and Start writes them into the title, starts the engine and serves the
 * first messages. Templates and pages therefore have to be complete before Start.
 */
#include "PageFixture.h"

#include <fstream>
#include <new>
#include <sstream>

#include "engine/VQCEngine.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQCPage.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "graphics/VQCPort.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"
#include "shell/VQSettings.h"

namespace pagetest {

// One list serves every test in the process, which is why SetUp empties it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// SetUp does not reset this point, so it keeps its value from an earlier test until a probe panel
// gets new input.
VQCPoint& LastPoint() {
    static VQCPoint point;
    return point;
}

namespace {
void Note(const std::string& who, const char* what) { Log().push_back(who + ":" + what); }
}  // namespace

std::int16_t ProbeObject::Draw(VQCPort* surface, const VQCRect& rect) {
    // Counted before the surface is checked, so a draw without a device context counts as well.
    ++draws;
    if (surface == nullptr || surface->GetHDC() == nullptr) return 0;
    // The colour of the title palette's entry, as a palette-relative colour.
    win::PALETTEENTRY e{};
    // The link id is the palette index. The entry is zeroed first, so a failed lookup paints black
    // instead of a random colour.
    win::GetPaletteEntries(VQGetPalette(), static_cast<win::UINT>(GetLinkId()), 1, &e);
    // A palette-relative colour is matched against the palette selected in the device context, so
    // the pixel can come out as the link id's index, which tests compare with ScreenAt.
    win::HBRUSH brush = win::CreateSolidBrush(win::PALETTERGB(e.peRed, e.peGreen, e.peBlue));
    win::RECT device{};
    // The rectangle comes in logical coordinates and FillRect gets device ones, so it is mapped
    // first.
    surface->GetState().m_LogicalToDevice.MapRect(rect).ToRECT(device);
    win::FillRect(surface->GetHDC(), &device, brush);
    // The brush belongs to this call; without the delete each draw would leave one GDI object
    // behind.
    win::DeleteObject(brush);
    return 1;
}

std::int16_t ProbeObject::OnMouseDown(const VQCPoint& point) {
    Note(Name(), "down");
    return VQCDisplayObject::OnMouseDown(point);
}
std::int16_t ProbeObject::OnClick(const VQCPoint& point, std::int16_t flag) {
    Note(Name(), "click");
    // Fired after the log entry, so whatever the event sets off is logged behind the click.
    FireEvent(VQEvt::on_click, 0);
    return VQCDisplayObject::OnClick(point, flag);
}
// This handler and the three below it only log and answer 1; the inherited handling is not called.
std::int16_t ProbeObject::OnRollOn() {
    Note(Name(), "rollon");
    return 1;
}
std::int16_t ProbeObject::OnRollOff() {
    Note(Name(), "rolloff");
    return 1;
}
std::int16_t ProbeObject::OnOpen() {
    Note(Name(), "open");
    return 1;
}
std::int16_t ProbeObject::OnKey(VQCKeyMessage&) {
    Note(Name(), "key");
    return 1;
}

// The panel logs itself before the inherited handling passes the event on, so "p1:down" stands
// ahead of "o11:down" in the log.
std::int16_t ProbePanel::Redraw(VQCPort* surface, const VQCRect* rect, std::int16_t flag) {
    Note(Name(), "redraw");
    return VQCPanel::Redraw(surface, rect, flag);
}
std::int16_t ProbePanel::OnMouseDown(const VQCPoint& point) {
    LastPoint() = point;
    Note(Name(), "down");
    return VQCPanel::OnMouseDown(point);
}
std::int16_t ProbePanel::OnMouseUp(const VQCPoint& point) {
    LastPoint() = point;
    Note(Name(), "up");
    return VQCPanel::OnMouseUp(point);
}
std::int16_t ProbePanel::OnMouseMove(const VQCPoint& point) {
    LastPoint() = point;
    Note(Name(), "move");
    return VQCPanel::OnMouseMove(point);
}
std::int16_t ProbePanel::OnRollOn() {
    Note(Name(), "rollon");
    return VQCPanel::OnRollOn();
}
std::int16_t ProbePanel::OnRollOff() {
    Note(Name(), "rolloff");
    return VQCPanel::OnRollOff();
}
std::int16_t ProbePanel::OnKey(VQCKeyMessage& key) {
    Note(Name(), "key");
    return VQCPanel::OnKey(key);
}

titlewriter::PanelDefRecord PanelDef(std::int16_t type, std::uint32_t id, int x, int y, int w, int h,
                                     std::array<std::uint8_t, 3> colour) {
    titlewriter::PanelDefRecord d;
    d.panelType = type;
    d.panelId = id;
    // The record holds 16-bit values, so positions and sizes must lie between -32768 and 32767.
    d.x = static_cast<std::int16_t>(x);
    d.y = static_cast<std::int16_t>(y);
    d.width = static_cast<std::int16_t>(w);
    d.height = static_cast<std::int16_t>(h);
    d.colour = colour;
    return d;
}

titlewriter::ObjectRecord ProbeAt(std::int32_t id, int l, int t, int r, int b, std::int32_t colour, std::int32_t z,
                                  std::uint32_t flags) {
    titlewriter::ObjectRecord o;
    // The keyword SetUp ties to ProbeObject. A test may set another type afterwards if it
    // registers a class for that one too.
    o.type = kw::Hotspot;
    o.base.id = id;
    o.base.linkId = colour;
    o.base.flags = flags;
    // These are four edges, not a corner and a size as in PanelDef: 5, 5, 9, 9 is an object 4 wide
    // and 4 high.
    o.base.rect = {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
                   static_cast<std::int16_t>(b)};
    o.base.zOrder = z;
    return o;
}

void PageTest::SetUp() {
    EngineTest::SetUp();
    win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
    VQWriteDataPath("C:\\data");
    Log().clear();
    // The same file Reported reads back through the home directory.
    SetLogFileName("C:\\ERRORS.LOG");
    VQSetLogging(true);
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::Display, []() -> VQCPanel* { return new ProbePanel; }));
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(VQObj::Hotspot,
                                                       []() -> VQCDisplayObject* { return new ProbeObject; }));
    m_Store.titleString1 = m_Title.Str("Page test");
    m_Store.startPages = {0};
}

void PageTest::TearDown() {
    EngineTest::TearDown();
    // Logging and the log's name are settings outside the fixture, so they are put back for the
    // tests that follow.
    VQSetLogging(false);
    SetLogFileName(nullptr);
}

bool PageTest::Reported(std::int32_t id) {
    VQCString text;
    if (text.LoadString(static_cast<std::uint32_t>(id)) == 0) return false;
    std::string fixed(text.GetText());
    // Only the text before the first % is searched for, because the log holds the filled-in values
    // in place of the format codes. A message without a % is compared whole.
    fixed = fixed.substr(0, fixed.find('%'));
    std::ifstream log(HomeDir() + "/ERRORS.LOG");
    std::stringstream all;
    all << log.rdbuf();
    return all.str().find(fixed) != std::string::npos;
}

// An id already in the store is returned as it is, and pageType is then ignored. The reference
// holds only until another template is added, since that may move the vector.
titlewriter::TemplateRecord& PageTest::Template(std::uint32_t id, std::int16_t pageType) {
    for (auto& t : m_Store.templates)
        if (t.templateId == id) return t;
    titlewriter::TemplateRecord t;
    t.templateId = id;
    t.pageType = pageType;
    m_Store.templates.push_back(t);
    return m_Store.templates.back();
}

titlewriter::TemplateRecord& PageTest::BaseAndSmallChildTemplates() {
    Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 640, 460)};
    auto& child = Template(2, kw::CHILD_PAGE);
    child.width = child.height = 50;
    child.panels = {PanelDef(kw::Display, 1, 0, 0, 50, 50)};
    return child;
}

std::uint32_t PageTest::AddPage(std::uint32_t templateId, std::int16_t pageType, const std::string& name,
                                const std::vector<std::pair<std::int16_t, titlewriter::PanelRecord>>& panels,
                                std::int16_t x, std::int16_t y) {
    titlewriter::PageRecord page;
    page.pageType = pageType;
    page.templateId = templateId;
    page.name = m_Title.Str("\\" + name + "\\");
    page.x = x;
    page.y = y;
    for (const auto& [type, panel] : panels) page.AddPanel(type, panel);
    return m_Title.AddPage(page.Bytes());
}

std::int16_t PageTest::Start() {
    // The store has to be in the title before the title is written, and the title written before
    // the engine starts on it.
    m_Store.WriteTo(m_Title.Definitions());
    WriteTitle(m_Title);
    if (StartEngine() == 0) return 0;
    win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
    win::UpdateWindow(VQGetMainWindow());
    Pump();
    return 1;
}

void PageTest::Pump() {
    win::MSG msg{};
    // WM_PAINT stays in the queue until its window is validated, so a window that never validates
    // would keep this loop going for good; the bound ends it.
    for (int i = 0; i < 10000 && win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE); ++i) {
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
}

void PageTest::Play(const std::string& script) { PlayScript(script); }

VQCPage* PageTest::Open(std::uint32_t reference, std::int32_t effect) {
    VQCOpenPageAction open;
    open.SetType(VQAct::OPENPAGE);
    open.Set(static_cast<std::int32_t>(reference), effect);
    // The answer is not used, since the action answers 1 even for a page it could not open. The
    // lookup at the end tells the truth: null when the page is not open.
    open.Execute();
    // UpdateWindow paints each page at once. A page's first paint posts its open request, so the
    // Pump has to come after it.
    for (VQCPage* p = Engine()->GetOpenPages().First(); p != nullptr; p = Engine()->GetOpenPages().Next(p))
        if (p->GetHwnd() != nullptr) win::UpdateWindow(p->GetHwnd());
    Pump();
    return Engine()->FindOpenPage(static_cast<std::int32_t>(reference));
}

VQCPage* PageTest::TopPage() { return Engine()->GetOpenPages().Last(); }

std::uint8_t PageTest::ScreenAt(int x, int y) {
    win::POINT pt{x, y};
    win::ClientToScreen(VQGetMainWindow(), &pt);
    const win::IndexedPicture screen = win::CaptureScreen();
    // A point off the screen reads as 0, the same as a pixel of palette index 0, so a test should
    // look for another index.
    if (pt.x < 0 || pt.y < 0 || pt.x >= screen.width || pt.y >= screen.height) return 0;
    // One byte a pixel, row after row: on a screen 640 wide, (25, 25) is pixel 25 * 640 + 25 =
    // 16025.
    return screen.pixels[static_cast<std::size_t>(pt.y * screen.width + pt.x)];
}

}  // namespace pagetest
