/*
 * Replaces the page shown in an open window by another one, reusing panels where it can. Post may
 * first queue a navigation sound; Execute may play a modal sequence over the old page, then
 * brackets Switch with the busy state. Switch loads the new definition, picks the target window,
 * sorts old panels into kept, outgoing and deleted ones, installs the definition, and realises,
 * draws and opens the new panels. Panel ownership moves between lists and local holders along the
 * way, so the order of these steps matters.
 */
#include "engine/VQCChangePageAction.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/VQCEngine.h"
#include "engine/VQCModalPlayer.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCPopupPage.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQTransitionTable.h"
#include "engine/VQCWaveActions.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQFileAccess.h"

namespace {

// Holds only while the slide codes are numbered without a gap from SlideDown to SlideLeft.
bool IsSlide(std::int32_t code) { return code >= VQTransition::SlideDown && code <= VQTransition::SlideLeft; }

// The template's type wins over the one in the definition, which serves only when no template is
// found.
VQCTypeId PageTypeOf(VQCPage* page) {
    VQCPageDefinition* definition = page->GetPageDefinition();
    if (definition == nullptr) return VQCTypeId();
    if (VQCTemplate* t = definition->GetTemplate()) return t->m_PageType;
    return definition->GetPageType();
}

std::int32_t TemplateIdOf(VQCPage* page) {
    VQCPageDefinition* definition = page->GetPageDefinition();
    return definition != nullptr ? definition->GetTemplateId() : 0;
}

// Panels out of every list that owns them: emptying never deletes.
void EmptyWithoutDeleting(VQCPanelList& list) {
    // The list's ownership setting is put back afterwards, so later removals follow its usual
    // rule.
    const std::int16_t owning = list.GetDeleteItems();
    list.SetDeleteItems(0);
    list.RemoveAll();
    list.SetDeleteItems(owning);
}

void DeletePanel(VQCPanel* panel) {
    if (panel == nullptr) return;
    std::int16_t closed = 0;
    // Child pages are closed while the panel still exists, and the panel is marked as closing
    // before its destructor runs.
    panel->CloseChildPages(&closed, 1);
    panel->SetClosing();
    delete panel;
}

void DeleteAllPanels(VQCPageDefinition* definition) {
    if (definition == nullptr) return;
    VQCPanelList& panels = definition->GetPanels();
    // Takes the first panel again each time, because each round shortens the list. The panel is
    // unlinked with ownership off: otherwise Remove could delete it before DeletePanel closes its
    // child pages.
    while (VQCPanel* p = panels.First()) {
        const std::int16_t owning = panels.GetDeleteItems();
        panels.SetDeleteItems(0);
        panels.Remove(p);
        panels.SetDeleteItems(owning);
        DeletePanel(p);
    }
}

win::RECT WindowRect(win::HWND hwnd) {
    // Without a window the rectangle is all zero.
    win::RECT r{};
    if (hwnd != nullptr) win::GetWindowRect(hwnd, &r);
    return r;
}

bool Contains(const win::RECT& outer, const win::RECT& inner) {
    // Shared edges count as inside, so equal rectangles contain each other.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Same(const win::RECT& a, const win::RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The base page's window is the main window: it is never closed by a page change.
bool IsBasePage(VQCEngine* engine, VQCPage* page) { return engine->GetFirstOpenPage() == page; }

// Moves and sizes the target window for a page of another size or template.
void PlaceWindow(VQCEngine* engine, VQCPage* target, const VQCSize& oldSize) {
    VQCPageDefinition* definition = target->GetPageDefinition();
    win::HWND hwnd = target->GetHwnd();
    if (definition == nullptr || hwnd == nullptr) return;
    VQCSize size;
    target->GetPageSize(size);
    VQCRect client;
    target->GetInitialRect(size, client);
    const int x = client.left + definition->GetPosition().x;
    const int y = client.top + definition->GetPosition().y;
    const win::RECT old = WindowRect(hwnd);
    // Keeps whatever the window has beyond the page itself. A window 420 wide around a page of 400
    // has 20 extra, so a new page of 500 gives 520.
    const int width = size.width + (old.right - old.left) - oldSize.width;
    const int height = size.height + (old.bottom - old.top) - oldSize.height;
    VQCPage* base = engine->GetFirstOpenPage();
    const win::RECT baseRect = WindowRect(base != nullptr ? base->GetHwnd() : nullptr);
    // A window with a caption, or one reaching beyond the main window, is moved with a normal
    // repaint. The other branch moves without one and repairs the exposed area itself.
    if (!Contains(baseRect, old) || target->GetCaptionHeight() > 0) {
        win::MoveWindow(hwnd, x, y, width, height, win::TRUE);
    } else {
        if (!Same(old, baseRect)) win::MoveWindow(hwnd, x, y, width, height, win::FALSE);
        const win::RECT now = WindowRect(hwnd);
        if (!Contains(now, old)) {
            VQCPageList& pages = engine->GetOpenPages();
            for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p)) {
                if (p->GetHwnd() == nullptr) continue;
                // Takes the whole former window area, not just the strip laid bare, and converts
                // it for each page in turn.
                VQCRect uncovered(old);
                uncovered.ScreenToClient(p->GetHwnd());
                if (VQCPort* surface = p->CreateSurface()) {
                    VQCRect inPage = uncovered;
                    // Page drawing starts below the caption: with a caption of 20, window row 50
                    // is page row 30.
                    inPage.Offset(0, -p->GetCaptionHeight());
                    p->PaintInto(surface, inPage, 0);
                    p->DeleteSurface(surface);
                }
                // The area has just been painted directly, so validating it spares a second paint
                // through WM_PAINT. It uses window coordinates, without the caption shift.
                win::RECT valid{};
                uncovered.ToRECT(valid);
                win::ValidateRect(p->GetHwnd(), &valid);
            }
        }
    }
    target->OnMove(hwnd);
}

// Popups follow the page change: held pages go back to the base page, and the popups become
// children of the target (unless it is a popup itself).
void AdoptPopups(VQCEngine* engine, VQCPage* target) {
    VQCPage* base = engine->GetFirstOpenPage();
    VQCPageList& held = engine->GetHeldPages();
    if (base != nullptr)
        while (VQCPage* h = held.First()) {
            held.RemoveItem(h);
            base->AddChildPage(h);
        }
    if (target->IsPopup() != 0) return;
    // A copy is walked, since changing parents below could alter the engine's own list during the
    // loop.
    std::vector<VQCPage*> popups;
    VQCPopupList& list = engine->GetPopupPages();
    for (VQCPage* p = list.First(); p != nullptr; p = list.Next(p)) popups.push_back(p);
    for (VQCPage* p : popups) {
        if (p == target) continue;
        held.RemoveItem(p);
        // Removed from its old places before it is added, so that a target that is the base
        // page keeps it.
        if (base != nullptr) base->RemoveChildPage(p);
        VQCPage* parent = p->GetParentPage();
        // The old parent may already be closed, so the engine is asked about the pointer before it
        // is used. The target is left out because it gets the popup next.
        if (parent != nullptr && parent != target && engine->IsPageOpen(parent) != 0) parent->RemoveChildPage(p);
        target->AddChildPage(p);
        if (auto* popup = dynamic_cast<VQCPopupPage*>(p)) popup->Reparent(target);
    }
}

}  // namespace

void VQCChangePageAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCChangePageAction*>(&source)) {
        m_PageRef = other->m_PageRef;
        m_Transition = other->m_Transition;
    }
}

std::int16_t VQCChangePageAction::Load(VQCInStream& stream, VQCEventObject*) {
    stream >> m_PageRef >> m_Transition;
    return stream.fail() ? 0 : 1;
}

// Takes an index into the transition table, not a transition code; SetWithCode converts a code
// first. The owner is not used.
std::int16_t VQCChangePageAction::Set(std::int32_t pageRef, std::int32_t transitionIndex, VQCEventObject*) {
    m_PageRef = pageRef;
    m_Transition = transitionIndex;
    return 1;
}

std::int16_t VQCChangePageAction::SetWithCode(std::int32_t pageRef, std::int32_t transitionCode, std::int16_t) {
    return Set(pageRef, TransitionIndexFromCode(transitionCode));
}

std::int16_t VQCChangePageAction::Describe(VQCString& text) {
    text = "m_PageName";
    text += ", ";
    text += TransitionName(m_Transition);
    return 0;
}

std::int16_t VQCChangePageAction::SetFromText(const VQCStringBase&) { return 5; }

std::int16_t VQCChangePageAction::Post() {
    VQCEngine* engine = VQGetEngine();
    // A negative index means no transition and must not reach TransitionCode here.
    if (engine != nullptr && engine->GetNoTransitions() == 0 && m_Transition >= 0 &&
        TransitionCode(m_Transition) == VQTransition::SoundOnly && engine->GetNoNavSounds() == 0) {
        VQCString name(TransitionName(m_Transition));
        // A name starting with '@' is taken as present without looking for a file. Any other, say
        // "CHIME", becomes "NAV\CHIME" and counts only if NAV\CHIME.wav exists below the data
        // path.
        bool present = name.GetText() != nullptr && name.GetText()[0] == '@';
        if (!present) {
            name = VQCString("NAV\\") + name;
            VQCTemplateStore* store = engine->GetTemplateStore();
            VQCString path(store != nullptr ? store->GetDataPath() : VQCStringObj());
            path += "\\";
            path += name;
            path += ".wav";
            present = VQFileExists(path) != 0;
        }
        if (present) {
            engine->BeginBusy();
            VQCPlayWaveAction sound;
            sound.SetType(VQAct::PLAYWAVE);
            // Not blocking, so it plays on while the page change runs.
            if (sound.PlayNamedSound(name, -1, -1, 1, 1, 1, nullptr) != 0) {
                sound.SetBlocking(0);
                sound.Post();
            }
        }
    }
    // The page change is queued whether or not a sound was found or could be started.
    return VQCAction::Post();
}

// Answers 0 only without an active page or without memory for the player. A sequence that cannot
// be prepared still answers 1, so the page change goes on without it.
std::int16_t VQCChangePageAction::PlayModalSequence() {
    VQCEngine* engine = VQGetEngine();
    VQCPage* active = engine->GetActivePage();
    if (active == nullptr) return 0;
    std::unique_ptr<VQCModalPlayer> player(new (std::nothrow) VQCModalPlayer);
    if (!player) return 0;
    VQCString name(TransitionName(m_Transition));
    // Follows the same naming rule as Post: '@' names stay as they are, others are looked for
    // under NAV.
    if (name.GetText() == nullptr || name.GetText()[0] != '@') name = VQCString("NAV\\") + name;
    VQCPageDefinition* definition = active->GetPageDefinition();
    VQCPanel* first = definition != nullptr ? definition->GetPanels().First() : nullptr;
    if (player->Prepare(name, first) == 1) {
        player->GetAction()->SetTransparent(1);
        player->RunModal();
    }
    return 1;
}

std::int16_t VQCChangePageAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    // Mouse capture is given up first, as the panels that might hold it may be deleted below.
    engine->ReleaseCapture();
    const std::int32_t code = TransitionCode(m_Transition);
    // Played before Switch, while the old page and its panels still exist; the player is given the
    // first of those panels.
    if (engine->GetNoTransitions() == 0 && code == VQTransition::Modal && PlayModalSequence() == 0) return 0;
    engine->BeginBusy();
    const std::int16_t result = Switch();
    // The busy state ends on every way out, or the main window would drop every click.
    engine->EndBusy();
    return result;
}

// Up to the comparison of page references, a failure leaves the target page as it was. Later
// failures can cost it its panels, because old ones are deleted along the way.
std::int16_t VQCChangePageAction::Switch() {
    VQCEngine* engine = VQGetEngine();
    const std::int32_t code = m_Transition < 0 ? 0 : TransitionCode(m_Transition);
    const bool transitions = engine->GetNoTransitions() == 0;

    // 3, 4. The new page and its template.
    std::unique_ptr<VQCPageDefinition> fresh(engine->CreatePageDefinition());
    // The definition belongs to `fresh` until it is installed, so the early returns free it.
    if (!fresh || fresh->Load(m_PageRef) == 0) return 0;
    VQCTemplateStore* store = engine->GetTemplateStore();
    VQCTemplate* newTemplate = store != nullptr ? store->FindTemplate(fresh->GetTemplateId()) : nullptr;
    if (newTemplate == nullptr) return 0;
    const VQCTypeId pageType = newTemplate->m_PageType;

    // 5. The target window.
    VQCPage* target = nullptr;
    // A single open page of the right type is the target wherever the focus is. With none or
    // several, the focus page is used, provided its type fits: with two such pages open, the
    // focused one changes.
    int matches = 0;
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p))
        if (PageTypeOf(p) == pageType) {
            ++matches;
            target = p;
        }
    if (matches != 1) {
        target = engine->GetFocusPage();
        if (target == nullptr) return 0;
        if (!(PageTypeOf(target) == pageType)) {
            OhNoItsAnError(kMsgNoTemplate, "");
            return 0;
        }
    }
    VQCPageDefinition* old = target->GetPageDefinition();
    if (old == nullptr) return 0;

    // 6, 7.
    VQCSize oldSize;
    target->GetPageSize(oldSize);
    // The page is already shown: its panels stay and only their child pages are closed. The
    // definition just loaded is dropped on return.
    if (old->GetPageRef() == m_PageRef) {
        VQCPanelList& panels = old->GetPanels();
        for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
            std::int16_t closed = 0;
            p->CloseChildPages(&closed, 0);
        }
        return 1;
    }

    // 8, 9. Panels the page data supplies replace the old ones of their ids.
    fresh->SetPageRef(m_PageRef);
    target->CloseChildPagesOfType(0);
    VQCPanelList& oldPanels = old->GetPanels();
    VQCPanelList& supplied = fresh->GetPanels();
    std::vector<VQCPanel*> newPanels;
    // Old panels that a slide still has to show stay alive here until step 15. Their deleter is
    // DeletePanel, so they are also cleaned up properly if the method returns early.
    std::vector<std::unique_ptr<VQCPanel, void (*)(VQCPanel*)>> outgoing;
    // Unlinks an old panel without deleting it; the caller must then delete it, hold it or put it
    // in another list.
    auto takeOld = [&](VQCPanel* p) {
        const std::int16_t owning = oldPanels.GetDeleteItems();
        oldPanels.SetDeleteItems(0);
        oldPanels.Remove(p);
        oldPanels.SetDeleteItems(owning);
    };
    for (VQCPanel* n = supplied.First(); n != nullptr; n = supplied.Next(n)) {
        if (VQCPanel* o = old->FindPanel(n->GetPanelId())) {
            std::int16_t closed = 0;
            o->CloseChildPages(&closed, 1);
            takeOld(o);
            // Only a panel of exactly the same rectangle can slide out against its successor; in
            // other cases the old one is deleted at once.
            if (transitions && IsSlide(code) && o->GetRect() == n->GetRect())
                outgoing.emplace_back(o, DeletePanel);
            else
                DeletePanel(o);
        }
        // Just a note of which panels are new; at this point the supplied list still holds them.
        newPanels.push_back(n);
    }

    // 10. A template change: template panels of the new template.
    const std::int32_t oldTemplateId = TemplateIdOf(target);
    const bool templateChanged = fresh->GetTemplateId() != oldTemplateId;
    if (templateChanged) {
        for (VQCPanel* o = oldPanels.First(); o != nullptr;) {
            // Fetched before the panel can be unlinked and deleted, after which its place in the
            // list is lost.
            VQCPanel* next = oldPanels.Next(o);
            if (newTemplate->FindPanelDef(o->GetPanelId()) == nullptr) {
                takeOld(o);
                DeletePanel(o);
            }
            o = next;
        }
        VQCTemplate* oldTemplate = store->FindTemplate(oldTemplateId);
        for (VQCPanelDef* d = newTemplate->m_PanelDefs.First(); d != nullptr; d = newTemplate->m_PanelDefs.Next(d)) {
            // A panel from the page data wins over the template's. Otherwise an old panel stays if
            // both templates define it alike, and is replaced if they differ or the old template
            // lacks it.
            if (supplied.FindPanel(d->m_PanelId) != nullptr) continue;
            if (VQCPanel* o = old->FindPanel(d->m_PanelId)) {
                VQCPanelDef* before = oldTemplate != nullptr ? oldTemplate->FindPanelDef(d->m_PanelId) : nullptr;
                if (before != nullptr && SamePanelDef(*before, *d) != 0) continue;
                takeOld(o);
                DeletePanel(o);
            }
            VQCPanelList made;
            // A scratch list that must not own its panels: they live on in newPanels after it goes
            // out of scope.
            made.SetDeleteItems(0);
            if (engine->CreatePanel(fresh.get(), *d, made, fresh.get()) != 0)
                if (VQCPanel* p = made.First()) {
                    made.RemoveItem(p);
                    newPanels.push_back(p);
                }
        }
    }

    // 11. Install the new definition with the kept panels, then the new ones.
    EmptyWithoutDeleting(supplied);
    // Kept panels come first and new ones are appended later: if the old page has panels 1, 2 and
    // 3 and the data supplies 2, the list ends as 1, 3, 2.
    while (VQCPanel* o = oldPanels.First()) {
        takeOld(o);
        supplied.Append(o);
    }
    // Ownership leaves `fresh` here, so later failures must clean up through `installed`.
    VQCPageDefinition* installed = fresh.release();
    VQCPageDefinition* previous = target->SetPageDefinition(installed);
    if (previous != nullptr) {
        // `old` and `oldPanels` refer to this definition and must not be used once it is deleted.
        EmptyWithoutDeleting(previous->GetPanels());
        delete previous;
    }
    for (VQCPanel* n : newPanels) {
        // Panels get their page before they are realised in the next step.
        n->SetPage(target);
        installed->GetPanels().Append(n);
    }

    // 12. Realise every new panel.
    bool realised = true;
    // The loop goes on after a failure, so the remaining panels are still tried.
    for (VQCPanel* n : newPanels)
        if (n->Realize() == 0) realised = false;
    if (!realised) {
        // Cleared first because the next call deletes these panels, and the kept ones with them.
        newPanels.clear();
        DeleteAllPanels(installed);
        if (IsBasePage(engine, target)) {
            // The main window stays, empty: closing it would end the program without a word.
            std::fprintf(stderr, "qz32: page %d could not be shown: a panel failed to load\n",
                         static_cast<int>(m_PageRef));
            if (target->GetHwnd() != nullptr) win::InvalidateRect(target->GetHwnd(), nullptr, win::TRUE);
        } else {
            engine->ClosePage(target);
        }
        return 0;
    }

    // 13, 14.
    engine->SetActivePage(target);
    // The size now reflects the installed definition, while oldSize was measured before the
    // exchange. A changed template places the window again even at equal size.
    VQCSize newSize;
    target->GetPageSize(newSize);
    if (newSize.width != oldSize.width || newSize.height != oldSize.height || templateChanged)
        PlaceWindow(engine, target, oldSize);

    // 15. Draw the new panels in through the transition.
    bool ok = true;
    for (VQCPanel* n : newPanels) {
        VQCPanel* out = nullptr;
        // Pairs a new panel with the outgoing one of the same id, if a slide kept one; otherwise
        // `out` stays null.
        for (auto& o : outgoing)
            if (o && o->GetPanelId() == n->GetPanelId()) out = o.get();
        n->SetTransition(code);
        n->SetOutgoingPanel(out);
        const std::int16_t drawn = n->Redraw(nullptr, nullptr, 1);
        // Taken back right after drawing, because the outgoing panel is deleted below and the new
        // one would keep a dangling pointer.
        n->SetOutgoingPanel(nullptr);
        if (drawn == 0) {
            ok = false;
            break;
        }
        for (auto& o : outgoing)
            if (o.get() == out) o.reset();
    }

    // 16, 17.
    AdoptPopups(engine, target);
    // Opening waits until all new panels are drawn, and stops at the first that fails.
    if (ok)
        for (VQCPanel* n : newPanels)
            if (n->Open() == 0) {
                ok = false;
                break;
            }

    // 18, 19.
    newPanels.clear();
    // After a failed draw or open the target stays open with an empty definition, unlike step 12,
    // which closes a page other than the base page.
    if (!ok) DeleteAllPanels(installed);
    engine->GetCursorManager().Reapply();
    target->ReleaseCapture();
    engine->EndBusy();
    engine->RefreshCursor();
    return ok ? 1 : 0;
}
