#include "CPlaceSearchEngine.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// The box steps of a name search without radius, km, and their key shifts.
constexpr double kBoxRadiiKm[4] = {2.0, 6.0, 15.0, 60.0};
constexpr int kBoxShifts[4] = {0, 0, 0, 2};

size_t CharCount(const CDbCollation& collation, const char* text)
{
    size_t n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!collation.IsUtf8() || (static_cast<uint8_t>(*p) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

}  // namespace

// ---- Name range --------------------------------------------------------------------------

void CPlaceNameRange::Reset()
{
    m_text[0] = '\0';
    m_first = -1;
    m_last = -1;
    m_computed = false;
    m_firstId = 0;
    m_lastId = -1;
}

bool CPlaceNameRange::ContainsRecord(int32_t recordNumber) const
{
    return m_last != -1 && m_first <= recordNumber && recordNumber <= m_last;
}

bool CPlaceNameRange::ContainsIdentifier(uint32_t id) const
{
    if (m_last == -1) {
        return false;
    }
    // Identifiers order by their low 24 bits, then by the top byte.
    const auto order = [](uint32_t v) { return (uint64_t{v & 0xFFFFFF} << 8) | (v >> 24); };
    const uint64_t v = order(id);
    return order(static_cast<uint32_t>(m_firstId)) <= v && v <= order(static_cast<uint32_t>(m_lastId));
}

bool CPlaceNameRange::Compute(int16_t keyField, const char* text)
{
    if (m_map == nullptr) {
        Reset();
        return false;
    }
    const char* t = text != nullptr ? text : "";
    if (m_computed && m_keyField == keyField && m_first != -1 && m_last != -1 && t[0] != '\0' &&
        m_map->DefaultCollation().Compare(m_text, t, true) == 0) {
        return true;
    }
    m_computed = true;
    m_keyField = keyField;
    m_firstId = 0;
    m_lastId = -1;
    m_text[0] = '\0';
    if (keyField == -1) {
        m_first = 1;
        m_last = static_cast<int32_t>(m_map->RecordCount());
        return true;
    }
    if (!m_map->KeyBounds(keyField, &m_first, &m_last)) {
        Reset();
        m_computed = true;
        m_keyField = keyField;
        return false;
    }
    if (t[0] == '\0') {
        return true;
    }
    const CDbCollation& collation = m_map->KeyCollation(keyField);
    const size_t chars = CharCount(collation, t);
    char key[CPlaceRecord::kNameBytes + 1];
    // <0: the record's key sorts before the text (over the text's length); an unreadable key
    // counts as sorting before, so that the range shrinks away from it.
    const auto compare = [&](int32_t record) {
        ++m_probes;
        key[0] = '\0';
        if (!m_map->KeyText(keyField, record, key, sizeof key)) {
            return -1;
        }
        key[sizeof key - 1] = '\0';
        return collation.CompareN(key, t, chars, true);
    };
    // The first record not sorting before the text.
    int32_t lo = m_first;
    int32_t hi = m_last + 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (compare(mid) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const int32_t first = lo;
    // The last record whose key starts with the text: the first one sorting after it, less one.
    lo = first;
    hi = m_last + 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (compare(mid) <= 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const int32_t last = lo - 1;
    if (first > m_last || last < first) {
        Reset();
        m_computed = true;
        m_keyField = keyField;
        return false;
    }
    m_first = first;
    m_last = last;
    m_firstId = m_map->PlaceIdOfRecord(first);
    m_lastId = m_map->PlaceIdOfRecord(last);
    PlaceCopyCut(m_text, CPlaceRecord::kNameBytes, t, collation.IsUtf8());
    return true;
}

// ---- Engine ------------------------------------------------------------------------------

CPlaceSearchEngine::CPlaceSearchEngine(IPlaceEngineMap* map, IPlaceSearchMap* search)
    : CPlaceEngineBase(map), m_search(search), m_locator(nullptr, nullptr), m_range(search)
{
    m_bound = search != nullptr && CPlaceEngineBase::IsUsable();
    // The locator reads through the map's feature owner as the base's own output place would.
    if (CPlaceEngineBase::IsUsable()) {
        m_locator.SetOwner(map->FeatureOwner());
    }
    if (m_bound) {
        m_locator.SetPlaceSource(map, &search->Categories());
    }
}

CPlaceSearchEngine::~CPlaceSearchEngine() = default;

bool CPlaceSearchEngine::SetSingleCategory(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group)
{
    return IsBound() && m_filter.SetSingleCategory(m_search->Categories(), categoryIndex, subcategoryIndex, group);
}

bool CPlaceSearchEngine::TestCategory()
{
    if (m_feature == nullptr) {
        return false;
    }
    PlaceFeatureFacts facts;
    facts.isPlace = m_feature->IsPlace();
    if (facts.isPlace) {
        facts.category = m_feature->Category();
        facts.subcategory = m_feature->Subcategory();
        facts.group = m_feature->Group();
    }
    facts.context = m_feature;
    facts.text = [](const void* context, int16_t attribute) -> const char* {
        return static_cast<IPlaceNearFeature*>(const_cast<void*>(context))->AttributeText(attribute);
    };
    return m_filter.Test(facts);
}

int CPlaceSearchEngine::ItemsToVisit(std::vector<uint16_t>& items)
{
    items.clear();
    if (!IsBound()) {
        return 0;
    }
    return m_filter.ItemsToVisit(m_search->Categories(), items);
}

int CPlaceSearchEngine::SearchNear(const MapPoint& centre, int16_t categoryIndex, int16_t subcategoryIndex,
                                   int16_t group, int wanted, double radiusKm, uint32_t flags, const char* name,
                                   bvCDbNearSearchNotifyer* notifier, const PlaceAttributeText* attributeTexts,
                                   int32_t attributeCount, float ringStepKm)
{
    m_mode = kModeNone;
    m_visible = 0;
    m_cursor.Reset();
    m_lastOutput = nullptr;
    if (!IsBound() || !SetSingleCategory(categoryIndex, subcategoryIndex, group)) {
        return kPlaceBadState;
    }
    IPlaceCategorySource& categories = m_search->Categories();
    const CDbCollation& collation =
        categoryIndex >= 0 ? m_search->KeyCollation(categoryIndex) : m_search->DefaultCollation();
    m_filter.SetAttributeTexts(categories, collation, attributeTexts, attributeTexts != nullptr ? attributeCount : 0);

    m_flags = flags;
    m_notifier = notifier;
    m_ringStepKm = ringStepKm;
    m_nameField = categoryIndex;
    m_nameSubField = subcategoryIndex;
    m_nearestFirst = true;
    m_baseRange = false;
    m_frame.SetCentre(centre, radiusKm);
    m_featuresRead = 0;
    m_featuresEvaluated = 0;
    m_cellsVisited = 0;
    m_nameTestCount = 0;

    m_nameTest.Set(collation, name != nullptr ? name : "", flags);
    m_hasName = m_nameTest.TextChars() > 0;
    m_range.Bind(m_search);
    if (NamePrefiltered() && !m_range.Compute(m_nameField, m_nameTest.Text())) {
        m_nearestFirst = false;
        return kPlaceBadState;
    }

    m_wanted = wanted;
    List().Reset(wanted);
    List().SetSorted(false);
    m_mode = kModeResults;
    Current().Reset();
    const bool found = RunNearSearch();
    // The notifier lives on the caller's stack for this call only; a later run without a
    // category set-up is the base's name search.
    m_notifier = nullptr;
    m_nearestFirst = false;
    if (!found) {
        List().Clear();
        m_visible = 0;
        m_mode = kModeNone;
        return kPlaceBadState;
    }
    m_mode = kModeResults;
    return kPlaceOk;
}

bool CPlaceSearchEngine::NamePrefiltered() const
{
    if (m_baseRange) {
        return true;
    }
    return m_hasName && m_nameField != -1 && (m_flags & (kPlaceNameWordStart | kPlaceNameAnywhere)) == 0 &&
           !m_search->ExternalNames();
}

bool CPlaceSearchEngine::InNameRange(int32_t identifier) const
{
    const auto id = static_cast<uint32_t>(identifier);
    const bool byRecord = (id >> 24) == 0xF8;
    if (m_baseRange) {
        // The base's name search ranges over record numbers only.
        const int32_t r = byRecord ? static_cast<int32_t>(id & 0xFFFFFF) : identifier;
        return RangeLast() != -1 && RangeFirst() <= r && r <= RangeLast();
    }
    return byRecord ? m_range.ContainsRecord(static_cast<int32_t>(id & 0xFFFFFF)) : m_range.ContainsIdentifier(id);
}

bool CPlaceSearchEngine::SetCellFrame(const PlaceCellGrid& grid)
{
    // The frame converts the centre as it stores it (latitude negated); an origin moved by
    // twice the latitude gives the row of the map's own grid.
    PlaceCellGrid engine = grid;
    engine.yOrigin = grid.yOrigin + 2.0 * m_frame.Centre().y;
    return m_frame.SetCellFrame(&engine);
}

bool CPlaceSearchEngine::BoxStepEnough(int hits, int wanted, uint32_t flags)
{
    return (flags & kPlaceSearchFillList) != 0 ? hits == wanted : hits > wanted / 2;
}

bool CPlaceSearchEngine::RunNearSearch()
{
    m_cursor.Reset();
    if (!IsBound()) {
        return false;
    }
    if (!m_nearestFirst) {
        // The base's name search: its set-up holds centre, flags, name and range.
        m_frame = Frame();
        m_flags = Flags();
        m_notifier = Notifier();
        m_ringStepKm = RingStepKm();
    }
    if (m_notifier != nullptr) {
        m_notifier->tickCountdown = m_notifier->tickPeriod;
    }
    m_stop = false;
    if (m_nearestFirst) {
        m_visible = NearestFirst();
        return m_visible > 0;
    }

    // The name search without categories, in boxes.
    m_filter.Clear();
    m_filter.SetAttributeTexts(m_search->Categories(), m_search->DefaultCollation(), nullptr, 0);
    m_nameTest.Set(m_search->DefaultCollation(), NameText(), m_flags);
    m_hasName = m_nameTest.TextChars() > 0;
    m_nameField = -1;
    m_baseRange = RangeLast() != -1;
    m_wanted = List().Capacity();
    m_featuresRead = 0;
    m_featuresEvaluated = 0;
    m_cellsVisited = 0;
    int n = 0;
    const double radiusKm = m_frame.RadiusKm();
    if (radiusKm < kPlaceRadiusEpsilon) {
        for (int step = 0; step < 4; ++step) {
            const double degrees = kBoxRadiiKm[step] / kPlaceKmPerDegree;
            n = BoxSearch(degrees, kBoxShifts[step]);
            if (m_stop || BoxStepEnough(n, m_wanted, m_flags)) {
                break;
            }
            if (m_notifier != nullptr && !m_notifier->Progress(n, degrees)) {
                break;
            }
        }
    } else {
        n = BoxSearch(radiusKm / kPlaceKmPerDegree, RadiusToCoordShift(radiusKm));
    }
    m_baseRange = false;
    m_notifier = nullptr;
    if (n == 0) {
        m_visible = 0;
        return false;
    }
    m_visible = n;
    List().Sort();
    m_mode = kModeResults;
    return true;
}

struct CPlaceSearchEngine::QueueEntry {
    std::unique_ptr<IPlaceCellReader> reader;
    PlaceCellGrid grid;
    bool hasGrid = false;
    uint32_t key = 0;
    int next = 0;
    int prev = 0;
};

int CPlaceSearchEngine::NearestFirst()
{
    double radiusKm = m_frame.RadiusKm();
    if (radiusKm < kPlaceRadiusEpsilon) {
        radiusKm = kPlaceDefaultNearRadiusKm;
    }
    const MapPoint lonLat{m_frame.Centre().x, -m_frame.Centre().y};
    m_frame.SetCentre(lonLat, radiusKm);
    const auto radiusMetres = static_cast<uint32_t>(static_cast<float>(radiusKm) * 1000.0f);
    List().Reset(m_wanted);
    List().SetSorted(true);
    List().Clear();

    std::vector<uint16_t> items;
    ItemsToVisit(items);
    std::vector<QueueEntry> queue;
    try {
        queue.resize(items.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const int n = static_cast<int>(queue.size());
    if (n == 0) {
        return 0;
    }
    for (int j = 0; j < n; ++j) {
        queue[static_cast<size_t>(j)].next = (j + 1) % n;
        queue[static_cast<size_t>(j)].prev = (j + n - 1) % n;
    }
    int head = 0;
    float ringStep = m_ringStepKm;
    if (m_notifier != nullptr && m_notifier->ringStepKm != 0.0f) {
        ringStep = m_notifier->ringStepKm;
    }
    const auto ringMetres = static_cast<uint32_t>(ringStep * 1000.0f);
    for (int j = 0; j < n; ++j) {
        QueueEntry& e = queue[static_cast<size_t>(j)];
        e.reader = m_search->OpenItem(items[static_cast<size_t>(j)], &e.grid, &e.hasGrid);
        if (e.reader != nullptr && !e.reader->StartNear(lonLat, radiusMetres, ringMetres)) {
            e.reader.reset();
        }
    }

    m_lastReported = 0.0;
    while (radiusMetres != 0) {
        QueueEntry& e = queue[static_cast<size_t>(head)];
        bool scanned = true;
        if (e.reader != nullptr) {
            ++m_cellsVisited;
            if (e.hasGrid) {
                SetCellFrame(e.grid);
            }
            scanned = ScanCell(*e.reader);
            e.key = e.reader->HasMoreRings() ? e.reader->ReachedMetres() : radiusMetres;
        } else {
            e.key = radiusMetres;
        }
        // Requeue: behind every entry whose key is at most the new one.
        const int old = head;
        int at = queue[static_cast<size_t>(head)].prev;
        while (at != head && e.key < queue[static_cast<size_t>(at)].key) {
            at = queue[static_cast<size_t>(at)].prev;
        }
        if (at != head) {
            const int tail = queue[static_cast<size_t>(head)].prev;
            head = queue[static_cast<size_t>(old)].next;
            if (at != tail) {
                QueueEntry& o = queue[static_cast<size_t>(old)];
                queue[static_cast<size_t>(o.prev)].next = o.next;
                queue[static_cast<size_t>(o.next)].prev = o.prev;
                const int after = queue[static_cast<size_t>(at)].next;
                o.prev = at;
                o.next = after;
                queue[static_cast<size_t>(at)].next = old;
                queue[static_cast<size_t>(after)].prev = old;
            }
        }
        if (!scanned || m_stop || (m_notifier != nullptr && !m_notifier->Continue())) {
            break;
        }
        const uint32_t reached = queue[static_cast<size_t>(head)].key;
        if (reached > m_lastReported) {
            const bool goOn = Report(reached);
            m_lastReported = reached;
            if (!goOn) {
                break;
            }
        }
        if (e.reader != nullptr) {
            if (m_notifier != nullptr && m_notifier->ringStepKm != 0.0f) {
                e.reader->SetNextRing(static_cast<uint32_t>(m_notifier->ringStepKm * 1000.0f));
            }
            if (e.reader->HasMoreRings()) {
                e.reader->AdvanceRing();
            }
        }
        if (m_lastReported >= radiusMetres) {
            break;
        }
    }
    for (QueueEntry& e : queue) {
        if (e.reader != nullptr) {
            e.reader->Close();
        }
    }
    return List().Count();
}

uint32_t CPlaceSearchEngine::EntryMetres(const CPlaceResultEntry& entry)
{
    PlaceReference ref;
    ref.recordNumber = -1;
    for (int i = 0; i < 3; ++i) {
        ref.position[i] = entry.record.position[i];
    }
    Output().SetReference(ref);
    const MapPoint from{m_frame.Centre().x, -m_frame.Centre().y};
    MapPoint nearest{};
    if (Output().GetDistance(&from, -1, &nearest) == kPlaceNoDistanceKm) {
        return kPlaceNoDistance;
    }
    // Measured with the centre's cosine, as the keys are: the output place takes the place's
    // own latitude, and a place across the rounding latitude would then settle in another
    // order than it ranks, so that the early stop could drop a nearer place.
    const float metres = PlaceDistanceKm(m_frame.Centre(), MapPoint{nearest.x, -nearest.y}) * 1000.0f;
    if (!(metres >= 0.0f) || metres >= 4294967040.0f) {
        return kPlaceNoDistance;
    }
    return static_cast<uint32_t>(metres);
}

bool CPlaceSearchEngine::Report(double reachedMetres)
{
    if (m_notifier == nullptr || reachedMetres < 1.0) {
        return true;
    }
    CPlaceResultList& list = List();
    const int count = list.Count();
    if (list.IsFull() && count > 0 && EntryMetres(list.At(count - 1)) < reachedMetres) {
        return false;
    }
    const auto limit = static_cast<uint32_t>(reachedMetres);
    int visible = count;
    while (visible > 0 && EntryMetres(list.At(visible - 1)) > limit) {
        --visible;
    }
    m_visible = visible;
    m_mode = kModeResults;
    m_cursor.Reset();
    if (!m_notifier->Progress(visible, reachedMetres * 0.001)) {
        return false;
    }
    if (!m_notifier->Continue()) {
        return false;
    }
    // The caller may step through the settled entries from its report.
    m_cursor.Reset();
    return true;
}

int CPlaceSearchEngine::BoxSearch(double radiusDegrees, int shift)
{
    m_frame.SetShift(shift);
    const MapPoint lonLat{m_frame.Centre().x, -m_frame.Centre().y};
    const float cosine = m_frame.CosineFactor();
    m_frame.SetCentre(lonLat, radiusDegrees * kPlaceKmPerDegree);
    m_frame.SetShift(shift);
    const double halfWidth = cosine > 0.0f ? radiusDegrees / cosine : 180.0;
    List().SetSorted(false);
    List().Clear();
    std::vector<uint16_t> items;
    CPlaceEngineBase::ItemsToVisit(items);
    for (uint16_t item : items) {
        PlaceCellGrid grid;
        bool hasGrid = false;
        std::unique_ptr<IPlaceCellReader> reader = m_search->OpenItem(item, &grid, &hasGrid);
        if (reader == nullptr) {
            continue;
        }
        if (hasGrid) {
            SetCellFrame(grid);
        }
        // The box in the map's sense: the centre's latitude is lonLat.y.
        if (!reader->StartBox(lonLat.x - halfWidth, lonLat.x + halfWidth, lonLat.y - radiusDegrees,
                              lonLat.y + radiusDegrees)) {
            reader->Close();
            continue;
        }
        ++m_cellsVisited;
        const bool goOn = ScanCell(*reader);
        reader->Close();
        if (!goOn) {
            break;
        }
    }
    return List().Count();
}

bool CPlaceSearchEngine::ScanCell(IPlaceCellReader& reader)
{
    const MapPoint centre = m_frame.Centre();   // latitude negated
    const MapPoint lonLat{centre.x, -centre.y};
    const auto engineSense = [](const MapPoint& p) { return MapPoint{p.x, -p.y}; };
    const bool prefiltered = NamePrefiltered();
    while (IPlaceNearFeature* feature = reader.Next()) {
        m_feature = feature;
        ++m_featuresRead;
        const bool accepted = TestCategory();
        bool stop = false;
        if (accepted) {
            const int32_t identifier = feature->Identifier();
            bool inRange = true;
            if (prefiltered && identifier != -1) {
                inRange = InNameRange(identifier);
            }
            if (inRange) {
                uint32_t key = kPlaceNoDistance;
                bool skip = false;
                bool line = false;
                MapPoint p{};
                switch (feature->RecordKind()) {
                case kPlaceKindPoint:
                case kPlaceKindPointAlt:
                    key = feature->BoxCentre(&p) ? m_frame.FeatureDistance(engineSense(p)) : kPlaceNoDistance;
                    break;
                case kPlaceKindArea:
                    if (feature->ContainsPoint(lonLat)) {
                        key = 0;
                        break;
                    }
                    [[fallthrough]];
                case kPlaceKindLine:
                    line = feature->RecordKind() == kPlaceKindLine && feature->LineFlag();
                    [[fallthrough]];
                case 17:
                case 18:
                case 19:
                    if (feature->NearestPoint(lonLat, &p)) {
                        key = m_frame.FeatureDistance(engineSense(p));
                    } else {
                        skip = true;
                    }
                    break;
                case kPlaceKindPlaceRecord: {
                    int32_t q[2] = {0, 0};
                    key = feature->IsPlace() && identifier != -1 && feature->GridPoint(q) ? m_frame.GridKey(q)
                                                                                          : kPlaceNoDistance;
                    break;
                }
                default:
                    // A kind without a distance of its own is no hit: borrowing the previous
                    // feature's key would rank it where it does not lie.
                    key = kPlaceNoDistance;
                    break;
                }
                if (!skip) {
                    ++m_featuresEvaluated;
                    CPlaceResultList& list = List();
                    // A full list refuses a key at or above its worst whatever the record holds:
                    // most features of a ring end here, before their texts are copied.
                    if (identifier != -1 && key != kPlaceNoDistance && (!list.IsFull() || key < list.WorstKey())) {
                        FillCurrent(*feature);
                        Current().lineFlag = line ? 1 : 0;
                        bool keep = true;
                        if ((m_hasName && !prefiltered) || m_forceNameTest) {
                            ++m_nameTestCount;
                            keep = TestFeatureName(*feature, identifier);
                        }
                        if (keep) {
                            IPlaceIdentity* identity =
                                (m_flags & kPlaceReplaceNearer) != 0 ? m_search->Identity() : nullptr;
                            list.Offer(key, Current(), HasUniqueNumbers(), identity);
                        }
                    }
                }
            }
        }
        if (m_notifier != nullptr && m_notifier->tickPeriod > 0) {
            if (--m_notifier->tickCountdown <= 0) {
                m_notifier->tickCountdown = m_notifier->tickPeriod;
                stop = !m_notifier->Tick(1) || !m_notifier->Continue();
            }
        }
        if (stop) {
            m_stop = true;
            m_feature = nullptr;
            return false;
        }
    }
    m_feature = nullptr;
    return true;
}

bool CPlaceSearchEngine::TestFeatureName(IPlaceNearFeature& feature, int32_t identifier)
{
    char read[CPlaceRecord::kNameBytes + 1] = {};
    const char* name = nullptr;
    if (feature.IsPlace()) {
        name = feature.Name() != nullptr ? feature.Name() : "";
    } else if (feature.Labelled()) {
        name = "";
    } else {
        if (!m_search->ReadPlaceName(identifier, read, sizeof read)) {
            return false;
        }
        read[sizeof read - 1] = '\0';
        name = read;
    }
    return m_nameTest.Test(name);
}

// ---- Browse ------------------------------------------------------------------------------

int CPlaceSearchEngine::CountMatches(int16_t keyField, const char* text, bool evenWithExternalNames)
{
    if (!IsBound()) {
        return 0;
    }
    if (!evenWithExternalNames && m_search->ExternalNames()) {
        return -1;
    }
    CPlaceNameRange range(m_search);
    if (!range.Compute(keyField, text) || range.First() == -1) {
        return 0;
    }
    return range.Last() - range.First() + 1;
}

int CPlaceSearchEngine::StartBrowse(int16_t categoryIndex, int16_t subcategoryIndex, int16_t group,
                                    const char* text, uint32_t flags)
{
    m_mode = kModeNone;
    if (!IsBound() || categoryIndex < 0 || categoryIndex >= m_search->Categories().CategoryCount() ||
        m_search->RecordCount() == 0) {
        return kPlaceBadState;
    }
    m_flags = flags;
    m_nameField = categoryIndex;
    m_nameSubField = subcategoryIndex;
    m_browseDelivered = 0;
    m_lastOutput = nullptr;
    m_filter.SetAttributeTexts(m_search->Categories(), m_search->DefaultCollation(), nullptr, 0);
    if (!SetSingleCategory(categoryIndex, subcategoryIndex, group)) {
        return kPlaceBadState;
    }
    m_browseSubcode = subcategoryIndex >= 0 ? m_search->Categories().SubcategoryCode(categoryIndex, subcategoryIndex)
                                            : int16_t{-1};
    m_mode = kModeBrowse;
    Current().Reset();
    if (!m_range.Compute(categoryIndex, text)) {
        m_mode = kModeNone;
        return kPlaceBadState;
    }
    m_browseRecord = m_range.First();
    return kPlaceOk;
}

bool CPlaceSearchEngine::TestBrowseRecord(int32_t record)
{
    ++m_browseDelivered;
    uint8_t category = 255;
    uint8_t subcategory = 255;
    int16_t group = 0;
    if (!m_search->LoadBrowseRecord(m_nameField, record, &category, &subcategory, &group)) {
        return false;
    }
    if (m_browseSubcode != -1 && subcategory != m_browseSubcode) {
        return false;
    }
    const std::vector<int16_t>& groups = m_filter.Groups();
    if (!groups.empty()) {
        const int16_t g = groups[0];
        if (g == CPlaceCategoryFilter::kAnyGroup ? group == 0 : (g != -1 && group != g)) {
            return false;
        }
    }
    return true;
}

bool CPlaceSearchEngine::SeekBrowseForward(int32_t last)
{
    for (;; ++m_browseRecord) {
        if (m_browseRecord > last) {
            m_browseRecord = last;
            return false;
        }
        if (TestBrowseRecord(m_browseRecord)) {
            return true;
        }
    }
}

int CPlaceSearchEngine::StepBrowse(int how, COutputPlace** out)
{
    if (how == kPlaceStepCurrent) {
        if (m_lastOutput == nullptr) {
            return kPlaceBadState;
        }
    }
    const int32_t first = m_range.First();
    const int32_t last = m_range.Last();
    if (first == -1 || last == -1) {
        return kPlaceNoFurtherEntry;
    }
    switch (how) {
    case kPlaceStepCurrent:
        break;
    case kPlaceStepNext:
        if (m_browseDelivered > 0) {
            ++m_browseRecord;
        }
        if (!SeekBrowseForward(last)) {
            return kPlaceNoFurtherEntry;
        }
        break;
    case kPlaceStepPrevious:
        for (;;) {
            if (m_browseRecord <= first) {
                return kPlaceNoFurtherEntry;
            }
            --m_browseRecord;
            if (TestBrowseRecord(m_browseRecord)) {
                break;
            }
        }
        break;
    case kPlaceStepFirst:
        m_browseRecord = first;
        if (!SeekBrowseForward(last)) {
            return kPlaceNoFurtherEntry;
        }
        break;
    case kPlaceStepLast:
        for (m_browseRecord = last;; --m_browseRecord) {
            if (m_browseRecord < first) {
                m_browseRecord = first;
                return kPlaceNoFurtherEntry;
            }
            if (TestBrowseRecord(m_browseRecord)) {
                break;
            }
        }
        break;
    default:
        return kPlaceBadState;
    }
    if (!m_range.ContainsRecord(m_browseRecord)) {
        return kPlaceNoFurtherEntry;
    }
    COutputPlace* place = nullptr;
    const int rc = LoadRecordId(m_browseRecord, &place);
    if (rc != kPlaceOk) {
        return rc;
    }
    m_lastOutput = place;
    if (out != nullptr) {
        *out = place;
    }
    return kPlaceOk;
}

int CPlaceSearchEngine::Step(int how, COutputPlace** out)
{
    if (!IsBound()) {
        return kPlaceBadState;
    }
    if (m_mode == kModeBrowse) {
        return StepBrowse(how, out);
    }
    if (m_mode != kModeResults) {
        return kPlaceBadState;
    }
    int index = 0;
    const int rc = m_cursor.Step(how, m_visible, &index);
    if (rc != kPlaceOk) {
        return rc;
    }
    Current() = List().At(index).record;
    return LoadRecord(Current(), out);
}

// ---- All maps ----------------------------------------------------------------------------

namespace {

// One engine's category near search as the merged search drives it.
class CCategoryNearSearch final : public IPlaceMapSearch {
public:
    CCategoryNearSearch(CPlaceSearchEngine* engine, int16_t category, int16_t subcategory, int16_t group,
                        bvCDbNearSearchNotifyer* notifier, float ringStepKm)
        : m_engine(engine), m_category(category), m_subcategory(subcategory), m_group(group), m_notifier(notifier),
          m_ringStepKm(ringStepKm)
    {
    }
    bool IsUsable() override { return m_engine != nullptr && m_engine->IsBound(); }
    int StartNearSearch(const MapPoint& centre, int capacity, double radiusKm, uint32_t flags,
                        const char* text) override
    {
        return m_engine->SearchNear(centre, m_category, m_subcategory, m_group, capacity, radiusKm, flags, text,
                                    m_notifier, nullptr, 0, m_ringStepKm);
    }
    const CPlaceResultList* Results() override { return m_engine->Results(); }

private:
    CPlaceSearchEngine* m_engine;
    int16_t m_category;
    int16_t m_subcategory;
    int16_t m_group;
    bvCDbNearSearchNotifyer* m_notifier;
    float m_ringStepKm;
};

}  // namespace

bool CPlaceNearAllMaps::Enough(int count, int wanted, uint32_t flags)
{
    return (flags & kPlaceSearchFillList) != 0 ? count == wanted : count >= wanted / 2;
}

int CPlaceNearAllMaps::SearchNear(const std::vector<CPlaceSearchEngine*>& engines, const MapPoint& centre,
                                  int16_t categoryIndex, int16_t subcategoryIndex, int16_t group, int wanted,
                                  double radiusKm, uint32_t flags, const char* name,
                                  bvCDbNearSearchNotifyer* notifier, float ringStepKm)
{
    std::vector<CCategoryNearSearch> searches;
    searches.reserve(engines.size());
    std::vector<IPlaceMapSearch*> maps;
    for (CPlaceSearchEngine* engine : engines) {
        searches.emplace_back(engine, categoryIndex, subcategoryIndex, group, notifier, ringStepKm);
    }
    for (CCategoryNearSearch& s : searches) {
        maps.push_back(&s);
    }
    return m_merged.SearchNear(maps, centre, wanted, radiusKm, flags, name);
}
