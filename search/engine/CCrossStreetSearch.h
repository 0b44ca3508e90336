// Cross streets of a street: the street's features are walked over the road network, the
// segments met at each segment end give the names of the streets that cross it, each with its
// junction. The results are sorted and de-duplicated by name and junction, and stepped in
// full-name order (the three filter texts stay empty: no caller types them).
//
// Names are the map's 8-bit street texts: part markers 0x10 (P0), 0x11 (P1), 0x09 (P2) and
// 0x03 (P3, followed directly by the base text before the first marker). The full name is
// P0 P3 P2 P1 joined by single blanks and trimmed at both ends, so an empty inner part leaves a
// double blank; the base name is P3.
//
// The map is read through ICrossStreetMap: the street records and features of the map's
// address searcher, the road network of its session, the street layer's collation. Map data is
// outside input: at most 255 features per street record, at most 10 names per segment, texts
// cut to 100 bytes.
#pragma once

#include "CRoadSegment.h"
#include "MapPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A feature position of a street record (12 bytes).
struct CrossStreetFeature {
    int32_t words[3] = {0, 0, 0};
};

struct CrossStreetPrefixWord {
    std::string word;
    uint16_t value = 0xFFFF;
};

class ICrossStreetMap {
public:
    virtual ~ICrossStreetMap() = default;
    // The street records of a street index, or the searcher's error.
    virtual int32_t StreetRecordsOfIndex(int32_t streetIndex, std::vector<int32_t>& records) = 0;
    // The groups of street records matching the key; false without a street index.
    virtual bool StreetRecordsOfKey(const uint32_t key[2], std::vector<std::vector<int32_t>>& groups) = 0;
    // At most capacity feature positions; 0x80040008 when the record has more.
    virtual int32_t StreetFeatures(int32_t record, CrossStreetFeature* out, int capacity, int* count) = 0;
    // The record's stored name and its four address texts.
    virtual bool StreetTexts(int32_t record, char (&name)[101], char (&areas)[4][101]) = 0;
    virtual bool IsMetroAreaName(const char* text) = 0;
    // The name index of the feature's text record (-1 none).
    virtual int32_t FeatureNameIndex(const CrossStreetFeature& feature) = 0;
    // Whether the routing configuration has a level layer or a speed category for the feature's layer.
    virtual bool HasRoutingLayer(const CrossStreetFeature& feature) = 0;
    virtual void FeatureSegments(const CrossStreetFeature& feature, std::vector<CRoadSegment>& out) = 0;
    // False when the segment's attributes cannot be read.
    virtual bool ReadSegment(const CRoadSegment& segment) = 0;
    virtual void ConnectedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) = 0;
    // The name index of the text of the segment's feature (-1 none).
    virtual int32_t SegmentNameIndex(const CRoadSegment& segment) = 0;
    // Up to 10 names of the segment.
    virtual void SegmentNames(const CRoadSegment& segment, std::vector<std::string>& out) = 0;
    virtual bool ToDegrees(int32_t x, int32_t y, MapPoint* out) = 0;
    // The street layer's collation: <0, 0, >0; CompareN over the first n characters.
    virtual int Compare(const char* a, const char* b) = 0;
    virtual int CompareN(const char* a, const char* b, size_t n) = 0;
    // The street layer's first prefix word list and its split index; empty when none.
    virtual const std::vector<CrossStreetPrefixWord>& PrefixWords(size_t* splitIndex) = 0;
};

struct CrossStreetNameParts {
    char part[4][101] = {};
};

class CCrossStreetList {
public:
    static constexpr int kMaxFeatures = 255;
    static constexpr int kStepCurrent = 0;
    static constexpr int kStepNext = 1;
    static constexpr int kStepPrevious = 2;
    static constexpr int kStepFirst = 3;
    static constexpr int kStepLast = 4;
    static constexpr int32_t kNone = static_cast<int32_t>(0x80040003u);
    static constexpr int32_t kBadDirection = static_cast<int32_t>(0x80040009u);
    static constexpr int32_t kAtEnd = 1;
    static constexpr size_t kTextBytes = 101;
    static constexpr int kTexts = 6;

    // The map view stays the caller's. Null when the list cannot be allocated.
    static std::unique_ptr<CCrossStreetList> Create(ICrossStreetMap* map);
    ~CCrossStreetList();
    CCrossStreetList(const CCrossStreetList&) = delete;
    CCrossStreetList& operator=(const CCrossStreetList&) = delete;

    int32_t SearchByStreetKey(const uint32_t key[2]);
    int32_t SearchByStreetIndex(int32_t streetIndex);
    uint16_t Count() const { return static_cast<uint16_t>(m_results.size()); }
    // 0 with out at the result's six texts of kTextBytes each (full name, base name, the
    // street's four address texts); kAtEnd at either end or with nothing to show.
    int32_t Step(int how, const char** out);
    // The junction of the last stepped result, in map units.
    bool CurrentJunction(int32_t* x, int32_t* y) const;

    // P0..P3 of a stored name.
    static void SplitName(const char* text, CrossStreetNameParts* parts);
    // "P0 P3 P2 P1" trimmed at both ends (inner blanks kept), at most 100 bytes.
    static void FullName(const CrossStreetNameParts& parts, char (&out)[kTextBytes]);
    // P0 P3 P2 P1 joined by single blanks, empty parts left out.
    static void DisplayName(const CrossStreetNameParts& parts, char (&out)[kTextBytes]);

private:
    struct Record {
        char name[kTextBytes] = {};
        int32_t nameIndex = -1;
        char areas[4][kTextBytes] = {};
        int32_t x = 0, y = 0;
    };
    struct Result {
        char texts[kTexts][kTextBytes] = {};
        int32_t x = 0, y = 0;
        uint16_t prefixIndex = 0xFFFF;
    };

    explicit CCrossStreetList(ICrossStreetMap* map) : m_map(map) {}
    void Empty();
    int32_t CollectStreet(int32_t record);
    void BuildResults();
    int32_t Finish();
    void Filter();

    ICrossStreetMap* m_map;
    std::vector<Record> m_collected;
    std::vector<std::unique_ptr<Result>> m_results;
    // Results by base name, then full name; the index array by full name.
    std::vector<const Result*> m_byBase;
    std::vector<uint16_t> m_byFull;
    std::vector<uint16_t> m_prefixesInUse;
    std::vector<CrossStreetPrefixWord> m_prefixEntries;
    std::vector<const Result*> m_filtered;
    bool m_isFiltered = false;
    uint16_t m_current = 0xFFFF;
    uint16_t m_startA = 0;
    uint16_t m_startB = 0xFFFF;
    char m_textA[kTextBytes] = {};
    char m_textB[kTextBytes] = {};
    char m_textC[kTextBytes] = {};
};
