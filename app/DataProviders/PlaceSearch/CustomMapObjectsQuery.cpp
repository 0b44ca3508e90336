#include "CustomMapObjectsQuery.h"

#include "CShapes.h"
#include "StoreObjectItems.h"
#include "UdoFramework.h"

#include <QMutexLocker>
#include <QObject>

#include <algorithm>
#include <vector>

namespace ns_PlaceSearch {

namespace {

const QString kNearestPlaceholder = QStringLiteral("NEAREST(%1, %2)");
const QString kSortOpening = QStringLiteral("SORT_BY(");

}  // namespace

CCustomMapObjectsQuery::CCustomMapObjectsQuery(const QueryParams& params, CategoryId category, const QString& title,
                                               int objectKind)
    : CListQuery(params), m_method(*this), m_category(category), m_objectKind(objectKind)
{
    GetOrCreateSharedPositionProvider(m_provider);
    Shapes::CreateShapesDataManager(m_shapes);
    SetTitle(title);
    if (CListQuery* root = GetRootQuery())
        root->SetRootTitle(title);
}

CCustomMapObjectsQuery::~CCustomMapObjectsQuery()
{
    WaitForWorker();
    {
        QMutexLocker lock(&m_resultsLock);
        m_results.reset();
    }
    m_shapes.reset();
    m_provider.reset();
    m_itemView.reset();
    m_items.reset();
}

int CCustomMapObjectsQuery::GetCount()
{
    QMutexLocker lock(&m_resultsLock);
    return m_items ? m_items->GetCount() : 0;
}

void CCustomMapObjectsQuery::GetMapObject(ISearchableMapObject_Ptr& out, int index)
{
    MapObjectOfBuiltItems(out, index);
}

void CCustomMapObjectsQuery::OnCurrentPositionChanged()
{
    if (!m_itemView || m_itemView->GetCount() <= 0)
        return;
    m_itemView->DropProxyPositions(-1);
    NotifyListItemsUpdated();
}

int CCustomMapObjectsQuery::DoSearch()
{
    ClearAbortRequest();
    return RunQuery();
}

void CCustomMapObjectsQuery::ClearResults(int /*full*/)
{
    ResetListState();
    const IItemList_Ptr empty = QSharedPointer<CMapObjectList>::create();
    QMutexLocker lock(&m_resultsLock);
    m_items = empty;
}

IItemList_Ptr CCustomMapObjectsQuery::GetItemView(bool refresh)
{
    m_itemView = QSharedPointer<CMapObjectListView>::create(BuildItems(refresh), kProxyCacheSize);
    return m_itemView;
}

IItemList_Ptr CCustomMapObjectsQuery::BuildItems(bool rebuild)
{
    Shapes::IShapeListPtr results;
    {
        QMutexLocker lock(&m_resultsLock);
        results = m_results;
        if (results && !rebuild && m_itemsStale == 0 && m_items)
            return m_items;
    }
    if (!results)
        return QSharedPointer<CMapObjectList>::create();

    const SearchContext* context = Context().data();
    const int limit = context != nullptr ? std::max(0, context->resultLimit) : SearchContext::kDefaultResultLimit;
    const int count = std::min(results->Count(), limit);
    std::vector<ISearchableMapObject_Ptr> made;
    made.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const Shapes::IShapeObjectPtr object = results->GetItem(i);
        if (object)
            made.push_back(ISearchableMapObject_Ptr(new CStoreObjectItem(object, m_shapes)));
    }
    if (m_sortMode == 0) {
        std::sort(made.begin(), made.end(), LessByDistance);
        m_farthestDistance = made.empty() ? 0.0 : made.back()->GetDistance();
    } else if (m_sortMode == 1) {
        std::sort(made.begin(), made.end(), [](const ISearchableMapObject_Ptr& a, const ISearchableMapObject_Ptr& b) {
            return LessByName(a, b);
        });
        m_farthestDistance = 0.0;
    }
    auto list = QSharedPointer<CMapObjectList>::create();
    list->Reserve(static_cast<int>(made.size()));
    for (const ISearchableMapObject_Ptr& item : made)
        list->Append(item);
    QMutexLocker lock(&m_resultsLock);
    m_items = list;
    m_itemsStale = 0;
    return list;
}

QString CCustomMapObjectsQuery::BuildQueryText(int method, CategoryId category, const QString& filterText,
                                               int objectKind, const GeoPosition3D& location)
{
    Shapes::CShapesSSManager criteria;
    const int sort = method == kAlphabetical ? 2 : 1;
    criteria.SetSortKind(&sort);
    criteria.SetParentCategory(category);
    criteria.SetNameFilter(filterText);
    if (objectKind != kStoreDefaultKind)
        criteria.SetShapeKind(&objectKind);
    QString text;
    if (!criteria.BuildQuery(text))
        return QString();
    // Only the sort's own placeholder, right after the kind: a typed name may hold the same
    // characters.
    const qsizetype at = text.indexOf(kSortOpening) + kSortOpening.size();
    if (at >= kSortOpening.size() && QStringView(text).mid(at).startsWith(kNearestPlaceholder)) {
        text.replace(at, kNearestPlaceholder.size(),
                     kNearestPlaceholder.arg(UserDataObjects::FixedText(location.latitude, 6),
                                             UserDataObjects::FixedText(location.longitude, 6)));
    }
    return text;
}

int CCustomMapObjectsQuery::RunQuery()
{
    int method = m_method.GetMethod();
    if (method == kNameWithFallback)
        method = kByDistance;
    GeoPosition3D location;
    GetSearchLocation(location);
    const QString text = BuildQueryText(method, m_category, Params().filterText, m_objectKind, location);
    Shapes::IShapeListPtr results;
    if (!text.isEmpty() && m_shapes && IsAbortRequested() == 0) {
        results = m_shapes->CreateList(text);
        if (results) {
            // The store is asked here, on the worker, not when the items are made.
            results->Count();
            // The list was made in this thread; it belongs with its manager.
            auto* list = dynamic_cast<QObject*>(results.data());
            auto* manager = dynamic_cast<QObject*>(m_shapes.data());
            if (list != nullptr && manager != nullptr && list->thread() != manager->thread())
                list->moveToThread(manager->thread());
        }
    }
    QMutexLocker lock(&m_resultsLock);
    m_results = results;
    // New results: the items are made again even when the screen does not ask for a refresh.
    m_itemsStale = 1;
    return 1;
}

void CCustomMapObjectsQuery::MarkListStale()
{
    {
        QMutexLocker lock(&m_resultsLock);
        m_itemsStale = 1;
    }
    SetListDirty();
}

}  // namespace ns_PlaceSearch
