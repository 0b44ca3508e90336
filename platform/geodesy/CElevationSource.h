// The elevation source that the application's elevation retriever owns: one elevation per
// point from the open map set's elevation data. Only the operation the geodesy needs.
#pragma once

#include <cstdint>

class CElevationSource {
public:
    // GetElevations succeeded.
    static constexpr uint32_t kElevationsFilled = 0;
    // No elevation data is open; the output is not to be used.
    static constexpr uint32_t kNoElevationData = 0x40040000;

    virtual ~CElevationSource() = default;

    // points: count pairs of doubles in the map engine's geographic form (x = longitude in
    // degrees, y = latitude in degrees negated). elevations: count signed 16-bit values out.
    virtual uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) = 0;
};
