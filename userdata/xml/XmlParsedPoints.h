// The waypoints or geocaches the import split read while copying them into one file: what
// reading that file in the point mode would give, handed to the indexing so the file is not
// parsed a second time.
#pragma once

#include "UgdsPointRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct XmlParsedPoints {
    std::u16string path;  // the produced file, as committed
    // In file order, their text offsets and lengths those of the file; the data-file slot and
    // the storage bits are the indexing's to set.
    std::vector<PointRecord> records;
    uint32_t kind = 1;        // 2 once a point read as a geocache's
    uint32_t headLength = 0;  // where the first point begins
    uint32_t append = 0;      // where the closing tag begins
    // Of a file read by the classification (to be copied whole): some point would read
    // otherwise in a file outside a geocache folder, or inside one (inGcFolder says how it was
    // read); and the source's size and time when read.
    bool folderDependent = false;
    bool inGcFolder = false;
    int64_t sourceBytes = 0;
    int64_t sourceTime = 0;
};

class UGDS;
// Whether a path lies in a geocache folder, as the point reading finds it.
bool XML_InGeocacheFolder(UGDS& engine, const std::u16string& path);
