/*
 * Passes input and change notices between the partners of one list control. Load reads only ids;
 * Realize turns them into pointers and gives each partner it finds a pointer back to the group, so
 * it has to follow Load. From then on changes arrive through Notify: typed text selects an item, a
 * selection fills the edit box, and a scroll by the collage, the bar or the link is passed on.
 * Keys and clicks come in through OnKey and OnClick. A partner pointer can become null at any
 * time, because a partner that goes reports it and is dropped.
 */
#include "objects/VQCGroupCollage.h"

#include <algorithm>

#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCCollage.h"
#include "objects/VQCCollageButton.h"
#include "objects/VQCCollageLink.h"
#include "objects/VQCEditBox.h"
#include "objects/VQCListData.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCScrollBarBase.h"
#include "shell/VQCKeyMessage.h"

namespace {

constexpr std::int32_t kMsgChar = 0x102;
constexpr std::int32_t kMsgInterim = 0x10C;
constexpr std::int16_t kEnter = 13;
// These codes are compared with key messages, kEnter with a character message. The two sets
// overlap: 0x26 is the Up key here but the character & there.
constexpr std::int16_t kPageUp = 0x21;
constexpr std::int16_t kPageDown = 0x22;
constexpr std::int16_t kEnd = 0x23;
constexpr std::int16_t kHome = 0x24;
constexpr std::int16_t kUp = 0x26;
constexpr std::int16_t kDown = 0x28;

// A presence word, then the id when it is set.
bool ReadOptionalId(VQCInStream& stream, std::int32_t& id) {
    // When the word is 0 no id follows in the stream, so `id` keeps its old value and the next
    // read starts at the next field.
    std::int16_t present = 0;
    stream >> present;
    if (present != 0) stream >> id;
    return present != 0;
}

// Null when the id was not present, there is no panel, or the object found is of another type.
// Presence is a flag of its own, so no id value has to stand for "none".
template <class T>
T* Partner(VQCGraphic* owner, bool present, std::int32_t id) {
    return present && owner != nullptr ? dynamic_cast<T*>(owner->FindObject(id)) : nullptr;
}

}  // namespace

// A partner that reported its going through Notify is null by now. The others lose their back
// pointer here, or they would go on notifying a deleted group.
VQCGroupCollage::~VQCGroupCollage() {
    if (m_Collage != nullptr) m_Collage->SetGroup(nullptr);
    if (m_EditBox != nullptr) m_EditBox->SetGroup(nullptr);
    if (m_ScrollBar != nullptr) m_ScrollBar->SetNotifyTarget(nullptr);
    UnlinkButtons();
    if (m_Link != nullptr) m_Link->SetGroup(nullptr);
}

// The order of the reads is the layout of the stream. Failed reads are caught together by the last
// test, except for the count, which has to be good before it bounds the loop.
std::int16_t VQCGroupCollage::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(stream, owner, type) == 0) return 0;
    m_HasCollage = ReadOptionalId(stream, m_CollageId);
    m_HasEditBox = ReadOptionalId(stream, m_EditBoxId);
    m_HasScrollBar = ReadOptionalId(stream, m_ScrollBarId);
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 4)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        stream >> id;
        m_ButtonIds.Add(new std::int32_t(id));
    }
    m_HasLink = ReadOptionalId(stream, m_LinkId);
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCGroupCollage::Realize() {
    VQCGraphic* owner = GetOwnerPanel();
    // A second realize links afresh.
    UnlinkButtons();
    m_Collage = Partner<VQCCollage>(owner, m_HasCollage, m_CollageId);
    m_EditBox = Partner<VQCEditBox>(owner, m_HasEditBox, m_EditBoxId);
    m_ScrollBar = Partner<VQCScrollBarBase>(owner, m_HasScrollBar, m_ScrollBarId);
    m_Link = Partner<VQCCollageLink>(owner, m_HasLink, m_LinkId);
    // A button that is not found is kept as null, so every loop over m_Buttons tests its entries,
    // and the list can be non-empty without one usable button.
    for (std::int32_t i = 0; i < m_ButtonIds.GetCount(); ++i)
        m_Buttons.push_back(Partner<VQCCollageButton>(owner, true, *m_ButtonIds.GetAt(i)));
    if (m_Collage != nullptr) m_Collage->SetGroup(this);
    if (m_EditBox != nullptr) m_EditBox->SetGroup(this);
    if (m_ScrollBar != nullptr) m_ScrollBar->SetNotifyTarget(this);
    for (VQCCollageButton* button : m_Buttons)
        if (button != nullptr) button->SetGroup(this);
    if (m_Link != nullptr) m_Link->SetGroup(this);
    // Without a collage there is no range to give the bar: it stays as it was loaded.
    if (m_ScrollBar != nullptr && m_Collage != nullptr && m_Collage->GetLayout() != nullptr) {
        // The bar's value is the top row, so its range ends where the last page begins: 100 rows
        // with 20 visible give 0 to 80, and a page step of 18. With one visible row the 0.9
        // truncates to 0, which max raises to 1.
        const std::int32_t visible = m_Collage->GetVisibleRows();
        const auto page = static_cast<std::int32_t>(visible * 0.9);
        m_ScrollBar->Configure(0, m_Collage->GetLayout()->GetRowCount() - visible, std::max(page, 1));
    }
    return 1;
}

// Emptying the list lets Realize fill it again without double entries. The ids stay in m_ButtonIds
// for that.
void VQCGroupCollage::UnlinkButtons() {
    for (VQCCollageButton* button : m_Buttons)
        if (button != nullptr) button->SetGroup(nullptr);
    m_Buttons.clear();
}

std::int16_t VQCGroupCollage::Draw(VQCPort*, const VQCRect&) { return 1; }

// The group must leave itself out: its callers hand the event on to the objects found, and it
// would call itself without end.
std::vector<VQCDisplayObject*> VQCGroupCollage::ObjectsAt(const VQCPoint& point) {
    std::vector<VQCDisplayObject*> found;
    VQCGraphic* owner = GetOwnerPanel();
    if (owner == nullptr) return found;
    VQCDisplayObjectList& objects = owner->GetChildren();
    for (VQCDisplayObject* o = objects.Last(); o != nullptr; o = objects.Prev(o))
        if (o != this && IsObjectTypeDisabled(o->GetTypeId()) == 0 && o->HitTest(point) != 0) found.push_back(o);
    return found;
}

// Every object found under the point gets the press, also one covered by another. SetObjectCursor
// differs and asks only the front one.
std::int16_t VQCGroupCollage::OnMouseDown(const VQCPoint& point) {
    for (VQCDisplayObject* o : ObjectsAt(point)) o->OnMouseDown(point);
    return 1;
}

std::int16_t VQCGroupCollage::OnDoubleClick(const VQCPoint& point) {
    for (VQCDisplayObject* o : ObjectsAt(point)) o->OnDoubleClick(point);
    return 1;
}

std::int16_t VQCGroupCollage::SetObjectCursor(const VQCPoint& point) {
    const std::vector<VQCDisplayObject*> found = ObjectsAt(point);
    if (!found.empty()) found.front()->SetObjectCursor(point);
    return 1;
}

// The partners are tried in a fixed order, whatever lies in front: edit box, scroll bar, buttons,
// collage. The objects under the point get the click only when none of these branches has
// returned.
std::int16_t VQCGroupCollage::OnClick(const VQCPoint& point, std::int16_t flag) {
    if (m_EditBox != nullptr && m_EditBox->HitTest(point) != 0) {
        m_EditBox->OnClick(point, flag);
        return 1;
    }
    if (m_ScrollBar != nullptr && m_ScrollBar->HitTest(point) != 0) {
        m_ScrollBar->OnClick(point, flag);
        return 1;
    }
    // A group with buttons ends here whether or not one was hit, so the collage branch below is
    // reached only in a group without buttons.
    if (!m_Buttons.empty()) {
        for (VQCCollageButton* button : m_Buttons)
            if (button != nullptr && button->HitTest(point) != 0) {
                button->OnClick(point, flag);
                break;
            }
        return 1;
    }
    if (m_Collage != nullptr && m_Collage->HitTest(point) != 0) {
        m_Collage->OnClick(point, flag);
        return 1;
    }
    for (VQCDisplayObject* o : ObjectsAt(point)) o->OnClick(point, flag);
    return 1;
}

// True means that the key belongs to the group, even when no move is possible and the item stays
// -1. OnKey then consumes the key without selecting.
bool VQCGroupCollage::ItemForKey(const VQCKeyMessage& key, std::int32_t* item, std::int32_t* reason) {
    *item = -1;
    VQCListLayout* layout = m_Collage != nullptr ? m_Collage->GetLayout() : nullptr;
    const std::int32_t current = m_Collage != nullptr ? m_Collage->GetCurrentItem() : -1;
    // Arrow and page keys start from the current item and need one. Home and End work without it.
    const bool moves = layout != nullptr && current != -1;
    switch (key.m_Key) {
        case kUp:
        case kDown:
            *reason = kSelectArrow;
            if (moves) *item = key.m_Key == kUp ? layout->PrevItem(current) : layout->NextItem(current);
            return true;
        case kHome:
        case kEnd:
            *reason = kSelectHomeEnd;
            // With -1 as the start, NextItem gives the first item and PrevItem the last.
            if (layout != nullptr) *item = key.m_Key == kHome ? layout->NextItem(-1) : layout->PrevItem(-1);
            return true;
        case kPageUp:
            *reason = kSelectPage;
            if (moves) {
                // Aims one page higher: when the current item's end row is 30 and 10 rows are
                // visible, the target is the first item of row 20. Near the top max stops the row
                // at 0.
                const std::int32_t end = layout->EndRowOfItem(current);
                *item = layout->FirstItemOfRow(std::max(end - m_Collage->GetVisibleRows(), 0));
                // When nothing is found there, or the item found ends no higher than the current
                // one, as with an item taller than a page, the key moves by a single item instead
                // of sticking.
                if (*item == -1 || layout->EndRowOfItem(*item) >= end) *item = layout->PrevItem(current);
            }
            return true;
        case kPageDown:
            *reason = kSelectPage;
            if (moves) {
                const std::int32_t first = layout->FirstRowOfItem(current);
                // From first row 5 with 10 visible rows and 12 rows in all, the sum 15 is cut to
                // 12. It is made in 64 bits so that it cannot overflow before the cut.
                const std::int64_t row = std::min<std::int64_t>(static_cast<std::int64_t>(first) + m_Collage->GetVisibleRows(),
                                                                layout->GetRowCount());
                *item = layout->LastItemBeforeRow(static_cast<std::int32_t>(row));
                if (*item == -1 || layout->EndRowOfItem(*item) <= layout->EndRowOfItem(current))
                    *item = layout->NextItem(current);
            }
            return true;
        default:
            return false;
    }
}

std::int16_t VQCGroupCollage::OnKey(VQCKeyMessage& key) {
    if (key.m_Message == kMsgChar) {
        // Refused characters go back to the edit box, which offers the group each key first and
        // then types them. This branch has to come before ItemForKey, where the character & would
        // pass for the Up key.
        if (key.m_Key != kEnter) return 0;
        // Enter chooses only with buttons and a current item, but it is consumed in either case.
        if (!m_Buttons.empty() && m_Collage != nullptr && m_Collage->GetCurrentItem() != -1)
            VQCListCallContext(m_Collage->GetDataSource(), m_Collage->GetCurrentItem(), m_Collage).Choose(0);
        return 1;
    }
    // An interim character is text being composed, not a key.
    if (key.m_Message == kMsgInterim) return 0;
    std::int32_t item = -1;
    std::int32_t reason = 0;
    if (!ItemForKey(key, &item, &reason)) return 0;
    // An item of -1 leaves the selection as it is.
    if (m_Collage != nullptr && item != -1)
        m_Collage->SelectWithCallback(item, reason, &VQCCollage::ScrollSelectionIntoView);
    return 1;
}

void VQCGroupCollage::Redraw(const VQCRect& rect) {
    if (VQCGraphic* owner = GetOwnerPanel()) owner->Redraw(nullptr, &rect, 1);
}

// Answers the previous focus object, or the group itself when it has no page or already holds the
// focus. Nothing is redrawn in those two cases.
VQCDisplayObject* VQCGroupCollage::GainFocus() {
    VQCGraphic* owner = GetOwnerPanel();
    VQCPage* page = owner != nullptr ? owner->GetPage() : nullptr;
    if (page == nullptr || page->GetFocusObject() == this) return this;
    VQCDisplayObject* previous = page->SetFocusObject(this);
    Redraw(GetObjectRect());
    return previous;
}

// Clears the focus only while the group holds it, so a late call cannot take it from another
// object.
VQCDisplayObject* VQCGroupCollage::LoseFocus() {
    VQCGraphic* owner = GetOwnerPanel();
    VQCPage* page = owner != nullptr ? owner->GetPage() : nullptr;
    if (page == nullptr || page->GetFocusObject() != this) return nullptr;
    page->ClearFocusObject();
    Redraw(GetObjectRect());
    return nullptr;
}

void VQCGroupCollage::UpdateButtons() {
    for (VQCCollageButton* button : m_Buttons)
        if (button != nullptr) button->NoteCurrentItem();
}

// Interim text selects as well, but the caret is not placed for it. The reason kSelectTyped makes
// OnSelectionChanged leave the edit box alone; otherwise the text of the item found would
// overwrite what is being typed.
void VQCGroupCollage::OnTextTyped(std::int32_t interim) {
    if (m_EditBox != nullptr) {
        if (interim == 0) m_EditBox->PlaceCaret();
        Redraw(m_EditBox->GetObjectRect());
    }
    if (m_Collage == nullptr || m_Collage->GetDataSource() == nullptr) return;
    const VQCStringBase* text = m_EditBox != nullptr ? m_EditBox->GetText() : nullptr;
    const std::int32_t item = m_Collage->GetDataSource()->FindItem(text != nullptr ? *text : VQCStringBase(""));
    m_Collage->SelectWithCallback(item, kSelectTyped, &VQCCollage::ScrollSelectionIntoView);
    // Read after the selection, whose scroll into view can change the top row.
    if (m_ScrollBar != nullptr) m_ScrollBar->SetValue(m_Collage->GetTopRow());
}

void VQCGroupCollage::OnSelectionChanged(std::int32_t reason) {
    if (reason == kSelectTyped || m_EditBox == nullptr || m_Collage == nullptr) return;
    const VQCStringObj text =
        VQCListCallContext(m_Collage->GetDataSource(), m_Collage->GetCurrentItem(), m_Collage).GetItemText();
    m_EditBox->SetTextAndCaret(text, 1, 1);
    m_EditBox->GainFocus();
    std::int32_t caret = 0;
    std::int32_t anchor = 0;
    m_EditBox->GetSelection(&caret, &anchor);
    const std::int32_t end = text.GetLength();
    // Selects the whole text and leaves the caret at the end that SetTextAndCaret chose. A text of
    // 4 characters that fits has its caret at 4 and gets caret 4, anchor 0. One wider than the box
    // has it at 0 and gets caret 0 with the anchor at its length.
    if (caret != 0)
        m_EditBox->SetSelection(end, 0, 0);
    else
        m_EditBox->SetSelection(0, end, 0);
}

// For the collage, the edit box, the bar and the link a "gone" code only clears the pointer, so
// the group makes no further call on a partner that is going. An unknown code answers 0.
std::int16_t VQCGroupCollage::Notify(std::int32_t code, std::int32_t, std::int32_t reason, std::int32_t interim) {
    switch (code) {
        case kTextTyped:
            OnTextTyped(interim);
            UpdateButtons();
            break;
        case kEditBoxGone: m_EditBox = nullptr; break;
        case kSelectionChanged:
            OnSelectionChanged(reason);
            UpdateButtons();
            break;
        case kScrolled:
            if (m_ScrollBar != nullptr && m_Collage != nullptr) m_ScrollBar->SetValue(m_Collage->GetTopRow());
            break;
        case kCollageGone: m_Collage = nullptr; break;
        case kScrollValue:
            if (m_ScrollBar != nullptr) {
                // The bar is the source here, so its value goes to the collage and the link and is
                // not set on the bar again. The focus then goes to the edit box, so that typing
                // can go on after a scroll.
                const std::int32_t row = m_ScrollBar->GetValue();
                if (m_Collage != nullptr) m_Collage->SetTopRow(row, &VQCCollage::RedrawAll);
                if (m_Link != nullptr) m_Link->ShowTopRow(row);
            }
            if (m_EditBox != nullptr) m_EditBox->GainFocus();
            break;
        case kScrollBarGone: m_ScrollBar = nullptr; break;
        case kButtonGone:
            // One button going drops them all together with their ids, so a later Realize links no
            // buttons unless Load has read ids again.
            UnlinkButtons();
            m_ButtonIds.RemoveAll();
            break;
        case kLinkChoseRow:
            if (m_Link != nullptr) {
                const std::int32_t row = m_Link->GetLinkedRow();
                if (m_Collage != nullptr) m_Collage->SetTopRow(row, &VQCCollage::RedrawAll);
                if (m_ScrollBar != nullptr) m_ScrollBar->SetValue(row);
            }
            break;
        case kLinkGone: m_Link = nullptr; break;
        default: return 0;
    }
    return 1;
}

// Only the collage and the edit box follow the group's flag. The bar, the buttons and the link are
// not told.
void VQCGroupCollage::Disable(std::int16_t redraw) {
    SetStateFlags(kObjStateDisabled);
    if (m_Collage != nullptr) m_Collage->Disable(redraw);
    if (m_EditBox != nullptr) m_EditBox->Disable(redraw);
    if (redraw != 0) Redraw(GetObjectRect());
}

void VQCGroupCollage::Enable(std::int16_t redraw) {
    ClearStateFlags(kObjStateDisabled);
    if (m_Collage != nullptr) m_Collage->Enable(redraw);
    if (m_EditBox != nullptr) m_EditBox->Enable(redraw);
    if (redraw != 0) Redraw(GetObjectRect());
}
