// The layer steps of the display list.
#include "MapViewDrawer.h"

int32_t MapViewDrawer::DrawLayerStep(const CMapItemRef&) { return kFrameComplete; }
double MapViewDrawer::LayerFarLimit(const CMapItemRef&, const FrameLayerInfo&) { return kNoFarLimit; }
int32_t MapViewDrawer::DrawTopographyStep(const CMapItemRef&) { return 1; }
int32_t MapViewDrawer::DrawSessionShape3(const CMapItemRef&) { return 0; }
int32_t MapViewDrawer::DrawSessionShape6(const CMapItemRef&) { return 0; }
int32_t MapViewDrawer::DrawSessionShape7(const CMapItemRef&) { return 0; }
int32_t MapViewDrawer::DrawReliefStep() { return 1; }
void MapViewDrawer::DrawRasterBoundaries(const std::vector<MapBox>&) {}
