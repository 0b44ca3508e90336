// Walks the line records of a layer that contain given points of a query feature: both of two
// given points (type 0), or the stretch of the query's points between two indexes (type 1).
#pragma once

#include "CLayerQuery.h"
#include "GeoTypes.h"

#include <cstdint>

struct CLayerData;
struct CRecordDecoder;
struct CShapeRecordDecoder;

// What the line records' decoders answer about shared stretches (installed with them).
class ISharedStretchTest {
public:
    virtual ~ISharedStretchTest() = default;
    // 1 when the record's points cover the stretch.
    virtual int Covers(const GeoMapPoint* stretch, uint16_t stretchCount, const GeoMapPoint* points,
                       uint16_t count) = 0;
};

void EngSetSharedStretchTest(ISharedStretchTest* test);

struct CAttrQuery {
    uint32_t queryLayer = 0;     // the query feature's layer
    uint32_t cellNumber = 0;
    uint32_t recordIndex = 0;
    uint16_t firstPoint = 0;     // indexes into the query feature's points
    uint16_t secondPoint = 0;
    uint32_t searchLayer = 0;
};

class CAttrFilter {
public:
    explicit CAttrFilter(const CAttrQuery& query) : m_query(query) {}
    virtual int GetBox(CMapBox* box) = 0;
    virtual int Match(const CRecordDecoder* decoder) = 0;
    virtual ~CAttrFilter() = default;
    virtual int TestRecordBox(const CMapBox& /*box*/) { return 1; }
    // Takes the layer data and the query and keeps GetBox's result.
    int Init(CLayerData* layerData, CMapBox* box);

protected:
    // A kind-13 decoder of its own loaded with the query feature; null when none loads.
    CShapeRecordDecoder* LoadQueryRecord();

    CAttrQuery m_query;
    CLayerData* m_layerData = nullptr;
    int m_initialised = 0;
};

class CAttrCursor {
public:
    explicit CAttrCursor(CLayerData* layerData) : m_layerData(layerData) {}
    ~CAttrCursor() { Reset(); }
    CAttrCursor(const CAttrCursor&) = delete;
    CAttrCursor& operator=(const CAttrCursor&) = delete;

    void Reset();
    // Positions on the records of the search layer in the query's box; the valid flag.
    int Read(const CAttrQuery& query, int type);
    // The decoder of the next matching record (valid until the next call), or null (the cursor
    // is then reset).
    CRecordDecoder* Next();

private:
    CLayerData* m_layerData;
    CLayerQuery m_cursor;
    CAttrFilter* m_filter = nullptr;
    CRecordDecoder* m_decoder = nullptr;
    int m_valid = 0;
};
