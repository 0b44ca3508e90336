// Values the renderer hands to a map view that nothing in the map service reads yet: the
// view control's stored doubles and flag. They are kept as given so that a later reader finds
// them.
#pragma once

#include <cstdint>

// One view's stored values; a view control sets each as a whole.
struct CViewControlValues {
    double userPosition = 0.0;   // the session's map data
    double screenSize = 0.0;     // projection state, first value
    double screenOffset = 0.0;   // projection state, second value
    int32_t dataFlag = 0;        // both map-data parts
};
