// What the place and road views of one map over a map session share: the session, a cursor to
// read the layers with and one the output place stands on, the view's one place group of layer
// items, and the engine map's plain answers.
#pragma once

#include "CFeatureCursorPlace.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearchEngine.h"

#include <memory>
#include <vector>

class CFeatureCursor;
class CMapSession;

class CSessionLayerMap : public IPlaceSearchMap, public IPlaceEngineMap, private IPlaceRecordPositions {
public:
    ~CSessionLayerMap() override;
    CSessionLayerMap(const CSessionLayerMap&) = delete;
    CSessionLayerMap& operator=(const CSessionLayerMap&) = delete;

    // IPlaceSearchMap
    const CDbCollation& KeyCollation(int16_t) override;
    const CDbCollation& DefaultCollation() override;

    // IPlaceEngineMap
    bool HasPlaceTable() override { return true; }
    const PlaceGroupTable* GroupTable() override { return &m_groups; }
    const std::vector<PlaceMapRecord>& MapRecords() override { return m_records; }
    int CursorCount() override { return 0; }
    IPlaceTableCursor* Cursor(int) override { return nullptr; }
    IOutputPlaceOwner* FeatureOwner() override { return m_out.get(); }
    IPlaceFeature* CurrentFeature() override { return m_out.get(); }
    std::unique_ptr<CLayerItemRef> CreateLayerItemRef() override;

protected:
    // The group, named groupName, holds the items; the output place reads positions by Read.
    CSessionLayerMap(CMapSession& session, const char* groupName, std::vector<uint16_t> items,
                     std::unique_ptr<CFeatureCursor> readCursor, std::unique_ptr<CFeatureCursor> outCursor);

    // The record positions of the output place: by record number, from 1.
    virtual bool ReadPositions(int32_t recordNumber, CFeaturePlaceRecord* out) = 0;

    CMapSession& m_session;
    std::unique_ptr<CFeatureCursor> m_readCursor;
    std::unique_ptr<CFeatureCursor> m_outCursor;
    std::unique_ptr<CFeatureCursorPlace> m_out;
    PlaceGroupTable m_groups;
    std::vector<PlaceMapRecord> m_records;

private:
    // IPlaceRecordPositions
    int Table() override { return 0; }
    bool Read(int32_t recordNumber, CFeaturePlaceRecord* out) override { return ReadPositions(recordNumber, out); }
};
