/*
 * The DC's clip box is read before SelectClip replaces it; the destructor selects that copy.
 */
#include "graphics/VQCClipScope.h"

#include "graphics/VQCPort.h"

VQCClipScope::VQCClipScope(VQCPort& port) : m_Port(port), m_Saved(VQCRegion::FromClipBox(port.GetHDC())) {
    m_Port.GetState().SelectClip(m_Port.GetHDC());
}

VQCClipScope::~VQCClipScope() { m_Saved.SelectInto(m_Port.GetHDC()); }
