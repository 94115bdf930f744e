/*
 * Recolours the area of one Bitmap object through a 256-entry remap table. Post queues a new
 * action with the same settings, and Execute finds the bitmap, changes its rectangle, builds the
 * table and remaps the pixels on a temporary surface. The table starts as an identity map, and
 * m_TableBuilt decides whether it may be used.
 */
#include "engine/VQCBlendAction.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "graphics/VQRemapTables.h"

namespace {
constexpr int kBlendRemapMode = 6;
}

VQCBlendAction::VQCBlendAction() {
    for (std::size_t i = 0; i < m_Table.size(); ++i) m_Table[i] = static_cast<std::int16_t>(i);
}

void VQCBlendAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    // A source of another type passes on just its base part. The table travels with its built
    // flag, so the two stay consistent.
    if (const auto* other = dynamic_cast<const VQCBlendAction*>(&source)) {
        m_Rect = other->m_Rect;
        m_ObjectId = other->m_ObjectId;
        m_NoTable = other->m_NoTable;
        m_Table = other->m_Table;
        m_TableBuilt = other->m_TableBuilt;
    }
}

std::int16_t VQCBlendAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    stream >> m_Rect >> m_NoTable >> m_ObjectId;
    return stream.fail() ? 0 : 1;
}

void VQCBlendAction::Set(const VQCRect& rect, std::int32_t noTable, std::int32_t objectId, VQCEventObject* owner) {
    m_Rect = rect;
    m_NoTable = noTable;
    m_ObjectId = objectId;
    SetOwner(owner);
}

std::int16_t VQCBlendAction::Post() {
    auto* copy = dynamic_cast<VQCBlendAction*>(CreateAction(GetType()));
    if (copy == nullptr) return 0;
    // The table is not handed over: the copy builds its own from the palette in use when it runs.
    copy->Set(m_Rect, m_NoTable, m_ObjectId, GetOwner());
    return QueueFreshCopy(copy);
}

void VQCBlendAction::BuildBlendTable() {
    // Leaves m_TableBuilt as it is, so with the flag set Execute can remap only with a table
    // received through CopyFrom.
    if (m_NoTable != 0) return;
    m_TableBuilt = BuildRemapTable(VQGetPalette(), kBlendRemapMode, 0, 0, m_Table.data());
}

std::int16_t VQCBlendAction::Execute() {
    VQCEventObject* owner = GetOwner();
    auto* panel = owner != nullptr ? dynamic_cast<VQCGraphic*>(owner->GetOwner()) : nullptr;
    if (panel == nullptr) return 0;
    VQCDisplayObject* target = nullptr;
    VQCDisplayObjectList& objects = panel->GetChildren();
    // Walks from the last child to the first, so the last one wins if ids repeat.
    for (VQCDisplayObject* o = objects.Last(); o != nullptr && target == nullptr; o = objects.Prev(o))
        if (IsObjectTypeDisabled(o->GetTypeId()) == 0 && o->GetTypeId() == VQObj::Bitmap && o->GetId() == m_ObjectId)
            target = o;
    if (target == nullptr) return 0;
    // A reference, so the change stays with the object. A bitmap at (100, 50) and an m_Rect at
    // (10, 20), 30 wide and 40 high, give left 110, top 70, right 140, bottom 110.
    VQCRect& rect = target->GetObjectRect();
    rect.Offset(m_Rect.left, m_Rect.top);
    rect.right = static_cast<std::int16_t>(rect.left + m_Rect.GetWidth());
    rect.bottom = static_cast<std::int16_t>(rect.top + m_Rect.GetHeight());
    BuildBlendTable();
    // A table never built (or a build that failed) would remap through whatever it holds.
    if (m_TableBuilt == 0) return 1;
    VQCPort* surface = panel->CreateSurface();
    if (surface == nullptr) return 1;
    const win::HPALETTE previous = surface->SelectPalette(VQGetPalette(), 0);
    // Clipping works on a copy, so the object keeps its full rectangle even when part of it lies
    // off the surface.
    VQCRect area = rect;
    area.IntersectWith(surface->GetBounds());
    if (area.IsEmpty() == 0) surface->Remap(area, m_Table.data());
    if (previous != nullptr) surface->SelectPalette(previous, 0);
    panel->DeleteSurface(surface);
    return 1;
}
