// A search front's work set: an append-only table of 64-byte node records in pages, ordered by
// their map point and, at one point, by a node order. While every key is held once, the records
// at a point form a short list in that order, reached through a point index, and no tree is
// kept: a new point costs one probe. A red-black tree threaded through the same record links
// takes over, built once, when the whole order is asked for or the lists cannot answer (a key
// held twice, a key changed in place, many records at a point, an index that cannot grow, a
// change log grown past a few times the table). It is built by replaying the logged changes,
// so it has the shape it would have had if it had been kept all along.
// Nodes are named by index everywhere, never by address, so pages are added without moving a
// record; an At() pointer is good until the next insertion.
#pragma once

#include "CRoadSegment.h"
#include "CItemBuffer.h"
#include "CNodePoolLayout.h"
#include "EngAllocators.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cvnRCSearchMemory;
class cvnRCSearchStats;

constexpr uint32_t kRCNoParent = 0xFFFFFF;
// Parent links hold 24 bits and 0xFFFFFF means none, so a set ends one node below that.
constexpr uint32_t kRCMaxNodes = kRCNoParent;
constexpr uint32_t kRCNodePayload = 52;

// Flag bits.
constexpr uint8_t kRCListMask = 0x03;      // 0 opened, 1 closed, 2 never listed
constexpr uint8_t kRCUsedMarked = 0x04;
constexpr uint8_t kRCHistTraffic = 0x08;
constexpr uint8_t kRCTrafficStretch = 0x10;

struct cvnRCNode {
    CRoadSegment segment;
    uint32_t distance = 0;
    uint32_t length = 0;
    uint32_t restrictions = 0;
    uint16_t heapSlot = 0xFFFF;   // the open set's slot of the node's entry, written as the heap moves it
    uint16_t parent = 0xFFFF;
    uint8_t parentHigh = 255;
    uint8_t exitKey = 255;
    uint8_t marks = 0;
    uint8_t flags = 0;
    uint32_t left = 0;    // bit 31: red
    uint32_t right = 0;   // without the tree: the next record at the point, 0 none
    int32_t up = -1;      // without the tree: the record before at the point, -1 none

    uint32_t Parent() const { return static_cast<uint32_t>(parentHigh) << 16 | parent; }
    void SetParent(uint32_t index)
    {
        parent = static_cast<uint16_t>(index);
        parentHigh = static_cast<uint8_t>(index >> 16);
    }
    int32_t X() const { return CRoadSegment::Coordinate(segment.endBx); }
    int32_t Y() const { return CRoadSegment::Coordinate(segment.endBy); }
    static cvnRCNode Sentinel();
};
static_assert(sizeof(cvnRCNode) == 64, "a node record is 64 bytes");
static_assert(offsetof(cvnRCNode, left) == kRCNodePayload, "the tree links follow the payload");

struct cvnRCNodeOrder {
    uint32_t mode = 0;            // 0 point only, 1 and 3 route criteria, 2 exit key
    uint16_t classThreshold = 0;  // mode 3
    uint32_t useAttributeBit = 0; // pedestrian: attribute bit 21 in place of node word bit 15

    // Three-way: negative when a sorts before b. The points inline: a walk down the tree
    // mostly decides on them.
    int Compare(const cvnRCNode& a, const cvnRCNode& b) const
    {
        if (a.X() != b.X()) return a.X() < b.X() ? -1 : 1;
        if (a.Y() != b.Y()) return a.Y() < b.Y() ? -1 : 1;
        return mode == 0 ? 0 : CompareAtPoint(a, b);
    }

private:
    int CompareAtPoint(const cvnRCNode& a, const cvnRCNode& b) const;
};

// Where the pages come from: the search memory's allocator (pages of 128 records, taking more
// of the block when one runs out) or the heap (300 records first, then pages of 100).
struct cvnRCNodeAllocator {
    IEngAllocator* source = nullptr;
    cvnRCSearchMemory* memory = nullptr;   // grows the own block; null otherwise
    bool ownBlock = false;
};

// The heap for pages without an allocator of their own, each page starting on a cache line so
// that a record spans one line, not two. Pages never grow: no reallocation.
class cvnRCLineAlignedHeap final : public IEngAllocator {
public:
    static constexpr uint32_t kLine = 64;
    void* Alloc(uint32_t size) override;
    void* Realloc(void*, uint32_t) override { return nullptr; }
    int Free(void* block) override;
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }
};

class cvnRCNodeTable {
public:
    static constexpr uint32_t kHeapFirstPage = 300;
    static constexpr uint32_t kHeapGrowth = 100;

    explicit cvnRCNodeTable(const cvnRCNodeAllocator& allocator);
    // Inline: every step through the tree asks for a record.
    cvnRCNode* At(uint32_t index) const
    {
        if (index >= m_records) {
            return nullptr;
        }
        if (m_layout.powerOfTwo != 0) {
            return m_bases[index >> m_layout.shift] + (index & ((1u << m_layout.shift) - 1));
        }
        // A first page, then pages of the growth each.
        const uint32_t first = m_layout.firstPageSize;
        if (index < first) {
            return m_bases[0] + index;
        }
        const uint32_t rest = index - first;
        const uint32_t page = 1 + rest / m_layout.growth;
        if (page >= m_bases.size()) {
            return nullptr;
        }
        return m_bases[page] + (rest - (page - 1) * m_layout.growth);
    }
    bool Append(const cvnRCNode& node);
    void Clear();
    uint32_t Records() const { return m_records; }
    uint32_t PageCount() const { return static_cast<uint32_t>(m_pages.size()); }
    const CNodePoolLayout& Layout() const { return m_layout; }

private:
    bool AddPage();

    cvnRCNodeAllocator m_allocator;
    cvnRCLineAlignedHeap m_heap;
    CNodePoolLayout m_layout;
    std::vector<std::unique_ptr<CItemBuffer>> m_pages;
    std::vector<cvnRCNode*> m_bases;   // each page's first record: no pointer chase per step
    uint32_t m_records = 0;
};

struct cvnRCBox {
    int32_t minX = 0x7FFFFFFF, minY = 0x7FFFFFFF;
    int32_t maxX = INT32_MIN, maxY = INT32_MIN;
    void Widen(int32_t x, int32_t y);
    bool Contains(int32_t x, int32_t y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

class cvnRCWorkSet {
public:
    cvnRCWorkSet(const cvnRCNodeOrder& order, const cvnRCNodeAllocator& allocator);
    cvnRCWorkSet(const cvnRCWorkSet&) = delete;
    cvnRCWorkSet& operator=(const cvnRCWorkSet&) = delete;

    void Reset();
    // The search's counters, told of every insertion and lookup (Find, LowerBound and a
    // FindAtPoint inside the box); null counts nothing.
    void SetStats(cvnRCSearchStats* stats) { m_stats = stats; }
    cvnRCSearchStats* Stats() const { return m_stats; }
    // The node's payload enters the tree; appended, or written into an existing table slot.
    // false at kRCMaxNodes or when the table cannot grow.
    bool Insert(const cvnRCNode& node, int32_t slot = -1);
    int32_t Find(const cvnRCNode& node) const;
    // The first record equal to the node (or, when none is, the first after it) in cursor;
    // true when there is one. Asks for the whole order: the tree is built.
    bool LowerBound(const cvnRCNode& node, const cvnRCNodeOrder* order = nullptr);
    // The first record at the node's point in cursor (-1 when none); true when there is one.
    // A lookup, like LowerBound under the point-only order.
    bool SeekPoint(const cvnRCNode& node);
    // The record after i in the order when it stands at i's point, else -1.
    int32_t NextAtPoint(int32_t i) const;
    // The whole order (they build the tree).
    int32_t Next(int32_t i) const;
    int32_t Prev(int32_t i) const;
    int32_t First(int32_t i) const;
    bool SetPayload(uint32_t k, const cvnRCNode& node);
    void Remove(uint32_t i);
    void ComputeBox();
    // Node index of the first node at the node's point (cursor at the next one there, or -1), or -1.
    int32_t FindAtPoint(const cvnRCNode& node);
    // A hint that lookups at the point follow: its slot of the point index is fetched meanwhile
    // (a table that fits the first caches needs none).
    void Prefetch(int32_t x, int32_t y) const
    {
        if (m_slots.size() > kCachedSlots) {
            __builtin_prefetch(&m_slots[Home(x, y)]);
        }
    }

    cvnRCNode* Node(uint32_t k) const { return m_table.At(k + 1); }   // node index k
    cvnRCNode* Record(uint32_t i) const { return m_table.At(i); }     // table index i
    uint32_t Size() const { return m_size; }
    // Counts the changes made through the set (insertions, payloads, removals, resets).
    uint64_t Revision() const { return m_revision; }
    uint32_t Root() const
    {
        EnsureTree();
        return m_root;
    }
    // Whether the tree is kept (else the lists at the points order the records).
    bool Ordered() const { return m_ordered; }
    int32_t Cursor() const
    {
        if (m_cursorAfter != 0) {
            EnsureTree();   // the successor of a point lookup's find, in the order of that moment
        }
        return m_cursor;
    }
    const cvnRCNodeOrder& Order() const { return m_order; }
    cvnRCBox& Box() { return m_box; }
    const cvnRCNodeTable& Table() const { return m_table; }

private:
    cvnRCNode& R(uint32_t i) const { return *m_table.At(i); }
    static uint32_t Left(const cvnRCNode& n) { return n.left & 0x7FFFFFFFu; }
    static bool Red(const cvnRCNode& n) { return (n.left & 0x80000000u) != 0; }
    static void SetLeft(cvnRCNode& n, uint32_t i) { n.left = (n.left & 0x80000000u) | i; }
    static void SetRed(cvnRCNode& n, bool red) { n.left = (n.left & 0x7FFFFFFFu) | (red ? 0x80000000u : 0); }
    void RotateLeft(uint32_t x);
    void RotateRight(uint32_t x);
    void Transplant(uint32_t u, uint32_t v);
    void InsertFixup(uint32_t z);
    void RemoveFixup(uint32_t x);
    void TreeRemove(uint32_t z);
    // Room for two more changes in the log; false (the tree built now) when there is none.
    bool ReserveLog();
    bool Seek(const cvnRCNode& node, const cvnRCNodeOrder& order);
    int32_t TreeNext(int32_t i) const;
    int32_t TreePrev(int32_t i) const;
    int32_t TreeFirst(int32_t i) const;
    void TreeInsert(uint32_t z);
    // The tree from the lists at the points, once; the links change meaning.
    void EnsureTree() const;
    void BuildTree();
    // The first record at the point, through the lists; 0 when none.
    uint32_t HeadAt(int32_t x, int32_t y) const;
    // Room in the point index for table index i; false (the index dropped) when it cannot grow.
    bool ReserveLink(uint32_t i);
    struct PointSlot;
    // Link with the room reserved; at is the slot of the record's point when known (null: probe
    // for it), so an insertion probes the table once.
    void LinkReserved(uint32_t i, PointSlot* at = nullptr);
    // The list place of a new record at the point of slot at (null: no record there): after a,
    // before b (0 none); false when the lists cannot take it (an equal key there, or too many
    // records to step over).
    bool PlaceInList(const cvnRCNode& node, const PointSlot* at, uint32_t& a, uint32_t& b) const;
    void ListRemove(uint32_t i);
    void CountLookup() const;
    // The point index beside the tree: the records of the tree by end point, in a table of
    // points probed in place (a few records kept in the point's slot, more chained through the
    // records' links), so that a lookup reads the few records at its point instead of a path
    // down the tree. Dropped (the tree answers alone) when it cannot grow.
    static constexpr uint32_t kInline = 4;
    static constexpr uint32_t kFirstSlots = 32;   // a short search's index stays a kilobyte
    static constexpr size_t kCachedSlots = 1024;
    static constexpr size_t kLargeSlots = 2048;
    static constexpr size_t kFirstLinks = 64;
    static constexpr uint32_t kChained = 0x80000000u;
    static constexpr uint32_t kClaimed = 0x80000000u;
    struct PointSlot {
        uint32_t records[kInline] = {};   // table indices, 0 free
        int32_t x = 0;
        int32_t y = 0;
        uint32_t more = 0;                // chain of further records; bit 31: the slot holds a point
        uint8_t exitKeys[kInline] = {};   // the inline records': under the exit-key order a differing one is not equal
    };
    static_assert(sizeof(PointSlot) == 32, "two point slots a cache line");
    struct PointLink {
        uint32_t next = 0;   // table index, 0 ends the chain; bit 31: the record is in the index
        int32_t x = 0;
        int32_t y = 0;
        uint32_t exitKey = 0;
    };
    uint32_t Home(int32_t x, int32_t y) const
    {
        const uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ (static_cast<uint32_t>(y) * 0x85EBCA77u);
        return (h ^ (h >> 15)) & static_cast<uint32_t>(m_slots.size() - 1);
    }
    const PointSlot* SlotAt(int32_t x, int32_t y) const;
    // SlotAt, answered from the last Find when nothing changed since and the point is the same:
    // an insertion after its lookup probes once.
    const PointSlot* SlotAgain(int32_t x, int32_t y, uint64_t revision) const;
    PointSlot* Claim(int32_t x, int32_t y);
    void Link(uint32_t i);
    void Unlink(uint32_t i);
    static bool Held(const PointSlot& s);
    bool GrowSlots();
    void DropPointIndex();
    // Table index of a record of the tree at (x, y), 0 when none; only while the point index is kept.
    uint32_t AnyRecordAt(int32_t x, int32_t y) const;
    // The leaf gap of a new record found from a record at its point, without a walk from the
    // root; false when none is there or the order may be broken.
    bool PlaceBeside(const cvnRCNode& node, int32_t& parent, bool& less) const;

    uint32_t m_size = 0;
    uint64_t m_revision = 0;
    uint32_t m_root = 0;
    bool m_ordered = false;   // the tree is kept
    cvnRCNodeOrder m_order;
    cvnRCNodeTable m_table;
    int32_t m_cursor = -1;
    int32_t m_lastHit = -1;
    // Without the tree, a point lookup's find whose successor lies at another point: the
    // successor is taken when the tree is built, at the change where the lookup stood.
    uint32_t m_cursorAfter = 0;
    size_t m_cursorAt = 0;
    // Without the tree, every change to it in order, so that the tree built later has the shape
    // it would have had all along (a find among equal keys names the node that tree names):
    // appends, removals and slot writes, each slot write with the payload before and after.
    struct Change {
        uint32_t record;
        uint32_t kind;      // kAppended, kRemoved or kWritten
        uint32_t written;   // kWritten: the index in m_written
    };
    static constexpr uint32_t kAppended = 0;
    static constexpr uint32_t kRemoved = 1;
    static constexpr uint32_t kWritten = 2;
    struct Written {
        cvnRCNode before;
        cvnRCNode after;
    };
    std::vector<Change> m_log;
    std::vector<Written> m_written;
    cvnRCBox m_box;
    cvnRCNodeOrder m_pointOrder;
    cvnRCSearchStats* m_stats = nullptr;
    bool m_pointIndex = true;
    bool m_sorted = true;   // false once a payload changed a record's key in place
    uint32_t m_claimed = 0;              // slots holding a point
    std::vector<PointSlot> m_slots;      // a power of two, at most half claimed
    std::vector<PointLink> m_links;      // by table index
    // The last Find's probe: the set's revision then, the point and its slot (null: none held).
    mutable uint64_t m_probeRevision = ~0ull;
    mutable const PointSlot* m_probeSlots = nullptr;
    mutable const PointSlot* m_probeSlot = nullptr;
    mutable int32_t m_probeX = 0;
    mutable int32_t m_probeY = 0;
};
