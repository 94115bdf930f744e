/*
 * Holds the single shared hook table, created on the first call.
 */
#include "graphics/VQTextHooks.h"

VQTextHooks& VQGetTextHooks() {
    static VQTextHooks hooks;
    return hooks;
}
