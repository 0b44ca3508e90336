#include "cvnMagneticDeclination.h"

#include <cmath>
#include <cstdint>

namespace {

#include "cvnWmm2005Coefficients.inc"

constexpr int kSize = 13;  // degree and order 12, plus 0

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr double kDegreesPerRadian = 57.29577951308232;
// |latitude| from which the declination is not computed: 89.9 degrees.
constexpr double kPoleLimit = 1.5690510241745133;

constexpr float kEpoch = 2005.0f;
constexpr float kSemiMajorAxis = 6378137.0f;   // WGS-84, metres
constexpr float kEccentricitySquared = 0.0066943802f;
constexpr float kOneMinusEccentricitySquared = 0.99330562f;
constexpr float kReferenceRadius = 6371200.0f;  // of the field model, metres

// The last result is reused within these (strict) distances.
constexpr float kCacheYears = 1.90127e-05f;     // ten minutes in years of 365.25 days
constexpr float kCacheRadians = 0.0029088819f;  // ten arc-minutes

struct LastResult {
    float declination;
    float latitude;   // radians
    float longitude;  // radians
    float year;       // after clamping
    uint8_t valid;
};

LastResult g_last = {0.0f, 0.0f, 0.0f, 0.0f, 0};

// Sines, cosines and the arc tangent in double precision, rounded back to float.
float SinF(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float CosF(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

float Synthesise(float phi, float lambda, float year)
{
    const float dt = year - kEpoch;

    // Geocentric position of the point at height 0 on the ellipsoid.
    const float s = SinF(phi);
    const float c = CosF(phi);
    const float w = 1.0f - kEccentricitySquared * s * s;
    const float n = kSemiMajorAxis / std::sqrt(w);
    const float z = n * kOneMinusEccentricitySquared * s;
    const float p = n * c;
    const float r = std::sqrt(z * z + p * p);
    const float ct = z / r;  // cosine of the geocentric colatitude
    const float st = std::sqrt(1.0f - ct * ct);
    const float aor = kReferenceRadius / r;
    // Cosine and sine of geodetic minus geocentric latitude, in closed form: no
    // difference of nearly equal values.
    const float cosPsi = n * w / r;
    const float sinPsi = n * kEccentricitySquared * s * c / r;

    const float cosLambda = CosF(lambda);
    const float sinLambda = SinF(lambda);

    float P[kSize][kSize] = {};
    float dP[kSize][kSize] = {};
    float cp[kSize] = {};
    float sp[kSize] = {};
    float ar[kSize + 1] = {};

    cp[0] = 1.0f;
    sp[0] = 0.0f;
    cp[1] = cosLambda;
    sp[1] = sinLambda;
    P[0][0] = 1.0f;
    P[1][0] = ct;
    P[1][1] = st;
    dP[0][0] = 0.0f;
    dP[1][0] = -st;
    dP[1][1] = ct;
    ar[0] = aor;
    ar[1] = aor * aor;

    for (int deg = 2; deg < kSize; ++deg) {
        for (int m = 0; m < deg; ++m) {
            const float k = kWmmRecursion[deg * kSize + m];
            P[deg][m] = ct * P[deg - 1][m] - k * P[deg - 2][m];
            dP[deg][m] = ct * dP[deg - 1][m] - st * P[deg - 1][m] - k * dP[deg - 2][m];
        }
        P[deg][deg] = st * P[deg - 1][deg - 1];
        dP[deg][deg] = ct * P[deg - 1][deg - 1] + st * dP[deg - 1][deg - 1];
        cp[deg] = cp[deg - 1] * cosLambda - sp[deg - 1] * sinLambda;
        sp[deg] = sp[deg - 1] * cosLambda + cp[deg - 1] * sinLambda;
        ar[deg] = ar[deg - 1] * aor;
    }
    ar[kSize] = ar[kSize - 1] * aor;

    float s1 = 0.0f;  // geocentric north
    float s2 = 0.0f;  // minus geocentric east, times sin(colatitude)
    float s3 = 0.0f;  // radial, outward
    for (int deg = 0; deg < kSize; ++deg) {
        const float f = ar[deg + 1];  // (reference radius / r) to the power deg + 2
        const float radial = static_cast<float>(deg + 1) * f;
        const float g0 = kWmmMainField[deg * kSize] + dt * kWmmSecularVariation[deg * kSize];
        s1 += g0 * dP[deg][0] * f;
        s3 += g0 * P[deg][0] * radial;
        for (int m = 1; m <= deg; ++m) {
            const float g = kWmmMainField[deg * kSize + m] + dt * kWmmSecularVariation[deg * kSize + m];
            const float h = kWmmMainField[(m - 1) * kSize + deg] +
                            dt * kWmmSecularVariation[(m - 1) * kSize + deg];
            const float gh = g * cp[m] + h * sp[m];
            s1 += gh * dP[deg][m] * f;
            s2 += (h * cp[m] - g * sp[m]) * P[deg][m] * static_cast<float>(m) * f;
            s3 += gh * P[deg][m] * radial;
        }
    }

    // North tilted from the geocentric into the geodetic frame: a little of the vertical
    // field enters it, which matters where the horizontal field is weak. East is the same
    // in both frames.
    const float x = s1 * cosPsi - s3 * sinPsi;
    const float y = -s2 / st;
    const float angle = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    return static_cast<float>(angle * kDegreesPerRadian);
}

}  // namespace

float cvnMagneticDeclination(float latitude, float longitude, float year)
{
    const float phi = latitude * kRadiansPerDegree;
    const float lambda = longitude * kRadiansPerDegree;
    if (std::fabs(phi) >= kPoleLimit)
        return 0.0f;
    if (year < kEpoch)
        year = kEpoch;

    if (g_last.valid != 0 && std::fabs(g_last.year - year) < kCacheYears &&
        std::fabs(g_last.latitude - phi) < kCacheRadians &&
        std::fabs(g_last.longitude - lambda) < kCacheRadians)
        return g_last.declination;

    const float declination = Synthesise(phi, lambda, year);
    g_last = {declination, phi, lambda, year, 1};
    return declination;
}
