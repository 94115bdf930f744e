// Stack objects that put a pen or a brush made from a graphics state into a DC for one
// drawing call: stock objects for black and white, created ones deleted on exit.
#pragma once

#include <cstdint>

#include "foundation/VQCColour.h"
#include "graphics/VQCPen.h"
#include "platform/core/WinTypes.h"

class VQCPenScope {
public:
    VQCPenScope(win::HDC hdc, const VQCPen& pen, const VQCColour& back, std::int32_t transparent);
    ~VQCPenScope();
    VQCPenScope(const VQCPenScope&) = delete;
    VQCPenScope& operator=(const VQCPenScope&) = delete;

    // True when the pen was made for this scope (not a stock pen).
    bool Created() const { return m_Created != nullptr; }

private:
    win::HDC m_Hdc = nullptr;
    win::HGDIOBJ m_OldPen = nullptr;
    win::HGDIOBJ m_OldBrush = nullptr;
    win::HPEN m_Created = nullptr;
};

class VQCBrushScope {
public:
    VQCBrushScope(win::HDC hdc, const VQCPattern& pattern, const VQCColour& back, std::int32_t transparent);
    ~VQCBrushScope();
    VQCBrushScope(const VQCBrushScope&) = delete;
    VQCBrushScope& operator=(const VQCBrushScope&) = delete;

    bool Created() const { return m_Created != nullptr; }

private:
    win::HDC m_Hdc = nullptr;
    win::HGDIOBJ m_OldBrush = nullptr;
    win::HGDIOBJ m_OldPen = nullptr;
    win::HBRUSH m_Created = nullptr;
};
