// The geocaches' data manager (lists, objects, deleting, bounding boxes, the summary provider,
// point information and averaging for the screens) and the geocache list with its cache of
// recently used objects.
#pragma once

#include "CCompassTimerProvider.h"
#include "CGeocacheImpl.h"
#include "GeocacheInterfaces.h"
#include "UdoBases.h"

#include <QCache>

namespace Geocaches {

class CGeocachesDataManager : public UserDataObjects::UdoManagerBase, public IGeocachesDataManager {
    Q_OBJECT

public:
    CGeocachesDataManager();
    ~CGeocachesDataManager() override;

    IGeocacheInfoListPtr CreateList(const QString& queryText) override;
    IGeocachePtr GetObject(UdoID_t id) override;
    IGeocachePtr EditObject(IGeocachePtr object) override;
    IGeocachePtr EditObject(IGeocacheInfoPtr object) override;
    IGeocachePtr CreateObject() override;
    bool DeleteAll() override;
    bool GetBoundingBox(IGeocacheInfoListPtr list, int start, int count, double* minLat, double* minLon,
                        double* maxLat, double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;

    IGcSummaryProviderPtr GetSummaryProvider() override;
    bool ConnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool DisconnectPointInfoChanged(const QObject* receiver, const char* member) override;
    bool ConnectPositionAveraged(const QObject* receiver, const char* member) override;
    bool DisconnectPositionAveraged(const QObject* receiver, const char* member) override;

private:
    CCompassTimerProvider m_compassTimer;
};

class CGeocacheListImpl : public UserDataObjects::UdoListImplBase, public IGeocacheInfoList {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CGeocacheListImpl(UserDataObjects::UdoManagerBase* manager, const QString& queryText);
    ~CGeocacheListImpl() override;

    int Count() override { return CountIds(); }
    IGeocacheInfoPtr GetItem(int index) override;
    bool SetQuery(const QString& queryText) override { return SetQueryText(queryText); }
    UdoID_t GetID(int index) override { return IdAt(index); }
    bool GetIDs(std::vector<UdoID_t>& ids) override { return CopyIds(ids); }
    bool ConnectListChanged(const QObject* receiver, const char* member) override
    {
        return ConnectChanged(receiver, member);
    }
    bool DisconnectListChanged(const QObject* receiver, const char* member) override
    {
        return DisconnectChanged(receiver, member);
    }

    void Refresh() override;
    bool IsCached(UdoID_t id) const { return m_cache.contains(id); }

public slots:
    void OnObjectChange(UserDataObjects::UdoID_t firstId, UserDataObjects::UdoID_t secondId) override;

private:
    QCache<UdoID_t, IGeocacheInfoPtr> m_cache;
};

}  // namespace Geocaches
