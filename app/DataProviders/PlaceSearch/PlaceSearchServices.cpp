#include "PlaceSearchServices.h"

#include "CategoryGroupList.h"
#include "CategoryNameTable.h"
#include "CategoryNames.h"
#include "DecoratedLevel.h"
#include "ListRows.h"
#include "ObjectIconRef.h"
#include "POIVisibilityFilter.h"
#include "PoiDatabaseLevels.h"
#include "UnionPlaceList.h"
#include "cvnNameListPlaces.h"

#include <QList>
#include <QMutexLocker>

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

QMutex g_finderMutex;
PoiTableFinder g_tableFinder;

PoiTableRef DirectoryTable(const SPlaceSource& source)
{
    IPoiTableDirectory* directory = GetPoiTableDirectory();
    if (directory == nullptr || source.database == nullptr)
        return nullptr;
    return directory->FindTable(PlaceSourceFileName(source).toLatin1(), PlaceSourceRegionName(source).toLatin1());
}

// A level that lists places (it has a search centre) rather than categories.
bool ListsPlaces(CListQuery* level)
{
    CListQuery* primary = GetPrimary(level);
    return primary == nullptr || primary->HasSearchMethod() != 0;
}

void AddCode(QList<PoiCategoryCode>& codes, const cvnBCPlace* place, const SPlaceSource& source)
{
    if (place == nullptr)
        return;
    const PlaceCategoryCodes code = GetPlaceCategoryCodes(*place);
    if (code.category < 0)
        return;
    // A filter holds no code without its table.
    const PoiTableRef table = FindPoiTable(source);
    if (table == nullptr)
        return;
    codes.append(PoiCategoryCode{table, code.category, code.subcategory});
}

// The subcategories of every category place behind a merged root row, one row per name; null
// when none has any. The list owns the subcategory places; the category places stay the root's.
CListQuery_Ptr SubcategoriesOf(const CSourceGroupRow& row, const SearchContext_Ptr& details, const QString& title)
{
    auto list = CCategoryGroupList_Ptr::create(details, title);
    bool any = false;
    for (const SSourceGroupRef& reference : row.References()) {
        if (reference.source == nullptr || reference.place == nullptr ||
            reference.place->GetKind() != cvnPlaceKind10::kKind)
            continue;
        CSubcategoryList level(SSourceQueryParams{MakeQueryParams(details), *reference.source}, reference.place);
        level.DoSearch();
        const QSharedPointer<PlaceOutput> places = level.MergeAndSort();
        if (!places)
            continue;
        for (int i = 0; i < places->GetCount(); ++i) {
            cvnBCPlace* place = places->GetAt(i);
            const SNameEntry name = CNameTable::Instance().EntryForPlace(place, nullptr);
            SCategoryGroupEntry entry;
            entry.source = *reference.source;
            entry.place = place;
            list->AddEntry(SCategoryGroupRecord{name.text, name.number}, entry);
            any = true;
        }
        // The list has taken them over.
        places->Clear();
        level.Reset();
    }
    return any ? list : CListQuery_Ptr();
}

// Unknown distances come last; equal ones keep the list's order.
bool Nearer(double a, double b)
{
    if (a < 0.0)
        return false;
    return b < 0.0 || a < b;
}

// The shared holder of a row's map object, so that its detail screens can open it: the row itself
// when it is that object; none for a row that only lends another's. A row reads the place its
// list owns, and the provider keeps its places past this search: the holder keeps the list.
ISearchableMapObject_Ptr MapObjectOf(const ISearchableObject_Ptr& item, ISearchableMapObject* object,
                                     const CListQuery_Ptr& level)
{
    ISearchableMapObject_Ptr shared = item.dynamicCast<ISearchableMapObject>();
    if (shared.data() != object)
        return {};
    // Lets go of the row before the list whose places it reads.
    struct KeepList {
        mutable ISearchableMapObject_Ptr row;
        mutable CListQuery_Ptr list;
        void operator()(ISearchableMapObject*) const
        {
            row.reset();
            list.reset();
        }
    };
    return ISearchableMapObject_Ptr(object, KeepList{shared, level});
}

const cvnBCPlace* PlaceOfRow(const ISearchableObject_Ptr& item)
{
    const auto* row = dynamic_cast<const CPOIRow*>(item.data());
    return row != nullptr ? row->Place() : nullptr;
}

// The list of places that holds the place of row `index` of a level's items, down through the
// merged views of the unions that gather them; null when the row is no place of such a list,
// or when a view has changed under the row since it was read.
CCenteredPlaceList* PlaceListOfRow(CListQuery* level, int index, const cvnBCPlace* place)
{
    // Unions nest a few levels at most (the databases, their categories).
    for (int depth = 0; level != nullptr && depth < 8; ++depth) {
        CListQuery* primary = GetPrimary(level);
        if (auto* places = dynamic_cast<CCenteredPlaceList*>(primary))
            return places;
        auto* merged = dynamic_cast<CUnionPlaceList*>(primary);
        if (merged == nullptr)
            return nullptr;
        const CMergedView_Ptr view = merged->MergedView();
        ISearchableObject_Ptr item;
        view->GetItem(item, index);
        if (PlaceOfRow(item) != place)
            return nullptr;
        const CMergedView::Entry entry = view->Entries().at(index);
        const std::vector<CListQuery_Ptr>& children = merged->Children();
        if (entry.source < 0 || static_cast<size_t>(entry.source) >= children.size())
            return nullptr;
        level = children[static_cast<size_t>(entry.source)].data();
        index = entry.row;
    }
    return nullptr;
}

// A place row's details as its own list looks them up when it is opened, the same as the
// category's list opens them; none for a row that is no place of a list of places. The look-up
// keeps the level, and with it the list and the place it owns.
SearchNearby::NearbyPlace::DetailsLookUp DetailsOf(const ISearchableObject_Ptr& item, int index,
                                                   const CListQuery_Ptr& level)
{
    const cvnBCPlace* place = PlaceOfRow(item);
    CCenteredPlaceList* list = place != nullptr ? PlaceListOfRow(level.data(), index, place) : nullptr;
    if (list == nullptr)
        return {};
    struct LookUp {
        // Kept to the last: the row reads the place its list owns.
        CListQuery_Ptr level;
        ISearchableObject_Ptr row;
        CCenteredPlaceList* list;
        const cvnBCPlace* place;
        ISearchableMapObject_Ptr operator()() const { return list->CreateItemObject(*place); }
    };
    return LookUp{level, item, list, place};
}

}  // namespace

void SetPoiTableFinder(PoiTableFinder finder)
{
    QMutexLocker lock(&g_finderMutex);
    g_tableFinder = std::move(finder);
}

PoiTableRef FindPoiTable(const SPlaceSource& source)
{
    PoiTableFinder finder;
    {
        QMutexLocker lock(&g_finderMutex);
        finder = g_tableFinder;
    }
    return finder ? finder(source) : DirectoryTable(source);
}

CPoiCategoryBrowser::CPoiCategoryBrowser(std::unique_ptr<CSearchContext> context) : m_context(std::move(context)) {}

CPoiCategoryBrowser::~CPoiCategoryBrowser() = default;

IItemList_Ptr CPoiCategoryBrowser::View()
{
    if (!m_view && m_context) {
        if (const CListQuery_Ptr level = m_context->CurrentLevel())
            level->GetItems(m_view, true);
    }
    return m_view;
}

ISearchableObject_Ptr CPoiCategoryBrowser::ItemAt(int entry)
{
    ISearchableObject_Ptr item;
    const IItemList_Ptr view = View();
    if (view && entry >= 0 && entry < view->GetCount())
        view->GetItem(item, entry);
    return item;
}

int CPoiCategoryBrowser::GetCount()
{
    const IItemList_Ptr view = View();
    return view ? std::max(0, view->GetCount()) : 0;
}

bool CPoiCategoryBrowser::IsCategory(int entry)
{
    const ISearchableObject_Ptr item = ItemAt(entry);
    if (!item)
        return false;
    const int type = item->GetType();
    return type == CSourceGroupRow::kType || type == CCategoryRow::kType;
}

QString CPoiCategoryBrowser::GetName(int entry)
{
    QString name;
    if (const ISearchableObject_Ptr item = ItemAt(entry))
        item->GetName(name);
    return name;
}

QPixmap CPoiCategoryBrowser::GetIcon(int entry, const QSize& size)
{
    QPixmap icon;
    if (const ISearchableObject_Ptr item = ItemAt(entry))
        item->GetIcon(icon, size.width(), size.height());
    return icon;
}

uint16_t CPoiCategoryBrowser::GetIdentifier(int entry)
{
    const ISearchableObject_Ptr item = ItemAt(entry);
    IObjectCategories* categories = item ? item->GetCategories() : nullptr;
    if (categories == nullptr)
        return 0;
    ObjectIconRef ref;
    categories->GetIconRef(ref);
    return ref.set;
}

PoiCodeList CPoiCategoryBrowser::GetCodes(int entry)
{
    QList<PoiCategoryCode> codes;
    const ISearchableObject_Ptr item = ItemAt(entry);
    if (auto* merged = dynamic_cast<CSourceGroupRow*>(item.data())) {
        for (const SSourceGroupRef& reference : merged->References()) {
            if (reference.source != nullptr)
                AddCode(codes, reference.place, *reference.source);
        }
    } else if (auto* row = dynamic_cast<CCategoryRow*>(item.data())) {
        // The row's source is its level's.
        const CListQuery_Ptr level = m_context ? m_context->CurrentLevel() : CListQuery_Ptr();
        if (auto* places = dynamic_cast<CPlaceListBase*>(GetPrimary(level.data())))
            AddCode(codes, row->Place(), places->Source());
    }
    return PoiCodeList::create(std::move(codes));
}

bool CPoiCategoryBrowser::Enter(int entry)
{
    if (!m_context || !m_context->CurrentLevel() || entry < 0 || entry >= GetCount())
        return false;
    const int depth = m_context->Levels().size();
    m_depths.push_back(depth);
    const ISearchableObject_Ptr item = ItemAt(entry);
    m_view.reset();
    // A merged root row opens its category's places: its subcategories are gathered here.
    if (auto* merged = dynamic_cast<CSourceGroupRow*>(item.data())) {
        QString name;
        merged->GetName(name);
        const CListQuery_Ptr subcategories = SubcategoriesOf(*merged, m_context->Details(), name);
        if (!subcategories)
            return false;
        m_context->Push(subcategories);
        return true;
    }
    const CListQuery_Ptr opened = m_context->OpenItem(entry, false);
    if (!opened || m_context->Levels().size() <= depth || ListsPlaces(opened.data()))
        return false;
    // Opened levels are not searched yet; a list of places is never searched here.
    opened->Run(CQuery::kCallerThread, 0);
    for (int i = 0; i < GetCount(); ++i) {
        if (IsCategory(i))
            return true;
    }
    return false;
}

void CPoiCategoryBrowser::Leave()
{
    if (m_depths.empty() || !m_context)
        return;
    const int depth = m_depths.back();
    m_depths.pop_back();
    m_view.reset();
    bool popped = false;
    while (m_context->Levels().size() > depth && m_context->Back())
        popped = true;
    // A level below an opened one has dropped its results: it runs again to show them.
    const CListQuery_Ptr level = m_context->CurrentLevel();
    if (popped && level && !ListsPlaces(level.data()))
        level->Run(CQuery::kCallerThread, 0);
}

std::unique_ptr<IPoiCategoryBrowser> CreatePoiCategoryBrowser()
{
    SearchContext details;
    details.firstByte = 1;
    return std::make_unique<CPoiCategoryBrowser>(std::make_unique<CSearchContext>(details));
}

CNearbyPlaceSearch::CNearbyPlaceSearch(double longitude, double latitude)
    : m_longitude(longitude), m_latitude(latitude), m_places(std::make_shared<const SearchNearby::PlaceList>())
{
}

CNearbyPlaceSearch::~CNearbyPlaceSearch()
{
    m_stopping.store(true);
    if (m_level) {
        m_level->RequestAbort();
        m_level->WaitForWorker();
    }
    m_level.reset();
    m_context.reset();
}

void CNearbyPlaceSearch::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_context = std::make_unique<CSearchContext>(SearchContext(m_longitude, m_latitude));
    const CListQuery_Ptr level = m_context->OpenObjectList();
    if (!level || GetPrimary(level.data()) == nullptr || !ListsPlaces(level.data())) {
        emit QueryFailed();
        return;
    }
    m_level = level;
    constexpr int kDirect = Qt::DirectConnection;
    m_level->ConnectListChanged(this, SLOT(OnListChanged(double)), kDirect);
    m_level->ConnectQueryDone(this, SLOT(OnQueryDone()), kDirect);
    m_level->ConnectQueryFailed(this, SLOT(OnQueryFailed()), kDirect);
    m_level->ConnectQueryAborted(this, SLOT(OnQueryAborted()), kDirect);
    m_level->ConnectThreadStarted(this, SLOT(OnThreadStarted()), kDirect);
    m_level->ConnectThreadStopped(this, SLOT(OnThreadStopped()), kDirect);
    m_level->Run(CQuery::kWorkerThread, 0);
}

std::shared_ptr<const SearchNearby::PlaceList> CNearbyPlaceSearch::CurrentList() const
{
    QMutexLocker lock(&m_listLock);
    return m_places;
}

void CNearbyPlaceSearch::TakeList()
{
    IItemList_Ptr view;
    m_level->GetItems(view, true);
    struct Found {
        SearchNearby::NearbyPlace place;
        double distance;
    };
    std::vector<Found> found;
    const int count = view ? view->GetCount() : 0;
    found.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        ISearchableObject_Ptr item;
        view->GetItem(item, i);
        ISearchableMapObject* object = item ? item->AsMapObject() : nullptr;
        if (object == nullptr)
            continue;
        Found one;
        object->GetName(one.place.name);
        one.place.latitude = object->GetLatitude();
        one.place.longitude = object->GetLongitude();
        one.distance = object->GetDistance();
        one.place.object = MapObjectOf(item, object, m_level);
        one.place.details = DetailsOf(item, m_level->MapVisibleIndex(i), m_level);
        found.push_back(std::move(one));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return Nearer(a.distance, b.distance); });
    auto places = std::make_shared<SearchNearby::PlaceList>();
    places->reserve(found.size());
    for (Found& one : found)
        places->push_back(std::move(one.place));
    QMutexLocker lock(&m_listLock);
    m_places = std::move(places);
}

void CNearbyPlaceSearch::OnListChanged(double radius)
{
    if (m_stopping.load())
        return;
    TakeList();
    emit ListChanged(radius);
}

void CNearbyPlaceSearch::OnQueryDone()
{
    if (m_stopping.load())
        return;
    TakeList();
    emit QueryDone();
}

void CNearbyPlaceSearch::OnQueryFailed()
{
    if (!m_stopping.load())
        emit QueryFailed();
}

void CNearbyPlaceSearch::OnQueryAborted()
{
    if (!m_stopping.load())
        emit QueryAborted();
}

void CNearbyPlaceSearch::OnThreadStarted()
{
    if (!m_stopping.load())
        emit ThreadStarted();
}

void CNearbyPlaceSearch::OnThreadStopped()
{
    if (!m_stopping.load())
        emit ThreadStopped();
}

std::unique_ptr<SearchNearby::INearbyPlaceSearch> CreateNearbyPlaceSearch(double longitude, double latitude)
{
    return std::make_unique<CNearbyPlaceSearch>(longitude, latitude);
}

void InstallPlaceSearchServices()
{
    SetPoiCategoryBrowserFactory(&CreatePoiCategoryBrowser);
    SearchNearby::SetPlaceSearchMaker(&CreateNearbyPlaceSearch);
}

}  // namespace ns_PlaceSearch
