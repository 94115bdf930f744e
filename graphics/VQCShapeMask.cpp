/*
 * Answers whether a point lies in an irregular area stored as runs of grid cells, and walks a line
 * to find where it enters that area. Load fills the mask from a stream record, and Contains turns
 * a point into a row and column and follows that row's chain of runs. FirstPointInside builds on
 * Contains, testing one pixel at a time.
 */
#include "graphics/VQCShapeMask.h"

#include <cstdlib>
#include <new>

#include "foundation/VQCInStream.h"

VQCShapeMask::VQCShapeMask(const VQCShapeMask& other) : VQCBase() { *this = other; }

VQCShapeMask& VQCShapeMask::operator=(const VQCShapeMask& other) {
    if (this == &other) return *this;
    m_Origin = other.m_Origin;
    m_Size = other.m_Size;
    m_Rows = other.m_Rows;
    m_Scale = other.m_Scale;
    m_RunCount = other.m_RunCount;
    m_Orientation = other.m_Orientation;
    m_Runs = other.m_Runs;
    m_Word = other.m_Word;
    m_Points = other.m_Points;
    return *this;
}

std::int16_t VQCShapeMask::AllocRuns() {
    try {
        m_Runs.assign(m_RunCount, 0u);
    } catch (const std::bad_alloc&) {
        m_Runs.clear();
        m_RunCount = 0;
        return 0;
    }
    return 1;
}

void VQCShapeMask::Load(const VQCShapeMaskRecord& record) {
    m_Origin = VQCPoint(record.originX, record.originY);
    m_Size = VQCSize(record.width, record.height);
    m_Rows = record.rowCount;
    m_Scale = record.scale;
    m_Orientation = record.orientation;
    // A record whose stated count differs from its actual runs gets no runs at all, so Contains
    // then answers 0 for each point.
    m_RunCount = static_cast<std::uint16_t>(record.runs.size() == record.runCount ? record.runCount : 0);
    m_Runs.assign(record.runs.begin(), record.runs.begin() + m_RunCount);
}

std::int16_t VQCShapeMask::Contains(const VQCPoint& point) const {
    // A scale of 0 or less has no grid.
    if (m_Scale <= 0) return 0;
    std::int32_t dy = static_cast<std::int32_t>(point.y) - m_Origin.y;
    std::int32_t dx = static_cast<std::int32_t>(point.x) - m_Origin.x;
    // With orientation 0 the rows are counted along x and the columns along y.
    if (m_Orientation == 0) std::swap(dx, dy);
    // With origin (10, 20), scale 2 and orientation 1, point (17, 25) has dx 7 and dy 5, which
    // gives row 2 and column 3.
    const std::int32_t row = dy / m_Scale;
    const std::int32_t column = dx / m_Scale;
    // A negative row turns into a huge unsigned value, so one comparison rejects both ends of the
    // range.
    if (m_Rows <= 0 || static_cast<std::uint32_t>(row) >= static_cast<std::uint32_t>(m_Rows)) return 0;
    const std::size_t count = std::min<std::size_t>(m_RunCount, m_Runs.size());
    // The table opens with the first run of each row, so the row number is itself the index of the
    // word to start from.
    std::size_t index = static_cast<std::size_t>(row);
    while (index < count) {
        const std::uint32_t run = m_Runs[index];
        const std::int32_t first = static_cast<std::int32_t>(FirstColumn(run));
        // Runs of a row must be stored by rising column, since a column left of the current run
        // ends the search. A run with first column 2 and length 4 covers columns 2 to 5.
        if (column < first) return 0;
        if (column < first + static_cast<std::int32_t>(Length(run))) return 1;
        const std::uint32_t distance = Distance(run);
        if (distance == 0) return 0;
        // The distance is at least 1 here, so the index only grows and the loop ends at the
        // table's end even on bad data.
        index += distance;
    }
    return 0;
}

VQCPoint VQCShapeMask::FirstPointInside(const VQCPoint& from, const VQCPoint& to) const {
    // Past this test `to` is inside and differs from `from`, so the walk has at least one step and
    // a hit at its end.
    if (from == to || !Contains(to) || Contains(from)) return from;
    std::int32_t x = from.x, y = from.y;
    const std::int32_t dx = std::abs(static_cast<std::int32_t>(to.x) - x);
    const std::int32_t dy = std::abs(static_cast<std::int32_t>(to.y) - y);
    const std::int32_t sx = to.x > x ? 1 : -1;
    const std::int32_t sy = to.y > y ? 1 : -1;
    const bool xMajor = dx >= dy;
    const std::int32_t major = xMajor ? dx : dy;
    const std::int32_t minor = xMajor ? dy : dx;
    std::int32_t error = 0;
    for (std::int32_t i = 0; i < major; ++i) {
        error += minor;
        // The minor axis moves when the gathered error reaches half a major step. From (0, 0) to
        // (4, 2) the walk visits (1, 1), (2, 1), (3, 2) and (4, 2).
        const bool stepMinor = 2 * error >= major;
        if (stepMinor) error -= major;
        if (xMajor) {
            x += sx;
            if (stepMinor) y += sy;
        } else {
            y += sy;
            if (stepMinor) x += sx;
        }
        const VQCPoint p(x, y);
        if (Contains(p)) return p;
    }
    return VQCPoint(x, y);
}

VQCInStream& operator>>(VQCInStream& s, VQCShapeMask& mask) {
    VQCShapeMaskRecord record;
    s >> record;
    mask.Load(record);
    return s;
}
