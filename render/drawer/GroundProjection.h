// The tilted ground plane: converts flat view pixels (the untilted map's pixel grid) into the
// screen pixels where the tilted ground shows them and back. Per point only integer arithmetic
// runs; floating point is used in Setup alone.
#pragma once

#include <cstdint>

class PerspectiveProjection {
public:
    PerspectiveProjection() = default;
    virtual ~PerspectiveProjection() = default;

    // (0, 0, width, height, 0, 0, 0, 0) gives the identity. A distance and focal of 0 take the
    // default distance; a negative horizon asks for the computed horizon row.
    void Setup(int32_t left, int32_t top, int32_t right, int32_t height, float tilt, int32_t distance,
               int32_t focal, int32_t horizon);

    // Flat view pixel to screen pixel; a point at or behind the eye plane comes back unchanged.
    void Project(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const;
    // Screen pixel to flat view pixel; the inverse of Project below the horizon, up to truncation.
    void Unproject(int32_t x, int32_t y, int32_t* outX, int32_t* outY) const;
    // The flat view rectangle the tilted screen shows, padded; note the order of the arguments.
    void GetGroundBounds(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) const;

    float Tilt() const { return m_tilt; }
    int32_t Distance() const { return m_distance; }
    int32_t Focal() const { return m_focal; }
    int32_t CentreX() const { return m_centreX; }
    int32_t ReferenceRow() const { return m_referenceRow; }
    int32_t DefaultDistance() const { return m_defaultDistance; }
    int32_t HorizonRow() const { return m_horizonRow; }
    int32_t FocalScaled() const { return m_focalScaled; }
    // sin and cos of the tilt scaled by 2^20. Each projection keeps its own, so views with
    // different tilts can be set up and drawn in any order.
    int64_t Sine() const { return m_sn; }
    int64_t Cosine() const { return m_cs; }

private:
    float m_tilt = 0.0f;
    int32_t m_distance = 0;
    int32_t m_focal = 0;
    int32_t m_centreX = 0;
    int32_t m_referenceRow = 0;
    int32_t m_defaultDistance = 0;
    int32_t m_groundLeft = 0, m_groundRight = 0, m_groundTop = 0, m_groundBottom = 0;
    int32_t m_horizonRow = 0;
    int32_t m_focalScaled = 0;
    int64_t m_sn = 0;
    int64_t m_cs = int64_t{1} << 20;
};
