// The kind of a map-set file, told by its extension. A map-set entry derives from this, so
// the entry's SetKindFromName is the one here.
#pragma once

#include <cstdint>

struct CMapSetEntryKind {
    uint32_t kind = 0;  // 0: not a known kind
    int iniFlag = 0;    // 1 for ".ini" entries

    // Clears kind and flag, then sets them from the last three characters of fileName
    // (a-z compared without case). Names shorter than 5 characters, and null, stay kind 0.
    void SetKindFromName(const char* fileName);
};
