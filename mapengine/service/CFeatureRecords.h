// The records a feature cursor hands out for its current feature. Each is bound once to its
// cursor, filled by its own Load, keeps a valid bit and is reset (never freed) when the cursor
// moves, so a cursor walking many features allocates its records once. What a record keeps is
// its own copy: the decoder behind it is reused for the next feature.
#pragma once

#include "CRefStrStd.h"

#include "CRecordDecoder.h"
#include "GeoTypes.h"

#include <cstddef>
#include <cstdint>

class CAttributeTable;
class CFeatureCursor;
class CMarineTypeMap;
class CMediaEntry;
class IFeatureImages;
class CFeatureReader;
struct CAttributeBlock;
struct CPanelItem;

// The one buffer the records format their texts in: hold engine lock kRecordTextLock for the
// whole fill.
constexpr int kRecordTextLock = 11;
constexpr size_t kRecordTextBytes = 400;
char* RecordTextBuffer();

// The map configuration's layer records, one per layer id, 256 16-bit words each, indexed by
// layer id. The attribute record carries two of their words on without reading them.
struct CLayerRecordTable {
    static constexpr uint32_t kWords = 256;
    static constexpr uint32_t kDisplayValueA = 54;   // the 55th word
    static constexpr uint32_t kDisplayValueB = 56;   // the 57th word

    const uint16_t (*records)[kWords] = nullptr;
    uint32_t count = 0;
};

// A text that keeps its memory across resets: only a longer text reallocates.
class CTextBuffer {
public:
    CTextBuffer() = default;
    ~CTextBuffer();
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    // Null empties the text. A text shorter than the capacity is copied in place, else the
    // buffer is replaced by one of exactly its length + 1. 0 only when memory runs out (the
    // buffer is then empty).
    int Assign(const char* text);
    void Clear();   // first character 0, memory kept
    const char* c_str() const { return m_text != nullptr ? m_text : ""; }
    bool IsEmpty() const { return m_text == nullptr || m_text[0] == '\0'; }
    uint32_t Capacity() const { return m_capacity; }

private:
    char* m_text = nullptr;
    uint32_t m_capacity = 0;
};

// Bytes that grow by a fixed step when full.
class CByteBuffer {
public:
    static constexpr uint32_t kGrowthStep = 10;

    CByteBuffer() = default;
    ~CByteBuffer();
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    // Nothing when the capacity is at least n; otherwise a block of n bytes with the old ones.
    // 0 when memory runs out (data and capacity unchanged).
    int Reserve(uint32_t n);
    int Append(uint8_t byte);
    void Free();
    const uint8_t* Data() const { return m_data; }
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }

private:
    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
};

// The family's protocol: bit 0 of the flags is the valid bit, the others are the record's own.
class CAttrRecord {
public:
    static constexpr uint8_t kValid = 0x01;

    virtual ~CAttrRecord() = default;
    // Clears the valid bit; a derived record also drops its data (a reset never fails).
    virtual void Reset() { m_flags = static_cast<uint8_t>(m_flags & ~kValid); }
    // Fills the record from the cursor's feature: 1 and valid, or 0.
    virtual int Load() = 0;
    virtual void Bind(CFeatureCursor* cursor, const uint8_t* positionState);

    bool IsValid() const { return (m_flags & kValid) != 0; }

protected:
    void SetValid() { m_flags = static_cast<uint8_t>(m_flags | kValid); }
    bool IsPositioned() const { return m_cursor != nullptr && m_positionState != nullptr && *m_positionState != 0; }

    uint8_t m_flags = 0;
    CFeatureCursor* m_cursor = nullptr;
    const uint8_t* m_positionState = nullptr;
};

// What a place record puts in front of the decoded name and label values while the cursor
// stands on one of its positions. Its Load never validates it: only the cursor's move to a
// place record fills it.
class CPositionOverride final : public CAttrRecord {
public:
    void Reset() override;
    int Load() override { return 1; }
    void Fill(int32_t nameReference, bool nameIsIndex, uint8_t typeByte, int16_t mappedType, uint8_t labelLayer,
              uint8_t labelPriority);

    int32_t NameReference() const { return m_nameReference; }
    bool NameIsIndex() const { return m_nameIsIndex; }
    uint8_t TypeByte() const { return m_typeByte; }
    int16_t MappedType() const { return m_mappedType; }
    uint8_t LabelLayer() const { return m_labelLayer; }
    uint8_t LabelPriority() const { return m_labelPriority; }

private:
    int32_t m_nameReference = -1;
    bool m_nameIsIndex = false;
    uint8_t m_typeByte = 255;
    int16_t m_mappedType = -1;
    uint8_t m_labelLayer = 255;
    uint8_t m_labelPriority = 255;
};

// The feature's kind, position and layer as the geometry reader decodes them.
class CFeatureAttrRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kNotLoadedKind = 24;
    static constexpr uint8_t kKind16Flag = 0x01;
    static constexpr uint8_t kTextKind = 16;
    static constexpr uint8_t kLineKind = 13;
    static constexpr int kNoKind = 4;
    static constexpr int kNoSubKind = 5;

    static constexpr uint8_t kNoLabelPriority = 255;

    explicit CFeatureAttrRecord(const CAttributeTable* mapData) : m_mapData(mapData) {}
    void Reset() override;
    int Load() override;
    void Bind(CFeatureCursor* cursor, const uint8_t* positionState) override;
    // The cursor hands its geometry reader in before every validity test.
    void SetReader(CFeatureReader* reader) { m_reader = reader; }
    CFeatureReader* Reader() const { return m_reader; }

    uint8_t RecordKind() const { return m_kind; }
    uint8_t KindFlags() const { return m_kindFlags; }
    uint16_t LayerId() const { return m_layerId; }
    int32_t LayerIndex() const { return m_layerIndex; }
    // The name group of the layer's map-data entry; 0xFFFF (-1) when not loaded or none.
    uint16_t LayerNameIndex() const { return m_layerNameIndex; }
    // Two words of the layer id's layer record (the cursor's table); 0xFFFF (-1) when not
    // loaded or the cursor has no record for the layer id.
    uint16_t DisplayValueA() const { return m_displayValueA; }
    uint16_t DisplayValueB() const { return m_displayValueB; }
    const CFeaturePos& Position() const { return m_pos; }
    // The feature's class (the attribute table's decoded value of its code) and the unit word
    // beside it; -1 when the table gives none.
    int16_t ClassWord() const { return m_classWord; }
    int16_t SecondWord() const { return m_secondWord; }

    // The place record's values while the override is valid, else the decoded ones (name
    // reference -1, bytes 255 when nothing decodes; label bytes 255 but for kind 16).
    int32_t NameReference() const;
    uint8_t TypeByte() const;
    uint8_t LabelLayer() const;
    uint8_t LabelPriority() const;
    // The layer number with the label layer and label priority.
    void GetLabelInfo(uint16_t& layer, uint8_t& labelLayer, uint8_t& labelPriority) const;
    // "POI" for a record of kind 16; null for every other record: the map data keeps no
    // category tables for its layer classes.
    const char* GetCategoryName() const;
    // The attribute table the record decodes its class through; may be null.
    const CAttributeTable* MapData() const { return m_mapData; }
    // Whether the name reference is a name index (1 when nothing decodes).
    int IsNameIndexed() const;
    // Kind 13: the line's class; else 4.
    int GetKind() const;
    // Kind 13: the line's shield type; kind 15: its label's level; else 5.
    int GetSubKind();
    // Kind 16's decoded text total and text value; 0 for other kinds.
    uint16_t GetTextTotal() const { return m_textTotal; }
    uint32_t GetTextValue() const { return m_textValue; }
    CPositionOverride& Override() { return m_override; }
    const CPositionOverride& Override() const { return m_override; }

private:
    const CAttributeTable* m_mapData;
    CFeatureReader* m_reader = nullptr;
    CPositionOverride m_override;
    CFeaturePos m_pos;
    int32_t m_layerIndex = -1;
    int32_t m_nameReference = -1;
    uint32_t m_textValue = 0;
    uint16_t m_textTotal = 0;
    uint8_t m_kind = kNotLoadedKind;
    uint8_t m_kindFlags = 0;
    uint8_t m_nameIsOffset = 1;
    uint8_t m_typeByte = 255;
    uint8_t m_labelLayer = 255;
    uint8_t m_labelPriority = 255;
    int16_t m_classWord = -1;
    int16_t m_secondWord = -1;
    uint16_t m_layerId = 0xFFFF;
    uint16_t m_layerNameIndex = 0xFFFF;
    uint16_t m_displayValueA = 0xFFFF;
    uint16_t m_displayValueB = 0xFFFF;
};

// A feature's attribute block kept: its text bytes raw and as hex, and its byte pair.
class CFeatureExtRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kPairOrdinary = 0x01;
    static constexpr uint8_t kHasText = 0x02;
    static constexpr uint8_t kPairExtendedBit = 0x10;
    static constexpr uint32_t kNoMarineType = 6;

    static constexpr uint8_t kMarineTypeFound = 0x04;
    static constexpr uint8_t kMarineTextFound = 0x08;
    static constexpr size_t kMarineTextChars = 99;

    ~CFeatureExtRecord() override;
    void Reset() override;
    int Load() override;
    // The fill from the decoder's block; 0 when memory runs out.
    int Fill(const CAttributeBlock& block);
    // The marine object type and text of the feature at pos (its kind, engine layer, type table
    // entry and decoder; after Fill) from the map's marine types.
    void Classify(CMarineTypeMap& marine, const CFeaturePos& pos, uint8_t kind, int32_t layerIndex, int32_t typeIndex,
                  const CRecordDecoder* decoder, const CAttributeBlock& block);
    const char* MarineTypeName() const { return m_marineName.c_str(); }
    const char* MarineText() const { return m_marineText.c_str(); }

    const char* HexText() const { return m_hex.c_str(); }
    const uint8_t* RawBytes() const { return m_raw; }
    uint16_t RawCount() const { return m_rawCount; }
    uint8_t FirstByte() const { return m_first; }
    uint8_t SecondByte() const { return m_second; }
    uint8_t Flags() const { return m_flags; }
    uint32_t GetMarineType() const { return m_marineType; }

private:
    CTextBuffer m_hex;
    CTextBuffer m_marineName;
    CTextBuffer m_marineText;
    uint8_t* m_raw = nullptr;
    uint16_t m_rawCount = 0;
    uint8_t m_first = 255;
    uint8_t m_second = 255;
    uint32_t m_marineType = kNoMarineType;
};

// A custom icon's id: the 4 text bytes of a kind-11 feature of icon class.
class CIconRefRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kIconKind = 11;
    static constexpr int16_t kIconClass = 38;
    static constexpr uint16_t kIconBytes = 4;

    void Reset() override;
    int Load() override;
    // The id from a feature's raw text bytes: exactly 4 of them, in stored order.
    static bool IdFromBytes(const uint8_t* bytes, uint16_t count, uint32_t* id);
    uint32_t IconId() const { return m_iconId; }
    // The icon's image: the reference "map:id" (map the first byte of the layer's custom-icon
    // entry, 255 without one) in the image row of the feature's layer id; null when the record
    // is not valid or nothing is found. The caller owns the entry.
    CMediaEntry* GetIcon();
    static CMediaEntry* FindIcon(IFeatureImages* images, uint32_t layerIndex, uint16_t layerId, uint32_t iconId);

private:
    uint32_t m_iconId = 0xFFFFFFFFu;
};

// A box feature's label (kind 15): its value, box, text from its layer's name source, the
// record's value and layer byte, its level and class word.
class CLabelRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kKind = 15;
    static constexpr uint32_t kTextBytes = 100;

    void Reset() override;
    int Load() override;

    uint16_t BoxValue() const { return m_boxValue; }
    int32_t LayerIndex() const { return m_layerIndex; }
    const CMapBox& Box() const { return m_box; }
    const char* Text() const { return m_text.c_str(); }
    uint16_t RecordValue() const { return m_recordValue; }
    int16_t ClassWord() const { return m_classWord; }
    uint8_t LayerByte() const { return m_layerByte; }
    int16_t Level() const { return m_level; }

private:
    uint16_t m_boxValue = 0xFFFF;
    int32_t m_layerIndex = -1;
    CMapBox m_box{0, 0, 0, 0};
    CTextBuffer m_text;
    uint16_t m_recordValue = 0xFFFF;
    int16_t m_classWord = -1;
    uint8_t m_layerByte = 255;
    int16_t m_level = -1;
};

// One element of a text panel item.
struct CPanelElementCopy {
    CRefStrStd text;
    int32_t value = -1;
    uint8_t type = 0;
    int32_t number = 5;
    uint16_t column = 0;
    uint16_t row = 0;
};

// Elements in a list that grows by a fixed step, as the item bytes do.
struct CPanelItemCopy {
    CPanelItemCopy() = default;
    ~CPanelItemCopy() { delete[] elements; }
    CPanelItemCopy(const CPanelItemCopy&) = delete;
    CPanelItemCopy& operator=(const CPanelItemCopy&) = delete;

    CByteBuffer data;
    CPanelElementCopy* elements = nullptr;
    uint16_t elementCount = 0;
    uint16_t elementCapacity = 0;
    CRefStrStd pattern;
};

// The panel's items (kind 22), each with its bytes, elements and pattern rebuilt from them.
class CTextPanelRecord final : public CAttrRecord {
public:
    static constexpr uint8_t kKind = 22;

    ~CTextPanelRecord() override;
    void Reset() override;
    int Load() override;
    int Fill(const CPanelItem* items, uint16_t itemCount, const uint8_t* nibbles, uint16_t nibbleCount);

    uint16_t ItemCount() const { return m_itemCount; }
    const CPanelItemCopy* Item(uint16_t index) const { return index < m_itemCount ? &m_items[index] : nullptr; }
    const uint8_t* Nibbles() const { return m_nibbles; }
    uint16_t NibbleCount() const { return m_nibbleCount; }

private:
    void FreeItems();

    CPanelItemCopy* m_items = nullptr;
    uint16_t m_itemCount = 0;
    uint8_t* m_nibbles = nullptr;
    uint16_t m_nibbleCount = 0;
};

// The pattern text of a panel item's elements: marker, text, "@number" unless 5, "%NRef" with
// a value, then "^" before a new row or "|" before a new column.
int BuildPanelPattern(const CPanelElementCopy* elements, uint16_t count, CRefStrStd* out);
