// How far a reference position (the user's position or a tapped point) lies from a feature's
// point, line or area, in square kilometres, with the feature's nearest point; and where a
// label feature's icon goes on the screen.
#pragma once

#include "CFeatureLabelRecord.h"
#include "CGeoBoxCache.h"
#include "IntRect.h"

#include <cstdint>

class CViewTransform;

struct CHitResult {
    static constexpr double kNoArea = 1e99;
    double distance = 0.0;   // square kilometres
    int32_t inside = 0;      // areas only
    GeoPoint nearest{-360.0, -360.0};
};

// A map point (x, y) lies at (x * xScale + xOrigin, y * yScale + yOrigin).
struct MapUnitParams {
    double xScale;
    double yScale;
    double xOrigin;
    double yOrigin;
};

// An area in map units: its parts' points (each part a ring), one flag byte a point (0 for
// the edges that clipping made, which do not count) and the parts' starts (partCount + 1).
struct HitAreaShape {
    const GeoMapPoint* points = nullptr;
    const uint8_t* flags = nullptr;
    uint32_t pointCount = 0;
    const uint16_t* partStarts = nullptr;
    uint16_t partCount = 0;
};

class CGeoSelection {
public:
    CGeoSelection();
    virtual ~CGeoSelection();
    CGeoSelection(const CGeoSelection&) = delete;
    CGeoSelection& operator=(const CGeoSelection&) = delete;

    // Without its cache (no memory) every test leaves the result at its start values.
    bool IsUsable() const { return m_cache != nullptr; }
    // Leaves the cache's map-unit parameters as they were.
    void HitTestPoint(CHitResult* out, GeoPoint reference, GeoMapPoint point, const MapUnitParams& params);
    void HitTestLine(CHitResult* out, GeoPoint reference, const GeoMapPoint* points, uint32_t count,
                     const MapUnitParams& params);
    // The distance stays kNoArea when no edge counts.
    void HitTestArea(CHitResult* out, GeoPoint reference, const HitAreaShape& area, const MapUnitParams& params);

private:
    CGeoBoxCache* m_cache = nullptr;
};

// The screen rectangle of a w by h icon for the label's box and anchor code: exact in a
// north-up view, through the rotated corners otherwise. Renderer thread only.
IntRect PlaceIcon(const CFeatureLabelRecord& label, int32_t width, int32_t height, const CViewTransform& transform);
