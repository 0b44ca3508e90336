// Reads one map feature at a time out of the cached layer cells: positioned on a record, it
// decodes it on demand with a decoder of the record's kind (its own, or a layer cursor's while
// borrowed), keeps the decoded shape and answers extent, centre, nearest and anchor points,
// points, distance, attribute flags, shield type, name and the point at a fraction of a line.
#pragma once

#include "CCellRef.h"
#include "CKeyTable.h"
#include "CRecordDecoder.h"
#include "GeoTypes.h"

#include <cstdint>

class CLayerQuery;
class CLayerShared;
class CMapRecord;
struct CLayerData;
struct CPointRecordDecoder;
struct CShapeRecordDecoder;

// The layer tables a reader reads through: type tables, name tables and the maps' information
// records.
class IFeatureTables {
public:
    virtual ~IFeatureTables() = default;
    // The layer's type table entry of a type byte; the byte itself beyond the table.
    virtual uint16_t TypeIndex(uint32_t layerIndex, uint8_t typeByte) = 0;
    // The text at an index of the layer's name table, or null.
    virtual const char* NameText(uint32_t layerIndex, uint16_t nameIndex) = 0;
    // The information record of a map, or null.
    virtual const CMapRecord* MapRecord(uint16_t mapIndex) = 0;
};

class CFeatureReader {
public:
    static constexpr uint8_t kShapeNone = 0;
    static constexpr uint8_t kShapePoint = 1;
    static constexpr uint8_t kShapeLine = 2;
    static constexpr uint8_t kShapeArea = 3;
    static constexpr int kStateEmpty = 0;
    static constexpr int kStatePositioned = 1;
    static constexpr int kStateReferenced = 2;
    static constexpr int kStateDecoded = 3;

    CFeatureReader(CLayerData* layerData, IFeatureTables* tables);
    ~CFeatureReader();
    CFeatureReader(const CFeatureReader&) = delete;
    CFeatureReader& operator=(const CFeatureReader&) = delete;

    void Reset();
    // Positions on a feature; with cellRef (which it references) the record's box is known.
    int Seek(const CFeaturePos& pos, CCellRef* cellRef);
    int SeekInLayer(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, CCellRef* cellRef);
    // Reads a layer cursor's records with the cursor's decoder.
    void AttachToLayer(CLayerShared* layer);
    int TakeCursorRecord(CLayerQuery& cursor);
    int AttachDecoder();
    int Decode();

    int HasLabelFlag() const;
    int GetLineClass();
    uint16_t GetShieldType();
    void GetExtent(CGeoBox* out);
    void GetBoundsRaw(CMapBox* out);
    void GetLayerBox(CGeoBox* out) const;
    void GetCenter(GeoPoint* out);
    int GetNearestPoint(GeoPoint point, double value, GeoPoint* out, uint16_t* part);
    int GetAnchorPoint(GeoPoint* centre, GeoPoint* anchor);
    // Kind 13: a new[] array of the line's points in degrees (the caller's to delete[]).
    int GetPoints(GeoPoint** out, uint16_t* count);
    // The outline of a kind-13 feature, as GetPoints; 0 for every other kind.
    int GetAreaOutline(GeoPoint** out, uint16_t* count);
    // Kind 16: its label layer and label priority bytes; 255 for other kinds or when it cannot decode.
    uint8_t GetLabelLayer();
    uint8_t GetLabelPriority();
    // Kind 16 as a place of the place database: its group (the name-index word), its unique
    // number (the trailing value), its name (the first part) and its texts (the later parts);
    // 0, 0, null and no texts for other kinds or when it cannot decode.
    uint16_t GetGroupNumber();
    uint32_t GetUniqueNumber();
    const char* GetPlaceName();
    uint32_t GetTextCount();
    const char* GetTextAt(uint32_t index);
    // Decoded first, as the feature records read them: the type byte (255) and the record
    // number in its cell (-1) of a feature that decodes.
    uint8_t GetTypeByte();
    int32_t GetRecordNumber();
    // The decoded bounding box in map units, as GetBoundsRaw.
    void GetBoundsMap(CMapBox* out) { GetBoundsRaw(out); }
    // The identifier value of the last decode, read as it stands (0xFFFF without one).
    uint16_t GetIdValue() const { return static_cast<uint16_t>(m_featureId); }
    // The decoded shape record when the shape is a point, a line or an area respectively;
    // null for another shape or when the feature does not decode.
    const CPointRecordDecoder* GetPointShape();
    const CShapeRecordDecoder* GetLineShape();
    const CShapeRecordDecoder* GetAreaShape();
    // The layer's type-table entry of the decoded type byte; 0xFFFF without one.
    uint16_t GetClassWord();
    double DistanceTo(GeoPoint point);
    int Visit(uintptr_t a, uintptr_t b, void* data, uintptr_t c);
    const char* GetName();
    // A point at a fraction of a line between two vertices (-1: the ends).
    int GetPointAtFraction(GeoPoint* out, double fraction, int16_t* outIndex, int16_t first, int16_t last,
                           GeoPoint* outStart, GeoPoint* outEnd, int keepAway);
    int KeepAwayFromVertices(GeoPoint point, int32_t segment, GeoPoint* out);

    int State() const { return m_state; }
    uint8_t ShapeKind() const { return m_shape; }
    int32_t FeatureId() const { return m_featureId; }
    int32_t ExternalId() const { return m_externalId; }
    int PlainId() const { return m_plainId; }
    int32_t TypeIndex() const { return m_typeIndex; }
    // The engine layer of the feature (-1 none) and its decoded type byte (255 none).
    int32_t LayerSlot() const { return m_layerSlot; }
    uint8_t TypeByte() const { return m_typeByte; }
    const CFeaturePos& Position() const { return m_pos; }
    const CRecordDecoder* Decoder() const { return m_decoder; }

private:
    bool EnsureDecoded();
    void CopyDecoded();
    void DropOwnDecoder();
    void TakeLayer(const CLayerShared* layer);
    void TakeCellRef(CCellRef* cellRef);

    CLayerData* m_layerData;
    IFeatureTables* m_tables;
    int m_borrowed = 0;
    int m_state = kStateEmpty;
    uint8_t m_shape = kShapeNone;
    CMapBox m_extent;
    const CLayerShared* m_layer = nullptr;
    CFeaturePos m_pos;
    int32_t m_layerSlot = -1;
    CCellRef m_cellRef;
    int32_t m_mapIndex = -1;
    uint8_t m_kind = 255;
    CRecordDecoder* m_decoder = nullptr;
    GeoMapPoint m_point{0, 0};
    const GeoMapPoint* m_points = nullptr;
    uint16_t m_pointCount = 0;
    int32_t m_featureId = -1;
    int32_t m_externalId = -1;
    const void* m_attributes = nullptr;
    int m_plainId = 1;
    int32_t m_typeIndex = -1;
    uint8_t m_typeByte = 255;
    uint8_t m_labelLayer = 255;
    uint8_t m_labelPriority = 255;
    uint16_t m_nameIndex = 0;
    uint32_t m_trailing = 0;
    CKeyTable m_shields;
    int32_t m_shieldsMap = -1;
};

// A reader for the position, the point at the fraction of the whole line; 0 when it is no line.
int FeatureGetPointAtFraction(const CFeaturePos& pos, CLayerData* layerData, IFeatureTables* tables, GeoPoint* out,
                              double fraction, int16_t* outIndex);
