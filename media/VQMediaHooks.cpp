/*
 * Holds one shared hook table, built on the first call.
 */
#include "media/VQMediaHooks.h"

VQMediaHooks& VQGetMediaHooks() {
    static VQMediaHooks hooks;
    return hooks;
}
