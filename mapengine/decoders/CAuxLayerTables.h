// A layer's auxiliary file pairs and the tables the layer cache loads from them, one part per
// cell: kind 0 keyed value lists ("cct"/"car"), kind 1 traffic history ("htc"/"htd", in
// CTrafficHistory.h), kind 2 value ranges along a segment ("slc"/"sld"). A pair's second file
// is a type 0 cell index giving each cell's part in its first file; a part is stored plain or,
// with bit 31 of its length word, as a deflate stream with its inflated length behind it.
//
// Parts are outside input: every count is checked against the part's bytes before use.
#pragma once

#include "EngFileStream.h"

#include <cstdint>
#include <vector>

class CCellBlock;
struct CLayerBlock;
struct CLayerData;

// The data file first ("car", "htd", "sld"), then its cell index ("cct", "htc", "slc").
struct CFilePair {
    CEngineStream streams[2];
};

// The layer file's path with its last three characters replaced by the extension; false when
// the path is 3 characters or shorter or the result does not fit (size counts the zero).
bool MakePairPath(const char* layerPath, const char* extension, char* out, uint32_t size);
// Opens and attaches the file and closes the handle again; true when both succeed. A null
// stream probes only.
bool ProbeFile(const char* path, CEngineStream* stream);
// Closes both streams, then opens the "cct" file into the second and the "car" file into the
// first; any failure leaves both closed. While the start-up cache replays 1-byte records, a 0
// byte marks the pair absent without touching the files; the cursor moves on by one byte
// after each pair either way.
bool OpenCctCarPair(CFilePair* pair, const char* layerPath);
// The second extension first, then the first; a null pair only probes.
bool OpenHtcHtdPair(const char* layerPath, CFilePair* pair);
bool OpenSlcSldPair(const char* layerPath, CFilePair* pair);
void CloseFilePair(CFilePair* pair);

// What the tables of the three kinds share, in the order the layer cache calls it.
class CAuxTable {
public:
    static constexpr int kKeyValues = 0;
    static constexpr int kTrafficHistory = 1;
    static constexpr int kRanges = 2;

    // From the engine pool; null for another kind or when memory runs out.
    static CAuxTable* Create(int kind);
    // Null does nothing.
    static void Destroy(CAuxTable* table);

    CAuxTable(const CAuxTable&) = delete;
    CAuxTable& operator=(const CAuxTable&) = delete;

    // Reads the cell's part at the location of file; 1 on success, 0 with nothing kept.
    virtual int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) = 0;
    // Bytes held, the table itself included.
    virtual uint32_t GetMemory() const = 0;

    virtual ~CAuxTable() = default;

protected:
    CAuxTable() = default;
};

// Kind 0: records sorted by (key 1, key 2), each naming a run of the 16-bit values.
class CKeyValueTable final : public CAuxTable {
public:
    static constexpr uint32_t kMaxCount = 65535;
    static constexpr uint32_t kRecordSize = 12;

    CKeyValueTable() = default;
    ~CKeyValueTable() override;
    int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) override;
    uint32_t GetMemory() const override;

    uint32_t RecordCount() const { return m_records; }
    uint32_t ValueCount() const { return m_values; }
    // Fields of record i (i below the record count).
    int32_t Key1(uint32_t i) const;
    int32_t Key2(uint32_t i) const;
    uint16_t FirstValue(uint32_t i) const;
    uint16_t ValueCountOf(uint32_t i) const;
    uint16_t Value(uint32_t i) const;   // i below the value count

private:
    CCellBlock* m_part = nullptr;
    const uint8_t* m_bytes = nullptr;
    uint32_t m_records = 0;
    uint32_t m_values = 0;
};

// A position in a key table: a record and a value of its run.
class CNameTableCursor {
public:
    explicit CNameTableCursor(const CKeyValueTable* table) : m_table(table) {}

    // Binary search by key 1, then key 2 (signed); the position goes back to 0. False, and
    // the cursor invalid, when no record matches.
    bool Find(int32_t key1, int32_t key2);
    // 0xFFFF while the cursor is not valid.
    uint16_t GetValue() const;
    // Moves to the next value; true while it lies within the record's run.
    bool Next();
    bool IsValid() const;

private:
    const CKeyValueTable* m_table;
    uint32_t m_record = 0xFFFFFFFFu;
    uint32_t m_position = 0;
};

// One span of a range look-up: kind 1 carries the code as its value, kinds 2 and 3 carry 0.
struct CRangeSpan {
    uint8_t kind = 0;
    uint16_t start = 0;
    uint16_t end = 0;
    uint8_t value = 0;
};

// Kind 2: per key two runs of (end position, code) entries.
class CRangeTable final : public CAuxTable {
public:
    CRangeTable() = default;
    ~CRangeTable() override;
    int Load(const CLayerBlock& location, CEngineStream* file, CLayerData* layerData) override;
    uint32_t GetMemory() const override;

    uint32_t KeyCount() const { return m_keys; }
    // Start byte within the runs and entry count of the key's first run (first set) or second
    // run; false for an empty run or a key index past the count.
    bool GetRun(uint32_t keyIndex, bool first, uint32_t* start, uint32_t* count) const;
    // Clears out; the entries of the key's run from the one ending at or after from to the
    // last one starting at or before to, entries with code 0 left out. True when out is not
    // empty.
    bool Lookup(uint16_t key, bool first, uint16_t from, uint16_t to, std::vector<CRangeSpan>* out) const;

private:
    CCellBlock* m_part = nullptr;
    const uint8_t* m_bytes = nullptr;
    const uint8_t* m_runs = nullptr;
    uint32_t m_runBytes = 0;
    uint32_t m_keys = 0;
    uint32_t* m_firstStarts = nullptr;   // byte offsets into the runs, one per key
};

// A sorted set of 32-bit keys kept by the map set.
class CSortedKeys {
public:
    CSortedKeys() = default;
    ~CSortedKeys();
    CSortedKeys(const CSortedKeys&) = delete;
    CSortedKeys& operator=(const CSortedKeys&) = delete;

    // Replaces the set by a sorted copy, duplicates kept; false (the set empty) on no memory.
    bool Assign(const uint32_t* keys, uint32_t count);
    bool Contains(uint32_t key) const;
    uint32_t Count() const { return m_count; }

private:
    uint32_t* m_keys = nullptr;
    uint32_t m_count = 0;
};
