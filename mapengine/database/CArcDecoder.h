// The map set's holder of one arc-record decoder (record kind 17): turns the loaded arc into a
// road segment in either direction, and finds the arc of a segment, of a segment end key or of
// a junction arm at a point. The holder keeps the last loaded arc, so repeated questions about
// one segment read nothing. One query session's thread only.
#pragma once

#include "CMapSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoadSegment.h"
#include "GeoTypes.h"

#include <cstdint>

class IRoadRecordAccess;
struct CMapRoutingRecord;

// One end of a road feature's segment, as callers name it.
struct CFeatureEndKey {
    uint32_t recordNumber = 0;
    uint16_t value = 0;
    uint16_t node = 0;
    uint8_t mapIndex = 0;
    uint8_t level = 0;
};

struct CArcInfo {
    static constexpr uint32_t kFlagBit = 0x80000000u;

    uint32_t lengthAndFlag = 0;   // bits 0-30 length, bit 31 set when the flag word is non-zero
    CRoadSegment segment;
    uint32_t cost = 0;
    uint32_t turnMask = 0;        // of the chosen direction and mode
    uint32_t cellNumber = 0;
    uint16_t recordIndex = 0;
    uint8_t farArm = CArcRecordDecoder::kNoArm;
    uint8_t nearArm = CArcRecordDecoder::kNoArm;
};

class CArcDecoder final : public CMapSetPart {
public:
    static constexpr uint16_t kNodeMask = 0x1FFF;
    static constexpr uint16_t kNoLayer = 0xFFFF;

    // Match types of MatchSegment and FindSegment.
    static constexpr int kMatchFirst = 0;
    static constexpr int kMatchSecond = 1;
    static constexpr int kMatchBoth = 2;

    // Creates the kind-17 decoder over the layer data, marked to be reloaded; Decoder() is
    // null when none could be made. access must outlive the holder.
    CArcDecoder(CLayerData* layerData, IRoadRecordAccess& access);
    ~CArcDecoder() override;
    CArcDecoder(const CArcDecoder&) = delete;
    CArcDecoder& operator=(const CArcDecoder&) = delete;

    CArcRecordDecoder* Decoder() const { return m_decoder; }
    // 1 when the decoder holds a record that loaded.
    int IsValid() const;

    // Loads the arc at pos unless it is the loaded one; 1 when the decoder holds a valid record.
    int LoadRange(const CFeaturePos& pos);
    // The arc of (cell, record) in the level's arc layer of the map; 0 when the map is
    // unknown, the level is out of range or unset, or the layer is not of kind 17.
    int LoadByAddress(uint32_t mapIndex, uint32_t level, uint32_t cellNumber, uint32_t recordIndex);

    // The loaded arc as a segment, turned round when reversed; level goes to attribute bits
    // 0-2. The caller has loaded an arc.
    void DecodeSegment(uint32_t level, int reversed, CRoadSegment* out) const;
    // mode 0 or 1 chooses the turn masks.
    void DecodeArcInfo(uint32_t level, int reversed, int mode, CArcInfo* out) const;
    // The loaded arc's length: the stored one or, as the map's arc records store none, the
    // distance of its ends in length units, at least 1 (a length of 0 marks a blocked entry).
    uint32_t Length() const;

    // 1 when the loaded arc is the segment's (match type: which end nodes must agree).
    int MatchSegment(const CRoadSegment& segment, int matchType) const;
    // Loads the arc of a segment of a detail map; 1 when found.
    int FindSegment(const CRoadSegment& segment, int matchType, uint32_t level);

    // key null: the first arc at the point. selector null: either end; 1 end A, else end B.
    int MatchEndKey(uint32_t mapIndex, const CFeatureEndKey* key, const int* selector) const;
    // point doubled, as in segments.
    int FindByEndKey(GeoMapPoint doubledPoint, uint32_t mapIndex, uint32_t level, const CFeatureEndKey* key,
                     const int* selector);
    // 1 when the arc has the arm number at the point; off its ends only kNoArm matches.
    int MatchEndArm(GeoMapPoint point, uint8_t arm) const;
    int FindByEndArm(GeoMapPoint point, uint32_t mapIndex, uint32_t level, uint8_t arm);

private:
    // The level's arc layer of a detail map with its layer id; 0 when there is none.
    int ArcLayer(uint32_t mapIndex, uint32_t level, bool detailOnly, uint32_t* layerIndex, uint16_t* layerId);
    template <class Match>
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint point, Match match);

    IRoadRecordAccess& m_access;
    CArcRecordDecoder* m_decoder = nullptr;
    bool m_reload = true;
};
