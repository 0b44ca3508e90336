// The two caches of a route path: the names of the last four roads asked about (least
// recently used replaced) and one time code per path segment. The path locks around every
// use; the caches themselves do not lock.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <memory>

class CItemBuffer;

struct RoadNameKey {
    uint32_t recordNumber = 0;
    uint16_t value = 0;
    uint8_t layer = 255;
    uint8_t level = 255;

    static RoadNameKey Of(const CRoadSegment& segment);
    bool operator==(const RoadNameKey&) const = default;
};

// A name reader of the map set's attribute store (the address database's record reader).
class IRoadNameReader {
public:
    virtual ~IRoadNameReader() = default;
    // The name as text, at most length bytes with the zero; 0 on failure.
    virtual int ReadFieldText(uint32_t nameId, char* buffer, uint32_t length, uint32_t flags) = 0;
    // The short form of the name; 0 on failure.
    virtual int ReadShortText(uint32_t nameId, char* buffer, uint32_t length) = 0;
};

// What a map set offers the cache: the name id from a segment's attribute record and the
// name reader of a layer's level.
class IRoadNameSource {
public:
    virtual ~IRoadNameSource() = default;
    // 0 when the key's attribute record cannot be read.
    virtual int GetNameId(const RoadNameKey& key, uint32_t& nameId) = 0;
    // Whether the attribute store holds record readers at all.
    virtual bool HasNameReaders() = 0;
    // The reader the layer's record names for the level; null when an index lies beyond
    // either table.
    virtual IRoadNameReader* GetNameReader(uint8_t layer, uint8_t level) = 0;
};

class RoadNameCache {
public:
    static constexpr uint32_t kEntries = 4;
    static constexpr uint32_t kTextBytes = 100;
    static constexpr uint32_t kNotLoaded = 0xFF000000u;
    static constexpr uint32_t kNoName = 0xFFFFFFFFu;

    RoadNameCache();
    RoadNameCache(const RoadNameCache&) = delete;
    RoadNameCache& operator=(const RoadNameCache&) = delete;

    // Marks every used entry not loaded (keys and order stay); the used count.
    uint32_t Clear();
    // Kind 0 the full name, 1 the third text, any other the short name; null for a segment
    // that is not filled, when no entry can be had or the name cannot be loaded.
    const char* GetName(IRoadNameSource& source, const CRoadSegment& segment, int kind);
    int GetNameId(IRoadNameSource& source, const CRoadSegment& segment, uint32_t& nameId);

    uint32_t GetUsedCount() const { return m_used; }
    // The keys from the most recent entry on (tests and diagnostics); the count written.
    uint32_t GetOrder(RoadNameKey (&keys)[kEntries]) const;

private:
    struct Entry {
        RoadNameKey key;
        uint32_t nameId = kNotLoaded;
        char texts[3][kTextBytes] = {};
        Entry* next = nullptr;
        Entry* previous = nullptr;
    };

    Entry* Get(const RoadNameKey& key);
    static int Load(IRoadNameSource& source, Entry& entry);
    void Unlink(Entry& entry);
    void LinkAtHead(Entry& entry);
    Entry* Loaded(IRoadNameSource& source, const CRoadSegment& segment);

    Entry m_entries[kEntries];
    uint16_t m_used = 0;
    Entry* m_head = nullptr;
};

class SegmentTimeCodeCache {
public:
    static constexpr uint8_t kUnknown = 255;
    static constexpr uint32_t kGrowthBytes = 10;

    SegmentTimeCodeCache();
    ~SegmentTimeCodeCache();
    SegmentTimeCodeCache(const SegmentTimeCodeCache&) = delete;
    SegmentTimeCodeCache& operator=(const SegmentTimeCodeCache&) = delete;

    // 1 with the code; 0 when empty, out of range, or the byte is still unknown (255 is then
    // written to code).
    int Get(uint32_t index, uint8_t& code) const;
    // Recreates the cache for count bytes (all unknown) when it holds another count, then
    // stores the code; nothing is stored when the cache cannot be made or index >= count.
    void Set(uint32_t count, uint32_t index, uint8_t code);
    // Becomes empty, then a copy of the other's bytes when it has any.
    void Assign(const SegmentTimeCodeCache& other);
    bool IsEmpty() const { return m_bytes == nullptr; }
    uint32_t GetCount() const;

private:
    bool Recreate(uint32_t count);

    std::unique_ptr<CItemBuffer> m_bytes;
};
