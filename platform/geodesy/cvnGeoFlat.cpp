#include "cvnGeoFlat.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "DegreesToMicrodegrees.h"
#include "cvnGeoFlatTables.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kRadiansPerMicroDegree = 1.7453292519943295e-08;
constexpr double kMetresPerMicroDegree = 0.11112;  // 111120 m per degree
constexpr double kDegreesPerMetre = 8.999280057595392e-06;
constexpr int32_t kTrigOne = 65536;  // the tables' scale
constexpr int32_t kHalfRange = 0x7FFF;

struct Tables {
    std::array<int32_t, kCvnTrigTableSize> sine{};
    std::array<int32_t, kCvnTrigTableSize> cosine{};
    std::array<int32_t, kCvnTangentTableSize> tangent{};
};

// Built once, on first use (a function-local static, so safe from any thread).
const Tables& GetTables()
{
    static const Tables tables = [] {
        Tables t;
        for (int i = 0; i < 361; ++i) {
            t.sine[i] = static_cast<int32_t>(std::lround(kTrigOne * std::sin(i * kRadiansPerDegree)));
            t.cosine[i] = static_cast<int32_t>(std::lround(kTrigOne * std::cos(i * kRadiansPerDegree)));
        }
        // Entries of the device's tables that differ from the rounded products; positioning
        // results depend on them, so they are kept.
        t.sine[90] = 65535;
        t.sine[359] = -978;
        t.sine[360] = 0;
        t.cosine[89] = 1102;
        t.cosine[90] = -41;
        t.sine[361] = 0;
        t.cosine[361] = 0;
        t.tangent[0] = 0;
        for (int i = 1; i < kCvnTangentTableSize; ++i)
            t.tangent[i] = static_cast<int32_t>(std::lround(1024.0 * std::tan((i - 0.5) * kRadiansPerDegree)));
        return t;
    }();
    return tables;
}

// Table cosine of the whole degrees of a latitude (toward zero). The tables stop at 361
// degrees; a latitude beyond that (never a real one) is folded by whole turns rather than
// read past the table.
int32_t CosineOfWholeDegrees(int32_t microDegrees)
{
    int32_t degrees = std::abs(static_cast<int32_t>(microDegrees * 1e-06));
    if (degrees >= kCvnTrigTableSize)
        degrees %= 360;
    return GetTables().cosine[degrees];
}

// v × c / 65536 in two halves whose products stay within 32 bits.
int32_t ScaleByTableValue(int32_t v, int32_t c)
{
    return (((v >> 15) * c) >> 1) + (((v & 0x7FFF) * c) >> 16);
}

// The integer square root of the flat distance: a power-of-two first guess, one Newton step.
int32_t IntegerSquareRoot(int32_t m)
{
    if (m <= 0)
        return 0;
    int32_t r = m;
    int32_t t = 1;
    int32_t u = 2;
    while (u < r) {
        t = u;
        u <<= 1;
        r >>= 1;
    }
    const int32_t s = (t + r) >> 1;
    return (m / s + s) >> 1;
}

}  // namespace

const int32_t* cvnGeoSineTable() { return GetTables().sine.data(); }
const int32_t* cvnGeoCosineTable() { return GetTables().cosine.data(); }
const int32_t* cvnGeoTangentTable() { return GetTables().tangent.data(); }

double cvnGeoDistanceFlat(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b)
{
    const double meanLatitude = ((a.y + b.y) >> 1) * kRadiansPerMicroDegree;
    const double dx = static_cast<double>(b.x - a.x) * std::cos(meanLatitude);
    const double dy = static_cast<double>(b.y - a.y);
    return std::sqrt(dy * dy + dx * dx) * kMetresPerMicroDegree;
}

int32_t cvnGeoDistanceFlatInt(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b)
{
    const int32_t c = CosineOfWholeDegrees(a.y);
    int32_t dx = ScaleByTableValue(std::abs(b.x - a.x), c);
    int32_t dy = std::abs(b.y - a.y);
    // At 90 degrees the table cosine is negative, and so is dx: it is brought into range
    // by its magnitude too, or its square would overflow.
    int halvings = 0;
    while (dy > kHalfRange || dx > kHalfRange || dx < -kHalfRange) {
        dy >>= 1;
        dx >>= 1;
        ++halvings;
    }
    const int32_t root = IntegerSquareRoot(dy * dy + dx * dx);
    const int32_t scaled = halvings >= 32 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(root) << halvings);
    return static_cast<int32_t>(scaled * kMetresPerMicroDegree);
}

void cvnGeoOffsetFlat(const cvnMicroDegPoint& start, int16_t bearing, int16_t distance,
                      cvnMicroDegPoint& out)
{
    int32_t index = bearing;
    if (index < 0)
        index = index % 360 + 360;
    else if (index >= kCvnTrigTableSize)
        index %= 360;  // beyond the tables: the same direction
    const Tables& tables = GetTables();
    const int32_t d = DegreesToMicrodegrees(distance * kDegreesPerMetre);
    // 64-bit products: the same results as the 32-bit ones within 3641 m, and no overflow
    // beyond.
    const int64_t north = (static_cast<int64_t>(d) * tables.cosine[index]) >> 16;
    const int64_t east = static_cast<int64_t>(d) * tables.sine[index] / CosineOfWholeDegrees(start.y);
    out.y = static_cast<int32_t>(start.y + north);
    out.x = static_cast<int32_t>(start.x + east);
}

int16_t cvnGeoBearingTable(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b, int mode)
{
    int32_t dx = b.x - a.x;
    const int32_t dy = b.y - a.y;
    if (mode == kCvnBearingScaleByLatitude)
        dx = ScaleByTableValue(dx, CosineOfWholeDegrees((a.y + b.y) >> 1));

    const int32_t* tangent = GetTables().tangent.data();
    const int32_t steepest = tangent[kCvnTangentTableSize - 1];
    int32_t f;
    if (dx == 0) {
        f = steepest + 1;
    } else {
        // The ratio is scaled by 1000 against thresholds scaled by 1024, as on the device.
        // A ratio beyond the steepest threshold is clamped before the integer conversion,
        // which it would overflow.
        const double ratio = std::fabs(dy * 1000.0 / dx);
        f = ratio > steepest ? steepest + 1 : static_cast<int32_t>(ratio);
    }
    int32_t g = 0;
    if (f > steepest) {
        g = 90;
    } else {
        while (g + 1 < 90 && f > tangent[g + 1])
            ++g;
    }

    if (dx == 0)
        return static_cast<int16_t>(dy > 0 ? 90 - g : g + 90);
    if (dx > 0)
        return static_cast<int16_t>(dy >= 0 ? 90 - g : g + 90);
    if (dy < 0)
        return static_cast<int16_t>(270 - g);
    return static_cast<int16_t>(g == 90 ? 0 : g + 270);
}

int16_t cvnAngleDiff(int16_t a, int16_t b)
{
    int16_t d = static_cast<int16_t>(a - b);
    if (d >= 180)
        d = static_cast<int16_t>(d - 360);
    else if (d < -180)
        d = static_cast<int16_t>(d + 360);
    return static_cast<int16_t>(d < 0 ? -d : d);
}
