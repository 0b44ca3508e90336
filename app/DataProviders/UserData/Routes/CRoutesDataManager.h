// The routes' data manager (lists, objects, deleting all, limits, a route's bounding box), the
// route list with its cache of recently used routes, and the list settings of the route
// screens with their query text.
#pragma once

#include "CRouteData.h"
#include "RouteInterfaces.h"
#include "UdoBases.h"

#include <QCache>

namespace Routes {

class CRoutesDataManager : public UserDataObjects::UdoManagerBase, public IRoutesDataManager {
    Q_OBJECT

public:
    CRoutesDataManager();
    ~CRoutesDataManager() override;

    IRouteDataInfoListPtr CreateList(const QString& queryText) override;
    IRouteDataPtr GetObject(UdoID_t id) override;
    IRouteDataPtr EditObject(IRouteDataPtr object) override;
    IRouteDataPtr EditObject(IRouteDataInfoPtr object) override;
    IRouteDataPtr CreateObject() override;
    bool DeleteAll() override;
    bool GetBoundingBox(IRouteDataInfoListPtr list, int start, int count, double* minLat, double* minLon,
                        double* maxLat, double* maxLon) override;
    bool HasFreeSpace() override;
    bool IsBelowLimit() override;
    bool GetRouteBoundingBox(UdoID_t id, double* minLat, double* minLon, double* maxLat, double* maxLon) override;
};

class CRouteDataInfoList : public UserDataObjects::UdoListImplBase, public IRouteDataInfoList {
    Q_OBJECT

public:
    static constexpr int kCacheSize = 16;

    CRouteDataInfoList(UserDataObjects::UdoManagerBase* manager, const QString& queryText);

    int Count() override { return CountIds(); }
    IRouteDataInfoPtr GetItem(int index) override;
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
    QCache<UdoID_t, IRouteDataInfoPtr> m_cache;
};

class CRoutesSSManager final : public IRoutesSSManager, public UserDataObjects::IUdoQueryText {
public:
    void Reset() override;
    UserDataObjects::ISymbolListPtr GetSymbolList() override { return {}; }
    bool GetFavoritesOnly(bool* out) override;
    bool SetFavoritesOnly(const bool* on) override;
    bool GetSortKind(int* out) override;
    bool SetSortKind(const int* kind) override;
    bool GetNameFilter(QString* out) override;
    bool SetNameFilter(const QString& name) override;
    UserDataObjects::IUdoQueryText* QueryText() override { return this; }

    bool Parse(const QString& text) override;
    bool BuildQuery(QString& out) override;
    QString BuildQueryWithPosition() override;

private:
    uint8_t m_flags = 0;
    int m_sortKind = 1;
    QString m_nameFilter;
};

}  // namespace Routes
