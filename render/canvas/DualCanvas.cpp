#include "DualCanvas.h"

DualCanvas::DualCanvas(int32_t /*kind*/, uint16_t* pixels, int32_t width, int32_t height)
    : solid_(new SolidCanvas(pixels, width, height)), blend_(new BlendCanvas(pixels, width, height))
{
}

DualCanvas::~DualCanvas()
{
    delete solid_;
    delete blend_;
}
