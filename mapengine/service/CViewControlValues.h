// Values the renderer hands to a map view that nothing in the map service reads yet: the
// view control's stored doubles and flag, and the process-wide drawing parameters. They are
// kept as given so that a later reader finds them.
#pragma once

#include <cstdint>

// One view's stored values; a view control sets each as a whole.
struct CViewControlValues {
    double userPosition = 0.0;   // the session's map data
    double screenSize = 0.0;     // projection state, first value
    double screenOffset = 0.0;   // projection state, second value
    int32_t dataFlag = 0;        // both map-data parts
};

// The map service's process-wide drawing parameters: four doubles, two integers and the three
// low bytes of the options word.
struct MapDrawParams {
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t integers[2] = {0, 0};
    uint8_t options[3] = {0, 0, 0};
};

void SetMapDrawParams(double a, double b, double c, double d, int32_t e, int32_t f, uint32_t options);
const MapDrawParams& GetMapDrawParams();
