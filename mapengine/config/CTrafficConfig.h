// A map's traffic configuration file (its main configuration's "ROUTING"/"TRAFFIC_CFG"): the
// traffic database and the location databases, registered with the traffic database set.
#pragma once

#include <cstdint>

class CIniFile;
class CTrafficDbSet;
struct CLocationDbEntry;

class CTrafficConfig {
public:
    static constexpr uint32_t kValueSize = 526;   // values up to 525 characters

    // 1 when the file named its database and every location database it counts.
    static int Load(CTrafficDbSet* set, uint16_t map, const char* directory, const char* path);
    // 1 when the token's section gives a non-zero quantity and offset.
    static int ParseLocationEntry(CIniFile& file, const char* token, CLocationDbEntry* out, bool newForm);
};
