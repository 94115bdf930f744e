/*
 * Plays a picture or a sound picked at random from a list held in the action. Load fills fixed
 * arrays; Execute draws an index through VQCRandomChoice and hands the name to an ordinary play
 * action. The drawing state is static and kept per class, not per action, so successive actions of
 * one class also avoid each other's last index. Execute clears `first` once an index has been
 * drawn, because the stored last index means nothing before that, and ResetChoice sets it again.
 */
#include "engine/VQCRandomActions.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCWaveActions.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQRandom.h"

namespace {

// Redraws before the choice simply moves on from the last one.
constexpr int kRedraws = 8;

struct ClassChoice {
    VQCRandomChoice names;
    VQCRandomChoice origins;
    bool first = true;
};

ClassChoice g_Pics;
ClassChoice g_OffsetPics;
ClassChoice g_Waves;

// Reads `count` names into the first `size` slots, dropping the rest.
template <class ReadOne>
bool ReadNames(VQCInStream& stream, std::uint32_t count, VQCStringObj* names, std::int32_t size, ReadOne readOne) {
    // Surplus names are still read, so the stream ends up at the field after the list.
    for (std::uint32_t i = 0; i < count; ++i) {
        VQCStringObj name;
        readOne(name);
        if (stream.fail()) return false;
        if (static_cast<std::int32_t>(i) < size) names[i] = name;
    }
    return true;
}

// Compared as unsigned, so that a huge count is capped at `size` instead of turning negative.
std::int32_t Kept(std::uint32_t count, std::int32_t size) {
    return count < static_cast<std::uint32_t>(size) ? static_cast<std::int32_t>(count) : size;
}

}  // namespace

std::int32_t VQCRandomChoice::Choose(std::int32_t count, bool first) {
    if (count <= 0) return -1;
    // An even seed keeps its low zero bits for ever; a multiple of 2^24 would answer 1 always.
    if ((VQGetRandomSeed() & 1u) == 0) VQSetRandomSeed(VQGetRandomSeed() | 1u);
    // VQRandom answers 1 to count, so one is taken off to make an array index.
    std::int32_t index = static_cast<std::int32_t>(VQRandom(static_cast<std::uint32_t>(count))) - 1;
    if (!first && count > 1) {
        // Redraws up to kRedraws times while the last index comes up again, then steps to the next
        // one, wrapping round: last 2 with count 3 gives 0. A single entry may repeat. A last
        // index left by a longer list may lie beyond this one, and then it cannot match.
        for (int i = 0; index == m_Last && i < kRedraws; ++i)
            index = static_cast<std::int32_t>(VQRandom(static_cast<std::uint32_t>(count))) - 1;
        if (index == m_Last) index = (m_Last + 1) % count;
    }
    m_Last = index;
    return index;
}

// ---- PlayRandomPics --------------------------------------------------------------------------

VQCPlayRandomPicsAction::VQCPlayRandomPicsAction() = default;
VQCPlayRandomPicsAction::~VQCPlayRandomPicsAction() = default;

void VQCPlayRandomPicsAction::ResetChoice() { g_Pics = ClassChoice{}; }

void VQCPlayRandomPicsAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    // A source of another class gives only the base part; the shared drawing state is not touched
    // by a copy.
    const auto* other = dynamic_cast<const VQCPlayRandomPicsAction*>(&source);
    if (other == nullptr) return;
    for (std::int32_t i = 0; i < kNames; ++i) m_Names[i] = other->m_Names[i];
    m_Count = other->m_Count;
}

std::int16_t VQCPlayRandomPicsAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 2)) return 0;
    if (!ReadNames(stream, count, m_Names, kNames, [&](VQCStringObj& name) { stream >> name; })) return 0;
    m_Count = Kept(count, kNames);
    SetOwner(owner);
    return 1;
}

std::int16_t VQCPlayRandomPicsAction::Execute() {
    const std::int32_t index = g_Pics.names.Choose(m_Count, g_Pics.first);
    // An empty list is no failure; nothing is played.
    if (index < 0) return 1;
    g_Pics.first = false;
    // A member owns the action, so it outlives this call; the next Execute that gets this far
    // replaces and deletes it.
    m_Made.reset(new (std::nothrow) VQCPlayPicsAction);
    if (!m_Made) return 0;
    m_Made->SetType(VQAct::PLAYPICS);
    if (m_Made->Set(m_Names[index], -1, -1, 0, 1, 1, GetOwner(), 0, 0) == 0) return 0;
    m_Made->SetStopMode(0);
    m_Made->Post();
    return 1;
}

// ---- PlayRandomOffsetPics ---------------------------------------------------------------------

VQCPlayRandomOffsetPicsAction::VQCPlayRandomOffsetPicsAction() : m_Embedded(new (std::nothrow) VQCPlayPicsAction) {
    if (m_Embedded) m_Embedded->SetType(VQAct::PLAYPICS);
}
VQCPlayRandomOffsetPicsAction::~VQCPlayRandomOffsetPicsAction() = default;

void VQCPlayRandomOffsetPicsAction::ResetChoice() { g_OffsetPics = ClassChoice{}; }

void VQCPlayRandomOffsetPicsAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    const auto* other = dynamic_cast<const VQCPlayRandomOffsetPicsAction*>(&source);
    if (other == nullptr) return;
    for (std::int32_t i = 0; i < kEntries; ++i) {
        m_Names[i] = other->m_Names[i];
        m_Origins[i] = other->m_Origins[i];
    }
    m_NameCount = other->m_NameCount;
    m_OriginCount = other->m_OriginCount;
}

std::int16_t VQCPlayRandomOffsetPicsAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::int32_t names = 0, origins = 0;
    stream >> names >> origins;
    if (stream.fail() || names < 0 || origins < 0) return 0;
    const auto nameCount = static_cast<std::uint32_t>(names);
    const auto originCount = static_cast<std::uint32_t>(origins);
    // Counts a name as at least 2 bytes and a point as 4, and refuses lists that cannot fit in
    // what remains before looping over them: 3 names and 2 points need 14 bytes. The 64-bit sum
    // cannot overflow.
    if ((static_cast<std::uint64_t>(nameCount) * 2 + static_cast<std::uint64_t>(originCount) * 4) >
        static_cast<std::uint64_t>(stream.Remaining()))
        return 0;
    if (!ReadNames(stream, nameCount, m_Names, kEntries, [&](VQCStringObj& name) { stream >> name; })) return 0;
    for (std::uint32_t i = 0; i < originCount; ++i) {
        VQCPoint p;
        stream >> p;
        if (stream.fail()) return 0;
        if (static_cast<std::int32_t>(i) < kEntries) m_Origins[i] = p;
    }
    m_NameCount = Kept(nameCount, kEntries);
    m_OriginCount = Kept(originCount, kEntries);
    SetOwner(owner);
    return 1;
}

std::int16_t VQCPlayRandomOffsetPicsAction::Post() {
    // VQRandom(4) answers 1 to 4, so about one post in four goes through; the rest are dropped and
    // still answered with 1.
    if (VQRandom(4) != 1) return 1;
    return VQCAction::Post();
}

std::int16_t VQCPlayRandomOffsetPicsAction::Execute() {
    const std::int32_t name = g_OffsetPics.names.Choose(m_NameCount, g_OffsetPics.first);
    if (name < 0 || !m_Embedded) return 1;
    const std::int32_t origin = g_OffsetPics.origins.Choose(m_OriginCount, g_OffsetPics.first);
    // Cleared only after both draws, since names and origins share the flag.
    g_OffsetPics.first = false;
    // Name and origin are drawn separately, so a name is not tied to one place; without origins
    // the default point is used.
    const VQCPoint at = origin >= 0 ? m_Origins[origin] : VQCPoint();
    m_Embedded->SetOwnerRelative(0);
    m_Embedded->Set(m_Names[name], -1, -1, 0, 1, 1, GetOwner(), at.x, at.y);
    m_Embedded->SetStopMode(1);
    m_Embedded->Post();
    return 1;
}

// ---- PlayRandomWave ------------------------------------------------------------------------

VQCPlayRandomWaveAction::VQCPlayRandomWaveAction() : m_Embedded(new (std::nothrow) VQCPlayWaveAction) {
    SetResourceKind(VQRes::WAVE);
    if (m_Embedded) m_Embedded->SetType(VQAct::PLAYWAVE);
}
VQCPlayRandomWaveAction::~VQCPlayRandomWaveAction() = default;

void VQCPlayRandomWaveAction::ResetChoice() { g_Waves = ClassChoice{}; }

void VQCPlayRandomWaveAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    const auto* other = dynamic_cast<const VQCPlayRandomWaveAction*>(&source);
    if (other == nullptr) return;
    for (std::int32_t i = 0; i < kNames; ++i) m_Names[i] = other->m_Names[i];
    m_Count = other->m_Count;
}

std::int16_t VQCPlayRandomWaveAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, 4)) return 0;
    if (!ReadNames(stream, count, m_Names, kNames, [&](VQCStringObj& name) {
            VQCStringBase reference;
            VQReadStringRef(stream, reference);
            name = reference;
        }))
        return 0;
    m_Count = Kept(count, kNames);
    SetOwner(owner);
    return 1;
}

std::int16_t VQCPlayRandomWaveAction::Execute() {
    SetOwnerIndependent(0);
    const std::int32_t index = g_Waves.names.Choose(m_Count, g_Waves.first);
    if (index < 0 || !m_Embedded) return 1;
    g_Waves.first = false;
    const VQCStringObj& name = m_Names[index];
    // A name with a backslash is taken as a path that does not depend on the owner, so the
    // validity test below no longer applies.
    if (name.GetText() != nullptr && name.Find("\\") != nullptr) SetOwnerRelative(0);
    if (IsOwnerRelative() != 0 && IsOwnerValid() == 0) return 1;
    m_Embedded->SetOwnerRelative(IsOwnerRelative());
    // Posted only when PlayNamedSound answers non-zero; its result is also the answer here.
    const std::int16_t held = m_Embedded->PlayNamedSound(name, -1, -1, 0, 1, 1, GetOwner());
    if (held != 0) m_Embedded->Post();
    return held;
}
