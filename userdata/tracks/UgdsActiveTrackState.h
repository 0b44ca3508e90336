// What the engine keeps of the active track between calls: the open last block of scale 0,
// the records not yet in the file, the file, the header and the running statistics.
#pragma once

#include "UgdsTrackFormat.h"
#include "UgdsTrackStats.h"
#include "cvnOSAbstraction.h"

#include <cstdint>
#include <vector>

// The track map search (one at a time): rectangle, scale, where it stands, pinned blocks.
struct UgdsTrackSearchState {
    bool running = false;
    bool active = false;  // the active search (else the passive one)
    uint32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    float scaleValue = 0;
    bool includeHidden = false;
    bool force = false;
    bool wholeBlocks = false;
    uint32_t requested = 0;
    uint32_t slot = 1;
    int mode = 0;
    TrackHeader header;  // of the track being drawn
    int scale = 0;
    int32_t descriptor = -1;
    uint32_t point = 0;
    uint32_t count = 0;  // points of the loaded descriptor
    bool loaded = false;
    bool splitting = false;
    uint8_t* table = nullptr;
    uint8_t* pnt = nullptr;
    uint8_t* tl2 = nullptr;
    TrackBlockDesc desc;
    bool storedDone = false;   // active: the stored descriptors are drawn
    uint32_t memoryPoint = 0;  // active: where the walk of the open block stands
    // The parameter block of TRK_GetNextTrack.
    double params[5] = {};
    int32_t paramsClip = 0;
    bool activeDone = false;
};

struct UgdsActiveTrackState {
    // The open block: (longitude, latitude) pairs, room for points-per-block + 1, and the
    // (flag/elevation word, time) pairs.
    std::vector<uint32_t> positions;
    std::vector<uint32_t> pairs;
    TrackBlockDesc current;
    // Appended but not yet in the file.
    std::vector<TrackPoint> pending;
    uint32_t pointsPerBlock = 0;
    cvnHANDLE file = CVN_INVALID_HANDLE_VALUE;
    TrackHeader header;
    TrackStatistics stats;
    int32_t onRoute = 0;  // 0 or 0x10
    bool replay = false;  // re-appending the file's points: nothing is written to the file
    // While a save runs: the points being saved and where the media search stands in them.
    std::vector<TrackPoint>* saving = nullptr;
    size_t mediaSearch = 0;
    // Map search: where a resumed search starts (a scale-0 descriptor) and the clip mode.
    int32_t resume = 0;
    int32_t clipMode = 0;
    UgdsTrackSearchState search;

    uint32_t Count() const { return current.Count(); }
    TrackPoint PointAt(uint32_t i) const
    {
        return {positions[2 * i], positions[2 * i + 1], pairs[2 * i + 1], static_cast<int32_t>(pairs[2 * i])};
    }
    void SetPointAt(uint32_t i, const TrackPoint& p)
    {
        positions[2 * i] = p.lon;
        positions[2 * i + 1] = p.lat;
        pairs[2 * i] = static_cast<uint32_t>(p.flags);
        pairs[2 * i + 1] = p.time;
    }
};
