#include "CGeocachesDataManager.h"

namespace Geocaches {

using namespace UserDataObjects;

void CreateGeocachesDataManager(IGeocachesDataManagerPtr& out)
{
    out = IGeocachesDataManagerPtr(new CGeocachesDataManager());
}

// Its ticks reach every receiver each second: lists and pages follow the moving position,
// which moves the distances without changing the moving state.
CGeocachesDataManager::CGeocachesDataManager() : UdoManagerBase(UdoKind::Geocaches), m_compassTimer(true, 250) {}

CGeocachesDataManager::~CGeocachesDataManager() = default;

IGeocacheInfoListPtr CGeocachesDataManager::CreateList(const QString& queryText)
{
    if (queryText.isEmpty())
        return {};
    return IGeocacheInfoListPtr(new CGeocacheListImpl(this, queryText));
}

IGeocachePtr CGeocachesDataManager::GetObject(UdoID_t id)
{
    if (id == 0)
        return {};
    return IGeocachePtr(new CGeocacheImpl(this, id));
}

IGeocachePtr CGeocachesDataManager::EditObject(IGeocachePtr object)
{
    if (!object)
        return {};
    emit EditObjectNotify(object->GetId());
    return object;
}

IGeocachePtr CGeocachesDataManager::EditObject(IGeocacheInfoPtr object)
{
    // Every cache object is editable: the view and the edit interface are one object.
    IGeocachePtr edit = object.dynamicCast<IGeocache>();
    object.reset();
    return EditObject(edit);
}

IGeocachePtr CGeocachesDataManager::CreateObject()
{
    return IGeocachePtr(new CGeocacheImpl(this, 0));
}

bool CGeocachesDataManager::DeleteAll()
{
    return m_ugds != nullptr && m_ugds->DeleteAllOfKind(UGDS_Object_e::Geocache, 0);
}

bool CGeocachesDataManager::GetBoundingBox(IGeocacheInfoListPtr list, int start, int count, double* minLat,
                                           double* minLon, double* maxLat, double* maxLon)
{
    if (!list)
        return false;
    const bool result = BoundingBoxOf(
        list->Count(), start, count,
        [&list](int index) {
            const IGeocacheInfoPtr item = list->GetItem(index);
            return item ? item->GetPosition() : UdoPosition{};
        },
        minLat, minLon, maxLat, maxLon);
    list.reset();
    return result;
}

bool CGeocachesDataManager::HasFreeSpace()
{
    return m_ugds != nullptr && m_ugds->HasFreeSpace(UGDS_Object_e::Geocache);
}

bool CGeocachesDataManager::IsBelowLimit()
{
    return m_ugds != nullptr && m_ugds->IsBelowLimit(UGDS_Object_e::Geocache);
}

IGcSummaryProviderPtr CGeocachesDataManager::GetSummaryProvider()
{
    IGcSummaryProviderPtr provider;
    CreateGcSummaryProvider(provider);
    return provider;
}

bool CGeocachesDataManager::ConnectPointInfoChanged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return false;
    const bool connected =
        static_cast<bool>(connect(&m_positionProvider, SIGNAL(PointInfoChanged()), receiver, member));
    return m_compassTimer.Connect(const_cast<QObject*>(receiver), member) && connected;
}

bool CGeocachesDataManager::DisconnectPointInfoChanged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(&m_positionProvider, SIGNAL(PointInfoChanged()), receiver, member);
}

bool CGeocachesDataManager::ConnectPositionAveraged(const QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr ||
        !connect(&m_positionProvider, SIGNAL(PositionAveraged(double, double, double, float, int)), receiver, member))
        return false;
    m_positionProvider.StartAveraging();
    return true;
}

bool CGeocachesDataManager::DisconnectPositionAveraged(const QObject* receiver, const char* member)
{
    return receiver != nullptr && disconnect(&m_positionProvider,
                                             SIGNAL(PositionAveraged(double, double, double, float, int)), receiver,
                                             member);
}

CGeocacheListImpl::CGeocacheListImpl(UdoManagerBase* manager, const QString& queryText)
    : UdoListImplBase(manager, queryText, 1)
{
    m_cache.setMaxCost(kCacheSize);
}

CGeocacheListImpl::~CGeocacheListImpl()
{
    m_cache.clear();
}

IGeocacheInfoPtr CGeocacheListImpl::GetItem(int index)
{
    if (index < 0 || index >= Count())
        return {};
    const UdoID_t id = m_ids[index];
    if (IGeocacheInfoPtr* cached = m_cache.object(id))
        return *cached;
    auto* held = new IGeocacheInfoPtr(new CGeocacheImpl(m_manager, id));
    const IGeocacheInfoPtr copy = *held;
    m_cache.insert(id, held, 1);
    return copy;
}

void CGeocacheListImpl::Refresh()
{
    m_cache.clear();
    UdoListImplBase::Refresh();
}

void CGeocacheListImpl::OnObjectChange(UdoID_t firstId, UdoID_t secondId)
{
    if (firstId != 0)
        m_cache.remove(firstId);
    UdoListImplBase::OnObjectChange(firstId, secondId);
}

IGeocacheInfoPtr FindGeocacheByNameOrId(const QString& text)
{
    if (text.isEmpty())
        return {};
    IGeocachesDataManagerPtr manager;
    CreateGeocachesDataManager(manager);
    // The store compares codes from their third character on, so the first two are set to
    // the usual prefix.
    QString code = text;
    code.replace(0, 2, QStringLiteral("GC"));
    const IGeocacheInfoListPtr list =
        manager->CreateList(QStringLiteral("SEARCH(GEOCACHES),SORT_BY(NAME),NAME_OR_ID(\"%1\")").arg(code));
    if (!list || list->Count() != 1)
        return {};
    return list->GetItem(0);
}

}  // namespace Geocaches
