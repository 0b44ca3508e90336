#include "cvnRCWorkSet.h"

#include "cvnRCSearchMemory.h"
#include "cvnRCSearchStats.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {


int Three(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The node without the bit first (with inverted, the node with it).
int Bit(uint32_t a, uint32_t b, uint32_t mask, bool inverted = false)
{
    const int r = Three((a & mask) != 0 ? 1 : 0, (b & mask) != 0 ? 1 : 0);
    return inverted ? -r : r;
}

int Identity(const cvnRCNode& a, const cvnRCNode& b)
{
    const CRoadSegment& s = a.segment;
    const CRoadSegment& t = b.segment;
    if (int r = Three(s.LayerId(), t.LayerId())) return r;
    if (int r = Three(s.Level(), t.Level())) return r;
    if (int r = Three(s.featureId.recordNumber, t.featureId.recordNumber)) return r;
    if (int r = Three(s.featureId.elementIndex, t.featureId.elementIndex)) return r;
    if (int r = Three(s.PointIndexB(), t.PointIndexB())) return r;
    // Ascending segments come after the others.
    return Three(s.PointIndexA() < s.PointIndexB() ? 1 : 0, t.PointIndexA() < t.PointIndexB() ? 1 : 0);
}

int ExitKeys(const cvnRCNode& a, const cvnRCNode& b)
{
    if (int r = Three(a.exitKey, b.exitKey)) return r;
    return a.exitKey == 255 ? Identity(a, b) : 0;
}

}  // namespace

cvnRCNode cvnRCNode::Sentinel()
{
    cvnRCNode n;
    n.segment = CRoadSegment::Empty();
    n.distance = 0xFFFFFFFFu;
    n.flags = 2;
    return n;
}

int cvnRCNodeOrder::CompareAtPoint(const cvnRCNode& a, const cvnRCNode& b) const
{
    const CRoadSegment& s = a.segment;
    const CRoadSegment& t = b.segment;
    switch (mode) {
    case 2:
        if (int r = Three(a.exitKey, b.exitKey)) return r;
        if (int r = Bit(a.flags, b.flags, kRCUsedMarked)) return r;
        return a.exitKey == 255 ? Identity(a, b) : 0;
    case 1:
    case 3: {
        if (int r = Bit(s.featureId.layerWord, t.featureId.layerWord, 0x8000)) return r;
        if (useAttributeBit != 0) {
            if (int r = Bit(s.attributes, t.attributes, CRoadSegment::kPedestrian)) return r;
        } else if (int r = Bit(s.endWordA, t.endWordA, 0x8000)) {
            return r;
        }
        if (int r = Bit(a.flags, b.flags, kRCUsedMarked)) return r;
        if (int r = Bit(s.endWordA, t.endWordA, 0x4000)) return r;
        if (int r = Three(a.restrictions, b.restrictions)) return r;
        if (int r = Bit(a.flags, b.flags, kRCTrafficStretch, true)) return r;
        if (int r = Bit(a.flags, b.flags, kRCHistTraffic, true)) return r;
        if (mode == 1) return 0;
        const bool lowA = s.LevelSlot() < classThreshold;
        const bool lowB = t.LevelSlot() < classThreshold;
        if (lowA && lowB) return 0;
        if (lowA != lowB) return lowA ? -1 : 1;
        return ExitKeys(a, b);
    }
    default:
        return 0;
    }
}

void* cvnRCLineAlignedHeap::Alloc(uint32_t size)
{
    const size_t rounded = (static_cast<size_t>(size) + kLine - 1) / kLine * kLine;
    return rounded == 0 ? nullptr : std::aligned_alloc(kLine, rounded);
}

int cvnRCLineAlignedHeap::Free(void* block)
{
    std::free(block);
    return 1;
}

namespace {

CNodePoolLayout NodeLayout(const cvnRCNodeAllocator& allocator)
{
    if (allocator.ownBlock) {
        return CNodePoolLayout(allocator.memory);
    }
    return CNodePoolLayout::InitOwned(allocator.memory, cvnRCNodeTable::kHeapFirstPage, cvnRCNodeTable::kHeapGrowth);
}

}  // namespace

cvnRCNodeTable::cvnRCNodeTable(const cvnRCNodeAllocator& allocator)
    : m_allocator(allocator), m_layout(NodeLayout(allocator))
{
}

bool cvnRCNodeTable::AddPage()
{
    uint32_t records = m_layout.firstPageSize;
    if (!m_pages.empty()) {
        records = m_layout.pageSize > 0 ? static_cast<uint32_t>(m_layout.pageSize) : m_layout.growth;
    }
    IEngAllocator& source = m_allocator.source != nullptr ? *m_allocator.source : m_heap;
    std::unique_ptr<CItemBuffer> page(new (std::nothrow) CItemBuffer(false, source));
    if (page == nullptr) {
        return false;
    }
    int opened = page->Open(sizeof(cvnRCNode), records * sizeof(cvnRCNode), sizeof(cvnRCNode), false);
    // An own block gives its next page to the nodes when the current one is used up.
    while (opened == 0 && m_allocator.memory != nullptr && m_allocator.memory->GrowNodeMemory() == 1) {
        opened = page->Open(sizeof(cvnRCNode), records * sizeof(cvnRCNode), sizeof(cvnRCNode), false);
    }
    if (opened == 0 || page->Capacity() != records) {
        return false;
    }
    try {
        m_bases.reserve(m_pages.size() + 1);
        m_pages.push_back(std::move(page));
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_bases.push_back(static_cast<cvnRCNode*>(m_pages.back()->Data()));
    return true;
}

bool cvnRCNodeTable::Append(const cvnRCNode& node)
{
    void* slot = m_pages.empty() ? nullptr : m_pages.back()->Append(1);
    if (slot == nullptr) {
        if (!AddPage() || (slot = m_pages.back()->Append(1)) == nullptr) {
            return false;
        }
    }
    std::memcpy(slot, &node, sizeof node);
    ++m_records;
    return true;
}

void cvnRCNodeTable::Clear()
{
    m_pages.clear();
    m_bases.clear();
    m_records = 0;
}

void cvnRCBox::Widen(int32_t x, int32_t y)
{
    minX = x < minX ? x : minX;
    minY = y < minY ? y : minY;
    maxX = x > maxX ? x : maxX;
    maxY = y > maxY ? y : maxY;
}

cvnRCWorkSet::cvnRCWorkSet(const cvnRCNodeOrder& order, const cvnRCNodeAllocator& allocator)
    : m_order(order), m_table(allocator)
{
    m_table.Append(cvnRCNode::Sentinel());
}

void cvnRCWorkSet::Reset()
{
    ++m_revision;
    m_size = 0;
    m_root = 0;
    m_table.Clear();
    m_table.Append(cvnRCNode::Sentinel());
    m_lastHit = -1;
    m_cursor = -1;
    m_ordered = false;
    m_pointIndex = true;
    m_sorted = true;
    m_claimed = 0;
    m_slots.clear();
    m_links.clear();
    m_cursorAfter = 0;
    m_log.clear();
    m_written.clear();
}

bool cvnRCWorkSet::ReserveLog()
{
    // The log stays within a few times the table: past that the tree is kept instead.
    const size_t records = m_table.Records();
    if (m_log.size() >= 8 * records + 256 || m_written.size() >= 2 * records + 64) {
        EnsureTree();
        return false;
    }
    // Grown by doubling: reserving only the two more each change asks would copy the whole log
    // at every change.
    const auto grow = [](auto& log, size_t more) {
        if (log.capacity() < log.size() + more) {
            log.reserve(std::max<size_t>({2 * log.capacity(), log.size() + more, 64}));
        }
    };
    try {
        grow(m_log, 2);
        grow(m_written, 1);
    } catch (const std::bad_alloc&) {
        EnsureTree();
        return false;
    }
    return true;
}

const cvnRCWorkSet::PointSlot* cvnRCWorkSet::SlotAt(int32_t x, int32_t y) const
{
    if (m_slots.empty()) {
        return nullptr;
    }
    const uint32_t mask = static_cast<uint32_t>(m_slots.size() - 1);
    for (uint32_t h = Home(x, y);; h = (h + 1) & mask) {
        const PointSlot& s = m_slots[h];
        if ((s.more & kClaimed) == 0) {
            return nullptr;
        }
        if (s.x == x && s.y == y) {
            return &s;
        }
    }
}

const cvnRCWorkSet::PointSlot* cvnRCWorkSet::SlotAgain(int32_t x, int32_t y, uint64_t revision) const
{
    // Every change bumps the revision; a rehash between moves the table, so its address is kept too.
    if (m_probeRevision == revision && m_probeSlots == m_slots.data() && m_probeX == x && m_probeY == y) {
        return m_probeSlot;
    }
    return SlotAt(x, y);
}

cvnRCWorkSet::PointSlot* cvnRCWorkSet::Claim(int32_t x, int32_t y)
{
    const uint32_t mask = static_cast<uint32_t>(m_slots.size() - 1);
    for (uint32_t h = Home(x, y);; h = (h + 1) & mask) {
        PointSlot& s = m_slots[h];
        if ((s.more & kClaimed) == 0) {
            s = PointSlot{};
            s.x = x;
            s.y = y;
            s.more = kClaimed;
            ++m_claimed;
            return &s;
        }
        if (s.x == x && s.y == y) {
            return &s;
        }
    }
}

void cvnRCWorkSet::DropPointIndex()
{
    // The lists need the index: the tree answers alone from now on.
    if (!m_ordered) {
        BuildTree();
    }
    m_pointIndex = false;
    m_claimed = 0;
    std::vector<PointSlot>().swap(m_slots);
    std::vector<PointLink>().swap(m_links);
}

bool cvnRCWorkSet::Held(const PointSlot& s)
{
    if ((s.more & kClaimed) == 0) {
        return false;
    }
    bool held = (s.more & ~kClaimed) != 0;
    for (const uint32_t r : s.records) {
        held = held || r != 0;
    }
    return held;
}

bool cvnRCWorkSet::GrowSlots()
{
    // Points no record stands at any more are left behind: the table only doubles when the
    // points still held fill more than a quarter of it.
    size_t held = 0;
    for (const PointSlot& o : m_slots) {
        held += Held(o) ? 1 : 0;
    }
    std::vector<PointSlot> old;
    old.swap(m_slots);
    try {
        size_t slots = old.size();
        if (old.empty()) {
            slots = kFirstSlots;
        } else if (4 * held > old.size()) {
            // A set that outgrows the first table is most often a long search's: the steps to
            // its size are taken eight at a time, each doubling's rehash is not worth its copy.
            slots = old.size() < kLargeSlots ? 8 * old.size() : 2 * old.size();
        }
        m_slots.assign(slots, PointSlot{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_claimed = 0;
    for (const PointSlot& o : old) {
        if (Held(o)) {
            *Claim(o.x, o.y) = o;
        }
    }
    return true;
}

bool cvnRCWorkSet::ReserveLink(uint32_t i)
{
    if (!m_pointIndex) {
        return false;
    }
    try {
        if (m_links.size() <= i) {
            m_links.resize(std::max<size_t>({i + 1, 2 * m_links.size(), kFirstLinks}));
        }
    } catch (const std::bad_alloc&) {
        DropPointIndex();
        return false;
    }
    // At most half the slots claimed: probes stay short.
    if (2 * (m_claimed + 1) > m_slots.size() && !GrowSlots()) {
        DropPointIndex();
        return false;
    }
    return true;
}

void cvnRCWorkSet::Link(uint32_t i)
{
    // Room first: a record still linked when the index is dropped stays in the tree built then.
    if (ReserveLink(i)) {
        LinkReserved(i);
    }
}

void cvnRCWorkSet::LinkReserved(uint32_t i, PointSlot* at)
{
    if ((m_links[i].next & kChained) != 0) {
        Unlink(i);
    }
    PointLink& l = m_links[i];
    l.x = R(i).X();
    l.y = R(i).Y();
    l.exitKey = R(i).exitKey;
    PointSlot& s = at != nullptr ? *at : *Claim(l.x, l.y);
    for (uint32_t j = 0; j < kInline; ++j) {
        if (s.records[j] == 0) {
            s.records[j] = i;
            s.exitKeys[j] = R(i).exitKey;
            l.next = kChained;
            return;
        }
    }
    l.next = (s.more & ~kClaimed) | kChained;
    s.more = i | kClaimed;
}

void cvnRCWorkSet::Unlink(uint32_t i)
{
    if (!m_pointIndex || i >= m_links.size() || (m_links[i].next & kChained) == 0) {
        return;
    }
    PointLink& l = m_links[i];
    auto* s = const_cast<PointSlot*>(SlotAt(l.x, l.y));
    const uint32_t next = l.next & ~kChained;
    l.next = 0;
    if (s == nullptr) {
        return;
    }
    for (uint32_t& r : s->records) {
        if (r == i) {
            r = 0;
            return;
        }
    }
    if ((s->more & ~kClaimed) == i) {
        s->more = next | kClaimed;
        return;
    }
    uint32_t p = s->more & ~kClaimed;
    while (p != 0 && (m_links[p].next & ~kChained) != i) {
        p = m_links[p].next & ~kChained;
    }
    if (p != 0) {
        m_links[p].next = next | kChained;
    }
}

void cvnRCWorkSet::RotateLeft(uint32_t x)
{
    cvnRCNode& nx = R(x);
    const uint32_t y = nx.right;
    cvnRCNode& ny = R(y);
    nx.right = Left(ny);
    if (Left(ny) != 0) {
        R(Left(ny)).up = static_cast<int32_t>(x);
    }
    ny.up = nx.up;
    if (nx.up < 0) {
        m_root = y;
    } else if (Left(R(static_cast<uint32_t>(nx.up))) == x) {
        SetLeft(R(static_cast<uint32_t>(nx.up)), y);
    } else {
        R(static_cast<uint32_t>(nx.up)).right = y;
    }
    SetLeft(ny, x);
    nx.up = static_cast<int32_t>(y);
}

void cvnRCWorkSet::RotateRight(uint32_t x)
{
    cvnRCNode& nx = R(x);
    const uint32_t y = Left(nx);
    cvnRCNode& ny = R(y);
    SetLeft(nx, ny.right);
    if (ny.right != 0) {
        R(ny.right).up = static_cast<int32_t>(x);
    }
    ny.up = nx.up;
    if (nx.up < 0) {
        m_root = y;
    } else if (R(static_cast<uint32_t>(nx.up)).right == x) {
        R(static_cast<uint32_t>(nx.up)).right = y;
    } else {
        SetLeft(R(static_cast<uint32_t>(nx.up)), y);
    }
    ny.right = x;
    nx.up = static_cast<int32_t>(y);
}

bool cvnRCWorkSet::Insert(const cvnRCNode& node, int32_t slot)
{
    const uint64_t before = m_revision;
    ++m_revision;
    const bool append = slot < 0;
    if (append ? m_table.Records() > kRCMaxNodes : static_cast<uint32_t>(slot) >= m_table.Records() || slot == 0) {
        return false;
    }
    if (!m_ordered) {
        ReserveLog();
    }
    if (!m_ordered) {
        const uint32_t z = append ? m_table.Records() : static_cast<uint32_t>(slot);
        if (!append && z < m_links.size() && (m_links[z].next & kChained) != 0) {
            ListRemove(z);
            Unlink(z);
            m_log.push_back({z, kRemoved, 0});
        }
        uint32_t a = 0;
        uint32_t b = 0;
        // Probed once, after any growth: neither the list steps nor the record's copy move slots.
        PointSlot* at = nullptr;
        bool placed = false;
        if (ReserveLink(z)) {
            at = const_cast<PointSlot*>(SlotAgain(node.X(), node.Y(), before));
            placed = PlaceInList(node, at, a, b);
        }
        if (placed) {
            cvnRCNode record;
            std::memcpy(static_cast<void*>(&record), &node, kRCNodePayload);
            record.left = 0;
            record.right = b;
            record.up = a != 0 ? static_cast<int32_t>(a) : -1;
            if (append) {
                if (!m_table.Append(record)) {
                    return false;
                }
                m_log.push_back({z, kAppended, 0});
            } else {
                m_written.push_back({*m_table.At(z), record});
                m_log.push_back({z, kWritten, static_cast<uint32_t>(m_written.size() - 1)});
                std::memcpy(static_cast<void*>(m_table.At(z)), &record, sizeof record);
            }
            if (a != 0) {
                R(a).right = z;
            }
            if (b != 0) {
                R(b).up = static_cast<int32_t>(z);
            }
            LinkReserved(z, at);
            ++m_size;
            if (m_stats != nullptr) {
                m_stats->CountInsertion();
            }
            return true;
        }
        EnsureTree();
    }
    int32_t parent = -1;
    bool less = false;
    if (!PlaceBeside(node, parent, less)) {
        for (uint32_t i = m_root; i != 0;) {
            parent = static_cast<int32_t>(i);
            less = m_order.Compare(node, R(i)) < 0;
            i = less ? Left(R(i)) : R(i).right;
        }
    }
    cvnRCNode record;
    std::memcpy(static_cast<void*>(&record), &node, kRCNodePayload);
    record.left = 0x80000000u;
    record.right = 0;
    record.up = parent;
    uint32_t z = 0;
    if (append) {
        z = m_table.Records();
        if (!m_table.Append(record)) {
            return false;
        }
    } else {
        z = static_cast<uint32_t>(slot);
        std::memcpy(static_cast<void*>(m_table.At(z)), &record, sizeof record);
    }
    if (parent < 0) {
        m_root = z;
    } else if (less) {
        SetLeft(R(static_cast<uint32_t>(parent)), z);
    } else {
        R(static_cast<uint32_t>(parent)).right = z;
    }
    InsertFixup(z);
    Link(z);
    ++m_size;
    if (m_stats != nullptr) {
        m_stats->CountInsertion();
    }
    return true;
}

uint32_t cvnRCWorkSet::AnyRecordAt(int32_t x, int32_t y) const
{
    const PointSlot* s = SlotAt(x, y);
    if (s == nullptr) {
        return 0;
    }
    for (const uint32_t r : s->records) {
        if (r != 0) {
            return r;
        }
    }
    return s->more & ~kClaimed;
}

bool cvnRCWorkSet::PlaceInList(const cvnRCNode& node, const PointSlot* at, uint32_t& a, uint32_t& b) const
{
    a = 0;
    b = 0;
    if (at != nullptr && m_order.mode == 2 && (at->more & ~kClaimed) == 0) {
        // Every record at the point is in the slot, with its exit key: where the keys of the
        // node and of its neighbours each stand alone they order it, and no record needs reading.
        int below = -1;
        int above = 256;
        bool alone = true;
        bool belowAlone = true;
        bool aboveAlone = true;
        for (uint32_t j = 0; j < kInline; ++j) {
            if (at->records[j] == 0) {
                continue;
            }
            const int key = at->exitKeys[j];
            alone = alone && key != node.exitKey;
            if (key < node.exitKey) {
                belowAlone = key > below || (key != below && belowAlone);
                if (key > below) {
                    below = key;
                    a = at->records[j];
                }
            } else if (key > node.exitKey) {
                aboveAlone = key < above || (key != above && aboveAlone);
                if (key < above) {
                    above = key;
                    b = at->records[j];
                }
            }
        }
        if (alone && belowAlone && aboveAlone) {
            return true;
        }
        a = 0;
        b = 0;
    }
    uint32_t c = 0;
    if (at != nullptr) {
        for (const uint32_t r : at->records) {
            if (r != 0) {
                c = r;
                break;
            }
        }
        c = c != 0 ? c : at->more & ~kClaimed;
    }
    if (c == 0) {
        return true;
    }
    // Past a few steps a list would make the insertions at a crowded point linear: the tree
    // takes over, as it does for a key held twice.
    constexpr int kMaxSteps = 16;
    int steps = 0;
    const int d = m_order.Compare(node, R(c));
    if (d == 0) {
        return false;
    }
    if (d > 0) {
        a = c;
        for (b = R(c).right; b != 0; b = R(b).right) {
            const int e = m_order.Compare(node, R(b));
            if (e == 0 || ++steps > kMaxSteps) {
                return false;
            }
            if (e < 0) {
                break;
            }
            a = b;
        }
        return true;
    }
    b = c;
    for (a = R(c).up > 0 ? static_cast<uint32_t>(R(c).up) : 0; a != 0;
         a = R(a).up > 0 ? static_cast<uint32_t>(R(a).up) : 0) {
        const int e = m_order.Compare(node, R(a));
        if (e == 0 || ++steps > kMaxSteps) {
            return false;
        }
        if (e > 0) {
            break;
        }
        b = a;
    }
    return true;
}

uint32_t cvnRCWorkSet::HeadAt(int32_t x, int32_t y) const
{
    uint32_t c = AnyRecordAt(x, y);
    while (c != 0 && R(c).up > 0) {
        c = static_cast<uint32_t>(R(c).up);
    }
    return c;
}

void cvnRCWorkSet::ListRemove(uint32_t i)
{
    cvnRCNode& n = R(i);
    if (n.up > 0) {
        R(static_cast<uint32_t>(n.up)).right = n.right;
    }
    if (n.right != 0) {
        R(n.right).up = n.up;
    }
    n.right = 0;
    n.up = -1;
}

void cvnRCWorkSet::EnsureTree() const
{
    if (!m_ordered) {
        // Answers never change by it: only the links' meaning does.
        const_cast<cvnRCWorkSet*>(this)->BuildTree();
    }
}

void cvnRCWorkSet::BuildTree()
{
    // The changes again, in order, over the payloads each one saw: the slots written show what
    // they held before, last write first, and get their own payloads back at the end.
    m_ordered = true;
    m_root = 0;
    std::vector<std::pair<uint32_t, cvnRCNode>> now;
    for (const Change& c : m_log) {
        if (c.kind == kWritten) {
            now.emplace_back(c.record, *m_table.At(c.record));
        }
    }
    for (size_t i = m_log.size(); i-- > 0;) {
        const Change& c = m_log[i];
        if (c.kind == kWritten) {
            std::memcpy(static_cast<void*>(m_table.At(c.record)), &m_written[c.written].before, kRCNodePayload);
        }
    }
    for (size_t i = 0; i <= m_log.size(); ++i) {
        if (m_cursorAfter != 0 && i == m_cursorAt) {
            m_cursor = TreeNext(static_cast<int32_t>(m_cursorAfter));
            m_cursorAfter = 0;
        }
        if (i == m_log.size()) {
            break;
        }
        const Change& c = m_log[i];
        if (c.kind == kRemoved) {
            TreeRemove(c.record);
            continue;
        }
        if (c.kind == kWritten) {
            std::memcpy(static_cast<void*>(m_table.At(c.record)), &m_written[c.written].after, kRCNodePayload);
        }
        TreeInsert(c.record);
    }
    for (const auto& [record, payload] : now) {
        std::memcpy(static_cast<void*>(m_table.At(record)), &payload, kRCNodePayload);
    }
    m_cursorAfter = 0;
    std::vector<Change>().swap(m_log);
    std::vector<Written>().swap(m_written);
}

void cvnRCWorkSet::TreeInsert(uint32_t z)
{
    int32_t parent = -1;
    bool less = false;
    for (uint32_t i = m_root; i != 0;) {
        parent = static_cast<int32_t>(i);
        less = m_order.Compare(R(z), R(i)) < 0;
        i = less ? Left(R(i)) : R(i).right;
    }
    cvnRCNode& n = R(z);
    n.left = 0x80000000u;
    n.right = 0;
    n.up = parent;
    if (parent < 0) {
        m_root = z;
    } else if (less) {
        SetLeft(R(static_cast<uint32_t>(parent)), z);
    } else {
        R(static_cast<uint32_t>(parent)).right = z;
    }
    InsertFixup(z);
}

bool cvnRCWorkSet::PlaceBeside(const cvnRCNode& node, int32_t& parent, bool& less) const
{
    if (!m_pointIndex || !m_sorted) {
        return false;
    }
    const uint32_t c = AnyRecordAt(node.X(), node.Y());
    if (c == 0) {
        return false;
    }
    // Records at one point are neighbours in the order: the new record's gap lies among them or
    // just past them. A walk from the root ends in the same gap (after every record not above
    // it), and a gap between neighbours a < b is a's empty right link or b's empty left link.
    // Many records at one point (equal ones above all) would make the steps linear: past a few,
    // the root walk is cheaper.
    constexpr int kMaxSteps = 16;
    int steps = 0;
    if (m_order.Compare(node, R(c)) >= 0) {
        uint32_t a = c;
        for (int32_t n = TreeNext(static_cast<int32_t>(a)); n > 0 && m_order.Compare(node, R(static_cast<uint32_t>(n))) >= 0;
             n = TreeNext(n)) {
            if (++steps > kMaxSteps) {
                return false;
            }
            a = static_cast<uint32_t>(n);
        }
        if (R(a).right == 0) {
            parent = static_cast<int32_t>(a);
            less = false;
        } else {
            parent = TreeFirst(static_cast<int32_t>(R(a).right));
            less = true;
        }
        return true;
    }
    uint32_t b = c;
    for (int32_t p = TreePrev(static_cast<int32_t>(b)); p > 0 && m_order.Compare(node, R(static_cast<uint32_t>(p))) < 0;
         p = TreePrev(p)) {
        if (++steps > kMaxSteps) {
            return false;
        }
        b = static_cast<uint32_t>(p);
    }
    if (Left(R(b)) == 0) {
        parent = static_cast<int32_t>(b);
        less = true;
    } else {
        uint32_t n = Left(R(b));
        while (R(n).right != 0) {
            n = R(n).right;
        }
        parent = static_cast<int32_t>(n);
        less = false;
    }
    return true;
}

void cvnRCWorkSet::InsertFixup(uint32_t z)
{
    while (z != m_root && Red(R(static_cast<uint32_t>(R(z).up)))) {
        const uint32_t p = static_cast<uint32_t>(R(z).up);
        const uint32_t g = static_cast<uint32_t>(R(p).up);
        if (p == Left(R(g))) {
            const uint32_t u = R(g).right;
            if (u != 0 && Red(R(u))) {
                SetRed(R(p), false);
                SetRed(R(u), false);
                SetRed(R(g), true);
                z = g;
                continue;
            }
            if (z == R(p).right) {
                z = p;
                RotateLeft(z);
            }
            const uint32_t p2 = static_cast<uint32_t>(R(z).up);
            const uint32_t g2 = static_cast<uint32_t>(R(p2).up);
            SetRed(R(p2), false);
            SetRed(R(g2), true);
            RotateRight(g2);
        } else {
            const uint32_t u = Left(R(g));
            if (u != 0 && Red(R(u))) {
                SetRed(R(p), false);
                SetRed(R(u), false);
                SetRed(R(g), true);
                z = g;
                continue;
            }
            if (z == Left(R(p))) {
                z = p;
                RotateRight(z);
            }
            const uint32_t p2 = static_cast<uint32_t>(R(z).up);
            const uint32_t g2 = static_cast<uint32_t>(R(p2).up);
            SetRed(R(p2), false);
            SetRed(R(g2), true);
            RotateLeft(g2);
        }
    }
    SetRed(R(m_root), false);
}

void cvnRCWorkSet::CountLookup() const
{
    if (m_stats != nullptr) {
        m_stats->CountLookup();
    }
}

int32_t cvnRCWorkSet::Find(const cvnRCNode& node) const
{
    CountLookup();
    if (m_pointIndex) {
        // The records at the point; only a key held twice is left to the tree, whose path
        // decides which of the two it finds.
        const bool byExit = m_order.mode == 2;
        int32_t found = -1;
        uint32_t equal = 0;
        const auto match = [&](uint32_t i, uint32_t exitKey) {
            if ((!byExit || exitKey == node.exitKey) && m_order.Compare(node, R(i)) == 0) {
                found = static_cast<int32_t>(i) - 1;
                ++equal;
            }
        };
        const PointSlot* s = SlotAt(node.X(), node.Y());
        m_probeRevision = m_revision;
        m_probeSlots = m_slots.data();
        m_probeSlot = s;
        m_probeX = node.X();
        m_probeY = node.Y();
        if (s != nullptr) {
            for (uint32_t j = 0; j < kInline; ++j) {
                if (s->records[j] != 0) {
                    match(s->records[j], s->exitKeys[j]);
                }
            }
            for (uint32_t i = s->more & ~kClaimed; i != 0; i = m_links[i].next & ~kChained) {
                match(i, m_links[i].exitKey);
            }
        }
        if (equal < 2) {
            return found;
        }
    }
    EnsureTree();
    for (uint32_t i = m_root; i != 0;) {
        const int c = m_order.Compare(node, R(i));
        if (c == 0) {
            return static_cast<int32_t>(i) - 1;
        }
        i = c < 0 ? Left(R(i)) : R(i).right;
    }
    return -1;
}

bool cvnRCWorkSet::LowerBound(const cvnRCNode& node, const cvnRCNodeOrder* order)
{
    CountLookup();
    EnsureTree();
    return Seek(node, order != nullptr ? *order : m_order);
}

bool cvnRCWorkSet::SeekPoint(const cvnRCNode& node)
{
    CountLookup();
    m_cursorAfter = 0;
    if (!m_ordered) {
        const uint32_t f = HeadAt(node.X(), node.Y());
        m_cursor = f != 0 ? static_cast<int32_t>(f) : -1;
        m_lastHit = m_cursor;
        return f != 0;
    }
    const cvnRCNodeOrder pointOnly;
    if (Seek(node, pointOnly) && pointOnly.Compare(node, R(static_cast<uint32_t>(m_cursor))) != 0) {
        m_cursor = -1;
    }
    return m_cursor != -1;
}

int32_t cvnRCWorkSet::NextAtPoint(int32_t i) const
{
    if (i <= 0) {
        return -1;
    }
    if (!m_ordered) {
        const uint32_t n = R(static_cast<uint32_t>(i)).right;
        return n != 0 ? static_cast<int32_t>(n) : -1;
    }
    const int32_t n = TreeNext(i);
    if (n <= 0 || R(static_cast<uint32_t>(n)).X() != R(static_cast<uint32_t>(i)).X() ||
        R(static_cast<uint32_t>(n)).Y() != R(static_cast<uint32_t>(i)).Y()) {
        return -1;
    }
    return n;
}

bool cvnRCWorkSet::Seek(const cvnRCNode& node, const cvnRCNodeOrder& o)
{
    m_cursor = -1;
    m_cursorAfter = 0;
    if (m_lastHit > 0 && static_cast<uint32_t>(m_lastHit) < m_table.Records() &&
        o.Compare(node, R(static_cast<uint32_t>(m_lastHit))) == 0) {
        m_cursor = m_lastHit;
    } else {
        for (uint32_t i = m_root; i != 0;) {
            const int c = o.Compare(node, R(i));
            if (c <= 0) {
                m_cursor = static_cast<int32_t>(i);
                if (c == 0) {
                    break;
                }
                i = Left(R(i));
            } else {
                i = R(i).right;
            }
        }
    }
    if (m_cursor > 0) {
        for (int32_t p = TreePrev(m_cursor); p > 0 && o.Compare(node, R(static_cast<uint32_t>(p))) == 0; p = TreePrev(p)) {
            m_cursor = p;
        }
    }
    m_lastHit = m_cursor;
    return m_cursor != -1;
}

int32_t cvnRCWorkSet::First(int32_t i) const
{
    EnsureTree();
    return TreeFirst(i);
}

int32_t cvnRCWorkSet::Next(int32_t i) const
{
    EnsureTree();
    return TreeNext(i);
}

int32_t cvnRCWorkSet::Prev(int32_t i) const
{
    EnsureTree();
    return TreePrev(i);
}

int32_t cvnRCWorkSet::TreeFirst(int32_t i) const
{
    if (i <= 0) {
        return -1;
    }
    uint32_t n = static_cast<uint32_t>(i);
    while (Left(R(n)) != 0) {
        n = Left(R(n));
    }
    return static_cast<int32_t>(n);
}

int32_t cvnRCWorkSet::TreeNext(int32_t i) const
{
    if (i <= 0) {
        return -1;
    }
    uint32_t n = static_cast<uint32_t>(i);
    if (R(n).right != 0) {
        return TreeFirst(static_cast<int32_t>(R(n).right));
    }
    while (R(n).up >= 0 && R(static_cast<uint32_t>(R(n).up)).right == n) {
        n = static_cast<uint32_t>(R(n).up);
    }
    return R(n).up;
}

int32_t cvnRCWorkSet::TreePrev(int32_t i) const
{
    if (i <= 0) {
        return -1;
    }
    uint32_t n = static_cast<uint32_t>(i);
    if (Left(R(n)) != 0) {
        n = Left(R(n));
        while (R(n).right != 0) {
            n = R(n).right;
        }
        return static_cast<int32_t>(n);
    }
    while (R(n).up >= 0 && Left(R(static_cast<uint32_t>(R(n).up))) == n) {
        n = static_cast<uint32_t>(R(n).up);
    }
    return R(n).up;
}

bool cvnRCWorkSet::SetPayload(uint32_t k, const cvnRCNode& node)
{
    if (k >= m_size || k + 1 >= m_table.Records()) {
        return false;
    }
    ++m_revision;
    const cvnRCNode& before = *m_table.At(k + 1);
    const bool moved = before.X() != node.X() || before.Y() != node.Y();
    const bool relabelled = before.exitKey != node.exitKey;   // read before the copy overwrites it
    if (m_order.Compare(before, node) != 0) {
        // The record keeps its place in the tree: the order may no longer hold around it, and
        // only walks from the root answer as they did.
        EnsureTree();
        m_sorted = false;
    }
    const bool chained = m_pointIndex && k + 1 < m_links.size() && (m_links[k + 1].next & kChained) != 0;
    if (moved) {
        Unlink(k + 1);
    }
    std::memcpy(static_cast<void*>(m_table.At(k + 1)), &node, kRCNodePayload);
    if (chained && (moved || relabelled)) {
        Link(k + 1);
    }
    return true;
}

void cvnRCWorkSet::Transplant(uint32_t u, uint32_t v)
{
    const int32_t up = R(u).up;
    if (up < 0) {
        m_root = v;
    } else if (Left(R(static_cast<uint32_t>(up))) == u) {
        SetLeft(R(static_cast<uint32_t>(up)), v);
    } else {
        R(static_cast<uint32_t>(up)).right = v;
    }
    R(v).up = up;   // the sentinel's too: the fix-up climbs from it
}

void cvnRCWorkSet::Remove(uint32_t z)
{
    if (z == 0 || z >= m_table.Records() || m_size == 0) {
        return;
    }
    ++m_revision;
    if (!m_ordered) {
        ReserveLog();
    }
    if (!m_ordered) {
        if (z < m_links.size() && (m_links[z].next & kChained) != 0) {
            ListRemove(z);
            Unlink(z);
            m_log.push_back({z, kRemoved, 0});
            --m_size;
            m_lastHit = -1;
        }
        return;
    }
    Unlink(z);
    TreeRemove(z);
    --m_size;
    m_lastHit = -1;
}

void cvnRCWorkSet::TreeRemove(uint32_t z)
{
    uint32_t y = z;
    bool yRed = Red(R(y));
    uint32_t x = 0;
    if (Left(R(z)) == 0) {
        x = R(z).right;
        Transplant(z, x);
    } else if (R(z).right == 0) {
        x = Left(R(z));
        Transplant(z, x);
    } else {
        y = static_cast<uint32_t>(TreeFirst(static_cast<int32_t>(R(z).right)));
        yRed = Red(R(y));
        x = R(y).right;
        if (static_cast<uint32_t>(R(y).up) == z) {
            R(x).up = static_cast<int32_t>(y);
        } else {
            Transplant(y, x);
            R(y).right = R(z).right;
            R(R(y).right).up = static_cast<int32_t>(y);
        }
        Transplant(z, y);
        SetLeft(R(y), Left(R(z)));
        R(Left(R(y))).up = static_cast<int32_t>(y);
        SetRed(R(y), Red(R(z)));
    }
    if (!yRed) {
        RemoveFixup(x);
    }
    cvnRCNode& sentinel = R(0);
    sentinel.left = 0;
    sentinel.right = 0;
    sentinel.up = -1;
    if (m_root != 0) {
        R(m_root).up = -1;
    }
}

void cvnRCWorkSet::RemoveFixup(uint32_t x)
{
    while (x != m_root && !Red(R(x))) {
        const uint32_t p = static_cast<uint32_t>(R(x).up);
        if (x == Left(R(p))) {
            uint32_t w = R(p).right;
            if (Red(R(w))) {
                SetRed(R(w), false);
                SetRed(R(p), true);
                RotateLeft(p);
                w = R(p).right;
            }
            if (!Red(R(Left(R(w)))) && !Red(R(R(w).right))) {
                SetRed(R(w), true);
                x = p;
            } else {
                if (!Red(R(R(w).right))) {
                    SetRed(R(Left(R(w))), false);
                    SetRed(R(w), true);
                    RotateRight(w);
                    w = R(p).right;
                }
                SetRed(R(w), Red(R(p)));
                SetRed(R(p), false);
                SetRed(R(R(w).right), false);
                RotateLeft(p);
                x = m_root;
            }
        } else {
            uint32_t w = Left(R(p));
            if (Red(R(w))) {
                SetRed(R(w), false);
                SetRed(R(p), true);
                RotateRight(p);
                w = Left(R(p));
            }
            if (!Red(R(R(w).right)) && !Red(R(Left(R(w))))) {
                SetRed(R(w), true);
                x = p;
            } else {
                if (!Red(R(Left(R(w))))) {
                    SetRed(R(R(w).right), false);
                    SetRed(R(w), true);
                    RotateLeft(w);
                    w = Left(R(p));
                }
                SetRed(R(w), Red(R(p)));
                SetRed(R(p), false);
                SetRed(R(Left(R(w))), false);
                RotateRight(p);
                x = m_root;
            }
        }
    }
    SetRed(R(x), false);
}

void cvnRCWorkSet::ComputeBox()
{
    // Every stored record: a removed node's point only widens the quick reject.
    m_box = cvnRCBox{};
    for (uint32_t i = 1; i < m_table.Records(); ++i) {
        m_box.Widen(R(i).X(), R(i).Y());
    }
}

int32_t cvnRCWorkSet::FindAtPoint(const cvnRCNode& node)
{
    if (!m_box.Contains(node.X(), node.Y())) {
        return -1;
    }
    CountLookup();
    if (!m_ordered) {
        const uint32_t f = HeadAt(node.X(), node.Y());
        if (f == 0) {
            return -1;
        }
        m_cursorAfter = 0;
        m_lastHit = static_cast<int32_t>(f);
        // The next record at the point is the successor; past the point's last one the
        // successor is the tree's to find.
        m_cursor = R(f).right != 0 ? static_cast<int32_t>(R(f).right) : -1;
        if (m_cursor == -1) {
            m_cursorAfter = f;
            m_cursorAt = m_log.size();
        }
        return static_cast<int32_t>(f) - 1;
    }
    if (m_pointIndex) {
        const uint32_t c = AnyRecordAt(node.X(), node.Y());
        if (c == 0) {
            return -1;
        }
        if (m_sorted) {
            // The run of records at the point starts a few steps before any of them.
            uint32_t f = c;
            for (int32_t p = TreePrev(static_cast<int32_t>(f)); p > 0 && R(static_cast<uint32_t>(p)).X() == node.X() &&
                                                            R(static_cast<uint32_t>(p)).Y() == node.Y();
                 p = TreePrev(p)) {
                f = static_cast<uint32_t>(p);
            }
            m_lastHit = static_cast<int32_t>(f);
            m_cursor = TreeNext(static_cast<int32_t>(f));
            return static_cast<int32_t>(f) - 1;
        }
    }
    if (!Seek(node, m_pointOrder) || m_pointOrder.Compare(node, R(static_cast<uint32_t>(m_cursor))) != 0) {
        return -1;
    }
    const int32_t found = m_cursor;
    m_cursor = TreeNext(found);
    return found - 1;
}
