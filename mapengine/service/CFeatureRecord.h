// The value object through which clients read one feature: it borrows or owns a feature
// cursor and hands out small views on the cursor's facets (geometry reader, text record,
// routing record, extended values) as plain values with fixed sentinels for what is missing:
// 255 for a byte, 0xFFFF for a 16-bit word, -1 for a 32-bit one, null for objects and texts.
// Views handed out are valid until the record is bound again.
#pragma once

#include "CExtValueView.h"
#include "bvCDbStringComparator.h"

#include <cstdint>
#include <memory>

class CFeatureCursor;
class CFeatureReader;
class CImageList;
class CMediaEntryHandle;
class CRoutingAttrRecord;
class CTextRecord;

struct FeatureIdRecord {
    int32_t recordNumber = -1;
    int32_t idValue = -1;   // the reader's 16-bit identifier value
    int32_t idWord = -1;    // and its identifier word
    uint16_t geometryClass = 5;
};

// The type code of a feature's kind and class word.
uint16_t FeatureTypeCode(uint8_t kind, uint16_t classWord);

class CFeatureRecord {
public:
    static constexpr uint16_t kNoTypeCode = 0xFFFF;
    static constexpr uint16_t kNoClass = 0xFFFF;
    static constexpr const char* kMediaTag = "MEDIA";

    explicit CFeatureRecord(int ownsCursor = 0) : m_ownsCursor(ownsCursor) {}
    virtual ~CFeatureRecord();
    CFeatureRecord(const CFeatureRecord&) = delete;
    CFeatureRecord& operator=(const CFeatureRecord&) = delete;

    // A null cursor changes nothing. A borrowing record stores the cursor; an owning one keeps
    // (or makes anew, for another map set or layer set) a cursor of its own and moves it onto
    // the given cursor's feature. 0 only when an owning record cannot make its cursor.
    int Bind(CFeatureCursor* cursor);
    CFeatureCursor* Cursor() const { return m_cursor; }
    // The images the media parts are looked up in (may be null; stays the caller's).
    void SetImages(const CImageList* images) { m_images = images; }

    bool IsKind16() const;
    // The text record's field name, or "".
    const char* GetNameRaw() const;
    // The text record's display name of that field; null when it has none.
    const char* GetName() const;
    // The text record's name-kind index and its flags (valid, has a name) as bytes; 255 without.
    uint8_t GetNameKind() const;
    uint8_t GetNameFlags() const;
    // 11 point, 12 area, 13 line, 15 label, 16 label-layer point; 255 when unknown.
    uint8_t GetGeometryKind() const;
    // The layer record (CLayerRecordTable::kWords words) of the feature's layer id in the
    // cursor's layer records; null when it has none.
    const uint16_t* GetLayerRecord() const;
    // The name of the feature's engine layer in the cursor's attribute table; null without one.
    const char* GetLayerName() const;
    // The attribute record's category name ("POI" for kind 16); null without one.
    const char* GetCategoryName() const;
    // The attribute record's label layer and label priority, 255 without one; with the layer
    // number (0xFFFF without).
    uint8_t GetLabelLayer() const;
    uint8_t GetLabelPriority() const;
    void GetLabelInfo(uint16_t& layer, uint8_t& labelLayer, uint8_t& labelPriority) const;
    // The reader, its geometry built first; null when the feature does not read.
    CFeatureReader* GetGeometryReader();
    const char* GetFullName() const;
    // Kind 16: its texts and the index-th (null at or past the count); 0 and null for other kinds.
    uint16_t GetTextCount() const;
    const char* GetTextAt(uint16_t index) const;
    CTextRecord* GetTextRecord() const;
    // This record as its extended value view while the feature has an extended record.
    const CExtValueView* GetExtValueView();
    bool IsExtValueViewEmpty() const { return m_extView.IsEmpty(); }
    uint16_t GetTypeCode() const;
    uint16_t GetAttributeCount() const;
    int32_t GetAttributeValue() const;
    CRoutingAttrRecord* GetRoutingRecord() const;
    int32_t GetNameRef() const;
    void GetId(FeatureIdRecord* out) const;
    // A new handle on the image of the feature's first "MEDIA" part; null when there is none.
    std::unique_ptr<CMediaEntryHandle> GetMediaHandle() const;
    const bvCDbStringComparator& Comparator() const { return m_comparator; }

private:
    CExtValueView m_extView;
    CFeatureCursor* m_cursor = nullptr;
    int m_ownsCursor;
    bvCDbStringComparator m_comparator;
    const CImageList* m_images = nullptr;
};
