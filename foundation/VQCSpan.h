// A straight run between two points described along one axis, quantised by a divisor, and
// a list of such spans ordered by where they start.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"

class VQCSpan : public VQCBase {
public:
    VQCSpan() = default;
    // With `vertical` set the major axis is y. A divisor of 0 counts as 1.
    VQCSpan(const VQCPoint& a, const VQCPoint& b, bool vertical, std::int32_t divisor);
    VQCSpan(const VQCSpan& other) : VQCBase() { *this = other; }
    VQCSpan& operator=(const VQCSpan& other);

    double ValueAt(std::int32_t coordinate) const;
    bool Covers(std::int32_t coordinate) const;

    std::int32_t m_Start = 0;
    std::int32_t m_Position = 0;
    std::int32_t m_Length = 1;
    std::int32_t m_Change = 0;
};

bool operator==(const VQCSpan& a, const VQCSpan& b);
inline bool operator!=(const VQCSpan& a, const VQCSpan& b) { return !(a == b); }

// Spans are not deleted by removal; DeleteAll deletes them.
class VQCSpanList : public VQCTypedList<VQCSpan> {
public:
    VQCSpanList() { SetDeleteItems(0); }
    VQCSpanList(const VQCSpanList& other);
    VQCSpanList& operator=(const VQCSpanList& other);

    std::int16_t InsertSorted(VQCSpan* span);
    std::int16_t MoveUp(VQCSpan* span);
    void DeleteAll();
    bool operator==(const VQCSpanList& other) const;

private:
    void AppendCopies(const VQCSpanList& other);
};
