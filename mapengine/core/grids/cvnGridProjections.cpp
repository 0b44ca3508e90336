#include "cvnGridProjections.h"

#include "cvnMgrs.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// The Transverse Mercator series is not used beyond these latitudes (-80.1, 84.1 deg).
constexpr double kTmSouthLimit = -1.3980087308474578;
constexpr double kTmNorthLimit = 1.467821900927231;

// Oblique Mercator thresholds.
constexpr double kObliqueFlatU = 1e-07;
constexpr double kObliqueFlatCos = 1e-07;
constexpr double kObliquePole = 1.5707962267948965;
constexpr double kObliqueInfiniteV = 99999999.0;

constexpr double kPolyconicEquator = 1e-06;
constexpr double kPolyconicOnAxis = 1e-07;
constexpr double kPolyconicStep = 2.424e-08;
constexpr int kPolyconicMaxSteps = 50;

// Below this |latitude of the true origin| the stereographic takes the oblique form.
constexpr double kStereoPolarLimit = 1.569;

struct MeridianCoefficients {
    double c0, c2, c4, c6;
};

MeridianCoefficients Meridian(double e2)
{
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    return {1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0,
            3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0,
            15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0, 35.0 * e6 / 3072.0};
}

// Derivative of M / a, for the polyconic iteration.
double MeridianArcSlope(double phi, double e2)
{
    const MeridianCoefficients c = Meridian(e2);
    return c.c0 - 2.0 * c.c2 * std::cos(2.0 * phi) + 4.0 * c.c4 * std::cos(4.0 * phi) -
           6.0 * c.c6 * std::cos(6.0 * phi);
}

struct ObliqueConstants {
    double a;       // A
    double b;       // B
    double e;       // E
    double gamma0;
    double alpha;   // azimuth of the central line at the centre
    double lonOrigin;
};

ObliqueConstants MakeOblique(const GridEllipsoid& el, const GridObliqueParameters& p)
{
    const double sin0 = std::sin(p.lat0);
    const double cos0 = std::cos(p.lat0);
    const double con = 1.0 - el.e2 * sin0 * sin0;
    const double com = std::sqrt(1.0 - el.e2);
    ObliqueConstants c{};
    c.b = std::sqrt(1.0 + el.ep2 * cos0 * cos0 * cos0 * cos0);
    c.a = el.a * c.b * p.k0 * com / con;
    const double t0 = GridIsometricT(p.lat0, el.e);
    double d = c.b * com / (cos0 * std::sqrt(con));
    if (d * d < 1.0) {
        d = 1.0;
    }
    const double root = std::sqrt(d * d - 1.0);
    const double f = p.lat0 >= 0.0 ? d + root : d - root;
    c.e = f * std::pow(t0, c.b);
    if (p.variant == 0) {
        c.alpha = p.azimuth;
        c.gamma0 = std::asin(std::sin(p.azimuth) / d);
        const double g = (f - 1.0 / f) / 2.0;
        c.lonOrigin = p.lon0 - std::asin(g * std::tan(c.gamma0)) / c.b;
    } else {
        // Two points on the central line.
        const double h = std::pow(GridIsometricT(p.lat1, el.e), c.b);
        const double l = std::pow(GridIsometricT(p.lat2, el.e), c.b);
        const double fp = c.e / h;
        const double pp = (l - h) / (l + h);
        const double j = (c.e * c.e - l * h) / (c.e * c.e + l * h);
        double lon2 = p.lon2;
        const double diff = p.lon1 - lon2;
        if (diff < -kPi) {
            lon2 -= kTwoPi;
        } else if (diff > kPi) {
            lon2 += kTwoPi;
        }
        c.lonOrigin = GridWrapAngle(0.5 * (p.lon1 + lon2) -
                                    std::atan(j * std::tan(0.5 * c.b * (p.lon1 - lon2)) / pp) / c.b);
        c.gamma0 = std::atan(2.0 * std::sin(c.b * GridWrapAngle(p.lon1 - c.lonOrigin)) /
                             (fp - 1.0 / fp));
        c.alpha = std::asin(d * std::sin(c.gamma0));
    }
    return c;
}

}  // namespace

GridEllipsoid GridMakeEllipsoid(double a, double f)
{
    const double e2 = 1.0 - (1.0 - f) * (1.0 - f);
    return GridEllipsoid{a, e2, std::sqrt(e2), e2 / (1.0 - e2)};
}

double GridMeridianArc(double phi, const GridEllipsoid& ellipsoid)
{
    const MeridianCoefficients c = Meridian(ellipsoid.e2);
    const double s2 = std::sin(2.0 * phi);
    const double c2 = std::cos(2.0 * phi);
    // sin 4x = 2 sin 2x cos 2x, sin 6x = sin 2x (4 cos^2 2x - 1)
    return ellipsoid.a * (c.c0 * phi - s2 * (c.c2 - 2.0 * c.c4 * c2 + c.c6 * (4.0 * c2 * c2 - 1.0)));
}

double GridIsometricT(double phi, double e)
{
    const double s = std::sin(phi);
    const double es = e * s;
    return std::sqrt(((1.0 - s) / (1.0 + s)) * std::pow((1.0 + es) / (1.0 - es), e));
}

double GridParallelRadiusM(double phi, double e2)
{
    const double s = std::sin(phi);
    return std::cos(phi) / std::sqrt(1.0 - e2 * s * s);
}

double GridConformalLatitude(double phi, double e)
{
    const double s = std::sin(phi);
    const double es = e * s;
    return 2.0 * std::atan(std::sqrt(((1.0 + s) / (1.0 - s)) * std::pow((1.0 - es) / (1.0 + es), e))) -
           kHalfPi;
}

double GridConformalToGeodetic(double chi, double e2)
{
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e6 * e2;
    const double a2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    const double a4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    const double a6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    const double a8 = 4279.0 * e8 / 161280.0;
    const double s = std::sin(2.0 * chi);
    const double c = std::cos(2.0 * chi);
    // sin 2nx from sin 2x and cos 2x: s4 = 2sc, s6 = s(4c^2 - 1), s8 = 4sc(2c^2 - 1)
    return chi + s * (a2 + c * (2.0 * a4 + c * (4.0 * a6 + c * 8.0 * a8) - 4.0 * a8) - a6);
}

double GridWrapAngle(double angle)
{
    if (angle > kPi) {
        return angle - kTwoPi;
    }
    if (angle < -kPi) {
        return angle + kTwoPi;
    }
    return angle;
}

int GridTransverseMercator(int direction, double first, double second,
                           const GridEllipsoid& el, double k0, double lat0, double lon0,
                           GridXY& out)
{
    const double ep2 = el.ep2;
    const double m0 = GridMeridianArc(lat0, el);
    if (direction == kGridForward) {
        const double lat = second;
        if (!(lat >= kTmSouthLimit && lat <= kTmNorthLimit)) {
            return 0;
        }
        const double dl = GridWrapAngle(first - lon0);
        const double s = std::sin(lat);
        const double c = std::cos(lat);
        const double tn = std::tan(lat);
        const double n = el.a / std::sqrt(1.0 - el.e2 * s * s);
        const double t = tn * tn;
        const double cc = ep2 * c * c;
        const double a = dl * c;
        const double a2 = a * a;
        const double x =
            k0 * n *
            (a + (1.0 - t + cc) * a2 * a / 6.0 +
             (5.0 - 18.0 * t + t * t + 72.0 * cc - 58.0 * ep2) * a2 * a2 * a / 120.0);
        const double y =
            k0 * (GridMeridianArc(lat, el) - m0 +
                  n * tn *
                      (a2 / 2.0 + (5.0 - t + 9.0 * cc + 4.0 * cc * cc) * a2 * a2 / 24.0 +
                       (61.0 - 58.0 * t + t * t + 600.0 * cc - 330.0 * ep2) * a2 * a2 * a2 / 720.0));
        out = GridXY{x, y};
        return 1;
    }
    const double x = first;
    const double y = second;
    const double m = m0 + y / k0;
    const double e2 = el.e2;
    const double mu = m / (el.a * Meridian(e2).c0);
    const double r = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - r) / (1.0 + r);
    const double e12 = e1 * e1;
    const double e13 = e12 * e1;
    const double e14 = e13 * e1;
    const double phiF = mu + (3.0 * e1 / 2.0 - 27.0 * e13 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e12 / 16.0 - 55.0 * e14 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * e13 / 96.0) * std::sin(6.0 * mu) +
                        (1097.0 * e14 / 512.0) * std::sin(8.0 * mu);
    const double s = std::sin(phiF);
    const double c = std::cos(phiF);
    const double tn = std::tan(phiF);
    const double w = 1.0 - e2 * s * s;
    const double c1 = ep2 * c * c;
    const double t1 = tn * tn;
    const double n1 = el.a / std::sqrt(w);
    const double r1 = el.a * (1.0 - e2) / (w * std::sqrt(w));
    const double d = x / (n1 * k0);
    const double d2 = d * d;
    const double lat =
        phiF - (n1 * tn / r1) *
                   (d2 / 2.0 -
                    (5.0 + 3.0 * t1 + 10.0 * c1 - 4.0 * c1 * c1 - 9.0 * ep2) * d2 * d2 / 24.0 +
                    (61.0 + 90.0 * t1 + 298.0 * c1 + 45.0 * t1 * t1 - 252.0 * ep2 - 3.0 * c1 * c1) *
                        d2 * d2 * d2 / 720.0);
    const double lon =
        lon0 + (d - (1.0 + 2.0 * t1 + c1) * d2 * d / 6.0 +
                (5.0 - 2.0 * c1 + 28.0 * t1 - 3.0 * c1 * c1 + 8.0 * ep2 + 24.0 * t1 * t1) * d2 * d2 *
                    d / 120.0) /
                   c;
    out = GridXY{lon, lat};
    return 1;
}

int GridLambertConic(int direction, double first, double second, const GridEllipsoid& el,
                     double lat0, double lon0, double k0, double parallel1, double parallel2,
                     int variant, GridXY& out)
{
    const double m1 = GridParallelRadiusM(parallel1, el.e2);
    const double t1 = GridIsometricT(parallel1, el.e);
    const double t0 = GridIsometricT(lat0, el.e);
    double n = 0.0;
    if (variant == 1 || parallel1 == -parallel2) {
        n = std::sin(parallel1);
    } else {
        const double m2 = GridParallelRadiusM(parallel2, el.e2);
        const double t2 = GridIsometricT(parallel2, el.e);
        const double d = std::log(t1) - std::log(t2);
        if (d == 0.0) {
            return 0;
        }
        n = (std::log(m1) - std::log(m2)) / d;
    }
    if (n == 0.0) {
        return 0;
    }
    const double f = m1 / (n * std::pow(t1, n));
    const double rho0 = el.a * k0 * f * std::pow(t0, n);
    if (direction == kGridForward) {
        const double theta = n * GridWrapAngle(first - lon0);
        const double rho = el.a * k0 * f * std::pow(GridIsometricT(second, el.e), n);
        out = GridXY{rho * std::sin(theta), rho0 - rho * std::cos(theta)};
        return 1;
    }
    const double x = first;
    const double dy = rho0 - second;
    if (dy == 0.0 || f == 0.0) {
        return 0;
    }
    const double theta = std::atan(x / dy);
    double rho = std::sqrt(x * x + dy * dy);
    if (n < 0.0) {
        rho = -rho;
    }
    const double t = std::pow(rho / (el.a * k0 * f), 1.0 / n);
    const double chi = kHalfPi - 2.0 * std::atan(t);
    out = GridXY{theta / n + lon0, GridConformalToGeodetic(chi, el.e2)};
    return 1;
}

int GridObliqueMercator(int direction, double first, double second, const GridEllipsoid& el,
                        const GridObliqueParameters& p, GridXY& out)
{
    const ObliqueConstants c = MakeOblique(el, p);
    const double sinG = std::sin(c.gamma0);
    const double cosG = std::cos(c.gamma0);
    const double sinA = std::sin(c.alpha);
    const double cosA = std::cos(c.alpha);
    if (direction == kGridForward) {
        const double lat = second;
        const double dl = GridWrapAngle(first - c.lonOrigin);
        double u = 0.0;
        double v = 0.0;
        if (std::fabs(lat) > kObliquePole) {
            const double q = lat > 0.0 ? kPi / 4.0 - c.gamma0 / 2.0 : kPi / 4.0 + c.gamma0 / 2.0;
            u = c.a * lat / c.b;
            v = (c.a / c.b) * std::log(std::tan(q));
        } else {
            const double q = c.e / std::pow(GridIsometricT(lat, el.e), c.b);
            const double s = (q - 1.0 / q) / 2.0;
            const double t = (q + 1.0 / q) / 2.0;
            const double vv = std::sin(c.b * dl);
            const double uu = (-vv * cosG + s * sinG) / t;
            v = std::fabs(1.0 - std::fabs(uu)) < kObliqueFlatU
                    ? kObliqueInfiniteV
                    : c.a * std::log((1.0 - uu) / (1.0 + uu)) / (2.0 * c.b);
            const double cb = std::cos(c.b * dl);
            u = std::fabs(cb) < kObliqueFlatCos ? c.a * c.b * dl
                                                : (c.a / c.b) * std::atan((s * cosG + vv * sinG) / cb);
        }
        out = GridXY{v * cosA + u * sinA, u * cosA - v * sinA};
        return 1;
    }
    const double v = first * cosA - second * sinA;
    const double u = second * cosA + first * sinA;
    const double q = std::exp(-c.b * v / c.a);
    const double s = (q - 1.0 / q) / 2.0;
    const double t = (q + 1.0 / q) / 2.0;
    const double vv = std::sin(c.b * u / c.a);
    const double uu = (vv * cosG + s * sinG) / t;
    if (std::fabs(std::fabs(uu) - 1.0) < 1e-10) {
        out = GridXY{c.lonOrigin, uu < 0.0 ? -kHalfPi : kHalfPi};
        return 1;
    }
    const double tt = std::pow(c.e / std::sqrt((1.0 + uu) / (1.0 - uu)), 1.0 / c.b);
    const double chi = kHalfPi - 2.0 * std::atan(tt);
    const double lon = c.lonOrigin - std::atan2(s * cosG - vv * sinG, std::cos(c.b * u / c.a)) / c.b;
    out = GridXY{lon, GridConformalToGeodetic(chi, el.e2)};
    return 1;
}

// A scale factor other than 1 scales the whole projection, both directions alike.
int GridPolyconic(int direction, double first, double second, const GridEllipsoid& el,
                  double lat0, double lon0, double k0, GridXY& out)
{
    const double m0 = GridMeridianArc(lat0, el);
    if (direction == kGridForward) {
        const double lat = second;
        const double dl = GridWrapAngle(first - lon0);
        if (std::fabs(lat) < kPolyconicEquator) {
            out = GridXY{el.a * k0 * dl, -k0 * m0};
            return 1;
        }
        const double s = std::sin(lat);
        const double e = dl * s;
        const double ncot = el.a / std::sqrt(1.0 - el.e2 * s * s) / std::tan(lat);
        out = GridXY{k0 * ncot * std::sin(e),
                     k0 * (GridMeridianArc(lat, el) - m0 + ncot * (1.0 - std::cos(e)))};
        return 1;
    }
    const double x = first / k0;
    const double y = second / k0;
    if (std::fabs(y + m0) < kPolyconicOnAxis) {
        out = GridXY{x / el.a + lon0, 0.0};
        return 1;
    }
    const double e2 = el.e2;
    const double a = (m0 + y) / el.a;
    const double b = x * x / (el.a * el.a) + a * a;
    double phi = a;
    for (int i = 0; i < kPolyconicMaxSteps; ++i) {
        const double s = std::sin(phi);
        const double cterm = std::sqrt(1.0 - e2 * s * s) * std::tan(phi);
        const double ma = GridMeridianArc(phi, el) / el.a;
        const double mp = MeridianArcSlope(phi, e2);
        const double s2 = std::sin(2.0 * phi);
        const double num = a * (cterm * ma + 1.0) - ma - 0.5 * (ma * ma + b) * cterm;
        const double den = e2 * s2 * (ma * ma + b - 2.0 * a * ma) / (4.0 * cterm) +
                           (a - ma) * (cterm * mp - 2.0 / s2) - mp;
        const double step = num / den;
        phi -= step;
        if (!(std::fabs(step) > kPolyconicStep)) {
            break;
        }
    }
    const double s = std::sin(phi);
    const double cterm = std::sqrt(1.0 - e2 * s * s) * std::tan(phi);
    out = GridXY{std::asin(x * cterm / el.a) / s + lon0, phi};
    return 1;
}

double GridStereographicOrigin(int variant, double lat0)
{
    switch (variant) {
    case 0:
        return kHalfPi;
    case 1:
        return -kHalfPi;
    case 2:
        return lat0 > 0.0 ? kHalfPi : -kHalfPi;
    case 4:
        return 0.0;
    default:
        return lat0;
    }
}

int GridStereographic(int direction, double first, double second, const GridEllipsoid& el,
                      double trueOriginLat, double lon0, double k0, GridXY& out)
{
    if (std::fabs(trueOriginLat) < kStereoPolarLimit) {
        const double chiC = GridConformalLatitude(trueOriginLat, el.e);
        const double sinC = std::sin(chiC);
        const double cosC = std::cos(chiC);
        const double twoAkm = 2.0 * el.a * k0 * GridParallelRadiusM(trueOriginLat, el.e2);
        if (direction == kGridForward) {
            const double dl = GridWrapAngle(first - lon0);
            const double chi = GridConformalLatitude(second, el.e);
            const double sinX = std::sin(chi);
            const double cosX = std::cos(chi);
            const double cosL = std::cos(dl);
            const double a = twoAkm / (cosC * (1.0 + sinC * sinX + cosC * cosX * cosL));
            out = GridXY{a * cosX * std::sin(dl), a * (cosC * sinX - sinC * cosX * cosL)};
            return 1;
        }
        const double x = first;
        const double y = second;
        const double rho = std::sqrt(x * x + y * y);
        if (rho == 0.0) {
            out = GridXY{lon0, trueOriginLat};
            return 1;
        }
        const double ce = 2.0 * std::atan(rho * cosC / twoAkm);
        const double sinCe = std::sin(ce);
        const double cosCe = std::cos(ce);
        const double chi = std::asin(cosCe * sinC + y * sinCe * cosC / rho);
        const double lon = lon0 + std::atan2(x * sinCe, rho * cosC * cosCe - y * sinC * sinCe);
        out = GridXY{lon, GridConformalToGeodetic(chi, el.e2)};
        return 1;
    }
    const bool north = trueOriginLat > 0.0;
    const double e = el.e;
    const double k = std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
    if (direction == kGridForward) {
        const double dl = GridWrapAngle(first - lon0);
        const double rho = 2.0 * el.a * k0 * GridIsometricT(north ? second : -second, e) / k;
        out = GridXY{rho * std::sin(dl), (north ? -rho : rho) * std::cos(dl)};
        return 1;
    }
    const double x = first;
    const double y = second;
    const double rho = std::sqrt(x * x + y * y);
    const double t = rho * k / (2.0 * el.a * k0);
    const double chi = kHalfPi - 2.0 * std::atan(t);
    const double lat = GridConformalToGeodetic(chi, el.e2);
    const double lon = lon0 + (north ? std::atan2(x, -y) : std::atan2(x, y));
    out = GridXY{lon, north ? lat : -lat};
    return 1;
}

int GridSwissOblique(int direction, double first, double second, GridXY& out)
{
    // Origin 46.952405555 N, 7.4395833 E (Bern), in radians; arc-seconds per radian.
    constexpr double kLat0 = 0.819474068579159;
    constexpr double kLon0 = 0.12984522408498383;
    constexpr double kArcSeconds = 206264.80624709636;
    constexpr double kSecondsToRad = 0.0002777777777777778 * 0.017453292519943295;
    constexpr double kSphereScale = 1.5676890744497454e-07;  // per metre, on the sphere
    constexpr double kSphereLat0 = 0.81869435858;
    constexpr double kLonFactor = 0.9992713928254912;
    if (direction == kGridForward) {
        const double p = (second - kLat0) * kArcSeconds;
        const double l = (first - kLon0) * kArcSeconds;
        const double easting = 21.1428534 * l - 0.0001093961 * l * p - 4.4233e-11 * l * l * l;
        const double northing = 30.8770746 * p + 3.74541e-05 * l * l - 1.93793e-10 * l * l * p +
                                p * p * (1.2043e-10 * p + 7.503e-07);
        out = GridXY{easting, northing};
        return 1;
    }
    const double x = first;
    const double y = second;
    const double lat =
        kLat0 + (0.0323864878 * y - 2.713538e-09 * x * x - 4.5044e-16 * y * x * x) * kSecondsToRad;
    const double bBar = 2.0 * (std::atan(std::exp(y * kSphereScale)) - kPi / 4.0);
    const double lBar = x * kSphereScale;
    const double b = std::asin(std::sin(kSphereLat0) * std::cos(bBar) * std::cos(lBar) +
                               std::cos(kSphereLat0) * std::sin(bBar));
    const double l = std::asin(std::sin(lBar) * std::cos(bBar) / std::cos(b));
    out = GridXY{l * kLonFactor + kLon0, lat};
    return 1;
}

int GridProject(int direction, double first, double second, double height, int32_t zoneIndex,
                const GridDefinitionRecord& definition, const GridZoneRecord& zone,
                GridProjected& out)
{
    const GridEllipsoid el = GridMakeEllipsoid(definition.datum.a, definition.datum.f);
    const bool forward = direction == kGridForward;
    const double in1 = forward ? first * kDegToRad : first;
    const double in2 = forward ? second * kDegToRad : second;
    const double lat0 = zone.lat0 * kDegToRad;
    double lon0 = zone.lon0 * kDegToRad;
    GridXY xy{};
    int ok = 0;
    switch (zone.kind) {
    case kGridTransverseMercator:
        if (definition.number == kGridUtm || definition.number == kGridMgrs ||
            definition.number == kGridUsgn) {
            if (zoneIndex < 0 || zoneIndex >= kGridUtmZoneCount) {
                return 0;
            }
            lon0 = GridZoneMeridian(zoneIndex);
        }
        ok = GridTransverseMercator(direction, in1, in2, el, zone.k0, lat0, lon0, xy);
        break;
    case kGridLambertConic:
        ok = GridLambertConic(direction, in1, in2, el, lat0, lon0, zone.k0,
                              zone.parallel1 * kDegToRad, zone.parallel2 * kDegToRad, zone.variant,
                              xy);
        break;
    case kGridObliqueMercator: {
        const GridObliqueParameters p{lat0, lon0, zone.k0, zone.azimuth * kDegToRad,
                                      zone.parallel1 * kDegToRad, zone.lon1 * kDegToRad,
                                      zone.parallel2 * kDegToRad, zone.lon2 * kDegToRad,
                                      zone.variant};
        GridObliqueMercator(direction, in1, in2, el, p, xy);
        ok = 1;
        break;
    }
    case kGridPolyconic:
        ok = GridPolyconic(direction, in1, in2, el, lat0, lon0, zone.k0, xy);
        break;
    case kGridStereographic:
        ok = GridStereographic(direction, in1, in2, el, GridStereographicOrigin(zone.variant, lat0),
                               lon0, zone.k0, xy);
        break;
    case kGridSwissOblique:
        ok = GridSwissOblique(direction, in1, in2, xy);
        break;
    default:
        return 0;
    }
    if (ok == 0) {
        return 0;
    }
    if (forward) {
        out = GridProjected{xy.first, xy.second, height};
    } else {
        // Longitudes come back within -180..180 whatever the zone's meridian.
        out = GridProjected{GridWrapAngle(xy.first) * kRadToDeg, xy.second * kRadToDeg, height};
    }
    return 1;
}
