// An irregular area as horizontal runs on a coarse grid: hit tests against the true outline
// of a picture, and the first point of a straight path that enters the area.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCBase.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCPointList.h"
#include "foundation/VQCSize.h"

class VQCInStream;
struct VQCShapeMaskRecord;

class VQCShapeMask : public VQCBase {
public:
    VQCShapeMask() = default;
    VQCShapeMask(const VQCShapeMask& other);
    VQCShapeMask& operator=(const VQCShapeMask& other);
    ~VQCShapeMask() override = default;

    // 1 when the point lies on a run. Rows, runs and distances outside the run table answer 0.
    virtual std::int16_t Contains(const VQCPoint& point) const;
    // From `from` toward `to`, the first pixel of the straight line inside the mask; `from`
    // when it is inside, equals `to`, or `to` is outside; the end of the walk when nothing hits.
    virtual VQCPoint FirstPointInside(const VQCPoint& from, const VQCPoint& to) const;

    // m_RunCount zeroed words; 0 (and no runs) when they cannot be had.
    std::int16_t AllocRuns();
    // The fields of a record read from the title data.
    void Load(const VQCShapeMaskRecord& record);

    // Run words: first column (bits 22-31), length (12-21), distance to the next run of the
    // same row in words (0-11; 0 ends the row).
    static std::uint32_t FirstColumn(std::uint32_t run) { return run >> 22; }
    static std::uint32_t Length(std::uint32_t run) { return (run >> 12) & 0x3FF; }
    static std::uint32_t Distance(std::uint32_t run) { return run & 0xFFF; }
    static std::uint32_t MakeRun(std::uint32_t first, std::uint32_t length, std::uint32_t distance) {
        return ((first & 0x3FF) << 22) | ((length & 0x3FF) << 12) | (distance & 0xFFF);
    }

    VQCPoint m_Origin;
    VQCSize m_Size;
    std::int16_t m_Rows = 0;
    std::int16_t m_Scale = 2;
    std::uint16_t m_RunCount = 0;
    std::int16_t m_Orientation = 1;
    std::vector<std::uint32_t> m_Runs;
    std::int16_t m_Word = 1;
    VQCPointList m_Points;
};

VQCInStream& operator>>(VQCInStream& s, VQCShapeMask& mask);
