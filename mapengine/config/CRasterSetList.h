// The engine-wide list of loaded raster map sets: plain "ini" configurations or containers
// ("imi", "rmp") holding "rmp.ini". Every image layer of a set goes into the region index with
// its scale range; the raster queries of the map service read the sets, regions and images
// from here. Used from the thread that opens the maps and, serialised, from the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "CRefStrStd.h"
#include "MapBox.h"
#include "RmpImageInfo.h"

// A raster set as clients get it.
struct RmpMapRef {
    CRefStrStd name;
    int32_t kind = 0;
    std::vector<RmpImageInfo> images;

    // Copies set index's name, kind and image descriptions; nothing for an index past the sets.
    void Fill(uint32_t setIndex);
    // The union of the images' boxes; all zero without images.
    MapBox GetBounds() const;
};

// A region of the region index as clients get it.
struct RmpRegionRef {
    double xResolution = 0.0;
    double yResolution = 0.0;
    std::vector<RmpImageInfo> images;

    // Nothing for an index outside the regions.
    void Fill(uint32_t regionIndex);
};

// Set kinds.
constexpr int32_t kRmpPlainConfig = 0;
constexpr int32_t kRmpContainer = 1;

// The engine's close event.
constexpr int kRmpEngineClose = 2;

// Adds the set at path; 1 when its configuration was read completely, 0 without an engine.
int RmpSetsAdd(const char* path);
// Adds the container of every map information record that names one; 1 when at least one
// was read completely.
int RmpSetsLoadAll();
// Destroys the region index and every set; releases each mounted container once per mount.
void RmpSetsCloseAll();
uint32_t RmpSetsGetCount();
// Reads one raster configuration into the set at setIndex; 1 when every layer was added.
int RmpSetsReadIni(const char* path, uint32_t setIndex);
// Event 2 unregisters the list from the engine and closes all sets; others do nothing.
void RmpSetsOnEngineEvent(int event);
// Image indexes of the set in configuration order; empty for an index past the sets.
std::vector<int32_t> RmpSetsGetImages(uint32_t setIndex);

void RmpSetCacheLimits(uint32_t byteLimit, uint32_t entryLimit);
uint32_t RmpGetRegionCount();
uint32_t RmpGetImageCount();
// Nothing for an index outside the images.
void RmpGetMapSetInfo(int32_t imageIndex, RmpImageInfo* out);

// The resolution tolerance of the image selection: 0.5 and 4.0 at start.
void RmpGetScaleRange(double* lower, double* upper);
void RmpSetScaleRange(double lower, double upper);
