// The cross-street search's view of one map: the street records, feature references and texts
// of the map's address searcher, and the road network of the map set's default session.
//
// A street's feature reference (12 bytes) names its road feature: map index, the feature's map
// layer (the street layer's name-group member of the reference's column), record number,
// element index. The routing configuration gives the map layer's level
// (its level layer, else a speed category); the feature's segments are those of its shape
// edges at that level in the session's road network. A name index is the name offset of a
// feature's text record in its level layer.
//
// Map data is outside input: at most kMaxRecords street records per search, kMaxEdges segments
// per feature, 10 names per segment, every text cut to 100 bytes.
#pragma once

#include "CCrossStreetSearch.h"
#include "CMapDbClient.h"

#include <cstdint>
#include <vector>

class CAddressSearcher;
class IMapDbSession;

class CMapCrossStreets final : public ICrossStreetMap {
public:
    static constexpr int32_t kMaxRecords = 255;
    static constexpr uint32_t kMaxEdges = 4096;

    // Both stay the caller's and must outlive the view.
    CMapCrossStreets(CAddressSearcher* searcher, IMapDbSession* session);

    // The feature reference as the searcher delivers it: {map index | map layer << 16,
    // record number, element index}.
    static CrossStreetFeature FeatureOfReference(uint16_t mapIndex, uint16_t mapLayer, int32_t record,
                                                 uint16_t element);

    int32_t StreetRecordsOfIndex(int32_t streetIndex, std::vector<int32_t>& records) override;
    bool StreetRecordsOfKey(const uint32_t key[2], std::vector<std::vector<int32_t>>& groups) override;
    int32_t StreetFeatures(int32_t record, CrossStreetFeature* out, int capacity, int* count) override;
    bool StreetTexts(int32_t record, char (&name)[101], char (&areas)[4][101]) override;
    bool IsMetroAreaName(const char* text) override;
    int32_t FeatureNameIndex(const CrossStreetFeature& feature) override;
    bool HasRoutingLayer(const CrossStreetFeature& feature) override;
    void FeatureSegments(const CrossStreetFeature& feature, std::vector<CRoadSegment>& out) override;
    bool ReadSegment(const CRoadSegment& segment) override;
    void ConnectedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override;
    int32_t SegmentNameIndex(const CRoadSegment& segment) override;
    void SegmentNames(const CRoadSegment& segment, std::vector<std::string>& out) override;
    bool ToDegrees(int32_t x, int32_t y, MapPoint* out) override;
    int Compare(const char* a, const char* b) override;
    int CompareN(const char* a, const char* b, size_t n) override;
    const std::vector<CrossStreetPrefixWord>& PrefixWords(size_t* splitIndex) override;

private:
    // The records of the full-name range that starts at the record (the record alone when the
    // range cannot be counted); false when the record cannot be read.
    bool RecordsFrom(int32_t record, std::vector<int32_t>& records, uint32_t* error);

    CAddressSearcher* m_searcher;
    IMapDbSession* m_session;
    CMapDbClient m_client;
    // The searcher's prefix list as last read: words in list order, each with its main word.
    std::vector<CrossStreetPrefixWord> m_prefixes;
};
