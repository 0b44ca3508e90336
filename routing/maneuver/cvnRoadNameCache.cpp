#include "cvnRoadNameCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void CopyName(char (&to)[kEngNameRoom], const char* from)
{
    std::snprintf(to, sizeof to, "%s", from);
}

void AddName(cvnRoadNameSet& set, const cvnRoadNameSet& from, int i, const char* text)
{
    if (set.count >= cvnRoadNameSet::kCapacity)
        return;
    set.values[set.count] = from.values[i];
    CopyName(set.names[set.count], text);
    set.firstCodes[set.count] = from.firstCodes[i];
    set.secondCodes[set.count] = from.secondCodes[i];
    ++set.count;
}

}  // namespace

cvnRoadNameCache::cvnRoadNameCache(const CMapDbClient& client) : m_client(client) {}

cvnRoadNameCache::Key cvnRoadNameCache::KeyOf(const CRoadSegment& s)
{
    return Key{std::min(s.PointIndexA(), s.PointIndexB()), s.LayerId(), s.Level(), s.featureId.recordNumber,
               s.featureId.elementIndex};
}

void cvnRoadNameCache::Empty(Entry& entry)
{
    entry.state = 0;
    entry.display.count = 0;
    entry.keys.count = 0;
}

void cvnRoadNameCache::ResetEntries()
{
    for (int i = 0; i < m_used; ++i)
        Empty(m_entries[i]);
}

void cvnRoadNameCache::MakeMostRecent(int index)
{
    if (index == m_recent)
        return;
    Entry& e = m_entries[index];
    if (e.next >= 0) {   // unlink
        m_entries[e.prev].next = e.next;
        m_entries[e.next].prev = e.prev;
    }
    if (m_recent < 0) {
        e.next = e.prev = index;
    } else {
        // Between the least recent (the ring's predecessor of the most recent) and the most recent.
        Entry& recent = m_entries[m_recent];
        const int least = recent.prev;
        e.next = m_recent;
        e.prev = least;
        m_entries[least].next = index;
        recent.prev = index;
    }
    m_recent = index;
}

cvnRoadNameCache::Entry& cvnRoadNameCache::Lookup(const CRoadSegment& segment)
{
    const Key key = KeyOf(segment);
    if (m_recent >= 0 && m_entries[m_recent].key == key)
        return m_entries[m_recent];
    for (int i = 0; i < m_used; ++i) {
        if (m_entries[i].key == key) {
            MakeMostRecent(i);
            return m_entries[i];
        }
    }
    int index = 0;
    if (m_used < kEntries) {
        index = m_used++;
        m_entries[index].next = m_entries[index].prev = -1;
    } else {
        index = m_entries[m_recent].prev;
    }
    Entry& e = m_entries[index];
    Empty(e);
    e.key = key;
    MakeMostRecent(index);
    return e;
}

cvnRoadNameCache::Entry* cvnRoadNameCache::Names(const CRoadSegment& segment, bool refresh)
{
    ++m_questions;
    Entry& e = Lookup(segment);
    if (!refresh) {
        if (e.state != 0 || FillFromPrimaryNames(e, segment))
            return &e;
        return nullptr;
    }
    if (e.state == 2)
        return &e;
    if (e.state == 1)
        Empty(e);
    return FillFromAllNames(e, segment) ? &e : nullptr;
}

const cvnRoadNameSet& cvnRoadNameCache::GetDisplayNames(const CRoadSegment& segment, bool refresh)
{
    const Entry* e = Names(segment, refresh);
    return e != nullptr ? e->display : m_empty;
}

const cvnRoadNameSet& cvnRoadNameCache::GetKeyNames(const CRoadSegment& segment, bool refresh)
{
    const Entry* e = Names(segment, refresh);
    return e != nullptr ? e->keys : m_empty;
}

bool cvnRoadNameCache::FillFromPrimaryNames(Entry& entry, const CRoadSegment& segment)
{
    ++m_fills;
    m_scratch.count = 0;
    if (m_client.GetSegmentTurnInfo(segment, m_scratch, CMapDbClient::kOwnName, 0) != kEngDone) {
        m_scratch.count = 0;
        return false;
    }
    entry.state = 1;
    FillNames(entry, segment.LayerId());
    return true;
}

bool cvnRoadNameCache::FillFromAllNames(Entry& entry, const CRoadSegment& segment)
{
    ++m_fills;
    cvnRoadNameSet all;
    std::fill(std::begin(all.values), std::end(all.values), -1);
    if (m_client.GetSegmentTurnInfo(segment, all, CMapDbClient::kAllNames, 0) != kEngDone ||
        OrderNames(all, m_scratch) == 0) {
        m_scratch.count = 0;
        return false;
    }
    entry.state = 2;
    FillNames(entry, segment.LayerId());
    return true;
}

void cvnRoadNameCache::FillNames(Entry& entry, uint32_t layer)
{
    for (int i = 0; i < m_scratch.count; ++i) {
        CRoadNameParts parts;
        if (m_client.GetSegmentName(layer, m_scratch.names[i], parts) != kEngDone)
            parts = CRoadNameParts{};
        char key[kEngNameRoom] = {};
        if (parts.base[0] != '\0') {
            std::string k = std::string(parts.base) + " " + parts.type;
            k.resize(std::min<size_t>(k.size(), kEngNameRoom - 1));
            CopyName(key, k.c_str());
        }
        AddName(entry.keys, m_scratch, i, key);
        char display[kEngNameRoom] = {};
        const bool anyPart = parts.base[0] != '\0' || parts.type[0] != '\0' || parts.prefix[0] != '\0' ||
                             parts.suffix[0] != '\0';
        if (!anyPart || m_client.GetPlaceName(layer, parts, display) != kEngDone)
            CopyName(display, key);
        AddName(entry.display, m_scratch, i, display);
    }
    m_scratch.count = 0;
}

int cvnRoadNameCache::OrderNames(const cvnRoadNameSet& in, cvnRoadNameSet& out)
{
    out.count = 0;
    if (in.count == 0)
        return 1;
    if (in.count > cvnRoadNameSet::kCapacity)
        return 0;
    AddName(out, in, 0, in.names[0]);
    for (const bool five : {false, true}) {
        for (int i = 1; i < in.count; ++i) {
            if ((in.secondCodes[i] == 5) != five)
                continue;
            if (out.count >= cvnRoadNameSet::kCapacity)
                return 0;
            AddName(out, in, i, in.names[i]);
        }
    }
    return 1;
}

bool cvnRoadNameCache::HasName(const CRoadSegment& segment)
{
    const cvnRoadNameSet& names = GetDisplayNames(segment, false);
    for (int i = 0; i < names.count; ++i) {
        if (names.names[i][0] != '\0')
            return true;
    }
    return false;
}

bool cvnRoadNameCache::IsSameRoad(const CRoadSegment& a, const CRoadSegment& b)
{
    if (a.featureId.recordNumber == b.featureId.recordNumber && a.featureId.elementIndex == b.featureId.elementIndex &&
        a.Level() == b.Level() && a.LayerId() == b.LayerId())
        return true;
    // b's lookup never reuses a's entry: a is then the most recent one.
    const cvnRoadNameSet& ka = GetKeyNames(a, true);
    const cvnRoadNameSet& kb = GetKeyNames(b, true);
    if (ka.count == 0 || kb.count == 0)
        return ka.count == 0 && kb.count == 0;
    for (int i = 0; i < ka.count; ++i) {
        for (int j = 0; j < kb.count; ++j) {
            if (std::strcmp(ka.names[i], kb.names[j]) == 0)
                return true;
        }
    }
    return false;
}
