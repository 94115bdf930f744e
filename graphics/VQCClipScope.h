// Around every drawing and copying call: selects the port's clip region into its DC (by the
// 640 by 480 rule) and puts the DC's previous clip box back afterwards.
#pragma once

#include "graphics/VQCRegion.h"

class VQCPort;

class VQCClipScope {
public:
    explicit VQCClipScope(VQCPort& port);
    ~VQCClipScope();
    VQCClipScope(const VQCClipScope&) = delete;
    VQCClipScope& operator=(const VQCClipScope&) = delete;

private:
    VQCPort& m_Port;
    VQCRegion m_Saved;
};
