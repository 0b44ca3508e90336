// What the map service's contour tracing calls for every segment of a topography item (through
// its MapItemVisitor): the view's contour lines and their elevation labels are drawn through it.
#pragma once

#include "ScreenPoint.h"

#include <cstdint>

class ContourDrawer {
public:
    virtual ~ContourDrawer() = default;
    // from and to in flat view pixels; index is the contour's number in the traced item.
    virtual void DrawSegment(const ScreenPoint& from, const ScreenPoint& to, int32_t index) = 0;
};
