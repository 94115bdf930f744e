#include "engine/VQCWaitAction.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/VQCEngine.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCOutStream.h"
#include "platform/core/Clock.h"
#include "platform/core/Window.h"

VQCWaitAction::~VQCWaitAction() {
    if (m_Timing != 0) {
        StopTiming();
        SetFinished(1);
    }
}

void VQCWaitAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCWaitAction*>(&source)) m_Seconds = other->m_Seconds;
}

std::int16_t VQCWaitAction::Load(VQCInStream& stream, VQCEventObject* owner) {
    SetOwner(owner);
    stream >> m_Seconds;
    return stream.fail() ? 0 : 1;
}

void VQCWaitAction::Write(VQCOutStream& stream) { stream << GetType().GetValue() << m_Seconds; }

std::int32_t VQCWaitAction::MillisecondsOf(std::int32_t seconds) {
    const std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t VQCWaitAction::TicksBetween(std::uint32_t last, std::uint32_t now) {
    if (now >= last) return now - last;
    return (std::numeric_limits<std::uint32_t>::max() - last) + now;
}

std::int16_t VQCWaitAction::Execute() {
    VQCEngine* engine = VQGetEngine();
    // Without a timer the wait would never end and hold the queue for ever: it ends at once.
    if (engine == nullptr || engine->SetTimer(this, nullptr, 0) == 0) return 0;
    m_Timing = 1;
    m_LastTick = win::GetTickCount();
    m_Remaining = MillisecondsOf(m_Seconds);
    return 1;
}

void VQCWaitAction::OnTimer(const VQCMessageRecord&) {
    if (m_Timing == 0) return;
    const std::uint32_t now = win::GetTickCount();
    const std::uint32_t elapsed = TicksBetween(m_LastTick, now);
    m_LastTick = now;
    if (static_cast<std::int64_t>(elapsed) < m_Remaining) {
        m_Remaining -= static_cast<std::int32_t>(elapsed);
        return;
    }
    StopTiming();
    m_Remaining = 0;
    // A finish hook may delete this action: nothing of it is touched afterwards.
    SetFinished(1);
}

void VQCWaitAction::StopTiming() {
    m_Timing = 0;
    // The timers die with the main window: a wait cancelled while the program closes has
    // nothing to kill, and a failed kill would report an error from inside the cancel.
    win::HWND window = VQGetMainWindow();
    if (window == nullptr || win::IsWindow(window) == 0) return;
    if (VQCEngine* engine = VQGetEngine()) engine->KillTimer(this, -1);
}

std::int16_t VQCWaitAction::Describe(VQCString& text) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, " %ld", static_cast<long>(m_Seconds));
    text = buffer;
    return 0;
}

std::int16_t VQCWaitAction::SetFromText(const VQCStringBase&) { return 5; }
