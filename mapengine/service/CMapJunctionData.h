// The road network's junction data over a map set's own readers: junction words and key bytes
// from the arc (or chain) records through the segment geometry, restrictions and key pairs from
// the junction rule tiles, sign records from the sign tiles, sign blocks from the arcs' links
// and symbol bytes from the road features. One query session's thread only; the readers must
// outlive the adapter.
#pragma once

#include "CRecordDecoder.h"
#include "IJunctionData.h"

#include <cstdint>
#include <vector>

class CArcDecoder;
class CJunctionRules;
class CRestrictionLoader;
class CSegmentAttributeReader;
class CSegmentGeometry;
class IRoadRecordAccess;

class CMapJunctionData final : public IJunctionData {
public:
    // The arcs are the geometry's decoder; access finds the arcs at a junction.
    CMapJunctionData(CSegmentGeometry& geometry, CJunctionRules& rules, CRestrictionLoader& signs,
                     CSegmentAttributeReader& features, IRoadRecordAccess& access);

    // End A reads the segment turned round: its mask in that sense and its key byte there.
    int GetJunctionWords(const CRoadSegment& segment, int end, uint32_t level, CJunctionWords& out) override;
    int GetKeyByte(const CRoadSegment& segment, uint32_t level, uint8_t& key) override;
    // first: a timed rule blocks the turn at the time; second and third: turn rules of kinds 0
    // and 1 between the two arms. Key bytes are read at the top level.
    int GetRestriction(const CRoadSegment& from, const CRoadSegment& to, const CDateTime* time,
                       CRestrictionFlags& out) override;

    // A sign record is a panel item: its data the key bytes, its elements the texts, grouped
    // by row (values: the element's value, type and number; number: its column). Valid until
    // the next load.
    int LoadSignTile(GeoMapPoint point, uint32_t layer) override;
    uint32_t GetSignRecordCount() override;
    const CSignRecord* GetSignRecord(uint32_t index) override;
    uint8_t GetTileByte(uint32_t position) override;
    int FindArcLeaving(GeoMapPoint point, uint32_t layer, uint8_t key, uint32_t level, CRoadSegment& out) override;
    // The kind-2 turn rules of the junction's rule tile; a tile without any gives no pairs.
    int GetKeyPairs(GeoMapPoint junction, uint32_t layer, uint8_t (*pairs)[2], uint32_t room,
                    uint32_t& count) override;
    int BeginArcsAt(GeoMapPoint junction, uint32_t layer, uint32_t level) override;
    int NextArcAt(CRoadSegment& arc, uint8_t& key) override;
    // The blocks are the arc's two links, end A's first: words present flag, cell, record,
    // length, cost, flag word; a block's point is the arc it names (cell, record), and the
    // reference point the arc's own address.
    int GetSignBlocks(const CRoadSegment& segment, CArcSignBlocks& out) override;
    int LoadSignArc(const CSignBlock& block, uint32_t layer, uint32_t levelSlot, CArcSignBlocks& out) override;
    int DecodeSignArc(bool directionFlag, CRoadSegment& out) override;
    int GetSymbolByte(const CRoadSegment& segment, uint8_t& symbol) override;

private:
    struct ArcAt {
        CRoadSegment arc;
        uint8_t key;
    };

    // The loaded arc's blocks.
    void FillBlocks(CArcSignBlocks& out) const;

    CSegmentGeometry& m_geometry;
    CArcDecoder& m_arcs;
    CJunctionRules& m_rules;
    CRestrictionLoader& m_signs;
    CSegmentAttributeReader& m_features;
    IRoadRecordAccess& m_access;

    bool m_tileLoaded = false;
    std::vector<CSignRecord> m_records;
    std::vector<CSignRecordText> m_texts;
    std::vector<ArcAt> m_arcsAt;
    size_t m_nextArc = 0;
    bool m_signArc = false;
    uint32_t m_signArcLevel = 0;
    CFeaturePos m_signArcAt;
};
