/*
 * Each idle pass may bring out one library sprite, ticks the enabled sprites and then repaints
 * what changed. The sprites and this class meet in the dirty list: changes arrive there through
 * the stage link, and RedrawSprites merges, paints and empties it. The two state bits decide
 * whether a pass animates at all, and a new dirty rectangle wakes a panel that had come to rest.
 * The sprite list only refers to its sprites; the child list or the library owns them, so each
 * removal has to respect that.
 */
#include "sprites/VQCSpritePanel.h"

#include <memory>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCScriptScopes.h"
#include "engine/VQCTypeId.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "platform/core/Clock.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpriteLibrary.h"

namespace {

constexpr std::int32_t kBackdropZOrder = -29999;
// A pass in which no sprite changed waits this long before the next, so that a panel whose
// sprites have nothing due does not keep the processor busy.
constexpr win::DWORD kQuietPassMs = 10;

}  // namespace

// The child list deletes the panel's own sprites, so this list must not delete them too.
VQCSpritePanel::VQCSpritePanel() { m_Sprites.SetDeleteItems(0); }

VQCSpritePanel::~VQCSpritePanel() {
    // Runs while m_Sprites is still filled, because it walks that list to take library sprites out
    // of the child list before the base deletes the children.
    StopSprites();
    Close();
    // The objects go with the base; nothing they do then reaches the lists.
    for (VQCSprite* s = m_Sprites.First(); s != nullptr; s = m_Sprites.Next(s)) s->SetStageLink(nullptr);
    m_Sprites.GetStageLink().SetPanel(nullptr);
    m_Sprites.RemoveAll();
    m_ClipRects.RemoveAll();
    // Library sprites that clip rects gave to this panel outlive it.
    if (m_Library != nullptr) {
        VQCSpriteList& kept = m_Library->GetSprites();
        // The whole library is checked, not just the sprites that came out, since PlaceSprite
        // gives a sprite its owner panel before it ever runs.
        for (VQCSprite* s = kept.First(); s != nullptr; s = kept.Next(s))
            if (s->GetOwnerPanel() == this) s->ForgetPanel();
    }
}

void VQCSpritePanel::OnTimer(const VQCMessageRecord& record) {
    // A negative slot means no timer. The count passed is 1 because 0 would restart the idle
    // clock.
    if (m_TimerSlot >= 0 && static_cast<std::int32_t>(record.m_Param) == m_TimerSlot) OnIdle(1);
}

std::int16_t VQCSpritePanel::Load(VQCInStream& stream, VQCPageDefinition* definition) {
    const std::int16_t result = VQCPanel::Load(stream, definition);
    if (result != 0) SortChildren();
    return result;
}

std::int16_t VQCSpritePanel::SortChildren() {
    m_Sprites.SetDeleteItems(0);
    bool backdrop = false;
    VQCDisplayObjectList& objects = GetChildren();
    // The pointers are copied first, so the walk does not depend on the child list staying in
    // order while a z-order is changed.
    std::vector<VQCDisplayObject*> all;
    for (VQCDisplayObject* o = objects.First(); o != nullptr; o = objects.Next(o)) all.push_back(o);
    for (VQCDisplayObject* o : all) {
        const VQCTypeId type = o->GetTypeId();
        if (type == VQObj::Sprite) {
            if (auto* s = dynamic_cast<VQCSprite*>(o)) {
                m_Sprites.Append(s);
                s->SetStageLink(&m_Sprites.GetStageLink());
            }
        } else if (type == VQObj::ClipRect) {
            if (auto* c = dynamic_cast<VQCClipRect*>(o)) m_ClipRects.Add(c);
        } else if (type == VQObj::Bitmap && !backdrop) {
            // Only the first bitmap becomes the backdrop; later ones keep their own z-order.
            backdrop = true;
            o->SetIntProperty(kPropZOrder, kBackdropZOrder);
        }
    }
    // With neither sprites nor clip rects the link keeps its null panel.
    if (m_Sprites.GetCount() > 0 || m_ClipRects.GetCount() > 0) m_Sprites.GetStageLink().SetPanel(this);
    return 1;
}

std::int16_t VQCSpritePanel::Realize() {
    if (VQCPanel::Realize() == 0) return 0;
    // One time serves all AutoPlay sprites, so they start in step.
    const win::DWORD now = win::GetTickCount();
    for (VQCSprite* s = m_Sprites.First(); s != nullptr; s = m_Sprites.Next(s))
        if (s->TestFlags(kObjAutoPlay) != 0) {
            s->Enable();
            s->Start(now);
        }
    // Set even when nothing was started: the first Animate clears it again if it finds no enabled
    // sprite.
    m_State = kPanelAnimating;
    return 1;
}

std::int16_t VQCSpritePanel::OpenSprites() {
    m_Dirty.clear();
    // The check keeps a second opening from registering the panel twice for idle passes.
    if (VQCEngine* engine = VQGetEngine())
        if (engine->GetIdleObjects().Contains(this) == 0) engine->AddIdleObject(this);
    m_View = VQCRect(0, 0, GetRect().GetWidth(), GetRect().GetHeight());
    m_IdleClock = win::GetTickCount();
    if (m_ClipRects.GetCount() > 0) {
        // IsLentSprite and the destructor depend on this pointer; a panel without clip rects
        // leaves it null and so has no lent sprites.
        m_Library = VQGetSpriteLibrary();
        m_ClipRects.Start();
    }
    return 1;
}

std::int16_t VQCSpritePanel::Open() {
    OpenSprites();
    return VQCPanel::Open();
}

std::int16_t VQCSpritePanel::OnIdle(std::int32_t count) {
    if (m_Sprites.GetCount() == 0 && m_ClipRects.GetCount() == 0) return 0;
    const win::DWORD now = win::GetTickCount();
    // At most one idle sprite is out at a time. A count of 0 restarts the wait; otherwise the clip
    // rects get the milliseconds waited, so a clock of 5000 and a time of 8000 ask for a sprite
    // after 3000.
    if ((m_State & kPanelIdleSpriteOut) == 0) {
        if (count == 0) {
            m_IdleClock = now;
        } else if (VQCSprite* s = m_ClipRects.GetIdleSprite(static_cast<std::int32_t>(now - m_IdleClock))) {
            // The link is set before Enable and Start, so that changes reported while starting
            // reach this panel.
            s->SetStageLink(&m_Sprites.GetStageLink());
            m_Sprites.Append(s);
            GetChildren().InsertByZOrder(s);
            s->Enable();
            if (s->Start(now) != 0) m_State |= kPanelIdleSpriteOut;
        }
    }
    std::int16_t changed = 0;
    if ((m_State & (kPanelAnimating | kPanelIdleSpriteOut)) != 0) changed = Animate();
    // Idle time is wanted while something moves or an idle sprite may still come out; a quiet
    // panel lets the program wait for its next message.
    const bool waiting = m_ClipRects.GetTotal() > 0;
    // Read after Animate, which can clear both bits.
    const bool busy = (m_State & (kPanelAnimating | kPanelIdleSpriteOut)) != 0;
    if (!busy && !waiting) return 0;
    if (changed == 0) win::Sleep(kQuietPassMs);
    return 1;
}

bool VQCSpritePanel::IsLentSprite(const VQCSprite* sprite) {
    if (sprite->IsIdler() == 0 && sprite != m_ClipRects.GetCurrent()) return false;
    // Contains searches the whole library, so it comes after the cheap flag test.
    return m_Library != nullptr && m_Library->GetSprites().Contains(sprite) != 0;
}

void VQCSpritePanel::RetireIdleSprite(VQCSprite* sprite, win::DWORD now) {
    // The next idle sprite waits its full time from here, not from when this one came out.
    m_IdleClock = now;
    m_Sprites.Remove(sprite);
    // Removal from the child list would delete the sprite if the list owns its items, and the
    // library still needs it. Ownership is switched off for this one call and then restored.
    const std::int16_t owning = GetChildren().GetDeleteItems();
    GetChildren().SetDeleteItems(0);
    GetChildren().RemoveItem(sprite);
    GetChildren().SetDeleteItems(owning);
    ForgetObject(sprite);
    sprite->SetStageLink(nullptr);
    m_ClipRects.IdleSpriteDone();
    m_State &= ~kPanelIdleSpriteOut;
}

std::int16_t VQCSpritePanel::Animate() {
    const win::DWORD now = win::GetTickCount();
    std::int16_t changed = 0;
    bool any = false;
    for (VQCSprite* s = m_Sprites.First(); s != nullptr; s = m_Sprites.Next(s)) {
        if (s->TestState(kSpriteEnabled) == 0) continue;
        any = true;
        if (s->Tick(now) != 0) {
            changed = 1;
            // Only later sprites are tried, so a pair is tested at most once in a pass: of A, B
            // and C, A tries B and C, and B tries C.
            for (VQCSprite* t = m_Sprites.Next(s); t != nullptr; t = m_Sprites.Next(t))
                if (t->TestState(kSpriteEnabled) != 0 && s->CanCollide(t) != 0) s->OnCollision(t);
        } else if (s->TestState(kSpriteRunning) == 0) {
            s->Stop();
            // The sprite a clip rect brought out belongs to the library, Idler flag or not.
            if (IsLentSprite(s)) {
                RetireIdleSprite(s, now);
                // The sprite has just left the list, so the walk cannot go on from it; the sprites
                // after it wait for the next pass.
                break;
            }
        }
    }
    // Painting after the last tick gives one repaint for the whole pass.
    RedrawSprites();
    if (changed != 0)
        if (VQCEngine* engine = VQGetEngine()) {
            // Sprites may have moved under a pointer that stands still, so the mouse move is
            // repeated at the cursor's place.
            const VQCPoint cursor = engine->GetCursorPoint();
            OnMouseMove(cursor);
        }
    // With no enabled sprite the panel comes to rest. This follows the redraw, and the next
    // AddDirtyRect sets kPanelAnimating again.
    if (!any) m_State = 0;
    return changed;
}

void VQCSpritePanel::AddDirtyRect(const VQCRect& rect) {
    if (rect.IsEmpty() != 0) return;
    m_Dirty.push_back(rect);
    m_State |= kPanelAnimating;
}

void VQCSpritePanel::MergeDirtyRects() {
    // Each step unites the first rectangle that has a later one intersecting it with the first
    // such one. Every rectangle before `q` has no later one intersecting it; when a merge grows
    // rectangle q, only an earlier one that now meets q can break that, and q is then its first
    // intersecting later rectangle. So the steps are the same as rescanning from the front.
    std::size_t q = 0;
    // For x ranges 0-10, 20-30 and 8-22 at equal height, the first takes in the third and becomes
    // 0-22, then meets the second and ends as 0-30. Each merge removes one entry, so the loop
    // ends.
    while (q < m_Dirty.size()) {
        std::size_t r = q + 1;
        while (r < m_Dirty.size() && m_Dirty[q].Intersects(m_Dirty[r]) == 0) ++r;
        if (r == m_Dirty.size()) {
            ++q;
            continue;
        }
        m_Dirty[q].UnionWith(m_Dirty[r]);
        m_Dirty.erase(m_Dirty.begin() + static_cast<std::ptrdiff_t>(r));
        for (std::size_t e = 0; e < q; ++e)
            if (m_Dirty[e].Intersects(m_Dirty[q]) != 0) {
                m_Dirty[e].UnionWith(m_Dirty[q]);
                m_Dirty.erase(m_Dirty.begin() + static_cast<std::ptrdiff_t>(q));
                q = e;
                e = static_cast<std::size_t>(-1);  // the grown rectangle may meet an earlier one again
            }
    }
}

std::int16_t VQCSpritePanel::RedrawSprites() {
    if (m_Dirty.empty()) return 1;
    MergeDirtyRects();
    // The deleter hands the surface back through DeleteSurface on every way out.
    auto drop = [this](VQCPort* p) { DeleteSurface(p); };
    std::unique_ptr<VQCPort, decltype(drop)> surface(CreateSurface(), drop);
    if (!surface) return 0;
    const win::HPALETTE previous = surface->SelectPalette(VQGetPalette(), 0);
    surface->SetClipRect(m_View);
    const int width = GetRect().GetWidth();
    const int height = GetRect().GetHeight();
    // The slate is rebuilt only when missing, without a bitmap or of another size; a failed
    // allocation leaves it null for the test below.
    if (!m_Slate || m_Slate->HasBitmap() == 0 || m_Slate->GetDib().Width() != width || m_Slate->GetDib().Height() != height)
        m_Slate.reset(new (std::nothrow) VQCOffscreenPort(width, height));
    VQCOffscreenPort* slate = m_Slate.get();
    if (slate == nullptr || slate->HasBitmap() == 0) {
        // The palette goes back before the surface does. The dirty list is kept on failure, so a
        // later pass can try again.
        if (previous != nullptr) surface->SelectPalette(previous, 0);
        return 0;
    }
    slate->ResetOrigin();
    // Content coordinates: the slate's corner is the panel's scroll position.
    slate->OffsetOrigin(GetScrollPos().x, GetScrollPos().y);
    slate->SelectPalette(VQGetPalette(), 0);
    // All rectangles are composed off screen before the first is copied, so no half-drawn state is
    // shown.
    for (const VQCRect& r : m_Dirty) Redraw(slate, &r, 0);
    for (const VQCRect& r : m_Dirty) surface->CopyFrom(slate, &r, &r, 0);
    m_Dirty.clear();
    if (previous != nullptr) surface->SelectPalette(previous, 0);
    return 1;
}

// Writes the point, in content coordinates, to the first variable of the first script scope, and
// does nothing if either is missing. The mouse handlers call it before the base class, so
// procedures run from there read the current position.
void VQCSpritePanel::StoreMousePosition(const VQCPoint& point) {
    if (!VQCScriptScopeList::Exists()) return;
    auto* system = dynamic_cast<VQCScriptScope*>(VQCScriptScopeList::Get().GetAt(0));
    if (system == nullptr) return;
    if (VQCScriptVariable* v = system->GetVariableList().GetAt(0)) v->SetPointFirst(ClientToContent(point));
}

std::int16_t VQCSpritePanel::OnMouseDown(const VQCPoint& point) {
    StoreMousePosition(point);
    // A transient child page swallows the press, but the position has already been stored.
    if (GetPage() != nullptr && GetPage()->HasTransientChildPage() != 0) return 0;
    return VQCPanel::OnMouseDown(point);
}

std::int16_t VQCSpritePanel::OnMouseUp(const VQCPoint& point) {
    StoreMousePosition(point);
    return VQCPanel::OnMouseUp(point);
}

std::int16_t VQCSpritePanel::OnMouseMove(const VQCPoint& point) {
    StoreMousePosition(point);
    return VQCPanel::OnMouseMove(point);
}

void VQCSpritePanel::StopSprites() {
    // Lent sprites leave the child list without being deleted. m_Sprites itself is not changed, so
    // this walk stays valid and the second one still disables them.
    for (VQCSprite* s = m_Sprites.First(); s != nullptr; s = m_Sprites.Next(s))
        if (IsLentSprite(s)) {
            const std::int16_t owning = GetChildren().GetDeleteItems();
            GetChildren().SetDeleteItems(0);
            GetChildren().RemoveItem(s);
            GetChildren().SetDeleteItems(owning);
            ForgetObject(s);
        }
    for (VQCSprite* s = m_Sprites.First(); s != nullptr; s = m_Sprites.Next(s)) s->Disable();
}

// Can run again without harm to the state: the panel leaves the idle list and both state bits are
// cleared.
void VQCSpritePanel::Close() {
    if (VQCEngine* engine = VQGetEngine()) engine->RemoveIdleObject(this);
    m_State = 0;
    if (m_TimerSlot >= 0)
        if (VQCEngine* engine = VQGetEngine()) engine->KillTimer(this, m_TimerSlot);
}
