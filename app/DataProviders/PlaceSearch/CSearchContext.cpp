#include "CSearchContext.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryGroupList.h"
#include "CategoryNameTable.h"
#include "CompositeLists.h"
#include "DecoratedLevel.h"
#include "PlaceLists.h"
#include "PoiDatabaseLevels.h"
#include "QueryRegistries.h"
#include "SearchLocation.h"
#include "SpecialEntries.h"
#include "CCompassTimerProvider.h"

#include <QMutex>
#include <QMutexLocker>

#include <vector>

namespace ns_PlaceSearch {

namespace {

// One search context's share of the regions feature.
struct SRegionRecord {
    SPlaceSources_Ptr sources;
    QString chosenName;
    QString chosenKey;
    QStringList cachedNames;
    bool free = false;
};

// The nearby provider keeps a context of its own on its own thread: the table is locked.
QMutex g_regionMutex;
std::vector<SRegionRecord> g_regions;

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

// The category root over the databases the details name; without include names the special
// databases and the exclude names are left out.
CListQuery_Ptr MakeCategoryRoot(const SearchContext_Ptr& details)
{
    SPlaceSources_Ptr sources;
    if (!details->defaultRegions.isEmpty()) {
        sources = EnumerateSources(details->defaultRegions, {});
    } else {
        QStringList excluded = details->excludedRegions;
        for (const QString* name : {&details->aaaRegionText, &details->travelAgentRegionText,
                                    &details->code4000000RegionText, &details->furtherRegionText}) {
            if (!name->isEmpty())
                excluded.append(*name);
        }
        sources = EnumerateSources({}, excluded);
    }
    auto list = CCategoryGroupList_Ptr::create(details, QString());
    if (sources)
        AddSources(*list, *sources);
    return list;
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

CSearchContext::~CSearchContext()
{
    for (int i = m_levels.size() - 1; i >= 0; --i)
        StopLevel(*m_levels[i]);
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
    SPlaceSources_Ptr sources = EnumerateSources({}, {});
    {
        QMutexLocker lock(&g_regionMutex);
        m_regionRecord = static_cast<int>(g_regions.size());
        SRegionRecord record;
        record.sources = sources;
        g_regions.push_back(record);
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
    CListQuery_Ptr root = maker ? maker(m_details) : MakeCategoryRoot(m_details);
    if (!root)
        return root;
    AddExtraSources(root);
    root->Run(CQuery::kCallerThread, 0);
    if (root->GetCount() > 0) {
        const CListQuery_Ptr inner = root;
        if ((m_details->flags & SearchContext::kSearchByName) != 0)
            DecorateLevel(root, ISearchableObject_Ptr(new CSearchByNameEntry(inner, false)));
        if ((m_details->flags & SearchContext::kTravelAgent) != 0 && HasTravelAgentSource(m_details))
            DecorateLevel(root, ISearchableObject_Ptr(new CTravelAgentEntry(inner)));
        if ((m_details->flags & SearchContext::kAAA) != 0 && HasSource(m_details->aaaRegionText))
            DecorateLevel(root, ISearchableObject_Ptr(new CAaaEntry(inner)));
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
    SRegionRecord& record = g_regions[m_regionRecord];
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
}

CListQuery_Ptr CSearchContext::OpenItem(int row, bool openObjects)
{
    CListQuery_Ptr current = CurrentLevel();
    if (!current)
        return current;
    StopLevel(*current);
    current->SetCurrentIndex(row);
    UpdateSearchCenter();
    const int mapped = current->MapVisibleIndex(row);
    if (mapped < 0)
        return current;
    const QList<IQuery_Ptr> opened = current->CreateChildQueries(mapped);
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
        CListQuery_Ptr list = factory->CreateList();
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
