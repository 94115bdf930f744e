/*
 * Takes a copy of the port's state on construction and lets the setters change the live state
 * through a pointer. The destructor writes the copy back and then leaves the port's list.
 */
#include "graphics/VQCSavedState.h"

#include "graphics/VQCPort.h"

VQCSavedState::VQCSavedState(VQCPort& port) : m_Port(&port), m_State(&port.GetState()), m_Copy(port.GetState()) {
    port.AddSavedState(this);
}

VQCSavedState::~VQCSavedState() {
    // After PortGone both pointers are null, so the state of a destroyed port is not written.
    if (!m_Port || !m_State) return;
    *m_State = m_Copy;
    m_Port->RemoveSavedState(this);
}

void VQCSavedState::SetPen(const VQCPen& pen) {
    if (m_State) m_State->SetPen(pen);
}

void VQCSavedState::SetFont(const VQCFont* font) {
    if (m_State) m_State->SetFont(font);
}

void VQCSavedState::SetFont(const VQCFontSpec& spec) {
    if (m_State) m_State->SetFont(spec);
}

void VQCSavedState::OffsetOrigin(int dx, int dy) {
    if (m_State) m_State->OffsetOrigin(dx, dy);
}
