/*
 * Keeps one process-wide services pointer; setting it never deletes the previous object.
 */
#include "shell/VQCEngineServices.h"

namespace {

VQCEngineServices* g_Services = nullptr;

}  // namespace

VQCEngineServices* VQGetEngineServices() { return g_Services; }

void VQSetEngineServices(VQCEngineServices* services) { g_Services = services; }
