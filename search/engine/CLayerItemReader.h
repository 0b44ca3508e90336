// What the layer item readers over the map engine's own readers share: the owned layer item
// reference, whose feature iterator positions each hit on the session's feature cursor, and the
// cursor read as a place feature. The readers differ only in the query they start.
#pragma once

#include "CFeatureCursorPlace.h"
#include "CPlaceSearchEngine.h"

#include <memory>

class CCursorFeatureIterator;
class CFeatureCursor;
class CLayerItemRef;

class CLayerItemReader : public IPlaceCellReader, public IPlaceNearFeature {
public:
    ~CLayerItemReader() override;

    // IPlaceCellReader: one query, no rings.
    IPlaceNearFeature* Next() override;
    bool HasMoreRings() override { return false; }
    void SetNextRing(uint32_t) override {}
    bool AdvanceRing() override { return false; }
    void Close() override;

    // IPlaceNearFeature
    uint8_t RecordKind() override { return m_place.GeometryKind(); }
    int16_t Group() override;
    bool GridPoint(int32_t out[2]) override;
    bool BoxCentre(MapPoint* out) override { return m_place.Centre(out); }
    bool NearestPoint(const MapPoint& p, MapPoint* out) override { return m_place.NearestPoint(p, out); }
    bool ContainsPoint(const MapPoint& p) override { return m_place.ContainsPoint(p); }
    const char* AttributeText(int16_t attribute) override;
    bool IsPlace() override { return m_place.IsPlace(); }
    int32_t Identifier() override { return m_place.Identifier(); }
    uint8_t Category() override { return m_place.Category(); }
    uint8_t Subcategory() override { return m_place.Subcategory(); }
    uint32_t UniqueNumber() override { return m_place.UniqueNumber(); }
    void Position(int32_t out[3]) override { m_place.Position(out); }
    bool BoxCorner(double* minX, double* minY) override { return m_place.BoxCorner(minX, minY); }
    const char* Name() override { return m_place.Name(); }
    uint32_t TextCount() override { return m_place.TextCount(); }
    const char* TextAt(uint32_t index) override { return m_place.TextAt(index); }
    bool AttributeCategory(uint8_t* category, uint8_t* subcategory) override
    {
        return m_place.AttributeCategory(category, subcategory);
    }

protected:
    // ref stands on its item (it is owned); cursor is the caller's and must not be moved by
    // another reader while this one delivers.
    CLayerItemReader(std::unique_ptr<CLayerItemRef> ref, CFeatureCursor& cursor);

    std::unique_ptr<CLayerItemRef> m_ref;
    CFeatureCursor& m_cursor;
    CFeatureCursorPlace m_place;
    CCursorFeatureIterator* m_iterator = nullptr;   // the reference's
};
