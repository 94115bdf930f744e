// A sprite's event procedures in record order, with a has-handler flag per event kind, and
// the rules that decide which procedures of a kind run when the sprite fires it. The run state
// of the region, time and collision rules lives in the procedures' flags.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sprites/VQCScriptProcedure.h"

class VQCSprite;

// Sprite event kinds.
enum : std::int32_t {
    kSpriteEventRollOn = 2,
    kSpriteEventRollOff = 3,
    kSpriteEventButtonDown = 4,
    kSpriteEventButtonUp = 5,
    kSpriteEventMouseMove = 6,
    kSpriteEventEnterRegion = 7,
    kSpriteEventExitRegion = 8,
    kSpriteEventFrame = 9,
    kSpriteEventTime = 10,
    kSpriteEventCollision = 11,
    kSpriteEventLastFrame = 13,
    kSpriteEventStart = 14,
    kSpriteEventHitBoundary = 15,
    kSpriteEventLoopDone = 16,
    kSpriteEventStopped = 17,
};

// Sides of a collision or boundary, as procedure flags carry them.
constexpr std::int32_t kSideLeft = 0x1;
constexpr std::int32_t kSideTop = 0x2;
constexpr std::int32_t kSideRight = 0x4;
constexpr std::int32_t kSideBottom = 0x8;

class VQCSpriteHandlerList {
public:
    static constexpr std::int32_t kKinds = 18;

    // Takes the procedure.
    void Add(std::unique_ptr<VQCScriptProcedure> procedure);
    // 1 when at least one procedure ran.
    std::int16_t Fire(std::int32_t kind, VQCSprite* sprite, std::int32_t side, VQCSprite* other);
    std::int16_t HasHandler(std::int32_t kind) const {
        return kind >= 0 && kind < kKinds && m_HasHandler[static_cast<std::size_t>(kind)] != 0 ? 1 : 0;
    }
    // Whether a frame or last-frame procedure will run for frame `frame` (0-based) of `count`.
    std::int16_t RunsForFrame(std::int32_t frame, std::int32_t count) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Procedures.size()); }
    VQCScriptProcedure* GetAt(std::int32_t i) const {
        return i >= 0 && i < GetCount() ? m_Procedures[static_cast<std::size_t>(i)].get() : nullptr;
    }

    // The sides of `side` seen from the other sprite: left and right, top and bottom exchanged.
    static std::int32_t MirrorSide(std::int32_t side);

private:
    // Whether `p` runs for this firing; may change its run state.
    bool Decide(VQCScriptProcedure& p, std::int32_t kind, VQCSprite& sprite, std::int32_t side, VQCSprite* other);

    std::vector<std::unique_ptr<VQCScriptProcedure>> m_Procedures;
    std::array<std::int16_t, kKinds> m_HasHandler{};
};
