// The ranked hits of a place search: the record kept per hit, the bounded list that takes the
// hits in key order (or unordered, keeping the best ones), duplicate and same-place tests, the
// merge of several maps' lists and the stepping through a list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kPlaceOk = 0;
constexpr int kPlaceNoFurtherEntry = static_cast<int>(0x80040000u);
constexpr int kPlaceBadState = static_cast<int>(0x80040003u);
constexpr int kPlaceIndexOutOfRange = static_cast<int>(0x80040004u);

// Directions of stepping.
constexpr int kPlaceStepCurrent = 0;
constexpr int kPlaceStepNext = 1;
constexpr int kPlaceStepPrevious = 2;
constexpr int kPlaceStepFirst = 3;
constexpr int kPlaceStepLast = 4;

struct CPlaceRecord {
    static constexpr unsigned kNameBytes = 100;
    static constexpr unsigned kTextBytes = 256;

    uint16_t category = 0xFFFF;
    uint16_t subcategory = 0xFFFF;
    int32_t position[3] = {0, 0, 0};   // the feature's place in its layer
    int32_t placeId = 0;
    int32_t recordNumber = -1;
    int32_t uniqueNumber = 0;
    uint16_t lineFlag = 0;
    double minX = 0.0;
    double minY = 0.0;
    char name[kNameBytes + 1] = {};
    char texts[kTextBytes + 1] = {};

    void Reset();
    // Takes an identifier: top byte 0xF8 names a database record (low 24 bits), any other
    // value is a place identifier.
    void SetIdentifier(int32_t identifier);
    // Cut at a character boundary (UTF-8 lengths when utf8) to the field's room.
    void SetName(const char* text, bool utf8);
    void SetTexts(const char* text, bool utf8);
    // Appends while the joined texts are shorter than the field; false when full.
    bool AppendText(const char* text, bool utf8);
};

// Copies at most room bytes of text, never splitting a character, and terminates; the bytes
// copied.
unsigned PlaceCopyCut(char* out, unsigned room, const char* text, bool utf8);

struct CPlaceResultEntry {
    int16_t mapIndex = 0;   // merged lists only
    uint32_t key = 0;       // smaller is better
    CPlaceRecord record;
};

// The place database's answers that decide whether two records are the same place.
class IPlaceIdentity {
public:
    virtual ~IPlaceIdentity() = default;
    // The place identifier of a database record, 0 when unknown.
    virtual int32_t PlaceIdOfRecord(int32_t recordNumber) = 0;
    // The database record of a place at a feature position, -1 when unknown.
    virtual int32_t RecordOfPlace(int32_t placeId, const int32_t position[3]) = 0;
};

// Both records are the same place of the database; looked-up numbers are stored in them.
bool SamePlace(CPlaceRecord& a, CPlaceRecord& b, IPlaceIdentity& identity);
// The candidate repeats the entry's place (unique number, or corner, name and texts).
bool IsDuplicatePlace(const CPlaceRecord& candidate, const CPlaceRecord& entry, bool byUniqueNumber);
// Order of ranked entries: <0, 0, >0. Keys compare unsigned, then line flag and position.
int ComparePlaceEntries(const CPlaceResultEntry& a, const CPlaceResultEntry& b);

class CPlaceResultList {
public:
    // More entries than this cannot be allocated; such a list refuses every insertion.
    static constexpr int kMaxCapacity = 10324440;

    // capacity <= 0 counts as 1; entries are reallocated only when the capacity changes.
    void Reset(int capacity);
    void SetSorted(bool sorted) { m_sorted = sorted; }

    // The index of the entry that takes the key, or -1 when the candidate is refused; the
    // caller copies the candidate into it.
    int Insert(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber);
    // True when the candidate was handled: a same place was found (and takes the nearer key),
    // or it cannot enter the full list. The list order is not restored.
    bool ReplaceIfNearer(uint32_t key, const CPlaceRecord& candidate, IPlaceIdentity& identity);
    // The engine's offer: replacement first when identity is given, else insertion and copy.
    // The inserted index, or -1.
    int Offer(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber, IPlaceIdentity* identity);
    // Merges a sorted list into this one in entry order, tagging its entries with mapIndex;
    // what sorts after a full list falls out.
    void Merge(const CPlaceResultList& other, int16_t mapIndex);
    void Sort();
    void Clear();

    int Capacity() const { return m_capacity; }
    int Count() const { return m_count; }
    uint32_t WorstKey() const { return m_worstKey; }
    bool IsSorted() const { return m_sorted; }
    bool IsFull() const { return m_count >= m_capacity; }
    const CPlaceResultEntry& At(int index) const { return m_entries[m_order[static_cast<size_t>(index)]]; }
    CPlaceResultEntry& At(int index) { return m_entries[m_order[static_cast<size_t>(index)]]; }

private:
    int InsertSorted(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber);
    int InsertUnsorted(uint32_t key, const CPlaceRecord& candidate, bool byUniqueNumber);
    void ShiftUp(int from, int last);

    // Entries stay where they were written; the ranks move through m_order (rank -> entry),
    // so that an insertion shifts indices, not whole records.
    std::vector<CPlaceResultEntry> m_entries;
    std::vector<uint32_t> m_order;
    int m_capacity = 0;
    int m_count = 0;
    uint32_t m_worstKey = 0;
    bool m_sorted = true;
};

// Stepping through the entries of a result list: the navigation index and the steps delivered
// since the last reset (the first next step after a reset delivers entry 0).
class CPlaceResultCursor {
public:
    void Reset()
    {
        m_index = 0;
        m_delivered = 0;
    }
    // The entry of a step over visible entries into *entry; 0 or an error code.
    int Step(int how, int visibleCount, int* entry);
    // Jumps to an entry: 0x80040004 outside the visible entries.
    int StepTo(int index, int visibleCount);
    int Index() const { return m_index; }
    int Delivered() const { return m_delivered; }

private:
    int m_index = 0;
    int m_delivered = 0;
};
