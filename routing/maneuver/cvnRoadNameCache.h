// The names of the last ten road segments the junction walks asked about, in the two forms
// the walks need: display names (the whole name) and key names (base and type only, by which
// two segments count as one road). Least recently used entries are reused; nothing is
// allocated after construction. Owned by one maneuver generator, used on its thread.
#pragma once

#include "CMapDbClient.h"
#include "CRoadSegment.h"

#include <cstdint>

using cvnRoadNameSet = CRoadNameList;

class cvnRoadNameCache {
public:
    static constexpr int kEntries = 10;

    explicit cvnRoadNameCache(const CMapDbClient& client);
    cvnRoadNameCache(const cvnRoadNameCache&) = delete;
    cvnRoadNameCache& operator=(const cvnRoadNameCache&) = delete;

    // Empties every entry in use.
    void ResetEntries();
    // A display name of the segment is not empty.
    bool HasName(const CRoadSegment& segment);
    // The same segment, or key names in common (two unnamed segments are one road).
    bool IsSameRoad(const CRoadSegment& a, const CRoadSegment& b);
    // With refresh the names come from all the segment's name records, else its own names are
    // enough. A set with count 0 when they cannot be read; valid until the next call.
    const cvnRoadNameSet& GetDisplayNames(const CRoadSegment& segment, bool refresh);
    const cvnRoadNameSet& GetKeyNames(const CRoadSegment& segment, bool refresh);
    // The first name, then the others whose second value is not 5, then those whose value is
    // 5. 0 when more names qualify than the list holds (or the count is out of range).
    static int OrderNames(const cvnRoadNameSet& in, cvnRoadNameSet& out);

    // Figures for measurement: name-set questions and the map reads they needed.
    uint32_t Questions() const { return m_questions; }
    uint32_t Fills() const { return m_fills; }

private:
    struct Key {
        uint32_t node = 0;
        uint32_t layer = 0;
        uint32_t level = 0;
        uint32_t record = 0;
        uint32_t element = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        int state = 0;   // 0 empty, 1 own names, 2 all names
        cvnRoadNameSet display;
        cvnRoadNameSet keys;
        int next = -1;   // use order: next is less recent, prev more recent (a ring)
        int prev = -1;
    };

    static Key KeyOf(const CRoadSegment& segment);
    static void Empty(Entry& entry);
    Entry& Lookup(const CRoadSegment& segment);
    void MakeMostRecent(int index);
    // The entry's sets, filled as the refresh flag asks; null when the fill failed.
    Entry* Names(const CRoadSegment& segment, bool refresh);
    bool FillFromPrimaryNames(Entry& entry, const CRoadSegment& segment);
    bool FillFromAllNames(Entry& entry, const CRoadSegment& segment);
    void FillNames(Entry& entry, uint32_t layer);

    const CMapDbClient& m_client;
    Entry m_entries[kEntries];
    int m_used = 0;
    int m_recent = -1;
    cvnRoadNameSet m_scratch;
    cvnRoadNameSet m_empty;
    uint32_t m_questions = 0;
    uint32_t m_fills = 0;
};
