// The base of every place search engine over one map: the selection of a place table (one
// entry of the map's group table), browsing its names, the near-search set-up, the ranked
// list with its stepping, and the output place each hit is delivered through. The group
// searchers run on the base alone: over one map (CGroupSearcher) or every map of an entry
// (CGroupSearcherSet). The near search proper belongs to the derived engine.
#pragma once

#include "CDbCollationCodePage.h"
#include "CLayerItemRef.h"
#include "CMergedPlaceSearch.h"
#include "COutputPlace.h"
#include "CPlaceResultList.h"
#include "PlaceNameMatch.h"
#include "PlaceSearchDistance.h"
#include "bvCDbStringComparator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDbCollation;
class bvCDbNearSearchNotifyer;

// The map's group table: per group the index of its map record (counted from the base).
struct PlaceGroupTable {
    std::vector<uint16_t> recordIndex;
    int16_t mainEntry = -1;   // -1: none
    uint16_t baseIndex = 0;
};

// What the engine reads of one map record of the address and place source.
struct PlaceMapRecord {
    uint16_t cursorIndex = 0xFFFF;   // the table cursor of the group
    std::string firstText;           // the group's name
    bool listed = false;             // byte 45: listed beside the main entry
    std::vector<uint16_t> items;     // the layer items holding the group's places
};

// A table cursor of the place database as the engine reads it.
class IPlaceTableCursor {
public:
    virtual ~IPlaceTableCursor() = default;
    virtual bool IsPositioned() = 0;
    virtual const CDbCollation* KeyCollation() = 0;
    virtual uint32_t RecordCount() = 0;
    // Reads a record into the cursor's record reader; false past the records or on failure.
    virtual bool ReadRecord(int32_t recordNumber) = 0;
    // A field of the current record as text, at most size - 1 bytes; false on failure.
    virtual bool ReadFieldText(int32_t field, char* buffer, size_t size) = 0;
    // The first and last record of key field whose names begin with text; false when none.
    virtual bool KeySearchRange(int keyField, const char* text, int32_t* first, int32_t* last) = 0;
    // The name of a record (its key text), at most size - 1 bytes; false when it cannot be read.
    virtual bool ReadRecordName(int32_t recordNumber, char* buffer, size_t size) = 0;
};

// The feature the map's reader stands on, as the engine reads it.
class IPlaceFeature {
public:
    virtual ~IPlaceFeature() = default;
    // A place-database feature (record kind 16) that decodes.
    virtual bool IsPlace() = 0;
    virtual int32_t Identifier() = 0;
    virtual uint8_t Category() = 0;      // 255 for other features
    virtual uint8_t Subcategory() = 0;
    virtual uint32_t UniqueNumber() = 0;
    virtual void Position(int32_t out[3]) = 0;
    // The smallest corner of the feature's box; false when it has none.
    virtual bool BoxCorner(double* minX, double* minY) = 0;
    virtual const char* Name() = 0;
    virtual uint32_t TextCount() = 0;
    virtual const char* TextAt(uint32_t index) = 0;
    // The codes of the feature's attribute record when it carries them (its flag bit 0).
    virtual bool AttributeCategory(uint8_t* category, uint8_t* subcategory) = 0;
    // The place group number (0 for none).
    virtual int16_t Group() { return 0; }
};

// The map an engine base is bound to.
class IPlaceEngineMap {
public:
    virtual ~IPlaceEngineMap() = default;
    virtual bool HasPlaceTable() = 0;
    // Null when the map has no group table.
    virtual const PlaceGroupTable* GroupTable() = 0;
    virtual const std::vector<PlaceMapRecord>& MapRecords() = 0;
    virtual int CursorCount() = 0;
    virtual IPlaceTableCursor* Cursor(int index) = 0;
    // The owner the output place reads the map's features through.
    virtual IOutputPlaceOwner* FeatureOwner() = 0;
    // The feature the reader stands on, null when none.
    virtual IPlaceFeature* CurrentFeature() { return nullptr; }
    // A new layer item reference on the map's layer set (not yet pointed at an item); null
    // when the map has no layer set or memory runs out.
    virtual std::unique_ptr<CLayerItemRef> CreateLayerItemRef();
};

// A place record number the output place points at carries no position.
PlaceReference PlaceRecordReference(int32_t recordNumber);

// Flag bit 2 of a near search: the name is tested on each feature, not prefiltered by range.
constexpr uint32_t kPlaceNameNotPrefiltered = 0x4;

class CPlaceEngineBase : public IPlaceMapSearch {
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModeBrowse = 1;
    static constexpr int kModeResults = 2;
    static constexpr int kNameKeyField = 1;

    explicit CPlaceEngineBase(IPlaceEngineMap* map);
    ~CPlaceEngineBase() override;
    CPlaceEngineBase(const CPlaceEngineBase&) = delete;
    CPlaceEngineBase& operator=(const CPlaceEngineBase&) = delete;

    // The map has a place table and a group table.
    bool IsUsable() override { return m_usable; }
    IPlaceEngineMap* Map() const { return m_map; }

    int GroupCount() const;
    const char* GroupName(int index) const;
    bool IsGroupListed(int index) const;
    bool IsGroupOpen(int index) const;
    // 0, or 0x80040003 for an index not below the group count.
    int SelectGroup(int index);
    bool IsSelected() const { return m_selected; }
    // The selected table's record count; null when nothing is selected.
    const uint32_t* TableSize();

    int StartBrowse(const char* text, uint32_t flags);
    // The search's notifier (may be null) and ring step are kept for the near search proper;
    // the notifier only while it runs.
    int StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags, const char* text,
                        bvCDbNearSearchNotifyer* notifier, float ringStepKm);
    int StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags, const char* text) override
    {
        return StartNearSearch(centre, capacity, radiusKm, flags, text, nullptr, 0.0f);
    }
    bvCDbNearSearchNotifyer* Notifier() const { return m_notifier; }
    float RingStepKm() const { return m_ringStepKm; }
    const CPlaceResultList* Results() override { return m_mode == kModeResults ? &m_results : nullptr; }
    int Step(int how, COutputPlace** out);
    int StepTo(int index, COutputPlace** out);
    int LoadRecordId(int32_t recordNumber, COutputPlace** out);
    // The selected cursor's field as text (at most 100 bytes) in the engine's buffer; null
    // without a selection or when the read fails.
    const char* ReadFieldText(int32_t field);

    // The layer items of the selected map record.
    virtual int ItemsToVisit(std::vector<uint16_t>& items);
    // A new reference on the map's layer set pointed at a layer item (without data when the set
    // has no such item); null when none can be made. The caller owns it.
    virtual std::unique_ptr<CLayerItemRef> MakeItem(uint16_t item);
    virtual bool TestCategory() { return true; }

    // Fills the current record from a feature: identifier, codes, unique number and position;
    // box, name (100 bytes) and texts (joined, 256 bytes) only without unique numbers.
    void FillCurrent(IPlaceFeature& feature);
    // Points the output place at a reference (by feature position when the record number is
    // -1, else by record) and keeps its copy; 0, or 0x80040003 when it cannot stand there.
    int LoadReference(const PlaceReference& reference, COutputPlace** out);
    // The copy of the record last loaded into the output place.
    const CPlaceRecord& OutputRecord() const { return m_outputCopy; }
    // Offers the current record with its key (flag 0x10: a same place nearer replaces).
    int OfferCurrent(uint32_t key, IPlaceIdentity* identity);
    // Metres from the search centre of an entry (through the output place).
    uint32_t EntryDistance(const CPlaceResultEntry& entry);
    // The name test of the current feature: its own name, empty for a labelled non-place
    // feature, else the name of record placeId read from the table.
    bool TestName(const char* ownName, bool isPlace, bool labelled, int32_t placeId);

    int Mode() const { return m_mode; }
    int ResultCount() const { return m_mode == kModeResults ? m_resultCount : 0; }
    int VisibleCount() const { return m_resultCount; }
    void SetVisibleCount(int count) { m_resultCount = count; }
    uint32_t Flags() const { return m_flags; }
    const char* NameText() const { return m_name.Text(); }
    const CPlaceSearchFrame& Frame() const { return m_frame; }
    int32_t RangeFirst() const { return m_rangeFirst; }
    int32_t RangeLast() const { return m_rangeLast; }
    CPlaceRecord& Current() { return m_current; }
    CPlaceResultList& List() { return m_results; }
    // The output place every hit is delivered through (a derived engine may have its own).
    COutputPlace& Output() { return OutputPlace(); }
    bool HasUniqueNumbers() const { return m_uniqueNumbers; }
    void SetUniqueNumbers(bool on) { m_uniqueNumbers = on; }
    IPlaceTableCursor* SelectedCursor() const { return m_cursor; }
    // The string comparator of the selected table's collation (the engine's default code page
    // until a table with a collation is selected).
    bvCDbStringComparator* Comparator() { return &m_comparator; }
    // The option byte of the searches; the previous value.
    uint8_t SetOption(uint8_t value);
    uint8_t Option() const { return m_option; }

    // Points the output place at a record's feature position and delivers it; 0x80040003
    // when the output place cannot stand there.
    int LoadRecord(const CPlaceRecord& record, COutputPlace** out);
    int NameTests() const { return m_nameTests; }

protected:
    // The near search itself, filling the list; the base finds nothing.
    virtual bool RunNearSearch() { return false; }
    // The output place hits are pointed at and delivered through; it lives as long as the
    // engine. Not called during construction or destruction.
    virtual COutputPlace& OutputPlace() { return m_output; }

private:
    int Deliver(COutputPlace** out);
    // The copy's codes from the loaded feature: its attribute record's, else the reader's.
    void TakeFeatureCodes(CPlaceRecord& copy);
    bool Utf8() const;

    IPlaceEngineMap* m_map;
    bool m_usable = false;
    bool m_selected = false;
    IPlaceTableCursor* m_cursor = nullptr;
    const CDbCollation* m_collation = nullptr;
    CDbCollationCodePage m_codePage{kCollationNoCase};
    bvCDbStringComparator m_comparator;
    uint8_t m_option = 0;
    bvCDbNearSearchNotifyer* m_notifier = nullptr;
    float m_ringStepKm = 0.0f;
    int m_mode = kModeNone;
    uint32_t m_flags = 0;
    CPlaceNameTest m_name;
    COutputPlace m_output;
    COutputPlace* m_lastOutput = nullptr;
    int32_t m_rangeFirst = -1;
    int32_t m_rangeLast = -1;
    int32_t m_browseRecord = -1;
    int m_browseDelivered = 0;
    CPlaceSearchFrame m_frame;
    CPlaceResultList m_results;
    CPlaceResultCursor m_cursorState;
    int m_resultCount = 0;
    CPlaceRecord m_current;
    CPlaceRecord m_outputCopy;
    bool m_uniqueNumbers = false;
    uint32_t m_tableSize = 0;
    int m_selectedRecord = -1;
    int m_nameTests = 0;
    char m_fieldText[CPlaceRecord::kNameBytes + 1] = {};
};

// The groups of one map.
class CGroupSearcher {
public:
    explicit CGroupSearcher(IPlaceEngineMap* map);
    // Over an engine that derives from the base (null: unusable).
    explicit CGroupSearcher(std::unique_ptr<CPlaceEngineBase> engine) : m_engine(std::move(engine)) {}

    bool IsReady() const { return m_engine != nullptr && m_engine->IsUsable(); }
    IPlaceEngineMap* GetMap() const { return IsReady() ? m_engine->Map() : nullptr; }
    int GetGroupCount() const { return IsReady() ? m_engine->GroupCount() : 0; }
    int GetResultCount() const { return IsReady() ? m_engine->ResultCount() : 0; }
    bvCDbStringComparator* GetComparator() const { return IsReady() ? m_engine->Comparator() : nullptr; }
    const char* GetGroupName(int index) const { return IsReady() ? m_engine->GroupName(index) : nullptr; }
    bool IsGroupListed(int index) const { return IsReady() && m_engine->IsGroupListed(index); }
    bool IsGroupOpen(int index) const { return IsReady() && m_engine->IsGroupOpen(index); }
    int SelectGroup(int index) { return IsReady() ? m_engine->SelectGroup(index) : kPlaceBadState; }
    const uint32_t* GetTableSize() { return IsReady() ? m_engine->TableSize() : nullptr; }
    int StartBrowse(const char* text, uint32_t flags)
    {
        return IsReady() ? m_engine->StartBrowse(text, flags) : kPlaceBadState;
    }
    int StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags, const char* text,
                        bvCDbNearSearchNotifyer* notifier = nullptr, float ringStepKm = 0.0f)
    {
        return IsReady() ? m_engine->StartNearSearch(centre, capacity, radiusKm, flags, text, notifier, ringStepKm)
                         : kPlaceBadState;
    }
    int Step(int how, COutputPlace** out) { return IsReady() ? m_engine->Step(how, out) : kPlaceBadState; }
    int LoadRecordId(int32_t record, COutputPlace** out)
    {
        return IsReady() ? m_engine->LoadRecordId(record, out) : kPlaceBadState;
    }
    CPlaceEngineBase* Engine() const { return m_engine.get(); }

private:
    std::unique_ptr<CPlaceEngineBase> m_engine;
};

// The groups of every map of a map entry; group lists come from the first map.
class CGroupSearcherSet {
public:
    // Null when it cannot be allocated.
    // The engine of each map comes from makeEngine when given (an engine that runs the near
    // search), else it is the base.
    using EngineFactory = std::unique_ptr<CPlaceEngineBase> (*)(IPlaceEngineMap* map);
    static std::unique_ptr<CGroupSearcherSet> Create(const std::vector<IPlaceEngineMap*>& maps,
                                                     EngineFactory makeEngine = nullptr);

    bool IsReady() const { return !m_searchers.empty(); }
    int Count() const { return static_cast<int>(m_searchers.size()); }
    CGroupSearcher* At(int index) const;

    int GetGroupCount() const { return IsReady() ? m_searchers[0]->GetGroupCount() : 0; }
    const char* GetGroupName(int index) const { return IsReady() ? m_searchers[0]->GetGroupName(index) : nullptr; }
    bool IsGroupListed(int index) const { return IsReady() && m_searchers[0]->IsGroupListed(index); }
    bool IsGroupOpen(int index) const { return IsReady() && m_searchers[0]->IsGroupOpen(index); }
    // On every map; the first failure stops and is returned.
    int SelectGroup(int index);
    // Sets every engine's option byte; true when each engine's previous value was not 0 (a
    // map without an engine has none).
    bool SetOption(uint8_t value);
    // The sum of the maps' table sizes.
    uint32_t GetTableSize();

    int SearchNear(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags, const char* text);
    int GetMergedCount() const { return m_merged.MergedCount(); }
    // The radius step the last search stopped at.
    double LastRadius() const { return m_merged.LastRadius(); }
    // A step over the merged hits: the searcher of the entry's map, its output place, and the
    // map index.
    int Step(int how, CGroupSearcher** searcher, COutputPlace** out, int16_t* mapIndex);

private:
    std::vector<std::unique_ptr<CGroupSearcher>> m_searchers;
    CMergedPlaceSearch m_merged;
    CPlaceRecord m_current;
};
