/*
 * Gives derived objects empty hook and timer handlers, an idle handler that asks for no more time,
 * and message handlers that return 1.
 */
#include "foundation/VQCObject.h"

void VQCObject::OnHookBefore(VQCHook*, VQHookParam) {}
void VQCObject::OnHookAfter(VQCHook*, VQHookParam) {}
std::int16_t VQCObject::Reserved(std::int32_t) { return 0; }
void VQCObject::OnTimer(const VQCMessageRecord&) {}
std::int16_t VQCObject::OnIdle(std::int32_t) { return 0; }
std::int16_t VQCObject::OnMessage(std::int32_t*) { return 1; }
std::int16_t VQCObject::OnMessageInt(std::int32_t) { return 1; }
