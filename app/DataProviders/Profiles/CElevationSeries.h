// The elevation series of a track or a route: x the distance along the object in metres
// (ellipsoid distance between consecutive points, none across a segment break), y the point
// elevations. Elevations live in the upper 24 bits of a word as signed 1/256 m.
#pragma once

#include "CProfileSeries.h"
#include "VerticalProfileTypes.h"

#include <cstdint>
#include <vector>

class CElevationSeries : public CProfileSeries {
public:
    // (word arithmetic-shifted right by 8) / 256.
    static float ElevationOfWord(int32_t word) { return static_cast<float>(word >> 8) * (1.0f / 256.0f); }

    float GetTotalAscent() const override { return m_totalAscent; }

    virtual bool GetSampleInfo(int index, ProfilePointInfo* info) const = 0;
    virtual void OnSampleAdded(int index, float segmentDistance);
    // Distances, extremes, totals and segment starts; run once by the subclass's constructor.
    virtual void Prepare();
    virtual float GetTotalDescent() const { return m_totalDescent; }
    virtual std::vector<int32_t> GetSegmentStarts() const { return m_segmentStarts; }

protected:
    float m_totalAscent = 0.0f;
    float m_totalDescent = 0.0f;
};
