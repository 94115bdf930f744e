/*
 * Implements a panel for pages that lie over one another: it paints the pages below as its
 * background, closes a page on top when the click lands outside it, and hands clicks on its
 * transparent parts to the page beneath. OnMouseDown and OnMouseUp first ask the postcard panel of
 * the top page whether the user may leave it. OnKey moves the focus, and text that no longer fits,
 * along a ring of edit boxes kept as tab stops. A sound can be put in front of the panel's opening
 * actions; m_OpenSoundListed records whether the panel or the action list holds it.
 */
#include "title/VQCDisplayPanel.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/VQCActionQueue.h"
#include "engine/VQCClosePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaveActions.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCEditBox.h"
#include "platform/core/Messages.h"
#include "shell/VQCKeyMessage.h"
#include "title/VQCTitleContext.h"

namespace {

constexpr std::int16_t kKeyBackspace = 8;
constexpr std::int16_t kKeyTab = 9;
constexpr std::int16_t kKeyEnter = 13;

bool IsPostcardPanel(const VQCGraphic* panel) {
    return panel != nullptr &&
           (panel->GetTypeId() == VQPnl::FrontPostcardPanel || panel->GetTypeId() == VQPnl::RearPostcardPanel);
}

// A click passed through to a page whose panel passes it on again would come back here from
// the page above; while one is on its way, a second one is dropped.
bool g_PassingClick = false;

}  // namespace

VQCDisplayPanel::VQCDisplayPanel() : m_OpenSound(NewOpenSound()) {}

VQCDisplayPanel::~VQCDisplayPanel() {
    m_TabStops.reset();
    m_Text.reset();
    // Once listed, the sound is left to the binding's action list. Deleting it here as well would
    // leave that list with a dead pointer.
    if (!m_OpenSoundListed) delete m_OpenSound;
    m_OpenSound = nullptr;
    // AddOpenSound registers this panel to hear when the sound ends. Hooks still aimed at it must
    // go, or a later end would call a destroyed object.
    VQRemoveHooksOfTarget(this);
    FireEvent(VQEvt::on_panelclose, VQPnl::Display.GetValue());
}

// Returns null when memory runs out. The panel works without the sound, and AddOpenSound tries
// again.
VQCPlayWaveAction* VQCDisplayPanel::NewOpenSound() {
    auto* action = new (std::nothrow) VQCPlayWaveAction;
    if (action == nullptr) return nullptr;
    action->SetType(VQAct::PLAYWAVE);
    action->SetOwnerRelative(0);
    return action;
}

VQCTitleContext* VQCDisplayPanel::TitleContext() {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? dynamic_cast<VQCTitleContext*>(engine->GetTitleContext()) : nullptr;
}

// --- phases ---------------------------------------------------------------------------------

std::int16_t VQCDisplayPanel::Load(VQCInStream& stream, VQCPageDefinition* definition) {
    // The base class reads its part first because the stream is read in order and the panel's text
    // follows it.
    const std::int16_t result = VQCSpritePanel::Load(stream, definition);
    m_Text.reset();
    std::uint32_t n = 0;
    // A count of 0 leaves m_Text null, so callers must treat null as no text. One byte more than
    // the count is reserved for the closing zero.
    if (stream.ReadCount(n, 1) && n > 0) {
        m_Text.reset(new (std::nothrow) char[n + 1]);
        if (m_Text) {
            stream.Read(m_Text.get(), static_cast<std::int32_t>(n));
            m_Text[n] = '\0';
        }
    }
    return result;
}

std::int16_t VQCDisplayPanel::Realize() {
    // While this is set, Unrealize returns 1 without doing anything, so a call made from within
    // the base Realize or an on_load handler cannot take the panel apart halfway.
    m_RealizeBusy = 1;
    const std::int16_t result = VQCSpritePanel::Realize();
    if (result != 0) {
        // The first child is also the one IsClickThroughAt asks about its transparent points.
        if (VQCDisplayObject* first = GetChildren().First()) first->SetTransparent();
        FireEvent(VQEvt::on_load, VQPnl::Display.GetValue());
    }
    m_RealizeBusy = 0;
    return result;
}

std::int16_t VQCDisplayPanel::Unrealize() {
    if (m_RealizeBusy != 0) return 1;
    return VQCGraphic::Unrealize();
}

std::int16_t VQCDisplayPanel::Open() {
    if (VQCTitleContext* context = TitleContext()) {
        VQCPage* page = GetPage();
        const std::int32_t ref = page != nullptr ? page->GetPageRef() : -1;
        // The request waits in the title context until a panel opens on a page other than the map.
        // The flag is cleared first, so the next panel to open does not take the same request
        // again. A panel without a page counts as page -1.
        if (ref != *context->GetMapPageRef() && context->GetGoToFlag() != 0) {
            context->SetGoToFlag(0);
            const VQCStringObj name = context->GetGoToName();
            AddOpenSound(name.GetText() != nullptr ? name.GetText() : "");
        }
    }
    return VQCSpritePanel::Open();
}

// --- drawing --------------------------------------------------------------------------------

std::int16_t VQCDisplayPanel::DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) {
    // The panel has no background of its own; with flag 0 the surface stays as it is.
    if (flag != 0) PaintPagesBelow(surface, rect);
    return 1;
}

std::int16_t VQCDisplayPanel::DrawOverlay(VQCPort*, const VQCRect&) { return 1; }

std::int16_t VQCDisplayPanel::RedrawSprites() {
    if (m_DeferredUpdate != 0) return 1;
    return VQCSpritePanel::RedrawSprites();
}

void VQCDisplayPanel::SetDeferredUpdate(std::int16_t flag) {
    m_DeferredUpdate = flag;
    // Clearing the flag draws at once what was held back. Setting it makes this same call return
    // before it draws.
    RedrawSprites();
}

// --- mouse ----------------------------------------------------------------------------------

VQCDisplayPanel* VQCDisplayPanel::TopPostcardPanel() {
    // Looks only at the last open page and at its first panel. A postcard panel anywhere else is
    // not found, and the result is then null.
    VQCEngine* engine = VQGetEngine();
    VQCPage* top = engine != nullptr ? engine->GetOpenPages().Last() : nullptr;
    VQCPageDefinition* definition = top != nullptr ? top->GetPageDefinition() : nullptr;
    VQCPanel* first = definition != nullptr ? definition->GetPanels().First() : nullptr;
    return IsPostcardPanel(first) ? dynamic_cast<VQCDisplayPanel*>(first) : nullptr;
}

// A point with no panel under it gives false, so a click there is not held back.
bool VQCDisplayPanel::OverOtherThanPostcard(const VQCPoint& point) {
    VQCPanel* under = GetPage() != nullptr ? GetPage()->PanelAt(point) : nullptr;
    return under != nullptr && !IsPostcardPanel(under);
}

std::int16_t VQCDisplayPanel::OnMouseDown(const VQCPoint& point) {
    StoreMousePosition(point);
    // A press on another panel is swallowed while the postcard on top has unsaved text: the base
    // class does not see it. The position is stored even then.
    if (OverOtherThanPostcard(point))
        if (VQCDisplayPanel* postcard = TopPostcardPanel(); postcard != nullptr && postcard->HasUnsavedText() != 0)
            return 1;
    return VQCPanel::OnMouseDown(point);
}

// Returns 0 when the action cannot be made, and OnMouseUp then carries on as if no page had to
// close. The media are stopped only once the action exists.
std::int16_t VQCDisplayPanel::PostClosePage(std::int32_t pageRef) {
    std::unique_ptr<VQCAction> action(CreateAction(VQAct::ClosePage));
    auto* close = dynamic_cast<VQCClosePageAction*>(action.get());
    if (close == nullptr) return 0;
    StopMedia(0, VQRes::ALL);
    close->Set(pageRef);
    close->Post();
    return 1;
}

std::int16_t VQCDisplayPanel::OnMouseUp(const VQCPoint& point) {
    // Objects are asked in content positions and pages in client positions, so both forms are
    // kept.
    const VQCPoint content = ClientToContent(point);
    // allowLeave is the postcard's answer on whether it may be left; allowClose turns 0 when the
    // object under the press deals with the click without closing the top page. The page on top is
    // closed only if both stay set.
    std::int16_t allowLeave = 1;
    std::int16_t allowClose = 1;
    VQCEngine* engine = VQGetEngine();
    VQCPage* page = GetPage();
    VQCPage* top = engine != nullptr ? engine->GetOpenPages().Last() : nullptr;
    if (OverOtherThanPostcard(point))
        if (VQCDisplayPanel* postcard = TopPostcardPanel()) allowLeave = postcard->CanLeave();
    // Another page lies on top of this one, so a release here normally closes that page instead of
    // acting on this one.
    if (allowLeave != 0 && top != nullptr && page != nullptr && top->GetPageRef() != page->GetPageRef()) {
        if (VQCDisplayObject* captured = GetCapturedObject()) {
            const VQCTypeId type = captured->GetTypeId();
            if (type == VQObj::NoCloseHotspot || type == VQObj::PlacesSwitch) {
                allowClose = 0;
            } else if (type == VQObj::NavBarHotspot) {
                // The navigation bar closes the pages above by itself through CloseChildPages, so
                // no close action may be posted for them afterwards.
                allowClose = 0;
                StopMedia(0, VQRes::ALL);
                page->CloseChildPages(1);
            }
            // Only the hotspot types named above receive the click. For any other object the
            // release just closes the page on top.
            if (allowClose == 0) captured->OnClick(content, 0);
        }
        ClearCapturedObject();
        if (engine != nullptr) engine->ReleaseCapture();
        // allowClose is tested first, so top is not touched after CloseChildPages may have closed
        // it. If the close cannot be posted, the release is handled as usual.
        if (allowClose != 0 && PostClosePage(top->GetPageRef()) != 0) return 1;
    }
    EnableActionType(VQAct::PlayRandomWave);
    EnableActionType(VQAct::PlayRandomOffsetPics);
    if (IsClickThroughAt(content) != 0) return PassClickThrough(point);
    if (allowLeave == 0 || allowClose == 0) {
        // A refused release still ends the press: a capture kept would send every later
        // release, the popup's own included, to this page.
        ClearCapturedObject();
        if (engine != nullptr) engine->ReleaseCapture();
        return 1;
    }
    return VQCSpritePanel::OnMouseUp(point);
}

// Only a bitmap as the first child can have holes. Any other first child, or none, means that the
// panel takes the click itself.
std::int16_t VQCDisplayPanel::IsClickThroughAt(const VQCPoint& content) {
    VQCDisplayObject* first = GetChildren().First();
    if (first == nullptr || first->GetTypeId() != VQObj::Bitmap) return 0;
    return first->IsTransparentAt(VQGetObjectPicture(first), content);
}

std::int16_t VQCDisplayPanel::PassClickThrough(const VQCPoint& point) {
    if (VQCDisplayObject* captured = GetCapturedObject()) {
        // An object that manages its own capture still gets the release, even on a transparent
        // point, and nothing is passed on.
        if (captured->TestFlags(kObjOwnCapture) != 0) return captured->OnClick(ClientToContent(point), 0);
    }
    // The capture is given up before the search, so the press is over even when there is no page
    // below to take it.
    ClearCapturedObject();
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    VQCPage* page = GetPage();
    VQCPage* below = FindPageAt(page, point);
    if (below == nullptr || g_PassingClick) return 0;
    // The point is relative to this page's window and has to be converted, because the page below
    // may begin somewhere else on the screen.
    const VQCPoint there = page->MapPointTo(point, below);
    StopMedia(0, VQRes::ALL);
    g_PassingClick = true;
    below->OnMouseUp(there);
    g_PassingClick = false;
    return 1;
}

VQCPage* VQCDisplayPanel::FindPageAt(VQCPage* page, const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || page == nullptr || page->GetHwnd() == nullptr) return nullptr;
    VQCPage* found = nullptr;
    VQCPageList& pages = engine->GetOpenPages();
    // The search does not stop at the first match: a later page in the list replaces an earlier
    // one, so the uppermost page under the point wins. The page itself and pages without a window
    // are skipped.
    for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p)) {
        if (p == page || p->GetHwnd() == nullptr) continue;
        const VQCPoint at = page->MapPointTo(point, p);
        VQCSize size;
        p->GetPageSize(size);
        if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) found = p;
    }
    return found;
}

// --- open sound -----------------------------------------------------------------------------

std::int16_t VQCDisplayPanel::AddOpenSound(const char* name) {
    if (m_OpenSound == nullptr) m_OpenSound = NewOpenSound();
    if (m_OpenSound == nullptr) return 0;
    // A sound that cannot be played is dropped at once, which leaves m_OpenSound null; the next
    // call then makes a new one.
    if (m_OpenSound->PlayNamedSound(VQCStringBase(name), -1, -1, 1, 1, 1, this) == 0) {
        DropOpenSound();
        return 0;
    }
    m_OpenSound->AddFinishListener(this);
    // The action is still in the list from an earlier call, and a second Prepend would enter it
    // twice.
    if (m_OpenSoundListed) return 1;
    for (VQCEventBinding* b = GetBindings().First(); b != nullptr; b = GetBindings().Next(b)) {
        if (b->GetEventType() != VQEvt::on_open || b->GetActions() == nullptr) continue;
        // Goes to the front, ahead of the page's other opening actions. The flag is set only after
        // success, because from then on the destructor leaves the action alone.
        if (b->GetActions()->Prepend(m_OpenSound) == 0) return 0;
        m_OpenSoundListed = true;
        return 1;
    }
    // There is no on_open binding with an action list: the sound stays with the panel, which
    // deletes it later.
    return 0;
}

void VQCDisplayPanel::DropOpenSound() {
    if (m_OpenSoundListed) {
        // The binding that took the action is not remembered, so each list is asked until one of
        // them removes it.
        for (VQCEventBinding* b = GetBindings().First(); b != nullptr; b = GetBindings().Next(b))
            if (b->GetActions() != nullptr && b->GetActions()->Remove(m_OpenSound) != 0) break;
    } else {
        delete m_OpenSound;
    }
    m_OpenSound = nullptr;
    m_OpenSoundListed = false;
}

void VQCDisplayPanel::OnHookAfter(VQCHook* hook, VQHookParam param) {
    // For an action hook, param carries the address of the finished action; 0 means there is none.
    if (hook != nullptr && hook->IsActionHook() != 0 && param != 0)
        OnActionFinished(hook, reinterpret_cast<VQCAction*>(param));
}

void VQCDisplayPanel::OnActionFinished(VQCHook* hook, VQCAction* action) {
    if (hook == nullptr || action == nullptr || hook->IsActionHook() == 0) return;
    // The finished sound is replaced by a new, unlisted one, so the next AddOpenSound can enter
    // its own into the list.
    DropOpenSound();
    m_OpenSound = NewOpenSound();
}

// --- keys -----------------------------------------------------------------------------------

VQCTabStop* VQCDisplayPanel::FindTabStop(const VQCDisplayObject* box) {
    // The missing list is dealt with here, so the methods below need no test of their own: once a
    // stop is found, the list exists and is not empty.
    if (!m_TabStops || box == nullptr) return nullptr;
    for (VQCTabStop* s = m_TabStops->First(); s != nullptr; s = m_TabStops->Next(s))
        if (s->m_Box == box) return s;
    return nullptr;
}

std::int16_t VQCDisplayPanel::AddTabStop(VQCEditBox* box, std::int16_t flow) {
    if (!m_TabStops) {
        m_TabStops.reset(new (std::nothrow) VQCTabStopList);
        if (!m_TabStops) return 0;
    }
    auto* stop = new (std::nothrow) VQCTabStop;
    if (stop == nullptr) return 0;
    stop->m_Box = box;
    stop->m_Flow = flow;
    return m_TabStops->AddItem(stop);
}

VQCEditBox* VQCDisplayPanel::NextTabStop(VQCDisplayObject* box) {
    VQCTabStop* stop = FindTabStop(box);
    if (stop == nullptr) return nullptr;
    VQCTabStop* next = m_TabStops->Next(stop);
    // The stops form a ring: with A, B and C, the one after C is A, and a single stop is followed
    // by itself.
    return next != nullptr ? next->m_Box : m_TabStops->First()->m_Box;
}

VQCEditBox* VQCDisplayPanel::PrevTabStop(VQCDisplayObject* box) {
    VQCTabStop* stop = FindTabStop(box);
    if (stop == nullptr) return nullptr;
    VQCTabStop* prev = m_TabStops->Prev(stop);
    return prev != nullptr ? prev->m_Box : m_TabStops->Last()->m_Box;
}

std::int16_t VQCDisplayPanel::GetTabStopFlow(VQCDisplayObject* box) {
    const VQCTabStop* stop = FindTabStop(box);
    return stop != nullptr ? stop->m_Flow : 0;
}

std::int16_t VQCDisplayPanel::IsTabStopActive(VQCDisplayObject* box) {
    const VQCTabStop* stop = FindTabStop(box);
    return stop != nullptr ? stop->m_Active : 0;
}

void VQCDisplayPanel::SetTabStopActive(VQCEditBox* box, std::int16_t active, std::int16_t redraw) {
    VQCTabStop* stop = FindTabStop(box);
    if (stop == nullptr) return;
    stop->m_Active = active;
    if (active != 0) {
        // A disabled box is enabled before it gets the focus; the other way round, below, it loses
        // the focus before it is disabled.
        box->Enable(redraw);
        box->GainFocus();
        return;
    }
    std::int32_t caret = 0, anchor = 0;
    box->GetSelection(&caret, &anchor);
    // Shrinks the selection to the caret, so that no marked text is left in a box that can no
    // longer be edited.
    box->SetSelection(caret, caret, 0);
    box->LoseFocus();
    box->Disable(redraw);
}

void VQCDisplayPanel::FocusBox(VQCEditBox* box) {
    box->Enable(1);
    box->GainFocus();
}

// Carries the last, unfinished word to the next box. With "one two th" and a typed "r", the first
// box keeps "one two" and the next one gets "thr" in front of its own text. If the text ends in a
// space, only the typed character moves on.
std::int16_t VQCDisplayPanel::FlowText(VQCEditBox* from, VQCEditBox* to, char c) {
    const VQCStringBase* t = from->GetText();
    const VQCStringBase* m = to->GetText();
    const std::string text = t != nullptr && t->GetText() != nullptr ? t->GetText() : "";
    const std::string next = m != nullptr && m->GetText() != nullptr ? m->GetText() : "";
    const std::size_t space = text.rfind(' ');
    if (space == std::string::npos) return 1;  // no word to carry: the character is dropped
    const std::string carried = space + 1 == text.size() ? std::string(1, c) : text.substr(space + 1) + c;
    from->SetText(VQCStringBase(text.substr(0, space).c_str()), 1);
    to->SetText(VQCStringBase((carried + next).c_str()), 1);
    from->LoseFocus();
    FocusBox(to);
    return 1;
}

std::int16_t VQCDisplayPanel::OnKey(VQCKeyMessage& key) {
    // Without tab stops the panel leaves keys entirely to the base class.
    if (!m_TabStops) return VQCSpritePanel::OnKey(key);
    if (IsMediaPlaying() != 0) StopMedia(0, VQRes::ALL);
    VQCDisplayObject* focus = GetFocusChild();
    if (focus == nullptr) return VQCSpritePanel::OnKey(key);
    auto* box = dynamic_cast<VQCEditBox*>(focus);
    if (key.m_Key == kKeyTab || key.m_Key == kKeyEnter) {
        // The focus moves on key down. Other messages for Tab and Enter are swallowed, so the box
        // does not receive them as characters.
        if (key.IsKeyDown() == 0) return 1;
        // One pass over the list at most: without an active stop the focus stays.
        VQCEditBox* next = nullptr;
        VQCDisplayObject* from = focus;
        // With the focus on A, B inactive and C active, the first round passes over B and the
        // second takes C. A focus that is not a tab stop ends the search at once.
        for (std::int32_t i = 0; i < m_TabStops->GetCount(); ++i) {
            VQCEditBox* at = NextTabStop(from);
            if (at == nullptr) break;
            if (IsTabStopActive(at) != 0) {
                next = at;
                break;
            }
            from = at;
        }
        if (next == nullptr) return 1;
        if (box != nullptr) {
            std::int32_t caret = 0, anchor = 0;
            box->GetSelection(&caret, &anchor);
            box->SetSelection(caret, caret, 0);
        }
        focus->LoseFocus();
        FocusBox(next);
        return 1;
    }
    if (key.m_Key == kKeyBackspace) {
        // Key down is swallowed and the work is done on the other message, so one press does not
        // act twice.
        if (key.IsKeyDown() != 0) return 1;
        std::int32_t caret = -1, anchor = -1;
        if (box != nullptr) box->GetSelection(&caret, &anchor);
        VQCEditBox* prev = PrevTabStop(focus);
        // The way back from FlowText: with the caret at the very start and nothing marked, the
        // focus returns to the previous box. This press deletes no character.
        if (box != nullptr && caret == 0 && anchor == 0 && prev != nullptr && GetTabStopFlow(prev) != 0 &&
            IsTabStopActive(prev) != 0) {
            box->SetSelection(0, 0, 0);
            box->Disable(1);
            FocusBox(prev);
            return 1;
        }
        return VQCSpritePanel::OnKey(key);
    }
    // Tab, Enter and Backspace have returned above and do not count as typing. HasUnsavedText
    // reads this flag.
    m_Typed = 1;
    const char c = static_cast<char>(key.m_Key);
    // Only WM_CHAR carries a real character; other key messages that get here hold key codes,
    // which must not flow into the next box.
    if (box != nullptr && key.m_Message == static_cast<std::int32_t>(win::WM_CHAR) && box->WouldOverflow(c) != 0 &&
        GetTabStopFlow(box) != 0)
        if (VQCEditBox* next = NextTabStop(box); next != nullptr && IsTabStopActive(next) != 0)
            return FlowText(box, next, c);
    return VQCSpritePanel::OnKey(key);
}

// --- the title's panels ---------------------------------------------------------------------

std::int16_t VQCDisplayPanel::TakeListChoice(const char*) { return 1; }
// 1 lets the user leave; with 0, OnMouseUp does not close the top page and ends the press instead.
std::int16_t VQCDisplayPanel::CanLeave() { return 1; }
// Both are needed: without m_LeaveWarning the panel does not hold clicks back, however much was
// typed.
std::int16_t VQCDisplayPanel::HasUnsavedText() { return m_LeaveWarning != 0 && m_Typed != 0 ? 1 : 0; }
