// The screen's device context for measuring text, given back on every way out.
#pragma once

#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"

class VQCScreenDC {
public:
    VQCScreenDC() : m_Dc(win::GetDC(nullptr)) {}
    ~VQCScreenDC() {
        if (m_Dc != nullptr) win::ReleaseDC(nullptr, m_Dc);
    }
    VQCScreenDC(const VQCScreenDC&) = delete;
    VQCScreenDC& operator=(const VQCScreenDC&) = delete;
    win::HDC Get() const { return m_Dc; }

private:
    win::HDC m_Dc;
};
