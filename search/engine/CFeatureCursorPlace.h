// The map's side of an engine over the map engine's own readers: the feature cursor (with its
// geometry reader, attribute record and text record) as the output place's owner and as the
// current feature of a place search. Database records come through a source the engine gives.
#pragma once

#include "CPlaceEngineBase.h"

#include "CTextRecord.h"

#include <cstdint>
#include <memory>

class CFeatureCursor;
class CFeatureReader;

// The place records of the selected table, as feature positions.
class IPlaceRecordPositions {
public:
    virtual ~IPlaceRecordPositions() = default;
    virtual int Table() = 0;
    // The record's positions and names; false when it cannot be read.
    virtual bool Read(int32_t recordNumber, CFeaturePlaceRecord* out) = 0;
};

class CFeatureCursorPlace final : public IOutputPlaceOwner, public IPlaceFeature {
public:
    // Neither is owned; records may be null (no database records then).
    explicit CFeatureCursorPlace(CFeatureCursor& cursor, IPlaceRecordPositions* records = nullptr);

    // The engine's near-search centre (latitude negated), null when none has run.
    void SetNearSearchCentre(const MapPoint* centre);
    void SetComparator(bvCDbStringComparator* comparator) { m_comparator = comparator; }

    // A feature position's words: map index and layer id, cell, record.
    static void PositionWords(uint16_t mapIndex, uint16_t layerId, uint32_t cell, uint32_t record, int32_t out[3]);

    // IOutputPlaceOwner
    bool MoveToFeature(const int32_t position[3]) override;
    int SelectedTable() override;
    bool ReadRecord(int32_t recordNumber) override;
    bool MoveToRecordPosition(uint16_t index) override;
    uint8_t GeometryKind() override;
    bool Extent(PlaceBox* out) override;
    bool Centre(MapPoint* out) override;
    bool ContainsPoint(const MapPoint& p) override;
    bool NearestPoint(const MapPoint& p, MapPoint* out) override;
    int32_t NameOffset() override;
    int32_t NameIndex() override;
    const char* ShapeText() override;
    uint16_t PositionCount() override;
    bool PositionAt(uint16_t index, uint32_t words[3]) override;
    uint16_t TextPartCount() override;
    const char* TextPartKey(uint16_t index) override;
    const char* TextPartValue(uint16_t index) override;
    uint16_t AttributeWord() override;
    uint8_t AttributeByte() override;
    std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char* imageName) override;
    bvCDbStringComparator* Comparator() override { return m_comparator; }
    bool NearSearchCentre(MapPoint* centre) override;

    // IPlaceFeature
    bool IsPlace() override;
    int32_t Identifier() override;
    uint8_t Category() override;
    uint8_t Subcategory() override;
    uint32_t UniqueNumber() override;
    void Position(int32_t out[3]) override;
    bool BoxCorner(double* minX, double* minY) override;
    const char* Name() override;
    uint32_t TextCount() override;
    const char* TextAt(uint32_t index) override;
    bool AttributeCategory(uint8_t* category, uint8_t* subcategory) override;

private:
    CFeatureReader* Reader();
    CTextRecord* Text();
    bool Positioned() const;
    bool RecordGivesPositions();

    CFeatureCursor& m_cursor;
    IPlaceRecordPositions* m_records;
    CFeaturePlaceRecord m_record;
    bool m_recordRead = false;
    // The cursor was last moved to a position of the read record, not to a feature.
    bool m_onRecord = false;
    bool m_hasCentre = false;
    MapPoint m_centre{};
    bvCDbStringComparator* m_comparator = nullptr;
};
