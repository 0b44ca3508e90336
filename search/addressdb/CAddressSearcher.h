// The address searcher of one map: finds streets by typed text or by name parts, reads the
// records of the street table (the main records of the map's address layer, sorted by name),
// the places a street lies in, both sides' numbers and places of a record, the places of a zip
// range and the texts of the map's code table.
//
// A searcher belongs to one thread and owns everything it creates. It is open or closed for
// good from its creation: a map without an address layer gives a closed searcher, which
// answers every operation with kEngInvalidArgument (or its own closed result) and never
// touches the database. Texts are 8-bit in the map's encoding; callers convert through the
// comparator. Every text output is 101 bytes (100 characters and the terminator) unless said.
#pragma once

#include "AddressPlaceParts.h"
#include "AddressStreetText.h"
#include "CDbCollationCodePage.h"
#include "CAddressNameIterator.h"
#include "CCityNameIndex.h"
#include "CHouseNumberState.h"
#include "CRecordRangePlacer.h"
#include "CKeyRangeSearch.h"
#include "CStreetRecordCache.h"
#include "CZipPlaceIterator.h"
#include "CDbTableSet.h"
#include "bvCDbStringComparator.h"

#include <cstdint>
#include <memory>

class CDbSearchCursor;
class CNamePartSet;

// What the searcher takes of its map and the map session. The map service implements it; the
// pointers it gives outlive the searcher.
class IAddressSearchMap {
public:
    static constexpr uint16_t kNoLayer = 0xFFFF;

    // The map's layer descriptor: its first 16-bit layer index and the offset to the address
    // layer. False when the map has none.
    virtual bool GetLayerDescriptor(uint16_t* firstIndex, uint16_t* offset) = 0;
    struct LayerRecord {
        bool hasAddressData = false;
        uint16_t tableIndex = 0xFFFF;          // in the session's table list
        CNamePartSet* nameParts = nullptr;     // the layer's, may be null
    };
    // The session's record of the layer; false when it has none.
    virtual bool GetLayerRecord(uint16_t layer, LayerRecord* out) = 0;
    // The session's search cursor of that table index; null out of range.
    virtual CDbSearchCursor* GetTable(uint16_t index) = 0;
    // The map's code table (a keyed text table of the table set) when the street table's name
    // group names none; null when the map has none either.
    virtual CDbTextTableHandle* GetCodeTable() = 0;
    // The map data's points on features, for placing house numbers; null: along the record's
    // number range only.
    virtual IFeaturePointSource* GetFeaturePoints() { return nullptr; }
    // The map object's 16-bit value of a city-name entry; false when it gives none.
    virtual bool GetEntryValue(uint32_t /*packedId*/, uint16_t* /*value*/) { return false; }

protected:
    ~IAddressSearchMap() = default;
};

// The outcome of a house-number find: flag 0 when a range holds the number, 1 when the texts
// describe the nearest range instead (all "0" before the search).
struct CHouseLookupResult {
    uint32_t flag = 1;
    char low[kDbNameBuffer] = "0";
    char high[kDbNameBuffer] = "0";
    char number[kDbNameBuffer] = "0";
};

// A place of the zip iteration.
struct CSearcherZipPlace {
    int32_t record = -1;
    int32_t city = -1;
    int32_t settlement = -1;
    int32_t state = -1;
    int32_t zip = 0;
};

class CAddressSearcher {
public:
    // Search flags of FindStreets.
    static constexpr uint32_t kFindByParts = 0x20;   // split the text into name parts
    static constexpr uint32_t kFindBaseName = 0x40;  // with kFindByParts: every street of the base name

    // Code table defaults when there is none.
    static constexpr uint32_t kDefaultCodeWidth = 40;
    static constexpr uint32_t kDefaultCodeLevel = 2;

    // *out gets the searcher, or null when it cannot be allocated.
    static void Create(CAddressSearcher** out, IAddressSearchMap& map);
    // Destroys *handle and sets it null; a null handle or target is ignored.
    static void Destroy(CAddressSearcher** handle);

    ~CAddressSearcher();
    CAddressSearcher(const CAddressSearcher&) = delete;
    CAddressSearcher& operator=(const CAddressSearcher&) = delete;

    bool IsOpen() const { return m_open; }
    bool HasCityIndex() const { return m_open && m_cityOpen; }
    bool UsesCityStateOrder() const { return m_open && m_cityStateOrder; }
    // Null while closed.
    const bvCDbStringComparator* GetComparator() const { return m_open ? &m_comparator : nullptr; }
    // The comparator whether open or not.
    const bvCDbStringComparator* Comparator() const { return &m_comparator; }
    const CDbCollation& Collation() const { return m_codePage.Collation(); }
    // Open, and the place index table ends its places with a terminator record.
    bool HasPlaceTerminator() const;
    CDbSearchCursor* Table() const { return m_table; }
    // The street layer's name-part set (its prefix, suffix and type lists); null without one.
    CNamePartSet* NameParts() const { return m_nameParts; }
    // The end number E of the street table: records run from 1 to E.
    int32_t EndRecord() const;

    // The first record of the name range for the text, -1 when nothing matches or closed. An
    // empty or null text covers the whole table and gives 1.
    int32_t FindStreets(const char* text, uint32_t flags);
    // The same by four parts (kDbNameBuffer each) under the exactness flags 0x100-0x800.
    int32_t FindStreetsByParts(const CStreetNameParts& parts, uint32_t flags);
    // The number of records of the name range (or the same-name range) for the text; the
    // searcher's own ranges stay.
    int32_t CountNameRange(const char* text, bool sameName);
    // A record equal in name, city, state and settlement to the texts (by binary search over
    // the table): 0 with its values, 2 with the nearest record's values, else kEngFailed.
    uint32_t FindStreetRecord(const char* street, const char* city, const char* state, const char* settlement,
                              CStreetRecordValues* out);

    // kEngDone, or kEngNoMatch when the record cannot be read. name and values may be null.
    uint32_t ReadStreetRecord(int32_t record, char* name, CStreetRecordValues* values);
    // The text of a name id in the searcher's buffer; null when closed or unreadable.
    const char* GetNameText(uint32_t nameId);
    // Both sides of a record; settlements that name a metro area are blanked.
    uint32_t GetSegmentAddress(int32_t record, CSegmentAddress* out);
    // The places of a zip/city record; every output may be null.
    uint32_t GetAddressParts(int32_t zipRecord, char* state, char* city, char* settlement, char* zip,
                             CPlaceNameList* cityAlternates, CPlaceNameList* settlementAlternates);
    // 1 when the typed text was split into parts (also for an empty text), 0 without the map's
    // name-part set (the whole text is then the base).
    int SplitName(const char* text, CStreetNameParts* parts) const;
    uint32_t GetFeatureRefs(int32_t record, CDbRowItem* out, uint32_t room, uint32_t* count);
    // The map layer of a feature reference's value column: the street table's name-group member
    // of that column (a group of one layer has no other); the column itself when the group
    // lists no members, kNoLayer when none of them is that column's.
    uint16_t FeatureLayerOf(uint16_t column) const;

    // The places of the zip/city records whose name the text begins; kEngFailed when none.
    uint32_t StartZipRange(const char* text);
    uint32_t NextZipPlace(CSearcherZipPlace* out, bool ignoreZip, bool ignoreSettlement);
    uint32_t SetZipPlace(int32_t zipRecord);

    // The code table's text of a code into a 400-byte output, cut to 399 bytes and terminated.
    uint32_t GetCodeText(uint32_t code, char* out);
    uint32_t GetCodeTableWidth() const;
    uint32_t GetCodeTableLevel() const;

    // ---- Result iteration over the name range ----
    // Grouping modes: 0 every record of the first record's name and place, 1 one result per
    // base name, 2 one per name (with a filter: the first of each name in the filter's place),
    // 3 one per city of the first record's name, 4 and 5 one per city and settlement or
    // state, 6 one per zip/city record.
    static constexpr uint32_t kIterateSameName = 0x08;   // over the first record's same-name range
    static constexpr uint32_t kIterateAll = 0x10;        // every record of the range is in the group
    enum EFilterKind : int { kFilterNone = 0, kFilterZipText = 1, kFilterCity = 2 };
    // Step kinds of StepResult.
    enum EStepKind : int { kStepCurrent = 0, kStepNext = 1, kStepPrevious = 2, kStepFirst = 3, kStepLast = 4 };

    uint32_t SetupIteration(int mode, int32_t first, uint32_t flags, int filterKind, const char* filterText,
                            int32_t filterZip);
    // The results up to the maximum; the iteration is started again afterwards.
    uint32_t CountResults(uint32_t maximum);
    uint32_t StepResult(int kind, CStreetRecordValues* out);
    int32_t CurrentRecord() const { return m_open ? m_currentRecord : -1; }
    // The records of the same-name (or full-name) range that starts at the record; 0 when none.
    int32_t CountRecordRange(int32_t record, bool fullName);

    // The iteration's steps, also driven by the house-number state of a street: Start from the
    // first record, and Next to the following result (kEngDone, kEngEndOfSequence, kEngFailed).
    bool Start();
    uint32_t Next();
    // After a result: the current record becomes the previous accepted one.
    void TakeCurrentAsResult();

    // ---- House numbers of a street (the street's first record) ----
    // Null: the searcher's own placer, on the map's features when the map gives their points,
    // else along the record's number range.
    void SetHouseNumberPlacer(IHouseNumberPlacer* placer) { m_placer = placer; }
    CHouseNumberState& HouseNumbers() { return m_houseNumbers; }
    uint32_t GetRangeText(int32_t street, char* smallest, char* largest);
    int LocateOnAnyRange(int32_t street, const char* number);
    // 0 placed (or the nearest range described), 1 the number lies in more than one zip code,
    // 2 the street has no ranges (the position is its centre), else kEngFailed.
    uint32_t FindHouseNumber(int32_t street, const char* number, CHousePosition* position, int32_t* record,
                             CHouseLookupResult* result);
    // One location per zip code of the number, at most room.
    uint32_t ListHouseNumbers(int32_t street, const char* number, uint32_t room, CHouseLocation* out, uint32_t* count);
    // The middle of each record of the street whose name or place differs from the last listed.
    uint32_t ListNumberRanges(int32_t street, uint32_t room, CHouseLocation* out, uint32_t* count);

    // The same over any state (the name iterator's runs of records).
    uint32_t FindHouseNumber(CHouseNumberState& state, const char* number, CHousePosition* position, int32_t* record,
                             CHouseLookupResult* result);
    uint32_t ListHouseNumbers(CHouseNumberState& state, const char* number, uint32_t room, CHouseLocation* out,
                              uint32_t* count);
    uint32_t ListNumberRanges(CHouseNumberState& state, uint32_t room, CHouseLocation* out, uint32_t* count);

    // Places a number on a record: quality 2 side 1, 1 side 2, 3 both, 0 not placed. position,
    // quality and text (101 bytes) may be null.
    bool LocateHouseNumber(int32_t record, const char* number, CHousePosition* position, int* quality, char* text,
                           bool middle);
    uint32_t GetRecordCenter(int32_t record, CHousePosition* position);
    int32_t GetRecordZipRef(int32_t record);

    // ---- The name iterator's hooks ----
    // Null unless the street table has an open city cursor.
    CAddressNameIterator* GetNameIterator() { return m_open && m_cityOpen ? m_names.get() : nullptr; }
    CCityNameIndex* GetCityNameIndex() { return m_open && m_cityOpen ? m_cities.get() : nullptr; }
    bool GetMapEntryValue(uint32_t packedId, uint16_t* value) { return m_map != nullptr && m_map->GetEntryValue(packedId, value); }
    bool HasCodeTable() const { return m_open && m_codeTable != nullptr && m_codeTable->table != nullptr; }
    void SetCurrentRecord(int32_t record);
    void SetPartsMode(const CStreetNameParts& parts, uint32_t flags);
    void ClearPartsMode();
    bool InPartsMode() const { return m_partsGiven; }
    uint32_t SearchFlags() const { return m_searchFlags; }

    // Whether a stored name (null: the current record's) fits the searched parts; exact may
    // be null. Used by the result iteration.
    bool MatchNameParts(const char* name, int* exact);
    // The record's name parts read raw; display may be null. False when unreadable.
    bool ReadStreetNameParts(int32_t record, CStreetNameParts* parts, char* display);

private:
    CAddressSearcher() = default;
    int InGroup();
    bool PartsMatch();
    int Accept();
    bool HasFilter() const;
    void SetCityRun();
    void Open(IAddressSearchMap& map);
    void ResetNameSearch(uint32_t flags);
    bool SameText(const char* a, const char* b) const;

    bool m_open = false;
    bool m_cityOpen = false;
    bool m_cityStateOrder = false;
    CDbSearchCursor* m_table = nullptr;
    CNamePartSet* m_nameParts = nullptr;
    CDbTextTableHandle* m_codeTable = nullptr;
    CDbCollationCodePage m_codePage{kCollationNoCase};
    bvCDbStringComparator m_comparator{&m_codePage};

    // Name search.
    uint32_t m_searchFlags = 0;
    bool m_foundByBase = false;
    bool m_foundByFull = false;
    bool m_partsGiven = false;
    CStreetNameParts m_searched;
    char m_display[kDbNameBuffer] = {};
    char m_nameText[kDbNameBuffer] = {};

    // Record caches: the first record of an iteration, the current one, the last accepted one,
    // and a spare for single reads.
    CStreetRecordCache m_first;
    CStreetRecordCache m_current;
    CStreetRecordCache m_previous;
    CStreetRecordCache m_spare;

    // Result iteration.
    int m_mode = 0;
    uint32_t m_modeFlags = 0;
    int m_filterKind = kFilterNone;
    char m_filterText[kDbNameBuffer] = {};
    int32_t m_filterZip = -1;
    int32_t m_firstRecord = -1;
    int32_t m_currentRecord = -1;
    int32_t m_lastRecord = -1;
    uint32_t m_steps = 0;
    CKeyRangeCursor* m_active = nullptr;
    uint32_t m_groupNameId = 0xFFFFFFFFu;
    bool m_pending = false;
    int32_t m_cityRunStart = -1;   // the zip/city records of the filter's city
    int32_t m_cityRunEnd = -1;

    // Ranges over the street table, made once the table is known.
    struct Ranges;
    std::unique_ptr<Ranges> m_ranges;

    std::unique_ptr<CZipPlaceIterator> m_zipPlaces;
    CZipCityRecord m_zipRecord;

    std::unique_ptr<IHouseNumberPlacer> m_ownPlacer;
    IHouseNumberPlacer* m_placer = nullptr;
    CHouseNumberState m_houseNumbers{*this};
    std::unique_ptr<CAddressNameIterator> m_names;
    std::unique_ptr<CCityNameIndex> m_cities;
    IAddressSearchMap* m_map = nullptr;
};
