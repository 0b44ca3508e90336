// The reader of one layer table of the address database: the records of a map layer sorted by
// name, each with a name id, the map features it stands for (one, or a run of member records),
// a group code and attribute fields. Ordinary tables are read record by record (direct mode),
// the POI table through its dictionary table (table mode), the help table is empty. A reader
// shares its handle's task, caches and text slots; all readers of one handle belong to one
// thread.
#pragma once

#include "CAddressRange.h"
#include "CDbKeyCursor.h"
#include "CDbTable.h"
#include "CNameTable.h"
#include "EngDbCalls.h"
#include "ZipCityTbl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CBitTable;
class CNameGroupTable;
class CNameIndex;
class CNamePartSet;
class CNameList;
class CPlaceIndexTable;

// The name of a map feature, for layers whose names come from the map features (the map
// session's layer reader): mapAndGroup holds the map index in the high and the group value in
// the low half. True with the text (cut to room - 1), also when the feature has no name (empty).
class ILayerFeatureNames {
public:
    virtual ~ILayerFeatureNames() = default;
    virtual bool ReadFeatureName(uint32_t mapAndGroup, int32_t featureValue, uint16_t subValue, char* out,
                                 size_t room) = 0;
};

// Decodes the additional-fields value of a record into labelled items; also the field list a
// house-number range reads its typed fields from.
class ILayerAddFields : public IAddressFieldList {
public:
    static constexpr uint32_t kMaxItems = 256;
    virtual void ClearItems() = 0;
    virtual bool DecodeItems(uint32_t value) = 0;
    virtual uint32_t ItemCount() const = 0;
    virtual const char* ItemText(uint32_t item) const = 0;
    // Null when the item has none.
    virtual const char* ItemLabel(uint32_t item) const = 0;
};

// What the readers of one address database handle share.
struct CLayerHandleParts {
    EngDbTask task = nullptr;
    CDbRecordCache layerNames{};
    CDbTableHandleParts table{};
    IDbLetterRangeSource* letterRanges = nullptr;
    ILayerFeatureNames* featureNames = nullptr;   // the map session for names
    CBitTable* fieldTable = nullptr;              // the engine's field table of layer records
    const CNameList* fieldNames = nullptr;        // names of the groups' additional fields
    // Record text slots: count slots of size bytes, as large as the largest reader needs.
    std::vector<std::vector<char>> texts{};
    size_t textSize = 0;

    void AllocateTexts(size_t count, size_t size)
    {
        texts.assign(count, std::vector<char>(size, '\0'));
        textSize = size;
    }
};

// An attribute field as the dictionary describes it.
struct CLayerFieldDesc {
    static constexpr uint16_t kUnsigned = 4;
    int32_t number = 0;
    char type = 'c';
    uint8_t spare = 0;
    uint16_t length = 0;
    uint16_t stride = 0;   // set by SetFields: length plus the padding before the next field
    uint16_t flags = 0;
};

// A record as ReadPosition gives it; the initial values are those of a failed read.
struct CLayerPosition {
    uint32_t nameId = 0xFFFFFFFFu;
    uint8_t groupCode = 255;
    uint8_t extra[2] = {255, 255};
    uint16_t referenceCount = 0;
    uint16_t mapIndex = 0xFFFF;
    uint16_t groupValue = 0xFFFF;
    int32_t featureValue = -1;
    uint16_t subValue = 0xFFFF;
};

// One side of a street record: its number texts, place texts (settlement and state only in
// the extended layout; none owned), the range's further text, its stretches and parity.
struct CLayerSide {
    const char* first = nullptr;
    const char* second = nullptr;
    const char* city = nullptr;
    const char* zip = nullptr;
    const char* state = nullptr;
    const char* settlement = nullptr;
    const char* further = nullptr;
    std::vector<CHouseSubRange> stretches{};
    int32_t parity = kParityUndefined;
};

// The place of a street-group record as the last walk step saw it.
struct CLayerGroupState {
    uint32_t nameId = 0;
    uint32_t city = 0xFFFFFFFFu;
    int32_t zip = 0;
    uint32_t settlement = 0xFFFFFFFFu;
};

// How much of a record decides whether it still belongs to the street group.
enum ELayerGroupKind : int {
    kGroupName = 0,
    kGroupNameCity = 1,
    kGroupNameCityZip = 2,
    kGroupNameCitySettlement = 3,
    kGroupNameCitySettlementZip = 4,
};

// Lowest and highest number of the first sides, of the second sides, and overall.
struct CLayerStreetRange {
    uint32_t numbers[6] = {};
};

// The first and last slot of a run of records; 0xFFFFFFFF each when there is none.
struct CLayerNameRun {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t first = kNone;
    uint32_t last = kNone;
};

// Which records a name range takes: the exact name, or names beginning with the text (up to
// the text with character 19 appended, or up to the text with its last character raised to
// the next primary weight).
enum ELayerNameRange : int {
    kNameRangeExact = 0,
    kNameRangeBelowMark = 1,
    kNameRangeNextWeight = 2,
};

// When a and b are both not 0: orders them and widens the first (or, with second, the second)
// pair of four numbers to take them in; a pair of zeros takes them as they are.
void UnionNumberRange(uint32_t numbers[4], uint32_t a, uint32_t b, bool second);

// Bit 31 of a feature value: bits 0-30 are the first of a run of member records.
constexpr uint32_t kLayerMemberRun = 0x80000000u;
// Ids of this top byte name a record of the table (low 24 bits the slot), not a name text.
constexpr uint32_t kLayerRecordIdTag = 0xF8000000u;

// Name texts of the records a key search reads first. A binary search over the same range
// always starts with the same records (the range's ends, its middle, the middles of its
// halves...), so these few are kept by slot and a search reads only its last steps from the
// engine. A text is kept as the name table stores it (up to its byte 0, at most kTextRoom
// bytes of it); the reads of a search are ranked by their order in it, and an earlier read
// takes the place of a later one when two slots meet in the table.
class CLayerSearchNames {
public:
    // Reads of one search that are kept: the two ends, then the first probes.
    static constexpr uint32_t kKeptReads = 16;
    static constexpr size_t kTextRoom = 56;

    // Forgets every text; room for one per record of the table, at most kMaxEntries.
    void Reset(uint32_t records);
    // The text of the slot as the name table would give it, ended at the stops asked and cut
    // to room - 1 bytes; false when the slot is not kept or its kept part cannot tell.
    bool Find(uint32_t slot, char* out, size_t room, bool stopAt1, bool stopAt3) const;
    // Keeps text (length bytes; complete: the whole text) as the read of that rank.
    void Keep(uint32_t slot, uint32_t rank, const char* text, size_t length, bool complete);
    size_t Capacity() const { return m_entries.size(); }
    size_t KeptCount() const;

private:
    static constexpr size_t kMaxEntries = 4096;
    struct Entry {
        uint32_t slot;   // 0: free
        uint8_t rank;
        uint8_t length;
        uint8_t complete;
        char text[kTextRoom + 1];
    };
    std::vector<Entry> m_entries;   // allocated by the first Keep
    size_t m_size = 0;              // entries for the table's records
    uint32_t m_shift = 32;
};

class MainLayRecord final : public IDbTextProvider {
public:
    static constexpr size_t kRecordBufferSize = 102;
    static constexpr size_t kNameRoom = 100;
    static constexpr uint16_t kNoIndex = 0xFFFF;

    MainLayRecord(CLayerHandleParts* handle, uint16_t ownIndex);
    ~MainLayRecord() override;
    MainLayRecord(const MainLayRecord&) = delete;
    MainLayRecord& operator=(const MainLayRecord&) = delete;

    // ---- Life ----
    // Direct mode; a source reader gives its count (a clone counts nothing).
    void Init(int32_t database, int32_t file, int32_t recordType, int32_t nameField, int32_t groupField,
              int32_t featureField, int32_t subValueField, int32_t memberFile, int32_t memberType, int32_t nameTextType,
              int32_t nameTextFile, const MainLayRecord* source);
    int InitTable(int32_t database, const int32_t files[kDbTableParts], const int32_t types[kDbTableParts],
                  const int32_t sets[kDbTableSets]);
    void InitEmpty();
    bool IsValid() const;
    void CountRecords(const uint8_t* statisticsEntry, const MainLayRecord* source);
    // A copy on another handle (with its own task and caches); the tables are the new
    // handle's of the same index as the source's.
    bool CloneFrom(const MainLayRecord& source, CLayerHandleParts* handle, ZipCityTbl* zip, CPlaceIndexTable* places,
                   ILayerAddFields* addFields);
    // Links it and gives its collation to the cursors (the table in table mode).
    void SetNameGroup(CNameGroupTable* group);

    // ---- Reads by slot (1 to the record count) ----
    bool ReadRecordById(uint32_t slot, uint32_t* nameId, uint8_t* groupCode);
    bool ReadPosition(uint32_t slot, CLayerPosition* out);
    bool ExpandFeatureRef(const CDbRowItem& reference, std::vector<CDbRowItem>& out);
    // buffer: kRecordBufferSize bytes; name in 0-99, group code in 100. References (when
    // asked): those the record stands for, none without a feature.
    bool ReadRecord(uint32_t slot, char* buffer, std::vector<CDbRowItem>* references, bool withFields);
    bool ReadGroup(uint32_t slot, char* buffer, uint16_t* groupValue, uint16_t* secondValue);
    bool AppendRowItems(uint32_t slot, char* buffer, CDbRowItemArray& items);
    bool ReadNameIdAt(uint32_t slot, uint32_t* nameId);
    bool ReadNameAt(uint32_t slot, char* buffer, size_t room, uint32_t* nameId);

    // ---- Names ----
    bool ReadName(uint32_t id, char* buffer, size_t room, bool format);
    bool ReadNameById(uint32_t nameId, char* buffer, size_t room, bool format);
    bool ReadNameByNumber(uint32_t slot, char* buffer, size_t room, bool format);
    bool ReadRawNameByNumber(uint32_t slot, char* buffer, size_t room);
    bool ReadRawName(uint32_t id, char* buffer, size_t room);
    bool ReadRawNameById(uint32_t nameId, char* buffer, size_t room);
    bool ReadBaseName(uint32_t id, char* buffer, size_t room);
    void FormatName(char* text, size_t room) const;
    int GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode) override;

    // ---- Key cursor ----
    bool FindKey(const char* text, int* status, uint32_t field = 0);
    bool SetPosition(const CDbKeyPosition& position, uint32_t field = 0);
    bool GetPosition(uint32_t* slot, uint32_t* secondWord);
    bool Next();
    bool Prev();
    bool First(uint32_t field = 0);
    bool Last(uint32_t field = 0);
    void ClearFound() { m_cursorActive = 0; }
    bool IsCursorActive() const { return m_cursorActive != 0; }
    CDbCollation GetKeyCollation(int field = 0);
    int SetPrimaryOnly(int value, uint32_t field = 0);
    int SetBackward(int value, uint32_t field = 0);

    // ---- Name search (direct mode; the table passes FindName and GetLetterRanges on) ----
    // Positions the key cursor on a typed name, searched in composite and base form and refined
    // by its type, prefix and suffix; sets the cursor-active flag.
    bool FindName(const char* text, int* status, uint32_t field = 0);
    // Grows the match at the cursor by the composite's type, prefix and suffix; matched 0 when
    // a given type or suffix was not found.
    void RefineNameMatch(const char* composite, int* matched);
    bool NameStartsWith(uint32_t slot, const char* text);
    bool FindNameRange(const char* text, int kind, CLayerNameRun* run, uint32_t field = 0);
    // The run of equal names around the slot; with a tree, the tree loaded over it answers.
    bool GetSameNameRange(uint32_t slot, CLayerNameRun* run, CNameIndex* tree, bool primaryOnly);
    bool GetMatchRange(uint32_t slot, const char* text, CLayerNameRun* run, bool primaryOnly);
    bool GetSameBaseRange(uint32_t slot, CLayerNameRun* run, bool primaryOnly);
    bool GetLetterRanges(CDbLetterRange out[kDbLetterPositions], uint32_t key);
    // The buckets of a letter-range header of records lowest..highest; always 1.
    static int ReadLetterRanges(const uint32_t words[kDbLetterPositions], uint32_t lowest, uint32_t highest,
                                CDbLetterRange out[kDbLetterPositions]);

    // ---- Name parts, through the name group's name-part set when it has words ----
    // Outputs of kDbNameBuffer bytes (restWithPrefix may be null); false without a split.
    bool SplitNameParts(const char* text, char* composite, char* base, char* rest, char* restWithPrefix = nullptr);
    void SplitComposite(char* text, char** base, char** type, char** prefix, char** suffix) const;
    bool SplitNameToParts(const char* text, char* base, char* type, char* prefix, char* suffix);
    void JoinName(const char* base, const char* type, const char* prefix, const char* suffix, char* out,
                  size_t room) const;
    // out: kDbNameBuffer bytes.
    bool DisplayName(const char* text, char* out) const;

    // ---- Place cursor: the streets of one place, through the place index table ----
    // The secondary cursor over the index records of a place row (-1: the place table's
    // current place) becomes the active one; true when the place's range was found.
    bool OpenPlaceCursor(int32_t placeRow);
    bool OpenPlaceCursorByName(const char* text, bool cityWanted, const CZipCityRecord& zip, bool useZipCursor,
                               bool exact);
    // With the mode word set, back to the terminator's range; else back to the primary cursor.
    bool ClosePlaceCursor();
    bool SetPlaceCursorMode(int mode);
    int PlaceCursorMode() const { return m_placeMode; }
    bool IsPlaceCursorActive() const { return m_secondary != nullptr && m_active == m_secondary; }
    CDbKeyCursor* ActiveCursor() const { return m_active; }
    void DropCursors();

    // ---- Features ----
    bool FindFeatureRecord(uint32_t id, uint32_t stateKey, int32_t featureNumber, uint16_t subValue, uint32_t* slot,
                           uint8_t fieldNumber = 0, uint8_t subFieldNumber = 0);
    bool IsZipFlagged(uint32_t slot);

    // ---- Zip/city table ----
    uint32_t GetZipRecordCount() const { return m_zip != nullptr ? m_zip->RecordCount() : 0; }
    bool ReadZipRecord(uint32_t zipSlot, CZipCityRecord& out) { return m_zip != nullptr && m_zip->ReadRecord(zipSlot, out); }
    bool ReadZipRaw(uint32_t zipSlot, CZipPlaceFields& out) { return m_zip != nullptr && m_zip->ReadRawRecord(zipSlot, out); }
    bool ReadZipName(uint32_t nameId, char* buffer, size_t room);
    int CompareZipRecords(const CZipPlaceFields& a, const CZipPlaceFields& b)
    {
        return m_zip != nullptr ? m_zip->CompareRecords(a, b) : 0;
    }
    bool IsZipExtended() const { return m_zip != nullptr && m_zip->Extended() != 0; }
    int GetZipSortOrder() const { return m_zip != nullptr ? m_zip->SortOrder() : 0; }
    int GetZipPlainNumber() const { return m_zip != nullptr ? m_zip->PlainNumber() : 1; }
    CDbCollation GetZipCollation() const { return m_zip != nullptr ? m_zip->Collation() : CDbCollation(); }
    // The place index table's city and settlement check; 0 without one.
    int GetPlaceIndexFlag() const;

    // ---- Links set by the handle (refused once the reader has attribute fields) ----
    bool SetZipLink(ZipCityTbl* zip, CPlaceIndexTable* places, uint16_t zipField);
    bool SetAddFieldsLink(ILayerAddFields* table, uint16_t field);
    void SetSimpleAddressFields(uint16_t fromField, uint16_t toField);
    // Sets the range field and, when the reader has a zip/city table and a zip field other than
    // it, creates the house-number range object over the additional-fields table and the
    // zip/city table. True with a range object.
    bool SetRangeField(uint16_t field);
    // Sets the name group's address-information flag when there is a range object and field.
    void MarkAddressInfo();

    // ---- House numbers ----
    // The text slots of the lowest and highest number of the current record.
    void ComputeNumberIndexes();
    uint16_t LowTextIndex() const { return m_lowText; }
    uint16_t HighTextIndex() const { return m_highText; }
    CAddressRange* Range() const { return m_range.get(); }
    bool HasNoNumbers() const;
    // kind: the range's side code (0 side 1, 1 side 2, 2 both, 3 none), 2 for a plain range.
    bool LocateNumber(const char* number, int* kind, double* fraction, char* text, size_t room) const;
    bool GetSideRecords(CLayerSide* side1, CLayerSide* side2, int* hasSecondSide, bool force) const;
    bool ReadZipRefAt(uint32_t slot, uint32_t* zipSlot, uint32_t* rangePlaceSlot, int* flag);
    bool ReadPlaceFields(uint32_t slot, CZipPlaceFields* place, CZipPlaceFields* rangePlace);

    // ---- Street groups: walks from the group position, which they restore ----
    void SetGroupPosition(uint32_t slot) { m_groupPosition = slot; }
    uint32_t GroupPosition() const { return m_groupPosition; }
    bool ReadGroupPlace(uint32_t* city, int32_t* zip, uint32_t* settlement);
    bool IsSameGroup(CLayerGroupState& state, int kind);
    uint32_t CountCities(bool backward);
    bool GetStreetRange(CLayerStreetRange* range, bool backward, bool zip, bool settlement, bool zipWithSettlement);
    bool LocateHouseNumber(const char* number, bool zip, bool any, double* fraction, CDbRowItem* reference,
                           bool settlement, bool zipWithSettlement);

    // ---- Attribute fields and their texts ----
    // The field layout; raises the largest logical count and text size the handle's text slots
    // need. The zip/city table that remains, or null.
    ZipCityTbl* SetFields(const CLayerFieldDesc* fields, uint32_t count, uint32_t* largestCount, size_t* largestText);
    uint32_t GetStoredFieldCount() const { return static_cast<uint32_t>(m_fields.size()); }
    uint32_t GetLogicalFieldCount() const { return m_logicalCount; }
    uint32_t GetTextsBeforeAddFields() const;
    const CLayerFieldDesc* Field(uint32_t index) const { return index < m_fields.size() ? &m_fields[index] : nullptr; }
    bool ReadCurrentFields();
    bool ConvertFields();
    void FillRangeTexts();
    // Positions of the logical view: the text slots with the additional-fields items in the
    // place of their field.
    uint32_t GetViewCount() const;
    const char* GetFieldText(uint32_t position) const;
    const char* GetDisplayText(uint32_t position) const;
    const char* GetFieldLabel(uint32_t position) const;
    bool RangeSidesEqual() const;
    bool RangeZipEqual() const;
    void ExportTexts();
    bool IsFieldShown(uint32_t position) const;
    bool ReadFoundRecord(char* buffer, uint32_t* slot, bool withFields, bool format);
    // The text slot of a field: its index plus the extra texts of the expansions before it.
    uint32_t TextPosition(uint32_t field) const;

    // ---- Field naming, as the text records of the map features label a record's fields ----
    // The table's fields, else the positions of the logical view.
    uint32_t GetReaderFieldCount() const;
    // A view position within the additional-fields items becomes the item index (true); one
    // behind them the text slot it shows (false); others stay (false).
    bool MapExtraFieldIndex(uint32_t* position) const;
    // The table's field name, an item's label, else the registry name of the slot's field code
    // in the group's list; null outside the lists.
    const char* GetReaderFieldName(uint32_t position) const;
    bool ReadTableName(CDbTable* table, uint32_t nameId, char* out, uint32_t length) const;
    bool MakeSlotCurrent(uint32_t slot) const;
    // The id field of the record at the group position (direct mode); 0 on any failure.
    uint32_t ReadIdField();

    // ---- Accessors ----
    EngDbTask Task() const { return m_handle != nullptr ? m_handle->task : nullptr; }
    uint32_t RecordCount() const { return m_count; }
    int32_t Database() const { return m_database; }
    CNameGroupTable* NameGroup() const { return m_group; }
    CLayerHandleParts* Handle() const { return m_handle; }
    uint16_t OwnIndex() const { return m_ownIndex; }
    int RawNames() const { return m_rawNames; }
    void SetRawNames(int raw) { m_rawNames = raw; }
    ZipCityTbl* ZipTable() const { return m_zip; }
    CPlaceIndexTable* PlaceTable() const { return m_places; }
    ILayerAddFields* AddFieldsTable() const { return m_addFields; }
    CDbTable* Table() const { return m_table.get(); }
    CDbKeyCursor* PrimaryCursor() const { return m_primary; }
    bool IsEmptyMode() const { return m_empty != 0; }
    uint16_t ZipField() const { return m_zipField; }
    uint16_t AddFieldsField() const { return m_addField; }
    uint16_t RangeField() const { return m_rangeField; }
    uint16_t FromField() const { return m_fromField; }
    uint16_t ToField() const { return m_toField; }
    uint16_t MapIndex() const;
    uint8_t LastGroupCode() const { return m_lastGroup; }
    const CDbRowItem& LastReference() const { return m_lastReference; }
    const CLayerSearchNames& SearchNames() const { return m_searchNames; }

private:
    struct FieldRead {
        int32_t field;
        void* buffer;
        size_t size;
    };
    bool DirectReady() const { return m_empty == 0 && m_table == nullptr; }
    bool SlotInRange(uint32_t slot) const { return slot >= 1 && slot <= m_count; }
    // Makes the slot current and reads the fields by number; always leaves the task.
    bool ReadFieldsAt(uint32_t slot, const FieldRead* reads, size_t count);
    bool ReadMain(uint32_t slot, uint32_t* nameId, int32_t* feature, uint16_t* subValue, uint8_t* groupCode);
    bool ReadMembers(uint32_t first, uint16_t count, std::vector<CDbRowItem>& out, uint16_t groupValue);
    uint16_t GroupValueColumn(uint8_t code) const;
    bool PlaceCursorReady() const
    {
        return DirectReady() && m_active != nullptr && m_cursorActive == 0 && m_places != nullptr;
    }
    void FreeFields();
    void PassCollation();
    CNamePartSet* NameParts() const;
    // Walks from the slot while each record's name still belongs (both ways); the slot's name
    // must be readable.
    template <typename Belongs>
    bool RunAround(uint32_t slot, CLayerNameRun* run, bool format, Belongs belongs);
    bool ReadZipValueAt(uint32_t slot, uint32_t* value);
    bool NamesFromFeatures() const;
    bool ReadFeatureName(uint32_t slot, char* buffer, size_t room);
    // The name of a slot in direct mode from its name text: raw (as stored) or cut at the
    // byte 3 (and with format at the byte 1) and finished; rank: the read's place in the
    // current key search (kNoSearch outside one).
    bool ReadSlotName(uint32_t slot, char* buffer, size_t room, bool format, bool raw, uint32_t rank);
    // A key search of the cursor whose first reads the reader keeps.
    int SearchFind(CDbKeyCursor& cursor, const char* key, int* status);
    int SearchFindExact(CDbKeyCursor& cursor, const char* key, uint32_t lowest);
    void ParseRangeNumbers(char* text, bool cut);
    bool FullAddress() const;
    bool AddressInfo() const;
    bool MoveGroupPosition(bool backward);
    // The numbers of the current record's sides (0 when a side has none); false without any.
    bool SideNumbers(uint32_t numbers[2][2]) const;
    // The text slot of a view position; -1 for an item position or beyond the view.
    int32_t SlotOfPosition(uint32_t position) const;
    bool InItems(uint32_t position, uint32_t* item) const;
    const char* SlotText(int32_t slot) const;
    void SetSlot(uint32_t slot, const char* text, size_t length);

    CLayerHandleParts* m_handle;
    uint16_t m_fromField = kNoIndex;
    uint16_t m_toField = kNoIndex;
    uint16_t m_lowText = kNoIndex;
    uint16_t m_highText = kNoIndex;
    int m_empty = 0;
    int32_t m_database = -1;
    std::unique_ptr<CDbTable> m_table;
    int m_cursorActive = 0;
    CDbKeyCursor* m_active = nullptr;
    CDbKeyCursor* m_primary = nullptr;   // owned
    CDbKeyCursor* m_secondary = nullptr; // owned; over the place index table
    int m_placeMode = 0;
    std::vector<CLayerFieldDesc> m_fields;
    uint32_t m_logicalCount = 0;
    std::vector<uint8_t> m_recordBuffer;
    uint32_t m_groupPosition = 0;
    CNameGroupTable* m_group = nullptr;
    int32_t m_file = -1;
    int32_t m_recordType = -1;
    int32_t m_nameField = -1;
    int32_t m_groupField = -1;
    int32_t m_featureField = -1;
    int32_t m_subValueField = -1;
    int32_t m_memberFile = -1;
    int32_t m_memberType = -1;
    uint32_t m_count = 0;
    CNameTable m_names;
    int m_rawNames = 0;
    uint8_t m_lastGroup = 255;
    CDbRowItem m_lastReference{};
    ZipCityTbl* m_zip = nullptr;
    CPlaceIndexTable* m_places = nullptr;
    CZipCityRecord m_zipRecord;
    uint16_t m_zipField = kNoIndex;
    ILayerAddFields* m_addFields = nullptr;
    uint16_t m_addField = kNoIndex;
    std::unique_ptr<CAddressRange> m_range;
    uint16_t m_rangeField = kNoIndex;
    uint16_t m_ownIndex;
    uint32_t m_tableField = 0;   // the field of the table's last seek
    size_t m_bufferSize = 0;
    static constexpr uint32_t kNoSearch = 0xFFFFFFFFu;
    uint32_t m_searchRead = kNoSearch;   // reads of the current key search so far
    CLayerSearchNames m_searchNames;
};
