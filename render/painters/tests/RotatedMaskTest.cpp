// Coverage-mask rotation against Pillow's bilinear rotation, and the turns and edges by hand.
#include "BlendCanvas.h"
#include "MapImage.h"
#include "RotatedMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct MaskReference {
    int32_t a, b;
    double width, height;
    int64_t mass;
    double centroidX, centroidY;
};
#include "reference/MaskRotationReference.inc"

constexpr int32_t kWidth = 40;
constexpr int32_t kHeight = 12;

// The reference script's mask: a solid head on the left, sparse strokes on the right.
uint8_t TestValue(int32_t x, int32_t y)
{
    if (x < 10)
        return 255;
    if (y < 4 && x % 3 == 0)
        return 255;
    return x % 7 == 2 ? 128 : 0;
}

struct Mask {
    Mask(int32_t w, int32_t h) : bytes(static_cast<size_t>(w) * h, 0)
    {
        image.width = static_cast<uint16_t>(w);
        image.height = static_cast<uint16_t>(h);
        image.bitsPerPixel = 8;
        image.pixels = reinterpret_cast<uint16_t*>(bytes.data());
    }
    uint8_t At(int32_t x, int32_t y) const { return bytes[static_cast<size_t>(y) * image.width + x]; }
    int64_t Mass() const
    {
        int64_t m = 0;
        for (uint8_t v : bytes)
            m += v;
        return m;
    }
    std::vector<uint8_t> bytes;
    MapImage image;
};

struct Rotated {
    Mask mask;
    uint32_t scratchBytes;
};

class MaskRotation : public ::testing::Test {
protected:
    Rotated Rotate(const Mask& source, int32_t a, int32_t b)
    {
        MaskSize size{};
        const uint32_t scratchBytes = RotatedMaskSize(canvas, source.image, &size, a, b);
        Mask out(size.width, size.height);
        std::vector<uint8_t> scratch(scratchBytes, 0);
        RotateCoverageMask(canvas, source.image, out.image, a, b, scratch.data());
        return {out, scratchBytes};
    }
    static Mask TestMask()
    {
        Mask m(kWidth, kHeight);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                m.bytes[static_cast<size_t>(y) * kWidth + x] = TestValue(x, y);
        return m;
    }
    uint16_t pixels[4] = {};
    BlendCanvas canvas{pixels, 2, 2};
};

TEST_F(MaskRotation, MatchesPillowOverATableOfDirections)
{
    const Mask source = TestMask();
    const int64_t sourceMass = source.Mass();
    for (const MaskReference& ref : kMaskReferences) {
        SCOPED_TRACE(::testing::Message() << "direction " << ref.a << ", " << ref.b);
        const Rotated r = Rotate(source, ref.a, ref.b);
        const Mask& out = r.mask;
        EXPECT_LE(std::abs(out.image.width - ref.width), 1.0);
        EXPECT_LE(std::abs(out.image.height - ref.height), 1.0);
        // The split only moves coverage (Pillow's resampling itself gains up to 2 %).
        const int64_t mass = out.Mass();
        EXPECT_LE(mass, sourceMass);
        EXPECT_GE(static_cast<double>(mass), 0.96 * static_cast<double>(sourceMass));
        EXPECT_LE(std::abs(static_cast<double>(mass - ref.mass)), 0.04 * ref.mass);
        double cx = 0, cy = 0;
        for (int32_t y = 0; y < out.image.height; ++y)
            for (int32_t x = 0; x < out.image.width; ++x) {
                cx += x * static_cast<double>(out.At(x, y));
                cy += y * static_cast<double>(out.At(x, y));
            }
        cx = cx / static_cast<double>(mass) - (out.image.width - 1) / 2.0;
        cy = cy / static_cast<double>(mass) - (out.image.height - 1) / 2.0;
        // Each frame rounds its own size, which moves its centre against the content by up to
        // half a pixel; the rotation itself adds the rest.
        EXPECT_NEAR(cx, ref.centroidX, 0.75);
        EXPECT_NEAR(cy, ref.centroidY, 0.75);
    }
}

TEST_F(MaskRotation, StraightDirectionKeepsSizeAndSpillsOneThirtySecond)
{
    Mask source(3, 2);
    source.bytes = {255, 0, 64, 0, 0, 0};
    const Rotated r = Rotate(source, 1, 0);
    ASSERT_EQ(r.mask.image.width, 3);
    ASSERT_EQ(r.mask.image.height, 2);
    EXPECT_EQ(r.scratchBytes, (2u + 2u) * 3u);  // no turned image
    // Each shear keeps 31/32 in place, even at a zero offset: 255 -> 247 across, 239 down, 231
    // across again, the rest spilling right and down; what spills off the mask is lost.
    EXPECT_EQ(r.mask.At(0, 0), 231);
    EXPECT_GT(r.mask.At(1, 0), 0);
    EXPECT_GT(r.mask.At(0, 1), 0);
    EXPECT_GT(r.mask.At(2, 0), 0);
    EXPECT_LE(r.mask.Mass(), 255 + 64);
    EXPECT_GE(r.mask.Mass(), 255 + 64 - 8);
}

TEST_F(MaskRotation, QuarterAndHalfTurns)
{
    Mask source(4, 2);
    source.bytes = {255, 0, 0, 0, 0, 0, 0, 0};  // top-left corner only
    struct Case {
        int32_t a, b;
        uint16_t width, height;
        int32_t x, y;  // where the corner's coverage lands
    };
    const Case cases[] = {
        {0, 1, 2, 4, 0, 3},   // a quarter turn: column y, row W - 1 - x
        {-1, 0, 4, 2, 3, 1},  // a half turn
        {0, -1, 2, 4, 1, 0},  // the quarter turn the other way: column H - 1 - y, row x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.a << ", " << c.b);
        const Rotated r = Rotate(source, c.a, c.b);
        ASSERT_EQ(r.mask.image.width, c.width);
        ASSERT_EQ(r.mask.image.height, c.height);
        EXPECT_EQ(r.scratchBytes, 8u + (c.height + (c.width == 4 ? 2u : 4u)) * c.width);
        int32_t bestX = -1, bestY = -1;
        uint8_t best = 0;
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                if (r.mask.At(x, y) > best) {
                    best = r.mask.At(x, y);
                    bestX = x;
                    bestY = y;
                }
        EXPECT_EQ(bestX, c.x);
        EXPECT_EQ(bestY, c.y);
        EXPECT_GE(best, 200);
    }
}

TEST_F(MaskRotation, DeadZoneOfThreeKeepsTheUnturnedMask)
{
    const Mask source = TestMask();
    // sin 3/4095 is within the dead zone: no turned image in the scratch.
    const Rotated inside = Rotate(source, 4095, 3);
    EXPECT_EQ(inside.mask.image.width, kWidth);
    EXPECT_EQ(inside.mask.image.height, kHeight);
    EXPECT_EQ(inside.scratchBytes, static_cast<uint32_t>((kHeight + kHeight) * kWidth));
    // 5/4095 is past it: a quarter turn, then shears of almost a quarter back.
    const Rotated past = Rotate(source, 4095, 5);
    EXPECT_GT(past.scratchBytes, inside.scratchBytes);
    EXPECT_EQ(past.mask.image.width, kWidth);
    EXPECT_EQ(past.mask.image.height, kHeight);
}

TEST_F(MaskRotation, EmptyMasksAndZeroDirection)
{
    Mask zeros(9, 5);
    const Rotated r = Rotate(zeros, 3, 2);
    EXPECT_EQ(r.mask.Mass(), 0);
    // A zero-size label box gives the direction (0, 0): taken as (1, 0), never a division by 0.
    const Mask source = TestMask();
    const Rotated none = Rotate(source, 0, 0);
    const Rotated straight = Rotate(source, 1, 0);
    EXPECT_EQ(none.mask.bytes, straight.mask.bytes);
    Mask empty(0, 0);
    const Rotated nothing = Rotate(empty, 0, 0);
    EXPECT_EQ(nothing.mask.image.width, 1);
    EXPECT_EQ(nothing.mask.Mass(), 0);
}

}  // namespace
