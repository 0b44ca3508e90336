// A layer cursor with its queries: all records of one cell, the records whose boxes meet a box
// (in degrees or map units), the records at a point, the records near a point in rings, and
// the one nearest record. It holds the layer record (through the core's CLayerCursor), one
// cell at a time (through its cell reference) and a decoder, borrowed from the map context's
// decoder set when it is free.
//
// Test modes of the box queries, applied after the box tests of the records' boxes:
// 0 the decoder's box intersection with the geographic box; 1 records inside the box at once,
// others by the intersection's inside flag; 2 records the intersection finds and does not flag
// (and records without a decoder); 3 the box tests alone; 4 the decoder's overlap with the
// map box.
#pragma once

#include "CCellRef.h"
#include "CRecordDecoder.h"
#include "GeoTypes.h"
#include "MapDatabaseServices.h"

#include <cstdint>

class CCellWalk;
class CNearCellWalk;

class CLayerQuery {
public:
    using CellFilter = int (*)(uint32_t cellNumber, uint32_t value);

    static constexpr uint8_t kQueryBox = 0;
    static constexpr uint8_t kQueryPoint = 1;
    static constexpr uint8_t kQueryNear = 2;

    CLayerQuery() = default;
    ~CLayerQuery() { Close(); }
    CLayerQuery(const CLayerQuery&) = delete;
    CLayerQuery& operator=(const CLayerQuery&) = delete;

    // Closes, then takes the layer record; 1 when it is held (-1 only closes).
    int Open(int layerIndex, CLayerData* layerData);
    // Ends the query, gives back or destroys the decoder and drops the layer record.
    void Close();

    // Each 0 only without a layer record or a walk; 1 when the query is set up, found or not.
    int FindInGeoBox(int testMode, const CGeoBox& box, const CGeoBox* exclusion);
    int FindInBox(const CMapBox& box);
    int FindAtPoint(GeoMapPoint point);
    // radius in map units, -1 the whole layer; ringWidth 0 keeps 5000.
    int FindNear(double x, double y, int32_t radius, uint8_t acceptAll, uint8_t stepwise, int32_t ringWidth);
    // A suspended near query's next ring; 0 without a near query.
    int Continue();
    int Seek(uint32_t cellNumber);
    int SeekPoint(uint32_t cellNumber, GeoMapPoint point);
    // The next accepted record; 0 at the end.
    int Next();

    int HasPosition() const;
    // The current record, or the empty position when not positioned.
    const CFeaturePos& GetPosition() const;
    // Loaded with the current record; null when not positioned or it cannot be loaded.
    CRecordDecoder* GetDecoder();
    // The nearest accepted record within x +- rx, y +- ry (degrees); 1 with *out when one
    // exists, *unique 1 when no other record lies as near.
    int FindNearest(double x, double y, double rx, double ry, int testMode, CFeaturePos* out, int* unique);
    // A cell of the layer with one record selected into out; 0 with out empty.
    int LoadPositionCell(CCellRef* out, uint32_t cellNumber, uint32_t recordIndex, CFeaturePos* position);

    int32_t GetNearRingCount() const;
    int32_t GetNearOuterRadius() const;
    int32_t GetNearInnerRadius() const;
    int ReservedQuery() const { return 0; }

    // The layers this database reads keep no keyed records, sub-items or attribute items, so
    // the keyed search and the match test find nothing (and end the query), the cursor never
    // enters its sub-item mode, a sub-item cannot be selected and the item values are 0.
    static constexpr uint8_t kSubItemMode = 2;
    int Search(const int32_t values[8], uint8_t flag, CFeaturePos* position, int32_t* out);
    int Match(int32_t a, int32_t b);
    uint8_t SubItemMode() const { return 0; }
    bool DecoderOnSubItem() const { return false; }
    int SelectSubItem(int32_t index, int32_t value);
    int32_t GetItemValue72() const { return 0; }
    int32_t GetItemValue64() const { return 0; }
    int32_t GetItemType() const { return 0; }

    // The cell reference standing on the current record (for loading decoders of one's own).
    CCellRef* CurrentCell() { return &m_cellRef; }
    void SetCellFilter(CellFilter filter) { m_filter = filter; }
    // Callers that position and hand the record out themselves mark it pending.
    void SetPending() { m_pending = 1; }
    bool IsActive() const { return m_active != 0; }

private:
    bool Indexed() const;
    bool LoadCellInto(uint32_t cellNumber);
    int BeginWalk(const CMapBox& box);
    void EndQuery();
    void Position();
    bool NextCell();
    bool NextAccepted();
    bool Advance();
    bool AcceptRecord();
    bool LoadDecoder();
    void AtEnd();
    bool RelativeBox(int32_t out[4]) const;

    CLayerCursor m_layer;   // record and layer data
    uint8_t m_active = 0;
    uint8_t m_recordLoaded = 0;
    uint8_t m_decoderBorrowed = 0;
    uint8_t m_pending = 0;
    CellFilter m_filter = nullptr;
    int m_testMode = 3;
    uint8_t m_kind = kQueryBox;
    uint8_t m_singleCell = 0;
    CGeoBox m_geoBox{0, 0, 0, 0};
    GeoMapPoint m_point{0, 0};
    GeoPoint m_nearPoint{0, 0};
    int32_t m_ringWidth = 0;
    CMapBox m_query{0, 0, 0, 0};
    CMapBox m_relQuery{0, 0, 0, 0};
    CMapBox m_exclusion{0, 0, 0, 0};
    CMapBox m_relExclusion{0, 0, 0, 0};
    uint8_t m_hasExclusion = 0;
    uint8_t m_acceptAll = 0;
    CCellWalk* m_walk = nullptr;
    CNearCellWalk* m_near = nullptr;   // m_walk when the query is a near one
    CCellRef m_cellRef;
    int32_t m_cellOrigin[2] = {0, 0};
    uint8_t m_cellInside = 0;
    CRecordDecoder* m_decoder = nullptr;
    CFeaturePos m_pos;
};
