// Distances of the place search. They are planar approximations from the whole-degree sine
// table and 111.12 km per degree, never spherical formulas, so the search ranks places the way
// the fetchers measure them.
//
// The search keeps its centre with the latitude negated; every coordinate compared with it
// uses the same sign, and only differences and |latitude| enter a distance.
#pragma once

#include "MapPoint.h"

#include <cstdint>

// MapPoint (the map engine's): x longitude, y latitude in degrees, the latitude negated inside
// the search engine; value-initialise it ({}) for zeros.

constexpr uint32_t kPlaceNoDistance = 0xFFFFFFFFu;
constexpr double kPlaceKmPerDegree = 111.12;
constexpr double kPlaceDegreesPerKm = 0.008999280057595392;

// Whole degrees of a latitude's magnitude for the sine table, 0..90; a latitude beyond the
// poles (or not a number) counts as the pole, since the table has no row for it.
int PlaceLatitudeRow(double latitude);
// cos of the latitude rounded to whole degrees, from the table.
float PlaceCosine(double latitude);
// Kilometres between a and b (both in one sign convention for the latitude).
float PlaceDistanceKm(const MapPoint& a, const MapPoint& b);
// Low bits that the place-record key drops for a search radius; 0 up to 10 km.
int RadiusToCoordShift(double radiusKm);

// The integer grid of a layer cell: one unit is step degrees, counted from origin.
struct PlaceCellGrid {
    double xStep = 0.0;
    double yStep = 0.0;
    double xOrigin = 0.0;
    double yOrigin = 0.0;
};

// The geometry state of one near search: centre, radius, cosine factor, key shift and the
// centre in the current cell's grid.
class CPlaceSearchFrame {
public:
    static constexpr int kDivisor = 1024;

    // centre in longitude and latitude (stored with the latitude negated); the radius in km
    // gives the metre radius and the key shift.
    void SetCentre(const MapPoint& lonLat, double radiusKm);
    void SetShift(int shift);
    // The centre in the grid of a cell; false without a usable grid (no grid, zero steps).
    bool SetCellFrame(const PlaceCellGrid* grid);

    // Metres from the centre to p (engine convention), or kPlaceNoDistance beyond the radius.
    uint32_t FeatureDistance(const MapPoint& p) const;
    // Squared distance in shifted y units of a grid point, or kPlaceNoDistance when it lies
    // beyond the accepted differences or the sum does not fit 32 bits.
    uint32_t GridKey(const int32_t point[2]) const;

    const MapPoint& Centre() const { return m_centre; }
    double RadiusKm() const { return m_radiusKm; }
    int RadiusMetres() const { return m_radiusMetres; }
    float CosineFactor() const { return m_cosine; }
    int CosineFactorInt() const { return m_cosineInt; }
    int Shift() const { return m_shift; }
    uint64_t MaxDifference() const { return m_maxDifference; }
    int32_t GridCentreX() const { return m_gridCentre[0]; }
    int32_t GridCentreY() const { return m_gridCentre[1]; }
    int GridRatio() const { return m_gridRatio; }

private:
    MapPoint m_centre{};
    double m_radiusKm = 0.0;
    int m_radiusMetres = 0;
    float m_cosine = 1.0f;
    int m_cosineInt = kDivisor;
    int m_shift = 0;
    uint64_t m_maxDifference = 0xFFFF;
    int32_t m_gridCentre[2] = {0, 0};
    int m_gridRatio = kDivisor;
};
