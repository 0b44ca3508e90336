#include "cvnElevationChange.h"

#include <cmath>
#include <memory>
#include <new>

#include "IElevationSource.h"

namespace {

constexpr double kDegreesPerMicroDegree = 1e-06;
constexpr double kSamplesPerDegree = 2222.4;  // one per 50 m at 111120 m per degree
constexpr int32_t kMinSamples = 2;
constexpr int32_t kMaxSamples = 101;

}  // namespace

int32_t cvnElevationChange(IElevationSource* source, int32_t longitude1, int32_t latitude1,
                           int32_t longitude2, int32_t latitude2, int32_t* descent,
                           int32_t* ascent)
{
    if (source == nullptr)
        return kCvnElevationChangeFailed;

    const double startX = longitude1 * kDegreesPerMicroDegree;
    const double startY = -(latitude1 * kDegreesPerMicroDegree);
    const double endX = longitude2 * kDegreesPerMicroDegree;
    const double endY = -(latitude2 * kDegreesPerMicroDegree);
    const double dLongitude = (longitude2 - longitude1) * kDegreesPerMicroDegree;
    const double dLatitude = (latitude2 - latitude1) * kDegreesPerMicroDegree;
    const double length = std::sqrt(dLongitude * dLongitude + dLatitude * dLatitude);

    // Capped before the conversion to a count: a line longer than about 14.7 degrees would
    // wrap a 16-bit count into a negative or small one.
    const double wanted = length * kSamplesPerDegree;
    int32_t n = wanted >= kMaxSamples ? kMaxSamples : static_cast<int32_t>(wanted);
    if (n < kMinSamples)
        n = kMinSamples;

    std::unique_ptr<double[]> points(new (std::nothrow) double[2 * n]);
    std::unique_ptr<int16_t[]> elevations(new (std::nothrow) int16_t[n]);
    if (points == nullptr || elevations == nullptr)
        return kCvnElevationChangeFailed;

    for (int32_t k = 0; k < n; ++k) {
        points[2 * k] = startX + k * (endX - startX) / (n - 1);
        points[2 * k + 1] = startY + k * (endY - startY) / (n - 1);
    }

    if (source->GetElevations(points.get(), n, elevations.get()) != IElevationSource::kElevationsFilled)
        return kCvnElevationChangeFailed;

    if (descent != nullptr || ascent != nullptr) {
        int32_t down = 0;
        int32_t up = 0;
        for (int32_t k = 1; k < n; ++k) {
            const int32_t step = elevations[k] - elevations[k - 1];
            if (step < 0)
                down += step;
            else
                up += step;
        }
        if (descent != nullptr)
            *descent = down;
        if (ascent != nullptr)
            *ascent = up;
    }
    return elevations[n - 1] - elevations[0];
}
