#include "BlendCanvas.h"

#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 57.3;
constexpr double kSineScale = 4095.0;
constexpr int32_t kSineStepDegrees = 5;
}  // namespace

BlendCanvas::BlendCanvas(uint16_t* pixels, int32_t width, int32_t height)
    : CanvasSurface(pixels, width, height)
{
    for (int32_t i = 0; i < kSineEntries; ++i)
        sineTable_[i] = static_cast<int32_t>(
            std::sin(static_cast<double>(i * kSineStepDegrees) / kDegreesPerRadian) * kSineScale);
}

BlendCanvas::~BlendCanvas()
{
    delete[] reinterpret_cast<uint8_t*>(glyphMask_.pixels);
}
