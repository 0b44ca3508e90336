// The view client's say in a frame: which steps and features run, whether the frame is partial
// and whether road layers are grouped while the user drags the map.
#pragma once

#include <cstdint>

struct FrameRect;

class DrawStepHook {
public:
    // The value a step is asked with; a feature is asked with (4, its category).
    static constexpr int32_t kStepValue = 24;

    virtual ~DrawStepHook() = default;
    // Nonzero lets the step or feature run.
    virtual int32_t AcceptStep(int32_t type, int32_t value) = 0;
    // Called by the drawing engine before the frame; nonzero asks for a quick frame.
    virtual int32_t OnFrame(int32_t panX, int32_t panY, const uint8_t status[4], const int32_t pan[2]) = 0;
    // Nonzero marks the frame as partial.
    virtual int32_t CheckFrame(const FrameRect& frame) = 0;
    // Nonzero groups the road layers into deferred levels.
    virtual int32_t GroupRoadLayers() = 0;
};
