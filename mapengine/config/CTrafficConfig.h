// A map's traffic configuration file (its main configuration's "ROUTING"/"TRAFFIC_CFG"): the
// traffic database and the location databases, registered with the traffic database set.
#pragma once

#include "CIniFile.h"

#include <cstdint>
#include <memory>

class CTrafficDbSet;
struct CLocationDbEntry;

// One configuration file object for the loop over the maps' traffic files: each load opens it
// anew, and an open that fails leaves nothing of the file before it.
class CIniFileHolder {
public:
    // Null on no memory.
    static std::unique_ptr<CIniFileHolder> Create();

    CIniFile& File() { return m_file; }

private:
    CIniFileHolder() = default;

    CIniFile m_file;
};

class CTrafficConfig {
public:
    static constexpr uint32_t kValueSize = 526;   // values up to 525 characters

    // 1 when the file named its database and every location database it counts. The file is
    // read through the holder's object; without a holder through one of its own.
    static int Load(CIniFileHolder* holder, CTrafficDbSet* set, uint16_t map, const char* directory,
                    const char* path);
    // 1 when the token's section gives a non-zero quantity and offset.
    static int ParseLocationEntry(CIniFile& file, const char* token, CLocationDbEntry* out, bool newForm);
};
