// "topo3d.ini" texts for tests: the BLX_COMMON keys and one BLX<n> section per level, with
// "total_blx_scale" written from the level's file and scale counts unless a level gives its own.
#pragma once

#include "IniContent.h"

#include <string>
#include <vector>

namespace cvnMapTesting {

struct ElevationLevelDesc {
    std::vector<std::string> files;   // values of the keys "0", "1", ...
    int scaleCount = 0;
    std::vector<IniKey> keys;         // further keys of the section
    std::string total;                // "total_blx_scale" as written; empty: from the counts
};

struct ElevationConfigDesc {
    std::vector<IniKey> common;
    std::vector<ElevationLevelDesc> levels;
};

class CElevationConfigWriter {
public:
    static IniContent Content(const ElevationConfigDesc& desc);
    static std::string Build(const ElevationConfigDesc& desc);
};

}  // namespace cvnMapTesting
