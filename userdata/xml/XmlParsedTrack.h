// A track the import split read while copying it into its file: what reading that file in the
// track mode would give, handed to the indexing so the file is not parsed a second time.
#pragma once

#include "UgdsTrackFormat.h"

#include <cstdint>
#include <string>
#include <vector>

struct XmlParsedTrack {
    std::u16string path;  // the produced file, as committed
    std::vector<TrackPoint> points;
    TrackHeader header;
    uint32_t firstSegment = 0;  // byte position of the first segment in the file
    int read = 0;               // the track mode's result: the tracks read
};
