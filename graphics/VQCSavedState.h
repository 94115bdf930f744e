// A scope that copies a port's graphics state when it opens and puts it back when it ends;
// changes made through it show on the port at once. Scopes end in reverse order of opening.
#pragma once

#include "graphics/VQCGraphicsState.h"

class VQCPort;

class VQCSavedState {
public:
    explicit VQCSavedState(VQCPort& port);
    ~VQCSavedState();
    VQCSavedState(const VQCSavedState&) = delete;
    VQCSavedState& operator=(const VQCSavedState&) = delete;

    void SetPen(const VQCPen& pen);
    void SetFont(const VQCFont* font);
    void SetFont(const VQCFontSpec& spec);
    void OffsetOrigin(int dx, int dy);
    // The port's live state (null once the port is gone).
    VQCGraphicsState* GetState() { return m_State; }

    // The port is being destroyed: restore nothing.
    void PortGone() {
        m_Port = nullptr;
        m_State = nullptr;
    }

private:
    VQCPort* m_Port;
    VQCGraphicsState* m_State;
    VQCGraphicsState m_Copy;
};
