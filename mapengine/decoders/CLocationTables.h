// Location code tables of the embedded database: a location is a 16-bit code in a table; its
// record names two neighbouring locations, its position, a value and a run of segment records
// that tie it to road segments under a 3-bit direction condition. A reference (table, start
// code, extent, direction) is walked along the neighbours and turned into location segment
// references.
#pragma once

#include "CEngPlainArray.h"
#include "CLocationReference.h"
#include "EngDbCalls.h"
#include "EngMemory.h"

#include <cstdint>

class CRefStr;

// Record type 10001, as stored.
struct CLocationRecord {
    static constexpr size_t kSize = 24;
    int32_t firstSegmentRecord;   // slot of its first segment record
    uint16_t segmentRecordCount;
    uint16_t code;
    uint16_t firstNeighbour;      // 0 = none
    uint16_t secondNeighbour;
    float x;
    float y;
    int32_t value;
};

// Record type 10000, as stored.
struct CLocationSegmentRecord {
    static constexpr size_t kSize = 10;
    int32_t cellId;
    int16_t layerWord;
    uint16_t conditionAndFirst;   // bits 13-15 the condition code, 0-12 the first segment
    uint16_t countWord;           // bits 0-11 the count, bit 12 a flag
};

struct CLocationListEntry {
    int32_t firstSlot;
    int32_t slotCount;
    uint8_t table;
    uint8_t subtable;
};

// The map database's location list of one layer.
struct CLocationList {
    EngDbTask task = nullptr;
    int32_t database = 0;
    bool inFileTwo = false;         // location records in file 2, else file 1
    bool reportsValues = false;
    bool asksForRanges = false;     // last segment = first + count - 1, else the count word
    bool distinguishesSubtables = true;
    int32_t tableIndex = 0;
    uint32_t layerKind = 0;
    uint8_t layer = 0;
    const CLocationListEntry* entries = nullptr;
    uint32_t entryCount = 0;

    uint32_t File() const { return inFileTwo ? 2u : 1u; }
};

// What the routing configuration says about layers of kinds 1 and 2.
struct CLocationLayerRules {
    bool admitsKindOne = false;       // its flag word is non-zero
    bool hasCosineTable = false;
};

// The direction condition table: whether a record of the code applies under requested mode s
// and direction flag t; direction gets the direction it produces.
int EvaluateDirection(uint32_t code, uint32_t requestedMode, uint32_t directionFlag, uint32_t& direction);

// A location found in one list entry during a walk.
struct CFoundLocation {
    int32_t firstSegmentRecord;
    uint16_t count;
    uint16_t code;
    uint32_t step;   // of the walk, so a walk that comes back to a code collects it once a step
};

// One taken list entry with its search hint and what it found.
struct CLocationCursor {
    const CLocationList* list = nullptr;
    const CLocationListEntry* entry = nullptr;
    bool hasHint = false;
    int32_t previousSlot = 0;
    uint16_t previousCode = 0;
    CEngPlainArray<CFoundLocation> found;
};

class CLocationIndex {
public:
    // Binary search for key among the records of slots first..last, starting from the
    // cursor's hint; 1 when it was read, and the hint becomes its slot and code.
    static int Find(CLocationCursor& cursor, int32_t firstSlot, int32_t lastSlot, uint16_t key, CLocationRecord& out);
    // Finds key in the cursor's entry: 0 found with segment records, 1 found without any,
    // 2 not found (also for an entry whose slots a database address cannot hold).
    static int Open(CLocationCursor& cursor, uint16_t key, CLocationRecord& out);
    // One record of a slot of the list's location file; 1 when read whole.
    static int ReadAt(const CLocationList& list, int32_t slot, void* buffer, size_t size);
};

class CLocationRules {
public:
    // Reads count segment records from slot first on and appends the references whose
    // condition holds (requested mode 2). 0 when a read failed or memory ran out.
    static int Collect(const CLocationList& list, int32_t firstRecord, uint16_t count, uint32_t directionFlag,
                       CEngPlainArray<CLocSegmentRef>& out);
};

class CLocationText {
public:
    static constexpr int32_t kRecordType = 10002;
    static constexpr size_t kMaxLength = 91;
    // The location text at textOffset (a name id of the texts' file: 4 when the list's records
    // are in file 2, else 2) into out: 1, or 0 with out empty.
    static int Read(const CLocationList& list, uint32_t textOffset, CRefStr& out);
};

class CLocationResolver {
public:
    // lists[i] is layer i's list, null when the layer has none.
    CLocationResolver(const CLocationList* const* lists, uint32_t layerCount, const CLocationLayerRules& rules)
        : lists_(lists), layerCount_(layerCount), rules_(rules)
    {
    }

    // 1 when any segment reference was found: the start location's go to first, the later
    // ones' to following. coordinates: the start location (longitude, latitude) when found.
    // values: (value, table index) of the last later location that reports values, then of
    // the start location; -1 until set.
    int Resolve(const CLocationReference& reference, CEngPlainArray<CLocSegmentRef>& first,
                CEngPlainArray<CLocSegmentRef>& following, double coordinates[2], int32_t values[4]);

private:
    bool Usable(const CLocationList& list) const;

    const CLocationList* const* lists_;
    uint32_t layerCount_;
    CLocationLayerRules rules_;
};
