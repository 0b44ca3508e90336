#include "SearchLocation.h"

#include "CCompassTimerProvider.h"
#include "CPositionInfo.h"
#include "QueryRun.h"
#include "cvnCDataItem.h"
#include "cvnCDestinationSelection.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWeakPointer>

namespace ns_PlaceSearch {

namespace {

// Written by the interface thread only (see the header).
GeoPosition3D g_fixedLocation;
bool g_locationFixed = false;

QMutex g_providerMutex;
QWeakPointer<CSharedPositionProvider> g_provider;

QMutex g_selectionMutex;
QMap<CMapHandle*, QSharedPointer<cvnCDestinationSelection>> g_selections;
int g_liveQueries = 0;
DbHandleSource g_handleSource;

// The provider is a QObject of the interface thread with timers: the last holder may be a
// worker, so the object goes in its own thread.
void DeleteProvider(CSharedPositionProvider* provider)
{
    if (provider->thread() == QThread::currentThread())
        delete provider;
    else
        provider->deleteLater();
}

// The position item under its lock; the default record's position when it cannot be read.
GeoPosition3D ReadReceiverPosition()
{
    cvnCDataItem<cvnPVTData_t> item(kPositionItemId, true);
    cvnPVTData_t record;
    if (cvnCManager::GetData(&item) == 0 && item.Lock() == 0) {
        item.GetRecord(record);
        item.Unlock();
    }
    return GeoPosition3D{record.position.longitude, record.position.latitude, record.position.altitude};
}

GeoPosition ToGeo(const GeoPosition3D& p)
{
    return GeoPosition{p.longitude, p.latitude, p.altitude};
}

}  // namespace

CSharedPositionProvider::CSharedPositionProvider()
    : m_compassTimer(std::make_unique<CCompassTimerProvider>(true, kCompassFastIntervalMs))
{
}

CSharedPositionProvider::~CSharedPositionProvider() = default;

void SetFixedSearchLocation(double longitude, double latitude)
{
    g_fixedLocation = GeoPosition3D{longitude, latitude, GeoPosition3D::kNoAltitude};
    g_locationFixed = true;
}

void ClearFixedSearchLocation()
{
    g_locationFixed = false;
}

bool IsSearchLocationFixed()
{
    return g_locationFixed;
}

void GetSearchLocation(GeoPosition3D& out)
{
    if (g_locationFixed) {
        out = g_fixedLocation;
        return;
    }
    out = ReadReceiverPosition();
}

void GetOrCreateSharedPositionProvider(CSharedPositionProvider_Ptr& out)
{
    if (out)
        return;
    QMutexLocker lock(&g_providerMutex);
    out = g_provider.toStrongRef();
    if (out)
        return;
    out = CSharedPositionProvider_Ptr(new CSharedPositionProvider, &DeleteProvider);
    g_provider = out;
}

CSharedPositionProvider_Ptr LockSharedPositionProvider()
{
    QMutexLocker lock(&g_providerMutex);
    return g_provider.toStrongRef();
}

CSharedPositionProvider* GetSharedPositionProvider()
{
    return LockSharedPositionProvider().data();
}

GeoPosition3D CurrentPositionRecord(CCurrentPositionProvider& provider)
{
    GeoPosition3D current = ReadReceiverPosition();
    current.altitude = provider.GetElevation(true, ToGeo(current));
    return current;
}

CPositionInfo_Ptr MakePositionInfo(double latitude, double longitude)
{
    const CSharedPositionProvider_Ptr provider = LockSharedPositionProvider();
    if (!provider)
        return {};
    const GeoPosition object{longitude, latitude, GeoPosition3D::kNoAltitude};
    if (g_locationFixed) {
        const GeoPosition reference{g_fixedLocation.longitude, g_fixedLocation.latitude, GeoPosition3D::kNoAltitude};
        return CPositionInfo_Ptr::create(reference, object, provider.data());
    }
    return CPositionInfo_Ptr::create(object, provider.data());
}

void SetDbHandleSource(DbHandleSource source)
{
    QMutexLocker lock(&g_selectionMutex);
    g_handleSource = std::move(source);
}

QSharedPointer<cvnCDestinationSelection> GetDestinationSelection(const MapReference& map)
{
    DbHandleSource source;
    {
        QMutexLocker lock(&g_selectionMutex);
        source = g_handleSource;
    }
    CMapHandle* const handle = source ? source() : GetDbHandle();
    if (handle == nullptr)
        return {};
    QMutexLocker lock(&g_selectionMutex);
    QSharedPointer<cvnCDestinationSelection>& cached = g_selections[handle];
    if (cached) {
        cached->SetDatabase(handle, map.mapSet, map.addressMap);
    } else {
        cached = QSharedPointer<cvnCDestinationSelection>::create();
        cached->Init(handle, map.mapSet, map.addressMap, 0, 0, cvnCDestinationSelection::kNoThreshold);
    }
    return cached;
}

void RegisterLiveQuery()
{
    QMutexLocker lock(&g_selectionMutex);
    ++g_liveQueries;
}

void UnregisterLiveQuery()
{
    // Released outside the lock: a selection's destructor may take its time.
    QMap<CMapHandle*, QSharedPointer<cvnCDestinationSelection>> released;
    QMutexLocker lock(&g_selectionMutex);
    if (g_liveQueries <= 0)
        return;
    if (--g_liveQueries == 0)
        released.swap(g_selections);
    lock.unlock();
}

void ClearDestinationSelections()
{
    QMap<CMapHandle*, QSharedPointer<cvnCDestinationSelection>> released;
    QMutexLocker lock(&g_selectionMutex);
    released.swap(g_selections);
    lock.unlock();
}

int LiveQueryCount()
{
    QMutexLocker lock(&g_selectionMutex);
    return g_liveQueries;
}

int CachedSelectionCount()
{
    QMutexLocker lock(&g_selectionMutex);
    return static_cast<int>(g_selections.size());
}

}  // namespace ns_PlaceSearch
