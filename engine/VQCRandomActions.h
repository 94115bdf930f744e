// The random media actions: each run picks one of several names (and origins) and posts a
// picture or sound action for it. Apart from the first choice after start, an action never
// repeats the previous choice of its class.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCAction.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCPlayPicsAction;
class VQCPlayWaveAction;

// One class's memory of its last choice.
struct VQCRandomChoice {
    std::int32_t m_Last = 0;
    // Picks 0 .. count - 1 (-1 for no count), unlike `m_Last` unless this is the first choice.
    std::int32_t Choose(std::int32_t count, bool first);
};

class VQCPlayRandomPicsAction : public VQCAction {
public:
    static constexpr std::int32_t kNames = 7;

    VQCPlayRandomPicsAction();
    ~VQCPlayRandomPicsAction() override;
    void CopyFrom(const VQCAction& source) override;
    // A BE int32 count, then that many names (strings); names past the seventh are read and
    // dropped, a negative count fails.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int32_t GetCount() const { return m_Count; }
    const VQCStringObj& GetNameAt(std::int32_t i) const { return m_Names[i]; }
    VQCPlayPicsAction* GetMade() const { return m_Made.get(); }
    // Forgets the process-wide last choice (a new process).
    static void ResetChoice();

private:
    VQCStringObj m_Names[kNames];
    std::int32_t m_Count = 0;
    std::unique_ptr<VQCPlayPicsAction> m_Made;
};

class VQCPlayRandomOffsetPicsAction : public VQCAction {
public:
    static constexpr std::int32_t kEntries = 5;

    VQCPlayRandomOffsetPicsAction();
    ~VQCPlayRandomOffsetPicsAction() override;
    void CopyFrom(const VQCAction& source) override;
    // Name count, origin count (BE int32 each), the names (strings), the origins (2 x BE int16).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // Posted one time in four.
    std::int16_t Post() override;
    std::int16_t Execute() override;
    VQCPlayPicsAction* GetEmbedded() const { return m_Embedded.get(); }
    static void ResetChoice();

private:
    VQCPoint m_Origins[kEntries];
    VQCStringObj m_Names[kEntries];
    std::int32_t m_NameCount = 0;
    std::int32_t m_OriginCount = 0;
    std::unique_ptr<VQCPlayPicsAction> m_Embedded;
};

class VQCPlayRandomWaveAction : public VQCAction {
public:
    static constexpr std::int32_t kNames = 6;

    VQCPlayRandomWaveAction();
    ~VQCPlayRandomWaveAction() override;
    void CopyFrom(const VQCAction& source) override;
    // A BE int32 count, then that many names (string references).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    std::int16_t UsesOwner() override { return 1; }
    VQCPlayWaveAction* GetEmbedded() const { return m_Embedded.get(); }
    static void ResetChoice();

private:
    VQCStringObj m_Names[kNames];
    std::int32_t m_Count = 0;
    std::unique_ptr<VQCPlayWaveAction> m_Embedded;
};
