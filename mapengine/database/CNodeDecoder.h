// The map set's holder of one chain-record decoder (record kind 18): the super arcs of the
// approximated map. Turns a chain entry into a road segment, follows a road feature from its
// chain reference across chain records to the entry that holds a segment, and finds the chain
// record that starts or ends with a segment. One query session's thread only; the decoder may
// hold another record after any lookup.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CMapSet.h"
#include "CRoadRecordDecoders.h"
#include "CRoadSegment.h"

#include <cstdint>

class IRoadRecordAccess;

// A road feature's piece between two nodes.
struct CSegmentKey {
    uint32_t recordNumber = 0;
    uint16_t value = 0;
    uint8_t mapIndex = 0;
    uint8_t level = 0;
    uint16_t firstNode = 0;    // 13 bits used
    uint16_t secondNode = 0;
};

// Where a feature of the approximated map starts in the chain records.
struct CChainRef {
    uint32_t cellNumber = 0;
    uint16_t recordIndex = 0;
    uint16_t entryIndex = 0;
};

class CNodeDecoder final : public CMapSetPart {
public:
    static constexpr uint16_t kNoLayer = 0xFFFF;
    static constexpr uint32_t kChainRefBytes = 8;

    // The kind-18 decoder over the layer data, marked to be reloaded; Decoder() is null when
    // none could be made. access must outlive the holder.
    CNodeDecoder(CLayerData* layerData, IRoadRecordAccess& access);
    ~CNodeDecoder() override;
    CNodeDecoder(const CNodeDecoder&) = delete;
    CNodeDecoder& operator=(const CNodeDecoder&) = delete;

    CChainRecordDecoder* Decoder() const { return m_decoder; }
    int IsValid() const;

    int LoadRange(const CFeaturePos& pos);
    // A record of a layer; 0 for kNoLayer or an unknown layer.
    int LoadByAddress(uint32_t cellNumber, uint32_t recordIndex, uint32_t layerIndex);
    // The same in the configured super arc layer; 0 when none is configured.
    int LoadBorderNode(uint32_t cellNumber, uint32_t recordIndex);

    uint32_t GetEntryCount() const;
    // The loaded chain's length: the stored one or, as the map's chain records store none, the
    // distance along its points in length units, at least 1 (a length of 0 marks a blocked
    // entry).
    uint32_t Length() const;
    // 0 when index is not below the entry count.
    int GetEntry(uint32_t index, CSegmentKey* out) const;
    // Fills out from the entry, keeping the bits of out the entry does not set; turned round
    // when reversed. 0 when index is not below the entry count; isFirst (may be null) tells
    // whether the entry is the first.
    int GetEntrySegment(uint32_t index, CRoadSegment* out, int reversed, int* isFirst) const;

    // A feature's chain reference: only features of the approximated map with at least eight
    // extra bytes have one, in their last eight.
    static int ReadChainRef(uint32_t mapIndex, const CFeatureExtraBytes& extra, CChainRef* out);
    // Reads the reference and loads its chain record; the entry index to out.
    int LoadFeatureChain(uint32_t mapIndex, const CFeatureExtraBytes& extra, uint32_t* entryIndex);
    // Loads the chain record and finds the entry that holds the segment's node range, following
    // the feature into neighbouring chain records; 1 with the entry index.
    int GetSegmentNode(const CRoadSegment& segment, const CFeatureExtraBytes& extra, uint32_t* entryIndex);
    // Loads the chain record whose first or last entry is the segment; atFirstEnd tells which.
    int FindChainEnd(const CRoadSegment& segment, int* atFirstEnd);
    // From the loaded record's last end (forward) or first end, loads the neighbouring record
    // whose end entry continues the key's feature beyond maxNode; 1 with that entry's index
    // (0 when entered at its first end, else its last).
    int FindContinuation(const CSegmentKey& key, int forward, uint16_t maxNode, uint32_t* index);

private:
    enum class Scan { kFound, kFailed, kChainEnd };
    Scan ScanEntries(const CSegmentKey& key, uint32_t* index, bool* forward, uint16_t* lastMax) const;
    bool Continue(const CSegmentKey& key, bool forward, uint16_t maxNode, uint32_t* index);
    bool EntryMatchesKey(const CChainEntry& e, const CSegmentKey& key) const;

    IRoadRecordAccess& m_access;
    CChainRecordDecoder* m_decoder = nullptr;
    bool m_reload = true;
};
