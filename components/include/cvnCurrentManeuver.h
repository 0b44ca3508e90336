// The current maneuver (item 0x03000009): the next turn of a road route with its time,
// distance, type and texts, and the route calculation's detail records of it. The record owns
// its text and both lists; a copy duplicates them, so two records never share anything.
//
// No byte form: the record only travels between items inside the process. Serialize and
// DeSerialize are the serial-object defaults (an error-log line, -1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CRoadSegment.h"
#include "cvnSerialObject.h"

// The meanings of the nested fields belong to the route calculation; this side copies them.
struct cvnManeuverTextQuad {
    std::u16string texts[4];
    uint16_t values[2] = {0, 0};
};

struct cvnManeuverTextPair {
    std::u16string texts[2];
    int32_t number = 0;
    uint16_t values[2] = {0, 0};
};

// Copies are deep, element by element; Release empties it.
struct cvnManeuverDetail {
    void Release();

    std::vector<cvnManeuverTextQuad> quads;
    std::vector<std::vector<cvnManeuverTextPair>> groups;
    std::vector<CRoadSegment> segments;
    uint16_t values[2] = {0, 0};
    int32_t number = 0;
};

// Copies are deep, detail by detail; Release empties it.
struct cvnManeuverDetailList {
    void Release();

    std::vector<cvnManeuverDetail> details;
    int32_t value = 0;
};

class cvnManeuverTextList {
public:
    // The count is 16 bits.
    static constexpr size_t kMaxEntries = 0xFFFF;

    struct Entry {
        std::u16string text;
        uint16_t values[2] = {0, 0};
    };

    cvnManeuverTextList() = default;
    // A copy carries the first text and the entries; its second text stays empty (nothing on
    // this side reads it).
    cvnManeuverTextList(const cvnManeuverTextList& other);
    cvnManeuverTextList& operator=(const cvnManeuverTextList& other);

    void Release();

    uint16_t Count() const { return static_cast<uint16_t>(m_entries.size()); }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // Keeps the first kMaxEntries, so that the count always matches the entries.
    void SetEntries(std::vector<Entry> entries);

    std::u16string texts[2];

private:
    std::vector<Entry> m_entries;
};

class cvnCurrentManeuver_t : public cvnSerialObject {
public:
    cvnCurrentManeuver_t() = default;
    cvnCurrentManeuver_t(const cvnCurrentManeuver_t& other);
    cvnCurrentManeuver_t& operator=(const cvnCurrentManeuver_t& other);
    ~cvnCurrentManeuver_t() override = default;

    // Takes the other's numbers and flag and a copy of its text and lists (null where it has
    // none). All copies are made before anything is replaced: a failed allocation leaves this
    // record as it was.
    void Assign(const cvnCurrentManeuver_t& other);
    // Releases the text and both lists: the empty record (all numbers 0).
    void Reset();

    // Null when there is none.
    const char16_t* Text() const { return m_text.get(); }
    // A zero-terminated copy; null for none.
    void SetText(const char16_t* text);
    const cvnManeuverDetailList* DetailList() const { return m_detailList.get(); }
    cvnManeuverDetailList* DetailList() { return m_detailList.get(); }
    void SetDetailList(std::unique_ptr<cvnManeuverDetailList> list) { m_detailList = std::move(list); }
    const cvnManeuverTextList* TextList() const { return m_textList.get(); }
    cvnManeuverTextList* TextList() { return m_textList.get(); }
    void SetTextList(std::unique_ptr<cvnManeuverTextList> list) { m_textList = std::move(list); }

    int32_t time = 0;      // seconds to the maneuver
    int32_t distance = 0;  // metres to the maneuver
    int32_t value3 = 0;    // the producer's
    int32_t remainingDistance = 0;  // metres; the arrival highlight compares it
    int16_t index = 0;     // in the route's maneuver list
    int32_t type = 0;
    int32_t subType = 0;
    uint8_t flag = 0;

private:
    std::unique_ptr<char16_t[]> m_text;
    std::unique_ptr<cvnManeuverDetailList> m_detailList;
    std::unique_ptr<cvnManeuverTextList> m_textList;
};
