// Search cursors over the address database: one interface, three sources (a layer table
// reader, its place index table, a place-group database). Each cursor keeps its own key
// position and re-seeks before stepping, so any number of cursors can share one source; the
// source's positioned state is released after every move.
#pragma once

#include "CDbCollation.h"
#include "CDbRangeIterator.h"
#include "CDbTable.h"
#include "CFieldDiversityTable.h"
#include "CPlaceGroupDatabase.h"
#include "GeoTypes.h"
#include "MainLayRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDbSearchCursorSet;
class CDbTextTableHandle;
class CPlaceIndexTable;
class CTextRecord;
class ExternalDBase;
struct CZipCityRecord;
struct CZipPlaceFields;

class CDbCursor {
public:
    virtual ~CDbCursor() = default;
    virtual bool IsValid() const = 0;
    virtual bool GotoKey(const CDbKeyPosition& position, int32_t key) = 0;
    // Match codes of CDbKeyCursor::Find: 1 exact, 2 and 3 forward, 4 and 5 backward.
    virtual bool FindString(const char* text, int* match, int32_t key) = 0;
    virtual bool First(int32_t key) = 0;
    virtual bool Last(int32_t key) = 0;
    virtual bool Next() = 0;
    virtual bool Prev() = 0;

    void GetCurrentKey(CDbKeyPosition* out) const
    {
        if (out != nullptr) {
            *out = m_position;
        }
    }
    bool IsReady() const { return true; }
    const CDbKeyPosition& CurrentKey() const { return m_position; }
    int32_t KeyIndex() const { return m_key; }

protected:
    // A position of {0, 0} stands for the cursor's own.
    CDbKeyPosition OrCurrent(const CDbKeyPosition& position) const
    {
        return position.record == 0 && position.index == 0 ? m_position : position;
    }

    CDbKeyPosition m_position{};
    int32_t m_key = -1;
};

class CDbReaderCursor : public CDbCursor {
public:
    CDbReaderCursor();
    ~CDbReaderCursor() override;
    CDbReaderCursor(const CDbReaderCursor&) = delete;
    CDbReaderCursor& operator=(const CDbReaderCursor&) = delete;

    bool IsValid() const override;
    bool GotoKey(const CDbKeyPosition& position, int32_t key) override;
    bool FindString(const char* text, int* match, int32_t key) override;
    bool First(int32_t key) override;
    bool Last(int32_t key) override;
    bool Next() override;
    bool Prev() override;
    virtual void Attach(MainLayRecord* reader);

    MainLayRecord* Reader() const { return m_reader; }
    CTextRecord* TextRecord() const { return m_text.get(); }
    bool TextRecordValid() const { return m_textValid != 0; }

protected:
    // The key index as the reader takes it: -1 the default key.
    static uint32_t Field(int32_t key) { return key < 0 ? 0u : static_cast<uint32_t>(key); }
    bool Moved(bool ok, int32_t key);

    MainLayRecord* m_reader = nullptr;
    int m_textValid = 0;
    std::unique_ptr<CTextRecord> m_text;
};

// Over the place index table of a record reader; the key index is ignored.
class CDbPlaceTableCursor final : public CDbCursor {
public:
    explicit CDbPlaceTableCursor(MainLayRecord* reader) : m_reader(reader) {}

    bool IsValid() const override;
    bool GotoKey(const CDbKeyPosition& position, int32_t key) override;
    bool FindString(const char* text, int* match, int32_t key) override;
    bool First(int32_t key) override;
    bool Last(int32_t key) override;
    bool Next() override;
    bool Prev() override;

    bool UseNameCursor();
    bool UseZipCursor();
    bool HasNames() const;
    bool HasZipIndex() const;
    bool ChecksCitySettlement() const;
    // The zip cursor is the table's current cursor.
    bool IsZipMode() const;
    bool UsesPureZipIndex() const;
    bool HasCoordinates() const;
    bool ReadPlaceValues(uint32_t* value1, uint32_t* value2, uint32_t row, int flag);
    bool ReadIndexRecord(uint32_t n, uint32_t* w0, uint32_t* w1);
    bool DecodeIndexEntry(uint32_t n, uint32_t* firstRow, uint32_t* runLength);
    bool GetIndexName(uint32_t n, char* buffer, uint32_t size);
    bool GetZipText(char* buffer, uint32_t size, const CDbKeyPosition& position);
    bool GetPlaceName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                      const CDbKeyPosition& position);
    bool ReadPlacePosition(double* x, double* y, const CDbKeyPosition& position);
    bool FindPlace(const char* text, bool cityWanted, const CZipCityRecord& zip, CDbKeyPosition* out,
                   bool useZipCursor, bool exact);
    CDbCollation GetCollation() const;

private:
    CPlaceIndexTable* Table() const;
    template <class Move>
    bool Run(Move move, bool reseek);

    MainLayRecord* m_reader = nullptr;
};

// Over a place-group database, which it owns; the key index is ignored.
class CDbZipCursor final : public CDbCursor {
public:
    explicit CDbZipCursor(CPlaceGroupDatabase* database);
    ~CDbZipCursor() override;
    CDbZipCursor(const CDbZipCursor&) = delete;
    CDbZipCursor& operator=(const CDbZipCursor&) = delete;

    bool IsValid() const override { return m_database != nullptr; }
    bool GotoKey(const CDbKeyPosition& position, int32_t key) override;
    bool FindString(const char* text, int* match, int32_t key) override;
    bool First(int32_t key) override;
    bool Last(int32_t key) override;
    bool Next() override;
    bool Prev() override;

    CPlaceGroupDatabase* Database() const { return m_database; }
    bool UseNameCursor();
    bool UseZipCursor();
    // The zip cursor is the database's current cursor.
    bool IsZipMode() const;
    bool HasPureZipLink() const;
    bool HasZipIndex() const;
    // The places carry coordinates.
    bool HasCoordinates() const;
    bool GetZipText(char* buffer, uint32_t size, const CDbKeyPosition& position);
    bool GetPlaceName(char* buffer, uint32_t size, int* isCity, uint32_t* zipRow, int* hasAlternate,
                      const CDbKeyPosition& position);
    bool GetPosition(const CDbKeyPosition& position, double* x, double* y);
    CDbCollation GetCollation() const;
    bool ReadZipCityRecord(uint32_t row, CZipCityRecord& out);
    uint16_t FindStateNumber(const char* name) const;
    uint16_t GetStateCount() const;
    // Without a database: no name, number 0xFFFF.
    CPlaceGroupStateList::Entry GetStateEntry(size_t index) const;

private:
    template <class Move>
    bool Run(Move move, bool reseek);

    CPlaceGroupDatabase* m_database = nullptr;
};

// The position record of one record with its expanded feature references.
class CSearchSource {
public:
    static const CDbRowItem& EmptyRef();

    void Clear();
    bool LoadFeatureRefs();
    const CDbRowItem& GetFeatureRef(uint32_t index);
    bool HasReaderTable() const;
    CNameGroupTable* GetNameGroupTable() const;

    uint32_t nameId = 0xFFFFFFFFu;
    uint32_t record = 0xFFFFFFFFu;
    uint8_t groupCode = 255;
    uint8_t extra[2] = {255, 255};
    uint16_t referenceCount = 0;
    std::vector<CDbRowItem> references;
    CDbRowItem stored = EmptyRef();
    uint32_t nameGroupValue = 0xFFFFFFFFu;
    MainLayRecord* reader = nullptr;
    int valid = 0;
    int loaded = 0;
};

// An owned copy of one side record of a street segment: its number, place and further texts
// (null when the side record has none), its sub-ranges and parity code.
class CAddressSideInfo {
public:
    enum Text : int { kFirst, kSecond, kCity, kZip, kState, kSettlement, kFurther, kTextCount };

    // Frees what the record held, then copies the side; a sub-range list that cannot be
    // allocated is left empty.
    void Fill(const CLayerSide& side);
    void Clear();
    const char* Get(Text text) const { return m_present[text] ? m_texts[text].c_str() : nullptr; }
    int32_t Parity() const { return m_parity; }
    const std::vector<CHouseSubRange>& SubRanges() const { return m_subRanges; }

private:
    std::string m_texts[kTextCount];
    bool m_present[kTextCount] = {};
    int32_t m_parity = kParityUndefined;
    std::vector<CHouseSubRange> m_subRanges;
};

// Both range sides of a record; force reads the record's place also without address information.
struct CRecordDetail {
    bool force = false;
    CAddressSideInfo sides[2];
    int hasSecondSide = 0;
    bool hasNoNumbers = true;
};

// A house number to place on a record, and where it was found (kind 3 and fraction 0 without a
// text).
struct CHouseNumberRequest {
    const char* text = nullptr;
    int result = 0;
    int kind = 3;
    double fraction = 0.0;
};

// The map data's side of a record's location: a feature reader positioned on a feature
// reference gives the point at a fraction of the feature's shape length.
class IFeaturePointSource {
public:
    virtual ~IFeaturePointSource() = default;
    virtual bool PointAtFraction(const CDbRowItem& reference, double fraction, GeoPoint* out) = 0;
};

// What to locate: a record, a house number on it (null: none), or with wholeFeature the middle
// of the record's first feature.
struct CFeatureLocationRequest {
    const char* text = nullptr;
    uint32_t record = 0;
    bool wholeFeature = false;
};

// Where the record lies: its first feature reference, the kind of the place found (0 first
// side, 1 second side, 2 elsewhere on the feature), the point and the reader's locate result.
struct CFeatureLocation {
    CDbRowItem reference{0xFFFF, 0, -1, 0xFFFF};
    int kind = 2;
    GeoPoint point{};
    int located = 0;
};

// The field diversity table of a map, as the map engine keeps one per map (null: none).
class IFieldDiversitySource {
public:
    virtual ~IFieldDiversitySource() = default;
    virtual const CFieldDiversityTable* DiversityTable(uint16_t mapIndex) = 0;
};

// A sub-field value as the name-list search lists it: the value entry's text, its number
// minus one and the default key's collation.
struct CSubFieldValue {
    const char* value = nullptr;
    uint32_t entry = 0;
    CDbCollation collation{};
};

class CDbSearchCursor final : public CDbReaderCursor {
public:
    CDbSearchCursor() = default;
    ~CDbSearchCursor() override;

    void Attach(MainLayRecord* reader) override;
    void SetSet(CDbSearchCursorSet* set) { m_set = set; }
    CDbSearchCursorSet* Set() const { return m_set; }
    CDbTable* Table() const { return m_table; }
    CDbPlaceTableCursor* PlaceCursor() const { return m_places.get(); }

    bool HasTable() const { return m_table != nullptr; }
    // The cursor stands on a record: a move has put it there since it was attached.
    bool IsPositioned() const { return m_reader != nullptr && m_position.record != 0; }
    CDbCollation GetKeyCollation(int32_t key);
    bool ReadFieldText(uint32_t id, char* buffer, size_t room, int flags);
    uint32_t GetRecordCount() const;
    bool ReadPositionRecord(uint32_t record, CSearchSource* out);
    bool RecordToFeature(uint32_t record, CSearchSource* out);
    bool ResolveRecordId(uint32_t id, uint32_t* out);
    bool FindRecordOfFeature(uint32_t id, uint32_t stateKey, int32_t featureNumber, uint16_t subValue,
                             uint32_t* record, uint8_t fieldNumber, uint8_t subFieldNumber);
    int GetReaderValue() const;
    void SetReaderValue(int value);
    bool GetNameGroupFlag() const;
    bool GetZipLinkValue(uint32_t record, uint32_t* zipSlot, uint32_t* rangePlaceSlot, int* flag);
    bool ReadZipCityRecord(uint32_t zipSlot, CZipCityRecord& out);
    bool ReadZipPlaceFields(uint32_t zipSlot, CZipPlaceFields& out);
    bool ReadPlaceFields(uint32_t record, CZipPlaceFields* place, CZipPlaceFields* rangePlace);
    int GetZipSortOrder() const;
    uint32_t GetZipRecordCount() const;
    CDbCollation GetZipCollation() const;
    bool SplitNameToParts(const char* text, char* base, char* type, char* prefix, char* suffix);
    void SplitComposite(char* text, char** base, char** type, char** prefix, char** suffix) const;
    void JoinName(const char* base, const char* type, const char* prefix, const char* suffix, char* out,
                  size_t room) const;
    int GetPlaceIndexFlag() const;
    int GetNameText(uint32_t id, char* buffer, size_t room) const;
    // The position of a record on the map; text (101 bytes, may be null) takes the number as
    // the range formats it, and with it the location is made also when the number is not found
    // (the answer is false then).
    bool GetFeatureLocation(IFeaturePointSource& map, const CFeatureLocationRequest& request, CFeatureLocation* out,
                            char* text);
    // The record's two range sides and where the request's number lies on it; either output
    // may be null (both null: true at once).
    bool ReadRecordDetail(uint32_t record, CRecordDetail* detail, CHouseNumberRequest* request);
    // The table of the set's table set that the reader's name group keys; null without one.
    CDbTextTableHandle* GetTableSetTable() const;

    // ---- The table's fields: indexes 0-based, numbers 1-based; out of range gives the
    // empty value (0, 255, -1, 0xFFFF, an empty text or null) ----
    uint32_t GetFieldCount() const;
    uint32_t GetSubFieldCount(uint32_t field) const;
    uint8_t GetFieldType(uint32_t field) const;
    uint8_t GetSubFieldType(uint32_t field, uint32_t subField) const;
    int32_t FieldNumberToIndex(uint32_t number) const;
    int32_t SubFieldNumberToIndex(uint32_t fieldNumber, uint32_t subFieldNumber) const;
    uint32_t GetFieldFirstRecord(uint32_t field) const;
    uint32_t GetFieldLastRecord(uint32_t field) const;
    // The field's name, or the sub-field's value text; cut to size - 1.
    void GetFieldName(char* out, size_t size, uint32_t field, int32_t subField) const;
    // The field's display name from the table's texts, or the sub-field's value text.
    void GetFieldNameText(char* out, size_t size, uint32_t field, int32_t subField) const;
    const char* GetSubFieldValue(uint32_t field, int32_t subField) const;
    uint16_t GetFieldValueType(uint32_t field, int32_t subField) const;
    void FindFieldsOfSemanticCode(uint16_t code, std::vector<CFieldDiversityEntry>& out) const;
    // 3 no table or name group, 2 no rows, 1 rows without names, 0 rows with names.
    int GetTableState() const;
    bool CollectSubFieldValues(uint32_t field, uint32_t subField, std::vector<CSubFieldValue>& out);

private:
    const CDbFieldDesc* FieldAt(uint32_t field) const;
    const CDbSubFieldDesc* SubFieldAt(uint32_t field, uint32_t subField) const;
    const CFieldDiversityTable* Diversity() const;

    CDbTable* m_table = nullptr;
    std::unique_ptr<CDbPlaceTableCursor> m_places;
    CDbSearchCursorSet* m_set = nullptr;
};

class CDbTableSet;

// One search cursor per record reader of an open address database, in its order.
class CDbSearchCursorSet {
public:
    explicit CDbSearchCursorSet(ExternalDBase* database);
    ~CDbSearchCursorSet() = default;
    CDbSearchCursorSet(const CDbSearchCursorSet&) = delete;
    CDbSearchCursorSet& operator=(const CDbSearchCursorSet&) = delete;

    uint16_t Count() const { return static_cast<uint16_t>(m_cursors.size()); }
    CDbSearchCursor* Cursor(uint32_t index) const { return index < m_cursors.size() ? m_cursors[index].get() : nullptr; }
    CDbSearchCursor* GetCursorByLayer(uint32_t layer) const;
    // The first cursor whose reader belongs to the name group of that number; null when none.
    CDbSearchCursor* FindCursorByNameGroup(uint16_t group) const;
    void SetTableSet(CDbTableSet* tables) { m_tables = tables; }
    // The map session whose feature names the readers read for layers named by their features
    // (null: none); set when a session binds the database.
    void SetFeatureNames(ILayerFeatureNames* names);
    void SetDiversitySource(IFieldDiversitySource* source) { m_diversity = source; }
    IFieldDiversitySource* DiversitySource() const { return m_diversity; }
    CDbTableSet* TableSet() const { return m_tables; }

private:
    ExternalDBase* m_database = nullptr;
    std::vector<std::unique_ptr<CDbSearchCursor>> m_cursors;
    CDbTableSet* m_tables = nullptr;
    IFieldDiversitySource* m_diversity = nullptr;
};
