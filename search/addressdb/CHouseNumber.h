// House numbers as the address search compares them: a text whose trailing digit run is its
// value and whatever stands before that run its prefix, and the number ranges of street sides
// that a typed number is matched against.
#pragma once

#include "DbStreetNames.h"

class CDbCollation;

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr size_t kHouseNumberChars = 12;
constexpr uint16_t kHouseNumberOdd = 0x20;

struct CHouseNumber {
    char text[kHouseNumberChars + 1] = {};
    int16_t position = -1;   // first digit of the trailing run; -1 without digits
    uint16_t flags = 0;
    uint32_t value = 0;

    // Takes the first 12 characters of text (null counts as empty) and parses them.
    void Set(const char* text);
};

// Fills position, flags and value from the number's text.
void ParseHouseNumber(CHouseNumber& number);
// A number without digits orders first; then the prefix (a-z folded), then the value.
int CompareHouseNumbers(const CHouseNumber& a, const CHouseNumber& b);

constexpr uint32_t kHouseSideValid = 0x01;
constexpr uint32_t kHouseSideFirst = 0x10;
constexpr uint32_t kHouseSideMixed = 0x20;
constexpr uint32_t kHouseSideOdd = 0x40;

// One side of one street record.
struct CHouseRangeSide {
    uint32_t flags = 0;
    int32_t record = -1;
    CHouseNumber low;
    CHouseNumber high;
    char zip[kHouseNumberChars + 1] = {};
};

// Valid side, a number with digits, of the side's parity unless the side is mixed, and between
// its ends.
bool IsInHouseRange(const CHouseRangeSide& side, const CHouseNumber& number);
// 0 inside the side's range; else the smallest value difference to an end whose number stands
// at the same position behind the same prefix (a-z folded); 0xFFFFFFFF when no end compares.
uint32_t HouseRangeDistance(const CHouseRangeSide& side, const CHouseNumber& number);

// The address of one street record, both sides: texts as the record reader gives them (101
// bytes each) and the side's parity code (0 even, 1 odd, 2 mixed, 3 undefined).
struct CSegmentAddress {
    struct Side {
        char from[kDbNameBuffer] = {};
        char to[kDbNameBuffer] = {};
        char city[kDbNameBuffer] = {};
        char zip[kDbNameBuffer] = {};
        char state[kDbNameBuffer] = {};
        char settlement[kDbNameBuffer] = {};
        int32_t parity = 3;
    };
    uint32_t hasNumbers = 0;
    Side sides[2];
};

// Order of two house-number texts for display (101-byte texts at most): digit-only texts by
// value; otherwise the texts before their trailing digits (under the collation, primary only,
// unless both begin with a number, whose value then decides), then the trailing values.
int CompareHouseNumberTexts(const CDbCollation& collation, const char* a, const char* b);

// The smallest and the largest number text of a street's sides, from- and to-numbers alike;
// empty texts and "0" do not count. The largest starts at "0"; the smallest is "0" when
// nothing was added.
class CHouseNumberBounds {
public:
    explicit CHouseNumberBounds(const CDbCollation& collation) : m_collation(collation) {}
    void Add(const CSegmentAddress& address);
    // smallest and largest: 101 bytes each.
    void Get(char* smallest, char* largest) const;

private:
    void Offer(const char* text);

    const CDbCollation& m_collation;
    bool m_any = false;
    char m_smallest[kDbNameBuffer] = {};
    char m_largest[kDbNameBuffer] = "0";
};

// The numbered sides of a street's records and the sides a typed number lies on. The state of
// a street keeps one, refilled when the street changes and reused for every number typed.
class CHouseRangeList {
public:
    // Whether the number can be placed on the record's geometry.
    using Locator = std::function<bool(int32_t record, const CHouseNumber& number)>;

    // Empties the sides, the candidates and the query.
    void Clear();
    // Adds both sides of a record; a side numbered "0" to "0" is left out. False when the list
    // cannot grow (it stays as it was).
    bool AddRecord(int32_t record, const CSegmentAddress& address);

    // The sides the number lies on and can be placed on; the same text as the last query keeps
    // the candidates. True when they lie in more than one zip code.
    bool MatchQuery(const CHouseNumber& number, const Locator& locate);
    // Among the candidates (of the zip code, when one is given), the innermost of nested ranges:
    // its index into Sides(), or -1.
    int32_t ChooseCandidate(const char* zip) const;

    const std::vector<CHouseRangeSide>& Sides() const { return m_sides; }
    const std::vector<int32_t>& Candidates() const { return m_candidates; }
    const std::vector<int32_t>& ZipCandidates() const { return m_zipCandidates; }

private:
    CHouseNumber m_query;
    std::vector<CHouseRangeSide> m_sides;
    std::vector<int32_t> m_candidates;
    std::vector<int32_t> m_zipCandidates;
};
