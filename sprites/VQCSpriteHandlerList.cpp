/*
 * Decides which of a sprite's script procedures run when an event happens, and runs them. Fire
 * turns away kinds without a handler, asks Decide about each procedure of the kind and runs those
 * accepted, in the order they were added. Region and time procedures keep a mark in their own
 * flags, which Decide reads and Fire sets after the run, so the two must change together. A
 * collision is passed on to the other sprite's list, and one depth counter shared by all lists
 * bounds the nesting.
 */
#include "sprites/VQCSpriteHandlerList.h"

#include "sprites/VQCSprite.h"

namespace {

// Run-state bits the list keeps in the procedures' flags.
constexpr std::int32_t kEntered = 0x10;
// The marks share a word with the side bits that Decide tests, so a new mark must not overlap a
// side.
constexpr std::int32_t kExited = 0x20;
constexpr std::int32_t kTimeFired = 0x40;

// How deep firings may nest: a procedure whose statements fire its sprite's events again (an
// enter procedure that moves its sprite) would otherwise recurse without end.
constexpr int kMaxFiringDepth = 16;
// Tested before it is raised, so 16 firings can nest and a seventeenth returns 0.
int g_FiringDepth = 0;

class FiringDepth {
public:
    FiringDepth() { ++g_FiringDepth; }
    ~FiringDepth() { --g_FiringDepth; }
    FiringDepth(const FiringDepth&) = delete;
    FiringDepth& operator=(const FiringDepth&) = delete;
};

bool Has(const VQCScriptProcedure& p, std::int32_t bit) { return (p.GetFlags() & bit) != 0; }
void Mark(VQCScriptProcedure& p, std::int32_t bit, bool on) {
    p.SetFlags(on ? (p.GetFlags() | bit) : (p.GetFlags() & ~bit));
}

// Whether the sprite is inside a procedure's region.
bool Inside(VQCSprite& sprite, const VQCRect& region) {
    const VQCRect& r = sprite.GetObjectRect();
    if (sprite.TestState(kSpriteCaptured) != 0) {
        const VQCPoint pointer(sprite.GetGrabOffset().x + r.left, sprite.GetGrabOffset().y + r.top);
        return region.Contains(pointer) != 0;
    }
    // Without a hot point any overlap counts; with one, only that point decides, however much of
    // the sprite covers the region.
    if (!sprite.HasHotPoint()) return r.Intersects(region) != 0;
    return region.Contains(VQCPoint(r.left + sprite.GetHotPoint().x, r.top + sprite.GetHotPoint().y)) != 0;
}

}  // namespace

void VQCSpriteHandlerList::Add(std::unique_ptr<VQCScriptProcedure> procedure) {
    if (!procedure) return;
    const std::int32_t kind = procedure->GetEventKind();
    // A kind out of range is still stored but gets no table entry, which keeps the write in
    // bounds.
    if (kind >= 0 && kind < kKinds) m_HasHandler[static_cast<std::size_t>(kind)] = 1;
    m_Procedures.push_back(std::move(procedure));
}

std::int32_t VQCSpriteHandlerList::MirrorSide(std::int32_t side) {
    // Bits that are not sides pass through. Left and top together become right and bottom.
    std::int32_t m = side & ~(kSideLeft | kSideTop | kSideRight | kSideBottom);
    if ((side & kSideLeft) != 0) m |= kSideRight;
    if ((side & kSideRight) != 0) m |= kSideLeft;
    if ((side & kSideTop) != 0) m |= kSideBottom;
    if ((side & kSideBottom) != 0) m |= kSideTop;
    return m;
}

std::int16_t VQCSpriteHandlerList::RunsForFrame(std::int32_t frame, std::int32_t count) const {
    for (const auto& p : m_Procedures) {
        // The frame is 0-based and the parameter 1-based: of 12 frames, frame 11 matches parameter
        // 12 and also the last-frame event.
        if (p->GetEventKind() == kSpriteEventFrame && p->GetParameter() == frame + 1) return 1;
        if (p->GetEventKind() == kSpriteEventLastFrame && frame == count - 1) return 1;
    }
    return 0;
}

bool VQCSpriteHandlerList::Decide(VQCScriptProcedure& p, std::int32_t kind, VQCSprite& sprite, std::int32_t side,
                                  VQCSprite* other) {
    switch (kind) {
        case kSpriteEventEnterRegion:
            // Runs once per stay: the mark blocks repeats until a firing finds the sprite outside
            // and clears it.
            if (Inside(sprite, p.GetRegion())) return !Has(p, kEntered);
            Mark(p, kEntered, false);
            return false;
        case kSpriteEventExitRegion:
            if (Inside(sprite, p.GetRegion())) {
                Mark(p, kExited, false);
                return false;
            }
            return !Has(p, kExited);
        case kSpriteEventFrame: return sprite.GetFrameNumber() == p.GetParameter();
        case kSpriteEventTime: {
            if (Has(p, kTimeFired)) return false;
            const win::DWORD seconds = (sprite.GetTickTime() - sprite.GetStartTime()) / 1000u;
            // Compared unsigned, as the tick arithmetic is.
            return static_cast<win::DWORD>(p.GetParameter()) >= seconds;
        }
        // The null passed as the other sprite's partner stops it from echoing the collision back.
        case kSpriteEventCollision:
            // The other sprite hears of the collision from each collision procedure of this one.
            if (other != nullptr) other->GetHandlers().Fire(kSpriteEventCollision, other, MirrorSide(side), nullptr);
            return (p.GetFlags() & side) != 0;
        case kSpriteEventHitBoundary: return (p.GetFlags() & side) != 0;
        case kSpriteEventLoopDone: return p.MatchesParameter(sprite.GetLoopCounter()) != 0;
        default: return true;
    }
}

std::int16_t VQCSpriteHandlerList::Fire(std::int32_t kind, VQCSprite* sprite, std::int32_t side, VQCSprite* other) {
    if (sprite == nullptr || HasHandler(kind) == 0 || g_FiringDepth >= kMaxFiringDepth) return 0;
    const FiringDepth depth;
    std::int16_t ran = 0;
    for (std::size_t i = 0; i < m_Procedures.size(); ++i) {
        VQCScriptProcedure& p = *m_Procedures[i];
        if (p.GetEventKind() != kind) continue;
        if (!Decide(p, kind, *sprite, side, other)) continue;
        p.Run(sprite);
        // Marked only after Run returns, so a firing nested inside it still finds the mark unset;
        // the depth limit ends such a chain.
        if (kind == kSpriteEventEnterRegion) Mark(p, kEntered, true);
        if (kind == kSpriteEventExitRegion) Mark(p, kExited, true);
        if (kind == kSpriteEventTime) Mark(p, kTimeFired, true);
        ran = 1;
    }
    return ran;
}
