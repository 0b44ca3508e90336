// A stand-in for the map service and the routing connections, for tests of the handle manager and of the platform start-up: it does what
// it is told and records what it was asked, in order.
#pragma once

#include <string>
#include <vector>

#include "IMapDbSet.h"

namespace cvnMapServiceDouble {

struct Behaviour {
    bool createFails = false;
    int openResult = 0;
    int closeResult = 0;
    bool mapsOpen = true;  // what IsOpen says once OpenMaps succeeded
    int handleLimit = IMapDbSet::kMaxHandles;
    bool refuseRelease = false;
    // As the engine: the first handle a set lends is refused back until the set closes.
    bool keepFirstLent = false;
};

// The table sizes of the drawing-resource files tests write (WriteDrawResources).
constexpr uint32_t kDrawResCounts[CDrawResourceParams::kTableCount] = {11, 12, 13, 14, 15, 16};
// The bytes of such a file.
std::string DrawResourceBytes();

struct Observed {
    // "Create", "RegisterRoutingConfigReaders", "OpenMaps", "SetOpenCallback",
    // "AcquireMap <n>", "ReleaseMap <n>", "Close", "DeleteSet", and what tests Note.
    std::vector<std::string> calls;
    EngMemoryArea engineMemory;
    int mode = 0;
    bool trafficGiven = false;
    EngMemoryArea traffic;
    bool areaGiven = false;
    std::vector<std::string> openedFiles;
    CDrawResourceParams params;
    int openFlags = -1;
    EngOpenCallback callback = nullptr;
    int liveSets = 0;
    int handlesOut = 0;
};

// Installs the stand-in's maker of the map set (Reset does it too).
void Install();
// Installs the maker and goes back to the default behaviour with nothing observed; handles
// count from 1 again.
void Reset();
// The behaviour for what follows; set it while the code under test is not running.
Behaviour& Configure();
// A copy of what was observed so far.
Observed Observe();
// The recorded calls since the last Take, which forgets them.
std::vector<std::string> TakeCalls();
// A step of the test's own, recorded among the calls.
void Note(const std::string& call);
// The number of a handle in the order the set gave them out (from 1); 0 for null.
int Serial(const CMapHandle* handle);

}  // namespace cvnMapServiceDouble
