#include "cvnGeodesy.h"

#include <cmath>

#include "DegreesToMicrodegrees.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

constexpr double kSphereRadius = 6366707.02;      // metres
constexpr double kMetresPerDegree = 111120.0;     // on the sphere above, for the flat form
constexpr double kRadiansPerMetre = 1.5706706e-07;  // direct problem
// Below this separation (degrees, both coordinates) the flat form is used.
constexpr double kFlatFormLimit = 0.2;

double PositiveRadians(double angle)
{
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// The spherical bearings for a central angle with cosine cosC; nothing is written when
// the course is undefined.
void SphericalBearings(double phi1, double phi2, double deltaLambda, double cosC,
                       double* bearing1, double* bearing2)
{
    const double sinPhi1 = std::sin(phi1);
    const double sinPhi2 = std::sin(phi2);
    const double y = std::sin(deltaLambda) * std::cos(phi1) * std::cos(phi2);
    const double x1 = sinPhi2 - sinPhi1 * cosC;
    const double x2 = sinPhi1 - cosC * sinPhi2;
    if (y == 0.0 && (x1 == 0.0 || x2 == 0.0))
        return;
    if (bearing1 != nullptr)
        *bearing1 = PositiveRadians(std::atan2(y, x1)) * kDegreesPerRadian;
    if (bearing2 != nullptr)
        *bearing2 = PositiveRadians(std::atan2(-y, -x2)) * kDegreesPerRadian;
}

double CosCentralAngle(double phi1, double phi2, double deltaLambda)
{
    return std::cos(phi1) * std::cos(phi2) * std::cos(deltaLambda) +
           std::sin(phi1) * std::sin(phi2);
}

}  // namespace

double cvnGeoInverse(double latitude1, double longitude1, double latitude2, double longitude2,
                     double* bearing1, double* bearing2, int flag)
{
    const double deltaLatitude = latitude2 - latitude1;
    const double deltaLongitude = longitude2 - longitude1;
    const double phi1 = latitude1 * kRadiansPerDegree;
    const double lambda1 = longitude1 * kRadiansPerDegree;
    const double phi2 = latitude2 * kRadiansPerDegree;
    const double lambda2 = longitude2 * kRadiansPerDegree;
    const bool wantBearings = bearing1 != nullptr || bearing2 != nullptr;

    if (std::fabs(deltaLatitude) < kFlatFormLimit && std::fabs(deltaLongitude) < kFlatFormLimit) {
        const double x = (lambda2 - lambda1) * std::cos((phi1 + phi2) * 0.5);
        const double y = phi2 - phi1;
        const double distance = std::sqrt(y * y + x * x) * kDegreesPerRadian * kMetresPerDegree;
        if (!wantBearings)
            return distance;
        if (flag != 0) {
            SphericalBearings(phi1, phi2, lambda2 - lambda1,
                              CosCentralAngle(phi1, phi2, lambda2 - lambda1), bearing1, bearing2);
            return distance;
        }
        const double course = PositiveRadians(std::atan2(x, y)) * kDegreesPerRadian;
        if (bearing1 != nullptr)
            *bearing1 = course;
        if (bearing2 != nullptr)
            *bearing2 = 360.0 - course;
        return distance;
    }

    const double cosC = CosCentralAngle(phi1, phi2, lambda2 - lambda1);
    double c;
    if (cosC <= -1.0)
        c = kPi;
    else if (cosC >= 1.0)
        c = 0.0;
    else
        c = std::acos(cosC);
    if (wantBearings)
        SphericalBearings(phi1, phi2, lambda2 - lambda1, cosC, bearing1, bearing2);
    return c * kSphereRadius;
}

double cvnGeoDirect(double latitude, double longitude, double distance, double bearing,
                    double* outLatitude, double* outLongitude)
{
    const double delta = distance * kRadiansPerMetre;
    const double phi1 = latitude * kRadiansPerDegree;
    const double lambda1 = longitude * kRadiansPerDegree;
    const double theta = bearing * kRadiansPerDegree;
    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);

    const double phi2 = std::asin(std::cos(theta) * sinDelta * cosPhi1 + cosDelta * sinPhi1);
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * sinDelta * cosPhi1,
                                          cosDelta - std::sin(phi2) * sinPhi1);
    if (lambda2 > kPi)
        lambda2 -= kTwoPi;
    if (lambda2 < -kPi)
        lambda2 += kTwoPi;

    *outLatitude = phi2 * kDegreesPerRadian;
    *outLongitude = lambda2 * kDegreesPerRadian;
    return *outLongitude;
}

double cvnGeoInverseMicroDeg(const cvnMicroDegPoint& point1, const cvnMicroDegPoint& point2,
                             double* bearing1, double* bearing2, int flag)
{
    return cvnGeoInverse(point1.y * kCvnDegreesPerMicroDegree, point1.x * kCvnDegreesPerMicroDegree,
                         point2.y * kCvnDegreesPerMicroDegree, point2.x * kCvnDegreesPerMicroDegree,
                         bearing1, bearing2, flag);
}

cvnMicroDegPoint& cvnGeoDirectMicroDeg(cvnMicroDegPoint& out, const cvnMicroDegPoint& start,
                                       double distance, double bearing)
{
    double latitude = 0.0;
    double longitude = 0.0;
    cvnGeoDirect(start.y * kCvnDegreesPerMicroDegree, start.x * kCvnDegreesPerMicroDegree,
                 distance, bearing, &latitude, &longitude);
    out.x = DegreesToMicrodegrees(longitude);
    out.y = DegreesToMicrodegrees(latitude);
    return out;
}
