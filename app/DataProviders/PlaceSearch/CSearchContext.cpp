#include "CSearchContext.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryGroupList.h"
#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "LanguageSortTable.h"
#include "ListRows.h"
#include "PlaceLists.h"
#include "PoiDatabaseLevels.h"
#include "QueryRegistries.h"
#include "QueryRun.h"
#include "SavedSearchText.h"
#include "SearchLocation.h"
#include "ShortcutRows.h"
#include "UnionPlaceList.h"
#include "CCompassTimerProvider.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace ns_PlaceSearch {

namespace {

// One search context's share of the regions feature.
struct SRegionRecord {
    SPlaceSources_Ptr sources;
    // Path key -> the indices in sources of the sources holding that level.
    SRegionIndexRecord map;
    QString chosenName;
    QString chosenKey;
    QStringList cachedNames;
    bool free = false;
};

// The nearby provider keeps a context of its own on its own thread: the table is locked.
QMutex g_regionMutex;
std::vector<SRegionRecord> g_regions;

// Null outside the table; the caller holds g_regionMutex.
SRegionRecord* RecordAt(int index)
{
    if (index < 0 || index >= static_cast<int>(g_regions.size()))
        return nullptr;
    return &g_regions[static_cast<size_t>(index)];
}

QMutex g_rootMakerMutex;
PoiRootMaker g_poiRootMaker;

CListQuery_Ptr AsLevel(const IQuery_Ptr& query)
{
    return qSharedPointerDynamicCast<CListQuery>(query);
}

// Waits for a level that runs on the worker before the stack changes.
void StopLevel(CListQuery& level)
{
    level.WaitForWorker();
}

bool UsesSearchCenter(CListQuery& level)
{
    return level.HasSearchMethod() != 0;
}

bool IsSearchCenter(CListQuery& level)
{
    CListQuery* primary = GetPrimary(&level);
    return primary != nullptr && primary->HasSearchMethod() != 0;
}

// A level whose rows are groups of sources (a category group list, decorated or not): the
// regions feature looks one level deeper into it.
CCategoryGroupList* AsRegionsList(CListQuery* level)
{
    return dynamic_cast<CCategoryGroupList*>(GetPrimary(level));
}

bool SameName(const QString& a, const QString& b)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(a.utf16()),
                                      reinterpret_cast<const char16_t*>(b.utf16())) == 0;
}

// A source goes by its region's name, else by its database's file name.
QString SourceName(const SPlaceSource& source)
{
    return source.region != nullptr ? PlaceSourceRegionName(source) : PlaceSourceFileName(source);
}

// Every row's sources under its name; the rows of a regions list that a row opens alone under
// the row's name, a tab and their own names.
void FillRegionMap(SRegionIndexRecord& map, const SPlaceSources& sources, const SearchContext_Ptr& details)
{
    auto all = CCategoryGroupList_Ptr::create(details, QString());
    AddSources(*all, sources);
    const CGroupStore& store = all->Store();
    for (int i = 0; i < store.Size(); ++i) {
        const CCategoryGroup_Ptr group = store.GroupAt(i);
        if (!group)
            continue;
        SRegionIndexEntry entry{group->Name(), {}};
        all->GetGroupSourceIndices(i, sources, entry.indices);
        MergeRegionIndices(map, entry);
        const QList<IQuery_Ptr> opened = all->CreateChildQueries(i);
        if (opened.size() != 1)
            continue;
        const CListQuery_Ptr level = AsLevel(opened.first());
        CCategoryGroupList* regions = level ? AsRegionsList(level.data()) : nullptr;
        if (regions == nullptr)
            continue;
        const CGroupStore& inner = regions->Store();
        for (int j = 0; j < inner.Size(); ++j) {
            const CCategoryGroup_Ptr row = inner.GroupAt(j);
            if (!row)
                continue;
            SRegionIndexEntry sub{group->Name() + QLatin1Char('\t') + row->Name(), {}};
            regions->GetGroupSourceIndices(j, sources, sub.indices);
            MergeRegionIndices(map, sub);
        }
    }
}

// What the rows of that name open, rows that are objects left out; only the first such row
// unless every one is asked for.
QList<CListQuery_Ptr> OpenRowsNamed(CListQuery& level, const QString& name, bool everyRow)
{
    QList<CListQuery_Ptr> out;
    for (int row = FindRowByName(level, name, 0); row >= 0; row = FindRowByName(level, name, row + 1)) {
        if (level.IsItemMapObject(row) != 0)
            continue;
        for (const IQuery_Ptr& opened : level.CreateChildQueries(row)) {
            if (CListQuery_Ptr child = AsLevel(opened))
                out.append(child);
        }
        if (!everyRow)
            break;
    }
    return out;
}

bool HasSource(const QString& name)
{
    if (name.isEmpty())
        return false;
    SPlaceSources_Ptr sources = EnumerateSources(QStringList{name}, {});
    return sources && !sources->empty();
}

}  // namespace

void SetPoiRootMaker(PoiRootMaker maker)
{
    QMutexLocker lock(&g_rootMakerMutex);
    g_poiRootMaker = std::move(maker);
}

CSearchContext::CSearchContext(const SearchContext& details)
    : m_details(SearchContext_Ptr::create(details))
{
    CreateRootLevel();
    if (m_details->followsCurrentPosition == 0) {
        SetSearchCenter(m_details->referenceLongitude, m_details->referenceLatitude);
    } else {
        ClearFixedSearchLocation();
        GeoPosition3D here;
        GetSearchLocation(here);
        m_details->referenceLongitude = here.longitude;
        m_details->referenceLatitude = here.latitude;
    }
}

CSearchContext::CSearchContext(const QString& savedText, bool regionsOn)
    : CSearchContext(ParseSavedSearch(savedText), regionsOn)
{
}

CSearchContext::CSearchContext(const SSavedSearch& search, bool regionsOn)
    : CSearchContext([&search, regionsOn] {
          SearchContext details;
          details.firstValue = search.searchKind;
          details.secondByte = regionsOn ? 1 : 0;
          return details;
      }())
{
    ApplySavedSearch(*this, search);
}

CSearchContext::~CSearchContext()
{
    for (int i = m_levels.size() - 1; i >= 0; --i)
        StopLevel(*m_levels[i]);
    // Read again on its next use: the maps may have changed by then.
    CategoryIndex::ClearShared();
    ClearFixedSearchLocation();
    {
        QMutexLocker lock(&g_regionMutex);
        if (m_regionRecord >= 0 && m_regionRecord < static_cast<int>(g_regions.size())) {
            g_regions[m_regionRecord] = SRegionRecord{};
            g_regions[m_regionRecord].free = true;
            bool restFree = true;
            for (size_t i = m_regionRecord; i < g_regions.size(); ++i)
                restFree = restFree && g_regions[i].free;
            if (restFree) {
                g_regions.resize(m_regionRecord);
                // A record freed earlier in the middle now ends the table too.
                while (!g_regions.empty() && g_regions.back().free)
                    g_regions.pop_back();
            }
        }
    }
    m_levels.clear();
    m_details.reset();
}

int CSearchContext::RegionTableSize()
{
    QMutexLocker lock(&g_regionMutex);
    return static_cast<int>(g_regions.size());
}

CListQuery_Ptr CSearchContext::CurrentLevel() const
{
    return m_levels.isEmpty() ? CListQuery_Ptr() : m_levels.last();
}

void CSearchContext::CreateRootLevel()
{
    CNameTable::Instance().SetNameMode(m_details->codedIdentifiers);
    SRegionRecord record;
    record.sources = EnumerateSources({}, {});
    // Built before the record goes into the table: the table's lock is not held that long.
    if (m_details->secondByte != 0 && record.sources && !record.sources->empty())
        FillRegionMap(record.map, *record.sources, m_details);
    {
        QMutexLocker lock(&g_regionMutex);
        m_regionRecord = static_cast<int>(g_regions.size());
        g_regions.push_back(std::move(record));
    }
    Push(MakeRoot());
}

CListQuery_Ptr CSearchContext::MakeRoot()
{
    switch (m_details->firstValue) {
    case kSearchTravelAgent:
        return MakeTravelAgentList(m_details);
    case kSearchCurrents:
        return AsLevel(CreateNavionicsCurrents(m_details, QString()));
    case kSearchTides:
        return AsLevel(CreateNavionicsTides(m_details, QString()));
    case kSearchAllChartObjects:
        return AsLevel(CreateNavionicsAllObjects(m_details, QString()));
    default:
        break;
    }
    PoiRootMaker maker;
    {
        QMutexLocker lock(&g_rootMakerMutex);
        maker = g_poiRootMaker;
    }
    CListQuery_Ptr root;
    if (maker) {
        root = maker(m_details);
        if (root)
            AddExtraSources(root);
    } else {
        root = CategoryRootLevel(m_details);
    }
    if (!root)
        return root;
    root->Run(CQuery::kCallerThread, 0);
    if (root->GetCount() > 0) {
        const CListQuery_Ptr inner = root;
        if ((m_details->flags & SearchContext::kSearchByName) != 0)
            DecorateLevel(root, QSharedPointer<CSearchByNameRow>::create(inner, 0));
        if ((m_details->flags & SearchContext::kTravelAgent) != 0 && HasTravelAgentSource(m_details))
            DecorateLevel(root, QSharedPointer<CTravelAgentRow>::create(inner));
        if ((m_details->flags & SearchContext::kAAA) != 0 && HasSource(m_details->aaaRegionText))
            DecorateLevel(root, QSharedPointer<CAaaRow>::create(inner));
    }
    if (!m_details->carriedList.isEmpty())
        SetPinnedNames(*root, m_details->carriedList);
    return root;
}

void CSearchContext::ResetRegionState()
{
    QMutexLocker lock(&g_regionMutex);
    if (m_regionRecord < 0 || m_regionRecord >= static_cast<int>(g_regions.size()))
        return;
    SRegionRecord& record = g_regions[static_cast<size_t>(m_regionRecord)];
    record.chosenName.clear();
    record.chosenKey.clear();
    record.cachedNames.clear();
}

void CSearchContext::ConnectPosition(CListQuery& level)
{
    if (!IsSearchCenter(level) || IsSearchLocationFixed())
        return;
    CSharedPositionProvider* provider = GetSharedPositionProvider();
    if (provider == nullptr)
        return;
    CQuery_EventsMngrImpl* events = level.GetEventsManager();
    QObject::connect(provider, &CCurrentPositionProvider::PointInfoChanged, events,
                     &CQuery_EventsMngrImpl::OnCurrentPositionChanged);
    if (provider->CompassTimer() != nullptr)
        provider->CompassTimer()->Connect(events, SLOT(OnCurrentPositionChanged()));
}

void CSearchContext::Push(const CListQuery_Ptr& level)
{
    if (!level)
        return;
    ConnectPosition(*level);
    if (auto* placeLevel = dynamic_cast<CPlaceListBase*>(GetPrimary(level.data())))
        placeLevel->UpdateSourceMatch();
    if (!m_levels.isEmpty())
        m_levels.last()->BlockEvents(true);
    m_levels.append(level);
    ResetRegionState();
    if (m_details->secondByte != 0 && UsesSearchCenter(*level))
        ChooseRegion(*level);
}

void CSearchContext::ChooseRegion(CListQuery& level)
{
    const QStringList names = GetRegionNames();
    if (names.size() < 2)
        return;
    int32_t code = 0;
    if (const SPlaceSources_Ptr sources = LevelSources(GetPrimary(&level)))
        code = SourceMatchCode(sources, *m_details);
    const QString named = SourceNameForCode(*m_details, code);
    const int index = named.isEmpty() ? -1 : IndexOfName(names, named);
    if (index >= 0) {
        ApplyRegion(names[index]);
        return;
    }
    const QString& preferred = m_details->generalRegionText;
    const int fallback = preferred.isEmpty() ? -1 : IndexOfName(names, preferred);
    if (fallback >= 0)
        ApplyRegion(names[fallback]);
}

QStringList CSearchContext::GetRegionNames()
{
    const CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return {};
    const bool factory = AsListFactory(GetPrimary(current.data())) != nullptr;
    const QString key = current->SecondText();
    QMutexLocker lock(&g_regionMutex);
    SRegionRecord* record = RecordAt(m_regionRecord);
    if (record == nullptr)
        return {};
    if (record->cachedNames.isEmpty() && !factory && record->sources) {
        const SPlaceSources& sources = *record->sources;
        const auto found = record->map.positions.constFind(key);
        if (found != record->map.positions.constEnd()) {
            for (int32_t index : record->map.entries[static_cast<size_t>(*found)].indices) {
                if (index < 0 || static_cast<size_t>(index) >= sources.size())
                    continue;
                const QString name = SourceName(sources[static_cast<size_t>(index)]);
                if (IndexOfName(record->cachedNames, name) < 0)
                    record->cachedNames.append(name);
            }
        }
    }
    return record->cachedNames;
}

CListQuery_Ptr CSearchContext::ApplyRegion(const QString& name)
{
    const CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    QString key;
    SPlaceSources_Ptr sources;
    {
        QMutexLocker lock(&g_regionMutex);
        SRegionRecord* record = RecordAt(m_regionRecord);
        if (record == nullptr)
            return current;
        key = record->chosenKey.isEmpty() ? current->SecondText() : record->chosenKey;
        sources = record->sources;
    }
    const QStringList path = key.split(QLatin1Char('\t'));

    SPlaceSources regionSources;
    if (sources) {
        for (const SPlaceSource& source : *sources) {
            if (SameName(SourceName(source), name))
                regionSources.push_back(source);
        }
    }
    auto region = CCategoryGroupList_Ptr::create(m_details, QString());
    AddSources(*region, regionSources);

    QList<CListQuery_Ptr> collected = OpenRowsNamed(*region, path.first(), true);
    if (path.size() > 1) {
        QList<CListQuery_Ptr> deeper;
        for (const CListQuery_Ptr& level : collected) {
            if (AsRegionsList(level.data()) != nullptr)
                deeper += OpenRowsNamed(*level, path.at(1), false);
        }
        collected = deeper;
    }
    auto joined = CUnionPlaceList_Ptr::create(current->Params(), path.last());
    for (CListQuery_Ptr level : collected) {
        if (IListFactory* factory = AsListFactory(GetPrimary(level.data())))
            level = factory->CreateList();
        AddChild(*joined, level);
    }
    joined->SetSecondText(key);

    StopLevel(*current);
    current->BlockEvents(true);
    m_levels.last() = joined;
    ConnectPosition(*joined);
    {
        QMutexLocker lock(&g_regionMutex);
        if (SRegionRecord* record = RecordAt(m_regionRecord)) {
            record->chosenName = name;
            record->chosenKey = key;
        }
    }
    return joined;
}

QString CSearchContext::ChosenRegion() const
{
    QMutexLocker lock(&g_regionMutex);
    const SRegionRecord* record = RecordAt(m_regionRecord);
    return record != nullptr ? record->chosenName : QString();
}

QString CSearchContext::ToSavedText() const
{
    const bool fixed = IsSearchLocationFixed();
    GeoPosition3D centre;
    if (fixed)
        GetSearchLocation(centre);
    const QList<CListQuery_Ptr> levels(m_levels.begin(), m_levels.end());
    SSavedSearch search = CaptureSavedSearch(levels, fixed, centre.longitude, centre.latitude);
    // The root's title is what its screen shows, not a row to open again: the reader starts at
    // the root, so its names begin below it.
    search.names = CaptureSavedSearch(levels.mid(1), false, 0.0, 0.0).names;
    return FormatSavedSearch(search);
}

CListQuery_Ptr CSearchContext::OpenItem(int row, bool openObjects)
{
    CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    StopLevel(*current);
    current->SetCurrentIndex(row);
    const int mapped = current->MapVisibleIndex(row);
    // A place list drops its rows when the centre moves: what its row opens (a station group
    // listed among the places) is taken first.
    QList<IQuery_Ptr> opened;
    const bool placeList = UsesSearchCenter(*current);
    if (placeList && mapped >= 0)
        opened = current->CreateChildQueries(mapped);
    UpdateSearchCenter();
    if (mapped < 0)
        return current;
    if (!placeList)
        opened = current->CreateChildQueries(mapped);
    current->BlockEvents(true);
    for (int i = 0; i < opened.size(); ++i) {
        CListQuery_Ptr level = AsLevel(opened[i]);
        if (!level)
            continue;
        if (openObjects && i == opened.size() - 1) {
            if (IListFactory* factory = AsListFactory(GetPrimary(level.data())))
                level = factory->CreateList();
        }
        if (level != CurrentLevel()) {
            CurrentLevel()->Reset();
            Push(level);
        }
    }
    CurrentLevel()->BlockEvents(false);
    return CurrentLevel();
}

CListQuery_Ptr CSearchContext::Back()
{
    CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    StopLevel(*current);
    UpdateSearchCenter();
    current->BlockEvents(true);
    if (m_levels.size() < 2) {
        current->BlockEvents(false);
        return {};
    }
    m_levels.removeLast();
    ResetRegionState();
    CListQuery_Ptr now = CurrentLevel();
    if (!UsesSearchCenter(*now))
        now->SetFilterText(QString());
    now->BlockEvents(false);
    return now;
}

CListQuery_Ptr CSearchContext::SearchByName(const QString& text)
{
    CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    current->BlockEvents(true);
    StopLevel(*current);
    current->Reset();
    if (UsesSearchCenter(*current)) {
        current->SetFilterText(text);
    } else if (IListFactory* factory = AsListFactory(GetPrimary(current.data()))) {
        CListQuery_Ptr list = factory->CreateListForName();
        if (list) {
            list->SetFilterText(text);
            Push(list);
        }
    }
    CurrentLevel()->BlockEvents(false);
    return CurrentLevel();
}

CListQuery_Ptr CSearchContext::OpenObjectList()
{
    CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    CListQuery* primary = GetPrimary(current.data());
    IListFactory* factory = primary != nullptr ? AsListFactory(primary) : nullptr;
    if (primary == nullptr || IsSearchCenter(*primary) || factory == nullptr)
        return current;
    current->BlockEvents(true);
    StopLevel(*primary);
    CListQuery_Ptr list = factory->CreateList();
    current->Reset();
    Push(list);
    CurrentLevel()->BlockEvents(false);
    return CurrentLevel();
}

}  // namespace ns_PlaceSearch
