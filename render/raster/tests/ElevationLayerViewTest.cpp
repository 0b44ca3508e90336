// The elevation layer's level chooser: its inputs (resolution from the transform, kind, tilted
// view) and the kind-0 retry.
#include "CProjection.h"
#include "CViewTransform.h"
#include "ElevationLayerChooser.h"

#include <gtest/gtest.h>

namespace {

// ---- The level chooser ----

TEST(TileLevelChooserInputs, ResolutionFromTheTransformKindTiltAndTheRetry)
{
    // 625 pixels a degree over 240 pixels: r = 0.0016 degree a pixel.
    CProjection projection;
    projection.SetupFromScale({120, 160}, {1.0, 46.0}, 625.0, CProjection::kPixelsPerUnit);
    projection.SetBounds({0, 0, 240, 320});
    const CViewTransform transform(&projection);
    ASSERT_NEAR(TileLevelChooser::DegreesPerPixel(transform), 0.0016, 1e-12);

    // Level indices in the service's order (finest first), not the order of the levels.
    const CElevationCandidate three[] = {{4, 1.0 / 256}, {1, 1.0 / 64}, {2, 1.0 / 16}};
    const CElevationCandidate fine[] = {{4, 1.0 / 256}};
    const CElevationCandidate badIndex[] = {{-1, 1.0 / 256}, {70000, 1.0 / 256}, {1, 1.0 / 64}};
    struct Case {
        int kind;
        bool perspective;
        const CElevationCandidate* candidates;
        int32_t count;
        int result;
        int16_t level, step;
    } cases[] = {
        // u = 2^start x r against the cell x the kind's factor.
        {0, false, three, 3, 1, 1, 3},   // 0.0128: 1/256 too fine, 1/64 serves
        {1, false, three, 3, 1, 1, 3},   // 0.0064 > 1/256 x 1.5; doubled once below 4/7 of 1/64
        {2, false, three, 3, 1, 4, 1},   // 0.0032 < 1/256 x 1.75
        {3, false, three, 3, 1, 4, 1},   // 0.0016, doubled once
        {2, true, three, 3, 1, 4, 2},    // tilted: from level 2
        {0, false, fine, 1, 1, 4, 3},    // none at factor 1 from level 3: again from 1, plus 2
        {0, true, fine, 1, 1, 4, 3},     // the retry ignores the tilt
        {1, false, fine, 1, 0, -1, -1},  // only kind 0 tries again
        {2, false, badIndex, 3, 1, 1, 3},  // indices outside 0 .. 32767 name no level
        {2, false, three, 0, 0, -1, -1},
        {4, false, three, 3, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " tilted " << c.perspective << " count " << c.count);
        TileLevelChooser chooser(transform, c.perspective);
        int16_t level = 99, step = 99;
        EXPECT_EQ(chooser.Choose(c.kind, c.candidates, c.count, &level, &step), c.result);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(step, c.step);
    }

    // A transform without a projection gives no resolution and no level.
    const CViewTransform none;
    TileLevelChooser chooser(none, false);
    int16_t level = 0, step = 0;
    EXPECT_EQ(chooser.Choose(2, three, 3, &level, &step), 0);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(step, -1);
}

}  // namespace
