#include "CPlaceEngineBase.h"

#include "CDbCollation.h"
#include "CLayerItemRef.h"

#include <cmath>
#include <new>

namespace {

constexpr uint32_t kReplaceNearer = 0x10;

}  // namespace

PlaceReference PlaceRecordReference(int32_t recordNumber)
{
    PlaceReference ref;
    ref.recordNumber = recordNumber;
    ref.position[0] = 0xFFFF;   // no position: the first half is -1
    return ref;
}

std::unique_ptr<CLayerItemRef> IPlaceEngineMap::CreateLayerItemRef()
{
    return nullptr;
}

CPlaceEngineBase::~CPlaceEngineBase() = default;

CPlaceEngineBase::CPlaceEngineBase(IPlaceEngineMap* map) : m_map(map)
{
    m_current.Reset();
    m_usable = map != nullptr && map->HasPlaceTable() && map->GroupTable() != nullptr;
    if (m_usable) {
        m_output.SetOwner(map->FeatureOwner());
    }
}

int CPlaceEngineBase::GroupCount() const
{
    return m_usable ? static_cast<int>(m_map->GroupTable()->recordIndex.size()) : 0;
}

namespace {

// The map record of a group, -1 when the group or its record lies outside the tables.
int RecordOfGroup(IPlaceEngineMap* map, int index)
{
    const PlaceGroupTable* table = map->GroupTable();
    if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->recordIndex.size()) {
        return -1;
    }
    const size_t record = size_t{table->recordIndex[static_cast<size_t>(index)]} + table->baseIndex;
    return record < map->MapRecords().size() ? static_cast<int>(record) : -1;
}

}  // namespace

const char* CPlaceEngineBase::GroupName(int index) const
{
    const int r = m_usable ? RecordOfGroup(m_map, index) : -1;
    return r < 0 ? nullptr : m_map->MapRecords()[static_cast<size_t>(r)].firstText.c_str();
}

bool CPlaceEngineBase::IsGroupListed(int index) const
{
    if (!m_usable || m_map->GroupTable()->mainEntry == -1) {
        return false;
    }
    const int r = RecordOfGroup(m_map, index);
    if (r < 0) {
        return false;
    }
    if (r == m_map->GroupTable()->mainEntry + m_map->GroupTable()->baseIndex) {
        return true;
    }
    return m_map->MapRecords()[static_cast<size_t>(r)].listed;
}

bool CPlaceEngineBase::IsGroupOpen(int index) const
{
    const int r = m_usable ? RecordOfGroup(m_map, index) : -1;
    if (r < 0) {
        return false;
    }
    const int cursor = m_map->MapRecords()[static_cast<size_t>(r)].cursorIndex;
    if (cursor >= m_map->CursorCount()) {
        return false;
    }
    IPlaceTableCursor* c = m_map->Cursor(cursor);
    return c != nullptr && c->IsPositioned();
}

int CPlaceEngineBase::SelectGroup(int index)
{
    m_selected = false;
    const int r = m_usable ? RecordOfGroup(m_map, index) : -1;
    if (r < 0) {
        return kPlaceBadState;
    }
    m_selectedRecord = r;
    const int cursor = m_map->MapRecords()[static_cast<size_t>(r)].cursorIndex;
    m_cursor = cursor < m_map->CursorCount() ? m_map->Cursor(cursor) : nullptr;
    m_collation = m_cursor != nullptr ? m_cursor->KeyCollation() : nullptr;
    if (m_collation != nullptr) {
        m_codePage = CDbCollationCodePage(*m_collation);
        m_comparator = bvCDbStringComparator(&m_codePage);
    } else {
        m_comparator = bvCDbStringComparator();
    }
    m_rangeFirst = -1;
    m_rangeLast = -1;
    m_selected = true;
    return kPlaceOk;
}

const uint32_t* CPlaceEngineBase::TableSize()
{
    if (!m_selected || m_cursor == nullptr) {
        return nullptr;
    }
    m_tableSize = m_cursor->RecordCount();
    return &m_tableSize;
}

int CPlaceEngineBase::StartBrowse(const char* text, uint32_t flags)
{
    if (!m_selected) {
        return kPlaceBadState;
    }
    m_flags = flags;
    m_browseDelivered = 0;
    m_lastOutput = nullptr;
    m_mode = kModeBrowse;
    const char* name = text != nullptr ? text : "";
    m_name.Set(m_collation != nullptr ? *m_collation : DbNoCaseCollation(), name, flags);
    m_rangeFirst = -1;
    m_rangeLast = -1;
    if (m_cursor == nullptr || !m_cursor->KeySearchRange(kNameKeyField, m_name.Text(), &m_rangeFirst, &m_rangeLast)) {
        m_rangeFirst = -1;
        m_rangeLast = -1;
        return kPlaceBadState;
    }
    m_browseRecord = m_rangeFirst;
    return kPlaceOk;
}

int CPlaceEngineBase::StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags,
                                      const char* text, bvCDbNearSearchNotifyer* notifier, float ringStepKm)
{
    if (!m_selected) {
        return kPlaceBadState;
    }
    m_flags = flags;
    m_notifier = notifier;
    m_ringStepKm = ringStepKm;
    m_frame.SetCentre(centre, radiusKm);
    m_resultCount = 0;
    m_mode = kModeNone;
    m_cursorState.Reset();
    m_lastOutput = nullptr;
    m_collation = m_cursor != nullptr ? m_cursor->KeyCollation() : nullptr;
    m_name.Set(m_collation != nullptr ? *m_collation : DbNoCaseCollation(), text != nullptr ? text : "", flags);
    m_rangeFirst = -1;
    m_rangeLast = -1;
    if (m_name.TextChars() > 0 && (flags & kPlaceNameNotPrefiltered) == 0) {
        if (m_cursor == nullptr ||
            !m_cursor->KeySearchRange(kNameKeyField, m_name.Text(), &m_rangeFirst, &m_rangeLast)) {
            m_rangeFirst = -1;
            m_rangeLast = -1;
            return kPlaceBadState;
        }
    }
    m_results.Reset(capacity);
    const bool found = RunNearSearch();
    // The notifier lives on its caller's stack for this call only.
    m_notifier = nullptr;
    if (!found) {
        m_results.Clear();
        return kPlaceBadState;
    }
    // Every distance has settled once the search is over.
    m_resultCount = m_results.Count();
    m_mode = kModeResults;
    return kPlaceOk;
}

int CPlaceEngineBase::Deliver(COutputPlace** out)
{
    m_lastOutput = &OutputPlace();
    if (out != nullptr) {
        *out = m_lastOutput;
    }
    return kPlaceOk;
}

bool CPlaceEngineBase::Utf8() const
{
    return m_collation != nullptr && m_collation->GetCodePage() == 65001;
}

void CPlaceEngineBase::TakeFeatureCodes(CPlaceRecord& copy)
{
    IPlaceFeature* feature = m_map != nullptr ? m_map->CurrentFeature() : nullptr;
    if (feature == nullptr) {
        return;
    }
    uint8_t category = 255;
    uint8_t subcategory = 255;
    if (!feature->AttributeCategory(&category, &subcategory)) {
        category = feature->Category();
        subcategory = feature->Subcategory();
    }
    copy.category = category;
    copy.subcategory = subcategory;
}

void CPlaceEngineBase::FillCurrent(IPlaceFeature& feature)
{
    const bool place = feature.IsPlace();
    m_current.SetIdentifier(feature.Identifier());
    m_current.category = place ? feature.Category() : 255;
    m_current.subcategory = place ? feature.Subcategory() : 255;
    m_current.uniqueNumber = place ? static_cast<int32_t>(feature.UniqueNumber()) : 0;
    feature.Position(m_current.position);
    // With unique numbers the duplicate test needs nothing more.
    if (m_uniqueNumbers) {
        return;
    }
    double minX = 0.0;
    double minY = 0.0;
    if (feature.BoxCorner(&minX, &minY)) {
        m_current.minX = minX;
        m_current.minY = minY;
    }
    const bool utf8 = Utf8();
    m_current.SetName(place && feature.Name() != nullptr ? feature.Name() : "", utf8);
    m_current.SetTexts("", utf8);
    if (place) {
        const uint32_t count = feature.TextCount();
        for (uint32_t i = 0; i < count; ++i) {
            const char* text = feature.TextAt(i);
            if (text != nullptr && !m_current.AppendText(text, utf8)) {
                break;
            }
        }
    }
}

int CPlaceEngineBase::LoadRecord(const CPlaceRecord& record, COutputPlace** out)
{
    PlaceReference ref;
    ref.recordNumber = -1;
    for (int i = 0; i < 3; ++i) {
        ref.position[i] = record.position[i];
    }
    OutputPlace().SetReference(ref);
    // An output place that points at nothing is no delivery.
    if (!OutputPlace().Refresh(0)) {
        return kPlaceBadState;
    }
    m_outputCopy = record;
    TakeFeatureCodes(m_outputCopy);
    return Deliver(out);
}

int CPlaceEngineBase::LoadReference(const PlaceReference& reference, COutputPlace** out)
{
    m_outputCopy.Reset();
    if (reference.recordNumber == -1) {
        PlaceReference ref = reference;
        OutputPlace().SetReference(ref);
        if (!OutputPlace().Refresh(-1)) {
            return kPlaceBadState;
        }
        for (int i = 0; i < 3; ++i) {
            m_outputCopy.position[i] = reference.position[i];
        }
        m_outputCopy.recordNumber = OutputPlace().GetNameOffset();
    } else {
        OutputPlace().SetReference(PlaceRecordReference(reference.recordNumber));
        if (!OutputPlace().Refresh(0)) {
            return kPlaceBadState;
        }
        m_outputCopy.recordNumber = reference.recordNumber;
        for (int i = 0; i < 3; ++i) {
            m_outputCopy.position[i] = -1;
        }
    }
    TakeFeatureCodes(m_outputCopy);
    return Deliver(out);
}

int CPlaceEngineBase::Step(int how, COutputPlace** out)
{
    if (!m_selected) {
        return kPlaceBadState;
    }
    if (m_mode == kModeResults) {
        int index = 0;
        const int rc = m_cursorState.Step(how, m_resultCount, &index);
        if (rc != kPlaceOk) {
            return rc;
        }
        m_current = m_results.At(index).record;
        return LoadRecord(m_current, out);
    }
    if (m_mode != kModeBrowse) {
        return kPlaceBadState;
    }
    if (how == kPlaceStepCurrent) {
        if (m_lastOutput == nullptr) {
            return kPlaceBadState;
        }
        return Deliver(out);
    }
    if (m_rangeFirst == -1 || m_rangeLast == -1) {
        return kPlaceNoFurtherEntry;
    }
    switch (how) {
    case kPlaceStepNext:
        if (m_browseDelivered > 0) {
            ++m_browseRecord;
        }
        if (m_browseRecord > m_rangeLast) {
            m_browseRecord = m_rangeLast;
            return kPlaceNoFurtherEntry;
        }
        break;
    case kPlaceStepPrevious:
        if (m_browseRecord <= m_rangeFirst) {
            return kPlaceNoFurtherEntry;
        }
        --m_browseRecord;
        break;
    case kPlaceStepFirst:
        m_browseRecord = m_rangeFirst;
        break;
    case kPlaceStepLast:
        m_browseRecord = m_rangeLast;
        break;
    default:
        return kPlaceBadState;
    }
    if (m_browseRecord < m_rangeFirst || m_browseRecord > m_rangeLast) {
        return kPlaceNoFurtherEntry;
    }
    ++m_browseDelivered;
    if (m_cursor == nullptr || !m_cursor->ReadRecord(m_browseRecord)) {
        return kPlaceBadState;
    }
    return LoadRecordId(m_browseRecord, out);
}

int CPlaceEngineBase::StepTo(int index, COutputPlace** out)
{
    if (!m_selected) {
        return kPlaceBadState;
    }
    if (m_mode == kModeBrowse) {
        if (m_lastOutput == nullptr) {
            return kPlaceBadState;
        }
        return Deliver(out);
    }
    if (m_mode != kModeResults) {
        return kPlaceBadState;
    }
    const int rc = m_cursorState.StepTo(index, m_resultCount);
    if (rc != kPlaceOk) {
        return rc;
    }
    m_current = m_results.At(index).record;
    return LoadRecord(m_current, out);
}

int CPlaceEngineBase::LoadRecordId(int32_t recordNumber, COutputPlace** out)
{
    OutputPlace().SetReference(PlaceRecordReference(recordNumber));
    if (!OutputPlace().Refresh(0)) {
        return kPlaceBadState;
    }
    return Deliver(out);
}

const char* CPlaceEngineBase::ReadFieldText(int32_t field)
{
    if (!m_selected || m_cursor == nullptr) {
        return nullptr;
    }
    m_fieldText[0] = '\0';
    if (!m_cursor->ReadFieldText(field, m_fieldText, sizeof(m_fieldText))) {
        return nullptr;
    }
    m_fieldText[sizeof(m_fieldText) - 1] = '\0';
    return m_fieldText;
}

int CPlaceEngineBase::ItemsToVisit(std::vector<uint16_t>& items)
{
    items.clear();
    if (m_selected && m_selectedRecord >= 0) {
        items = m_map->MapRecords()[static_cast<size_t>(m_selectedRecord)].items;
    }
    return static_cast<int>(items.size());
}

std::unique_ptr<CLayerItemRef> CPlaceEngineBase::MakeItem(uint16_t item)
{
    std::unique_ptr<CLayerItemRef> ref = m_map != nullptr ? m_map->CreateLayerItemRef() : nullptr;
    // An item the layer set cannot have leaves the reference without data, which the search
    // tests; only a reference without layer data at all is none.
    if (ref == nullptr || ref->Select(item) != 1) {
        return nullptr;
    }
    return ref;
}

uint8_t CPlaceEngineBase::SetOption(uint8_t value)
{
    const uint8_t previous = m_option;
    m_option = value;
    return previous;
}

int CPlaceEngineBase::OfferCurrent(uint32_t key, IPlaceIdentity* identity)
{
    return m_results.Offer(key, m_current, m_uniqueNumbers, (m_flags & kReplaceNearer) != 0 ? identity : nullptr);
}

uint32_t CPlaceEngineBase::EntryDistance(const CPlaceResultEntry& entry)
{
    PlaceReference ref;
    ref.recordNumber = -1;
    for (int i = 0; i < 3; ++i) {
        ref.position[i] = entry.record.position[i];
    }
    OutputPlace().SetReference(ref);
    // Measured from the search centre, handed over in the caller's sense.
    const MapPoint from{m_frame.Centre().x, -m_frame.Centre().y};
    MapPoint nearest{};
    const float km = OutputPlace().GetDistance(&from, -1, &nearest);
    const float metres = km * 1000.0f;
    // No distance (or one beyond 32 bits) does not fit the unsigned metres.
    if (!(metres >= 0.0f) || metres >= 4294967040.0f) {
        return kPlaceNoDistance;
    }
    return static_cast<uint32_t>(metres);
}

bool CPlaceEngineBase::TestName(const char* ownName, bool isPlace, bool labelled, int32_t placeId)
{
    ++m_nameTests;
    char read[CPlaceRecord::kNameBytes + 1] = {};
    const char* name = nullptr;
    if (isPlace) {
        name = ownName != nullptr ? ownName : "";
    } else if (labelled) {
        name = "";
    } else {
        if (m_cursor == nullptr || !m_cursor->ReadRecordName(placeId, read, sizeof(read))) {
            return false;
        }
        read[sizeof(read) - 1] = '\0';
        name = read;
    }
    return m_name.Test(name);
}

CGroupSearcher::CGroupSearcher(IPlaceEngineMap* map) : m_engine(new (std::nothrow) CPlaceEngineBase(map)) {}

std::unique_ptr<CGroupSearcherSet> CGroupSearcherSet::Create(const std::vector<IPlaceEngineMap*>& maps,
                                                              EngineFactory makeEngine)
{
    std::unique_ptr<CGroupSearcherSet> set(new (std::nothrow) CGroupSearcherSet);
    if (set == nullptr) {
        return nullptr;
    }
    for (IPlaceEngineMap* map : maps) {
        set->m_searchers.push_back(makeEngine != nullptr ? std::make_unique<CGroupSearcher>(makeEngine(map))
                                                         : std::make_unique<CGroupSearcher>(map));
    }
    return set;
}

CGroupSearcher* CGroupSearcherSet::At(int index) const
{
    return index >= 0 && index < Count() ? m_searchers[static_cast<size_t>(index)].get() : nullptr;
}

int CGroupSearcherSet::SelectGroup(int index)
{
    for (const auto& searcher : m_searchers) {
        const int rc = searcher->SelectGroup(index);
        if (rc != kPlaceOk) {
            return rc;
        }
    }
    return kPlaceOk;
}

bool CGroupSearcherSet::SetOption(uint8_t value)
{
    bool allSet = true;
    for (const auto& searcher : m_searchers) {
        CPlaceEngineBase* engine = searcher->Engine();
        allSet = engine != nullptr && engine->SetOption(value) != 0 && allSet;
    }
    return allSet;
}

uint32_t CGroupSearcherSet::GetTableSize()
{
    uint32_t sum = 0;
    for (const auto& searcher : m_searchers) {
        const uint32_t* size = searcher->GetTableSize();
        sum += size != nullptr ? *size : 0;
    }
    return sum;
}

int CGroupSearcherSet::SearchNear(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags,
                                  const char* text)
{
    std::vector<IPlaceMapSearch*> maps;
    for (const auto& searcher : m_searchers) {
        maps.push_back(searcher->IsReady() ? searcher->Engine() : nullptr);
    }
    return m_merged.SearchNear(maps, centre, capacity, radiusKm, flags, text);
}

int CGroupSearcherSet::Step(int how, CGroupSearcher** searcher, COutputPlace** out, int16_t* mapIndex)
{
    const CPlaceResultEntry* entry = nullptr;
    const int rc = m_merged.Step(how, &entry);
    if (rc != kPlaceOk) {
        return rc;
    }
    CGroupSearcher* owner = At(entry->mapIndex);
    if (owner == nullptr || !owner->IsReady()) {
        return kPlaceBadState;
    }
    m_current = entry->record;
    const int loaded = owner->Engine()->LoadRecord(m_current, out);
    if (loaded != kPlaceOk) {
        return loaded;
    }
    if (searcher != nullptr) {
        *searcher = owner;
    }
    if (mapIndex != nullptr) {
        *mapIndex = entry->mapIndex;
    }
    return kPlaceOk;
}
