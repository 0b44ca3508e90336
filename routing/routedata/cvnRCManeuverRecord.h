// The maneuvers of a calculated route as the route's maneuver list carries them: one record
// per maneuver, with its texts and its owned item list and extra object, and a locked table of
// records. Copies are deep: a copy owns texts, items and extra of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// An entry of a maneuver's item list, and the extra object: each copies itself.
class cvnRCManeuverEntry {
public:
    virtual ~cvnRCManeuverEntry() = default;
    // Null when memory runs out.
    virtual cvnRCManeuverEntry* Clone() const = 0;
};

struct cvnRCManeuverItems {
    std::vector<std::unique_ptr<cvnRCManeuverEntry>> entries;
    uint16_t value = 0;
};

class cvnRCManeuverRecord {
public:
    static constexpr int32_t kClearedMarker = 0xFFFF;
    static constexpr uint8_t kNoTag = 255;

    cvnRCManeuverRecord() { Clear(); }
    cvnRCManeuverRecord(const cvnRCManeuverRecord& other) : cvnRCManeuverRecord() { Assign(other); }
    cvnRCManeuverRecord& operator=(const cvnRCManeuverRecord& other)
    {
        Assign(other);
        return *this;
    }
    ~cvnRCManeuverRecord() { Clear(); }

    // The cleared record: marker 0xFFFF, the other values 0, no texts, items or extra; flagB
    // and the second text's tag stay. 0.
    int Clear();
    // A null or empty text is kept as null. 0; -1 when memory runs out (no text then).
    int SetText(const char16_t* text);
    // As SetText; the tag is stored in every case.
    int SetSecondText(const char16_t* text, uint8_t tag);
    // Copies every value, both texts and deep copies of items and extra (nothing for itself).
    void Assign(const cvnRCManeuverRecord& other);
    // Takes ownership of the item list and the extra object (null frees them).
    void SetItems(cvnRCManeuverItems* items);
    void SetExtra(cvnRCManeuverEntry* extra);

    int32_t GetType() const { return type; }
    int32_t GetSubtype() const { return subtype; }
    int32_t GetDistance() const { return distance; }
    int32_t GetDuration() const { return duration; }
    int32_t GetSegmentIndex() const { return segmentIndex; }
    uint8_t GetFlag() const { return flag; }
    const char16_t* GetText() const { return m_text.get(); }
    const char16_t* GetSecondText() const { return m_secondText.get(); }
    uint8_t GetSecondTextTag() const { return m_secondTextTag; }
    const cvnRCManeuverItems* GetItems() const { return m_items.get(); }
    const cvnRCManeuverEntry* GetExtra() const { return m_extra.get(); }

    int32_t type = 0;
    int32_t subtype = 0;
    int32_t distance = 0;  // metres
    int32_t duration = 0;  // seconds
    int32_t segmentIndex = 0;
    int32_t marker = kClearedMarker;
    uint16_t code = 0;
    uint8_t flag = 0;
    int32_t value = 0;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;

private:
    std::unique_ptr<char16_t[]> m_text;
    std::unique_ptr<char16_t[]> m_secondText;
    uint8_t m_secondTextTag = kNoTag;
    std::unique_ptr<cvnRCManeuverItems> m_items;
    std::unique_ptr<cvnRCManeuverEntry> m_extra;
};

// The records of a maneuver list, guarded by one lock.
class cvnRCManeuverTable {
public:
    uint32_t GetCount() const;
    // A deep copy of the record at index into out: 0; -1 (out unchanged) for an index out of
    // range or an empty slot.
    int GetManeuver(cvnRCManeuverRecord& out, uint32_t index) const;
    // Appends a record the table owns (a null one is kept as an empty slot).
    void Append(std::unique_ptr<cvnRCManeuverRecord> record);

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<cvnRCManeuverRecord>> m_records;
};
