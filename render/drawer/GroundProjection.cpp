#include "GroundProjection.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kOne = int64_t{1} << 20;   // fixed-point 1.0 of the sine and cosine
constexpr double kDegreesPerRadian = 57.3;   // the horizon formula's own factor
constexpr double kHorizonRowsPerDegree = 0.025;
constexpr int32_t kGroundPadding = 10;      // pixels around the ground rectangle
constexpr int32_t kBelowScreen = 20;        // rows below the screen sampled for the ground bottom

int32_t Saturate(__int128 v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int32_t SaturateDouble(double v)
{
    if (!(v > std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t Saturate(int64_t v) { return Saturate(static_cast<__int128>(v)); }

// n / d truncated toward zero; the 64-bit divide whenever the numerator fits, which is every
// point of a screen of ordinary size (the 128-bit divide is a library call).
__int128 Divide(__int128 n, int64_t d)
{
    if (n >= std::numeric_limits<int64_t>::min() && n <= std::numeric_limits<int64_t>::max()) {
        const int64_t n64 = static_cast<int64_t>(n);
        if (!(n64 == std::numeric_limits<int64_t>::min() && d == -1))
            return n64 / d;
    }
    return n / d;
}

}  // namespace

// Products run in 128 bits so that extreme inputs stay defined; wherever the 64-bit products
// cannot overflow the results are the same. Results beyond int32 saturate.
void PerspectiveProjection::Project(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const
{
    const int64_t dy = int64_t{m_referenceRow} - y;
    const int64_t d = dy * m_sn + int64_t{m_distance} * kOne;
    if (d <= 0) {
        *outX = x;
        *outY = y;
        return;
    }
    const __int128 focal = __int128{m_focal} * kOne;
    *outX = Saturate(m_centreX + Divide(focal * (int64_t{x} - m_centreX), d));
    *outY = Saturate(m_referenceRow - Divide(__int128{dy} * m_cs * m_focal, d));
}

void PerspectiveProjection::Unproject(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const
{
    // 64 bits: focal x cos overflows 32 bits from about 2048 pixels of focal length.
    const int64_t dys = int64_t{y} - m_referenceRow;
    int64_t d = dys * m_sn + int64_t{m_focal} * m_cs;
    if (d < 0)
        d = -d;
    const int64_t focal = int64_t{m_focal} * kOne;
    if (d == 0 || focal == 0) {
        *outX = x;
        *outY = y;
        return;
    }
    __int128 l = Divide(__int128{dys} * m_distance * kOne, d);
    // Past int64 the row saturates anyway; the bound keeps the column's product in 128 bits.
    constexpr __int128 kLimit = std::numeric_limits<int64_t>::max();
    if (l > kLimit)
        l = kLimit;
    else if (l < -kLimit)
        l = -kLimit;
    *outY = Saturate(m_referenceRow + l);
    const __int128 depth = __int128{m_distance} * kOne - l * m_sn;
    *outX = Saturate(m_centreX + Divide((int64_t{x} - m_centreX) * depth, focal));
}

void PerspectiveProjection::GetGroundBounds(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) const
{
    *left = m_groundLeft;
    *right = m_groundRight;
    *top = m_groundTop;
    *bottom = m_groundBottom;
}

void PerspectiveProjection::Setup(int32_t left, int32_t top, int32_t right, int32_t height, float tilt,
                                  int32_t distance, int32_t focal, int32_t horizon)
{
    if (!(tilt > 0.0f))
        tilt = 0.0f;  // negative, and NaN, become no tilt
    m_tilt = tilt;

    int32_t h = horizon;
    if (horizon < 0)
        h = SaturateDouble((height / 2) - (90.0 - tilt * kDegreesPerRadian) * height * kHorizonRowsPerDegree);
    m_horizonRow = h < 0 ? 0 : h;

    m_referenceRow = Saturate(__int128{2} * height / 3);
    m_defaultDistance = Saturate(__int128{m_referenceRow} - m_horizonRow + 10);
    m_centreX = Saturate((int64_t{right} - left) / 2);

    m_sn = static_cast<int64_t>(std::sin(static_cast<double>(tilt)) * 1048576.0);
    m_cs = static_cast<int64_t>(std::cos(static_cast<double>(tilt)) * 1048576.0);

    if (distance != 0 || focal != 0) {
        m_referenceRow = height / 2;
        m_distance = distance;
        m_focal = focal;
    } else {
        m_distance = m_defaultDistance;
        m_focal = m_defaultDistance;
    }

    const int32_t outerLeft = Saturate(int64_t{left} - 1);
    const int32_t outerRight = Saturate(int64_t{right} + 1);
    const int32_t aboveHorizon = Saturate(int64_t{m_horizonRow} - 1);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    Unproject(outerLeft, aboveHorizon, &x1, &y1);
    const bool firstUnchanged = x1 == outerLeft && y1 == aboveHorizon;
    Unproject(outerRight, aboveHorizon, &x2, &y2);
    Unproject(outerLeft, Saturate(int64_t{height} + kBelowScreen), &x3, &y3);
    m_groundLeft = Saturate(int64_t{x1} - kGroundPadding);
    m_groundTop = Saturate(int64_t{y1} - kGroundPadding);
    m_groundRight = Saturate(int64_t{x2} + kGroundPadding);
    m_groundBottom = y3;

    // The ground row that lies half a screen below the reference row, plus a tenth.
    const __int128 h2 = height / 2;
    const __int128 denominator = h2 * m_sn + __int128{m_focal} * m_cs;
    if (denominator != 0) {
        const __int128 k = (__int128{m_focal} * m_sn - h2 * m_cs) * m_cs / denominator;
        const __int128 below = ((m_sn - k) * m_distance) >> 20;
        m_groundBottom = Saturate(m_referenceRow + below * 11 / 10);
    }

    if (static_cast<double>(tilt) > 0.1 && firstUnchanged) {
        // The horizon lies below the row above it: take the horizon from a far ground row.
        m_groundTop = Saturate(int64_t{-4} * (int64_t{height} - top));
        int32_t px = 0;
        Project(0, m_groundTop, &px, &m_horizonRow);
        Unproject(outerLeft, m_horizonRow, &x1, &y1);
        Unproject(outerRight, m_horizonRow, &x2, &y2);
        m_groundLeft = Saturate(int64_t{x1} - kGroundPadding);
        m_groundTop = Saturate(int64_t{y1} - kGroundPadding);
        m_groundRight = Saturate(int64_t{x2} + kGroundPadding);
        m_horizonRow = Saturate(int64_t{m_horizonRow} + 1);
    }

    m_focalScaled = Saturate(__int128{m_focal} * kOne / 5);
}
