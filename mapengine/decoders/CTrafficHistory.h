// Historical traffic of routable layers: the compression rules of "hist_tr.ini" (which hours
// share one 3-bit class of a record) and the kind 1 auxiliary table that reads a cell's
// records from its part of the "htd" file. A record holds one class per hour group, group i in
// bits 3 i to 3 i + 2 counted from bit 0 of byte 0.
#pragma once

#include "CAuxLayerTables.h"
#include "CIniFile.h"

#include <cstdint>
#include <vector>

// The two-character code naming a routing layer's traffic files, and the container whose
// "hist_tr.ini" gave it; all bytes 0xFF until found.
struct CTrafficEntry {
    static constexpr uint16_t kNoContainer = 0xFFFF;
    uint16_t container = kNoContainer;
    char code[2] = {'\xFF', '\xFF'};
};

class CTrafficRules {
public:
    static constexpr const char* kFileName = "hist_tr.ini";
    static constexpr const char* kRuleSection = "HIST_TRAFF_COMPRESS_RULE";
    static constexpr uint32_t kHours = 24;
    static constexpr uint32_t kValueSize = 100;
    static constexpr uint32_t kClassBits = 3;

    // The process's table, read once from the first "hist_tr.ini" that names a layer's code.
    static CTrafficRules& Global();

    // Replaces the groups by those of keys "0" to "23": each value's hours up to the first one
    // above 23; the first key without hours ends the reading. No group at all gives 24 groups
    // of one hour each. Returns Validate().
    bool Read(CIniFile& file);
    // True when the groups hold 24 hours together, each of 0 to 23 exactly once.
    bool Validate() const;
    void Clear() { m_groups.clear(); }

    bool IsEmpty() const { return m_groups.empty(); }
    uint32_t GroupCount() const { return static_cast<uint32_t>(m_groups.size()); }
    const std::vector<uint32_t>& Group(uint32_t i) const { return m_groups[i]; }
    // Bytes of one record: (groups × 3 + 7) / 8.
    uint32_t RecordSize() const { return RecordSizeFor(GroupCount()); }
    static uint32_t RecordSizeFor(uint32_t groups) { return (groups * kClassBits + 7) / 8; }
    // The class of group i in a record of at least RecordSizeFor(i + 1) bytes.
    static uint8_t ClassOf(const uint8_t* record, uint32_t group);

private:
    std::vector<std::vector<uint32_t>> m_groups;
};

// The kind 1 path of a layer inside a container of the map set: the layer file's name with its
// first two characters replaced by the code. False for a name shorter than 3 characters or a
// path that does not fit.
bool MakeTrafficLayerPath(const char* container, const char* layerFileName, const char code[2], char* out,
                          uint32_t size);

// The search of one map set's opening for the layers' traffic codes: each container's
// "hist_tr.ini" names, per map file (its section) and layer number (its key), the code. The
// container that answered last is asked first, its file kept open.
class CTrafficLookup {
public:
    static constexpr uint32_t kMaxSectionName = 63;
    static constexpr uint32_t kPathSize = 525;

    // The container names in the map set's order; they must outlive the lookup. The rules are
    // filled from the first file that gives a code while they are empty.
    CTrafficLookup(const char* const* containers, uint32_t count, CTrafficRules& rules = CTrafficRules::Global());

    // True with the entry written when a container gives the layer a code of two characters
    // (and, when the rules were read now, they are valid; the entry is written either way).
    // False when no container names the layer, or at the first container without a readable
    // "hist_tr.ini".
    bool FindCode(const char* mapFileName, uint32_t layerNumber, CTrafficEntry* entry);
    int32_t FoundContainer() const { return m_found; }

private:
    bool Answer(const char* section, const char* key, uint32_t container, CTrafficEntry* entry);

    const char* const* m_containers;
    uint32_t m_count;
    CTrafficRules& m_rules;
    CIniFile m_file;
    int32_t m_found = -1;
    char m_path[kPathSize] = "";
};

// Kind 1: per key up to three records in each of three blocks. The record size is fixed when
// the table is made (the rule table's, for tables the factory makes).
class CTrafficHistoryTable final : public CAuxTable {
public:
    static constexpr uint32_t kBlocks = 3;
    static constexpr uint32_t kTableSize = 68;

    explicit CTrafficHistoryTable(uint32_t recordSize) : m_recordSize(recordSize) {}
    ~CTrafficHistoryTable() override;

    // Reads the keys and flags; the blocks are read on first use. A record size of 0 refuses.
    int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) override;
    uint32_t GetMemory() const override { return m_memory + kTableSize; }

    uint32_t KeyCount() const { return m_keyCount; }
    uint32_t BlockLength() const { return m_blockLength; }
    // Whether the key has a record of the kind (0 to 2); its index in *keyIndex.
    bool HasRecord(uint16_t key, uint32_t kind, uint32_t* keyIndex) const;
    // Block b, read (and inflated) on first use; null on failure or for an empty block.
    const uint8_t* GetBlock(uint32_t b, CEngineStream* file, CLayerData* layerData);
    // Copies the key's record of the kind from block b into out (RecordSize bytes).
    bool ReadRecord(uint16_t key, uint32_t b, uint32_t kind, CEngineStream* file, uint8_t* out,
                    CLayerData* layerData);
    uint32_t RecordSize() const { return m_recordSize; }

private:
    void FreeAll();

    uint32_t m_recordSize;
    bool m_loaded = false;
    bool m_compressed = false;
    uint32_t m_keyCount = 0;
    uint16_t* m_keys = nullptr;
    uint32_t* m_firstRecords = nullptr;
    uint8_t* m_flags = nullptr;
    uint16_t m_storedSizes[kBlocks] = {};
    uint32_t m_blockStart = 0;
    uint32_t m_blockLength = 0;
    uint8_t* m_blocks[kBlocks] = {};
    uint32_t m_memory = 0;
};
