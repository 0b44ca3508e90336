// The track point filter: thins a sequence of points in store units (longitude word,
// latitude word) down to the points where the path turns. Used by the active track recorder,
// which records only the points it keeps, and by the user geodata store, which builds the
// coarser scales of tracks and shapes with it. Integer arithmetic only per point.
//
// Distances are in longitude units at the equator (53.6 a metre); the thresholds are kept
// squared. The same small library holds the whole-degree sine and cosine lookup.
#pragma once

#include <cstdint>

class CTrackPointFilter {
public:
    struct Point {
        uint32_t x = 0;  // longitude units
        uint32_t y = 0;  // latitude units
    };
    struct Record {
        uint32_t x = 0;
        uint32_t y = 0;
        int value = 0;
    };

    // Clears everything (no maximum), state 1, then sets the angle (whole degrees) and minimum.
    void Init(int angle, float minimumMetres);
    // Angle, minimum and maximum (0 for none) in one go; the point state is kept.
    void SetThresholds(float angle, float minimumMetres, float maximumMetres);
    // The reference point of the next Filter calls; thresholds are kept.
    void Start(const Point& point, int value);
    void StartAt(const Record& record) { Start({record.x, record.y}, record.value); }

    // True when the point accepted before this one is a turning point to keep: its index goes
    // to index (when given), else its coordinates overwrite point; its value to value (when
    // given). A point closer than the minimum to the last accepted one is dropped (false).
    bool Filter(Point& point, int* index = nullptr, int* value = nullptr);
    bool FilterRecord(Record& record);

    int State() const { return state_; }

private:
    struct Step {
        int64_t dx = 0;
        int64_t dy = 0;
        int64_t length = 0;
    };
    void SetAngle(int angle);
    static uint64_t Squared(float metres);

    uint64_t minimumSquared_ = 0;
    uint64_t maximumSquared_ = 0;
    Point last_;
    int lastValue_ = 0;
    int turnCosine_ = 0;
    int state_ = 0;
    int lastIndex_ = -1;
    Step previous_;
    Step reference_;
};

// The filter as the user geodata store thins its tracks, shapes and routes with it: anchored at
// the first point, then fed each following one; Feed is true when the point before is a turn
// to keep.
class cvnCPointThinner : private CTrackPointFilter {
public:
    using CTrackPointFilter::Init;
    using CTrackPointFilter::Point;
    void SetAnchor(const Point& point, int value) { Start(point, value); }
    bool Feed(Point& point, int* index = nullptr, int* value = nullptr) { return Filter(point, index, value); }
};

namespace TrackPointFilter {
// Cosine of the mean latitude of two latitude words in 1/65536 (65535 at the equator, 0 at
// a pole), the factor that brings longitude units to the equator's scale.
uint32_t LatitudeCosine(uint32_t y1, uint32_t y2);
// Cosine of a whole-degree angle in 1/65536; -131072 outside 0..179 (no turn is that large).
int AngleCosine(int angle);
}  // namespace TrackPointFilter

// Square root rounded to the nearest whole number.
uint32_t IntegerSqrt(uint64_t value);

// Sine and cosine of an angle (radians) rounded to a whole degree, from a table of 91 values.
void SinCosWholeDegree(double angle, double* sine, double* cosine);
