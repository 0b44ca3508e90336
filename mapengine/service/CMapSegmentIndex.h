// The segment index of a map set over its road-record access: the road features of a layer
// set's group layers with a shape point exactly at a point, found through the layer's records
// whose boxes hold the point. The segment geometry follows the roads across features with it.
// One map set's thread only.
#pragma once

#include "CMapSet.h"
#include "CSegmentGeometry.h"

#include <vector>

class IRoadRecordAccess;
struct CRoadFeatureRecordDecoder;

class CMapSegmentIndex final : public CMapSetPart, public ISegmentIndex {
public:
    // access must outlive the index; Ready() is false when no road-feature decoder was made.
    explicit CMapSegmentIndex(IRoadRecordAccess& access);
    ~CMapSegmentIndex() override;
    CMapSegmentIndex(const CMapSegmentIndex&) = delete;
    CMapSegmentIndex& operator=(const CMapSegmentIndex&) = delete;

    bool Ready() const { return m_decoder != nullptr; }
    // A group layer that cannot be opened has no hits; a record that cannot be read fails the
    // query.
    int Query(uint32_t layerSet, uint32_t firstGroup, uint32_t endGroup, GeoMapPoint point,
              std::vector<Hit>& out) override;

private:
    IRoadRecordAccess& m_access;
    CRoadFeatureRecordDecoder* m_decoder = nullptr;
    std::vector<CFeaturePos> m_positions;
};
