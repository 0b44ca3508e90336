// Shared helpers of the view projection tests.
#pragma once

#include <cmath>
#include <numbers>
#include <random>

#include "AffineMatrix.h"
#include "CProjection.h"

namespace projection_test {

constexpr double kDegrees = std::numbers::pi / 180.0;

// Rotation by degrees times a per-axis scale, optionally mirrored in y, moved so that
// map (cx, cy) lands on screen (sx, sy).
inline AffineMatrix ViewMatrix(double degrees, double xScale, double yScale, bool mirrored, double cx, double cy,
                               double sx, double sy)
{
    const double c = std::cos(degrees * kDegrees);
    const double s = std::sin(degrees * kDegrees);
    const double h = mirrored ? -1.0 : 1.0;
    AffineMatrix m{xScale * c, -h * yScale * s, 0.0, xScale * s, h * yScale * c, 0.0};
    m.e = sx - (m.a * cx + m.b * cy);
    m.f = sy - (m.c * cx + m.d * cy);
    return m;
}

inline CProjection MakeProjection(const AffineMatrix& m)
{
    CProjection p;
    p.SetMatrix(m, CProjection::kForward);
    return p;
}

// A general well-conditioned affine matrix.
inline AffineMatrix RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::uniform_real_distribution<double> scale(0.05, 50.0);
    std::uniform_real_distribution<double> shear(-0.3, 0.3);
    std::uniform_real_distribution<double> shift(-1000.0, 1000.0);
    std::bernoulli_distribution mirror(0.3);
    AffineMatrix m = ViewMatrix(angle(rng), scale(rng), scale(rng), mirror(rng), shift(rng), shift(rng), 0.0, 0.0);
    m.b += shear(rng) * m.a;
    m.d += shear(rng) * m.c;
    return m;
}

} // namespace projection_test
