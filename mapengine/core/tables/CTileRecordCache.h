// Recently used tile records of the raster images, by (image number, record offset).
//
// Entries are found through a red-black tree, kept in least-recently-used order in a ring,
// pinned by a use count while a caller holds them, and evicted oldest-first while the entry
// count or the accounted bytes are above the limits. Pinned entries survive, so the cache can
// stay above its limits while callers hold records. No lock: the raster reader calls it from
// one thread. Usual sequence: Lookup; on a miss Insert, fill the record, UpdateSize; use the
// record; Release.
#pragma once

#include <cstdint>

struct TileRecordItem {
    int32_t values[4];
};

// One tile's index record. Its arrays are owned: Allocate and Free are the only ways they
// are made and given back.
struct TileRecord {
    uint32_t count = 0;                // items
    int32_t first = 0;
    int32_t second = 0;
    TileRecordItem* items = nullptr;   // count items
    uint32_t* offsets = nullptr;       // count + 1 offsets
    int32_t value = -1;                // -1 when empty
    int32_t flag = 0;

    // Replaces the arrays with zeroed ones for n items. 1, or 0 with the record empty when
    // memory runs out.
    int Allocate(uint32_t n);
    // Frees both arrays and empties the record.
    void Free();
};

class CTileRecordCache {
public:
    // A node of the key tree; defined with the cache's code.
    struct Node;

    static constexpr uint32_t kNoEntryLimit = 0xFFFFFFFFu;
    static constexpr uint32_t kDefaultByteLimit = 0x80000;
    // Accounted bytes of an entry: an estimate, not the exact allocation.
    static constexpr uint32_t kEntryBytes = 32;
    static constexpr uint32_t kItemBytes = 20;

    struct Key {
        int32_t image;
        int32_t offset;
    };

    class Entry {
    public:
        TileRecord& Record() { return m_record; }
        const Key& GetKey() const;
        uint32_t UseCount() const { return m_useCount; }
        uint32_t Size() const { return m_size; }

    private:
        friend class CTileRecordCache;
        Node* m_node = nullptr;
        Entry* m_newer = nullptr;
        Entry* m_older = nullptr;
        uint32_t m_useCount = 0;
        uint32_t m_size = 0;
        TileRecord m_record;
    };

    CTileRecordCache();
    // Everything goes, held entries too.
    ~CTileRecordCache();
    CTileRecordCache(const CTileRecordCache&) = delete;
    CTileRecordCache& operator=(const CTileRecordCache&) = delete;

    // The entry of the key, made most recently used and pinned once more; null when absent.
    Entry* Lookup(int32_t image, int32_t offset);
    // A new entry with an empty record, pinned once and most recently used; then Trim. Null
    // when memory runs out (the cache is unchanged). A key already present gives its entry,
    // as Lookup does.
    Entry* Insert(int32_t image, int32_t offset);
    // Accounts the entry again after its record was filled (no trimming).
    void UpdateSize(Entry* entry);
    // Unpins the entry once (not below 0), then Trim. Null is ignored.
    void Release(Entry* entry);
    // Evicts unpinned entries, oldest first, while the cache is above a limit.
    void Trim();
    // Takes the entry out and frees it with its record.
    void Remove(Entry* entry);
    // Stores both limits and trims.
    void SetLimits(uint32_t byteLimit, uint32_t entryLimit);

    uint32_t EntryCount() const { return m_entryCount; }
    uint32_t AccountedBytes() const { return m_bytes; }
    uint32_t ByteLimit() const { return m_byteLimit; }
    uint32_t EntryLimit() const { return m_entryLimit; }
    // The most recently used entry, null when empty.
    Entry* Head() const { return m_head; }

private:
    bool OverLimits() const { return m_entryCount > m_entryLimit || m_bytes > m_byteLimit; }
    void MakeHead(Entry* entry);
    void Unlink(Entry* entry);
    Node* FindNode(int32_t image, int32_t offset) const;

    uint32_t m_entryLimit = kNoEntryLimit;
    uint32_t m_byteLimit = kDefaultByteLimit;
    uint32_t m_entryCount = 0;
    uint32_t m_bytes = 0;
    Node* m_header;          // parent: root; left / right: smallest / largest node
    uint32_t m_nodeCount = 0;
    Entry* m_head = nullptr;
    int m_flush = 0;
};
