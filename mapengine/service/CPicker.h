// What lies under a point of a map view: the distinct features near a screen or geographic
// point, kept as feature records until the next pick, and the text shown for one of them.
// Picking walks the session's features with a visitor; hits in one layer that show the same
// label (or, in merging layers, belong to one group) are kept once.
#pragma once

#include "IntRect.h"
#include "ScreenPoint.h"

#include <cstdint>

class CFeatureCursor;
class CFeatureRecord;
class CMapSession;

// The picked records in the order met. Each record and the cursor bound to it are the list's.
class CPickList {
public:
    CPickList() = default;
    ~CPickList();
    CPickList(const CPickList&) = delete;
    CPickList& operator=(const CPickList&) = delete;

    uint16_t Count() const { return static_cast<uint16_t>(m_lastIndex + 1); }
    bool IsEmpty() const { return m_lastIndex < 0; }
    CFeatureRecord* At(uint32_t index) const { return index < Count() ? m_items[index] : nullptr; }
    // 0 when the array cannot grow; the record stays the caller's then.
    int Append(CFeatureRecord* record);
    // Deletes every record and its cursor; the array stays.
    void Clear();
    uint32_t Capacity() const { return m_capacity; }

private:
    int32_t m_lastIndex = -1;
    uint32_t m_capacity = 1;
    uint32_t m_growStep = 5;
    CFeatureRecord** m_items = nullptr;   // engine pool; made on the first append
};

class CPicker {
public:
    explicit CPicker(CMapSession* session) : m_session(session) {}
    virtual ~CPicker();
    CPicker(const CPicker&) = delete;
    CPicker& operator=(const CPicker&) = delete;

    // Each pick replaces the previous results and returns their number. The first skipCount
    // hits are passed over; filter goes to the session's walk as is.
    uint16_t PickAt(ScreenPoint point, int32_t halfSize, int filter, uint32_t skipCount);
    // rect null: the square of PickAt.
    uint16_t PickInRect(ScreenPoint point, int filter, uint32_t skipCount, int32_t halfSize, const IntRect* rect);
    // Within radius metres of the geographic point.
    uint16_t PickAtGeo(double longitude, double latitude, double radius, int filter, uint32_t skipCount);

    // Null at or past the count. The record stays the picker's until the next pick or Clear.
    CFeatureRecord* GetAt(uint32_t index) const { return m_results.At(index); }
    uint16_t GetCount() const { return m_results.Count(); }
    bool IsEmpty() const { return m_results.IsEmpty(); }
    void Clear() { m_results.Clear(); }
    // The results and the describing cursor given up, while the session they came from lives.
    void Release();

    // The text of the index-th feature within radius metres of the point, the picker's own
    // cursor bound to record on it: its extended record's text when it has one, else its
    // description. Null when there is no such feature (record untouched); the text is valid
    // until that cursor moves.
    const char* DescribeAt(double longitude, double latitude, CFeatureRecord* record, double radius, int filter,
                           uint32_t index);
    // The text DescribeAt gives for the feature a record stands on; null when it has none.
    static const char* DescribedText(CFeatureRecord& record);

private:
    IntRect GeoPickRect(double longitude, double latitude, double radius, ScreenPoint* point) const;

    CPickList m_results;
    CMapSession* m_session;
    CFeatureCursor* m_describeCursor = nullptr;
};
