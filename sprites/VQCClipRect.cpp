/*
 * Loads the sprite ids and offsets of idle areas and decides which sprite comes out next and when.
 * Start places the sprites and counts the ids that remain, and ChooseNext draws one index over all
 * areas together with its pause. GetIdleSprite turns that index into a sprite once the pause has
 * passed, and IdleSpriteDone puts the sprite away and draws again. The areas drop ids that yield
 * no sprite, so the list's total has to follow their counts.
 */
#include "sprites/VQCClipRect.h"

#include <cstdint>

#include "foundation/VQCInStream.h"
#include "foundation/VQRandom.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpriteLibrary.h"

std::int16_t VQCClipRect::Load(VQCInStream& s, VQCGraphic* owner, VQCTypeId type) {
    if (VQCDisplayObject::Load(s, owner, type) == 0) return 0;
    s >> m_BaseSeconds >> m_RandomRange;
    std::uint32_t count = 0;
    if (s.fail() || !s.ReadCount(count, 4)) return 0;
    m_Ids.resize(count);
    for (std::int32_t& id : m_Ids) s >> id;
    // The offsets have a count of their own, so there may be fewer of them than ids; GetOffset and
    // DropId both allow for that.
    if (s.fail() || !s.ReadCount(count, 4)) return 0;
    m_Offsets.resize(count);
    for (VQCPoint& p : m_Offsets) s >> p;
    return s.fail() ? 0 : 1;
}

VQCPoint VQCClipRect::GetOffset(std::int32_t n) const {
    return n >= 0 && n < static_cast<std::int32_t>(m_Offsets.size()) ? m_Offsets[static_cast<std::size_t>(n)] : VQCPoint();
}

void VQCClipRect::DropId(std::int32_t n) {
    if (n < 0 || n >= GetCount()) return;
    m_Ids.erase(m_Ids.begin() + n);
    // The offset goes with its id, so that the later ids keep theirs.
    if (n < static_cast<std::int32_t>(m_Offsets.size())) m_Offsets.erase(m_Offsets.begin() + n);
}

std::int16_t VQCClipRect::PlaceSprites() {
    VQCSpriteLibrary* library = VQGetSpriteLibrary();
    // The index moves on only after a success, because DropId shifts the next id into place i.
    // Without a library every id is dropped.
    for (std::int32_t i = 0; i < GetCount();) {
        if (library != nullptr && library->PlaceSprite(m_Ids[static_cast<std::size_t>(i)], this, GetOffset(i)) != 0)
            ++i;
        else
            DropId(i);
    }
    return 1;
}

VQCSprite* VQCClipRect::GetSprite(std::int32_t n) {
    if (n < 0 || n >= GetCount()) return nullptr;
    VQCSpriteLibrary* library = VQGetSpriteLibrary();
    VQCSprite* sprite = library != nullptr ? library->GetSprite(m_Ids[static_cast<std::size_t>(n)], this) : nullptr;
    // The drop shortens this area only; GetIdleSprite lowers the list's total to match.
    if (sprite == nullptr) DropId(n);
    return sprite;
}

std::int32_t VQCClipRect::GetDelay() const {
    // VQRandom(n) is used here as a number from 1 to n, so a base of 10 and a range of 5 give 11
    // to 15 seconds. The defaults, base -1 and range 0, give 1 - 1 = 0. The sum is kept in 64 bits
    // so that the multiplication cannot overflow before the clamp.
    const std::int64_t range = m_RandomRange > 1 ? m_RandomRange : 1;
    const std::int64_t seconds = static_cast<std::int64_t>(VQRandom(static_cast<std::uint32_t>(range))) + m_BaseSeconds;
    const std::int64_t ms = seconds * 1000;
    // A pause beyond the 32-bit range waits as long as it can.
    return ms > INT32_MAX ? INT32_MAX : ms < 0 ? 0 : static_cast<std::int32_t>(ms);
}

// Item deletion is switched off: the list only refers to its clip rects.
VQCClipRectList::VQCClipRectList() { SetDeleteItems(0); }

VQCClipRectList::~VQCClipRectList() { RemoveAll(); }

std::int16_t VQCClipRectList::Add(VQCClipRect* clipRect) { return AddItem(clipRect); }

// With areas of 2 and 3 ids, index 3 passes the first area (sum becomes 2) and lands in the second
// with `within` 1. An index beyond the last id gives null and leaves `within` untouched.
VQCClipRect* VQCClipRectList::Holder(std::int32_t index, std::int32_t* within) {
    std::int32_t sum = 0;
    for (VQCClipRect* c = First(); c != nullptr; c = Next(c)) {
        if (index < sum + c->GetCount()) {
            if (within != nullptr) *within = index - sum;
            return c;
        }
        sum += c->GetCount();
    }
    return nullptr;
}

void VQCClipRectList::Start() {
    m_Total = 0;
    for (VQCClipRect* c = First(); c != nullptr; c = Next(c)) {
        c->PlaceSprites();
        // Counted after placing, since PlaceSprites may have dropped ids.
        m_Total += c->GetCount();
    }
    ChooseNext();
    // Replaces the pause ChooseNext has just set, so the first sprite is due after 500 ms whatever
    // its area says.
    m_Delay = 500;
}

std::int32_t VQCClipRectList::ChooseNext() {
    VQCClipRect* holder = nullptr;
    // A single id has to be handled apart: the loop below waits for an index other than the
    // previous one and would never end.
    if (m_Total < 2) {
        m_Chosen = 0;
        holder = First();
    } else {
        const std::int32_t previous = m_Chosen;
        do {
            m_Chosen = static_cast<std::int32_t>(VQRandom(static_cast<std::uint32_t>(m_Total))) - 1;
        } while (m_Chosen == previous);
        holder = Holder(m_Chosen, nullptr);
    }
    m_Delay = holder != nullptr ? holder->GetDelay() : 0;
    return m_Delay;
}

VQCSprite* VQCClipRectList::GetIdleSprite(std::int32_t elapsed) {
    // Before the pause is over this is the sprite already out, or null. Afterwards the same index
    // is looked up on each call until IdleSpriteDone draws another.
    if (elapsed < m_Delay) return m_Current;
    std::int32_t within = 0;
    if (VQCClipRect* c = Holder(m_Chosen, &within)) {
        m_Current = c->GetSprite(within);
        if (m_Current == nullptr) {
            // The area has dropped the id, so the total goes down before the new draw; otherwise
            // an index past the last id could be chosen. This call answers null and a later one
            // tries the new choice.
            --m_Total;
            ChooseNext();
        }
    }
    return m_Current;
}

void VQCClipRectList::IdleSpriteDone() {
    if (m_Current != nullptr) m_Current->Unrealize();
    m_Current = nullptr;
    ChooseNext();
}
