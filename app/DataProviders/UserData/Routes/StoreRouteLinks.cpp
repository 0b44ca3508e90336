#include "StoreRouteLinks.h"

#include "AddressBookInterfaces.h"
#include "RouteInterfaces.h"

#include <utility>

namespace UserDataObjects {

namespace {

// Holds the stored point, so that its distance follows the current position.
class StoredRoutePoint final : public GotoRouteLinks::IRoutePoint {
public:
    explicit StoredRoutePoint(Routes::IRoutePointPtr point) : m_point(std::move(point)) {}
    QString GetName() const override { return m_point->GetName(); }
    QPixmap GetIcon(int width, int height) const override { return m_point->GetIcon(width, height); }
    QString GetDistanceText() const override
    {
        const QSharedPointer<CPositionInfo> position = m_point->GetPositionInfo();
        return position.isNull() ? QString() : position->GetDistanceText();
    }

private:
    Routes::IRoutePointPtr m_point;
};

class StoredRoutePoints final : public GotoRouteLinks::IRoutePointList {
public:
    explicit StoredRoutePoints(Routes::IRoutePointsPtr points) : m_points(std::move(points)) {}
    int Count() const override { return m_points->Count(); }
    GotoRouteLinks::IRoutePointPtr At(int index) const override
    {
        if (index < 0 || index >= m_points->Count())
            return nullptr;
        const Routes::IRoutePointPtr point = m_points->GetPoint(index);
        if (point.isNull())
            return nullptr;
        return std::make_shared<StoredRoutePoint>(point);
    }

private:
    Routes::IRoutePointsPtr m_points;
};

class StoredRoute final : public GotoRouteLinks::IRouteData {
public:
    explicit StoredRoute(Routes::IRouteDataPtr route) : m_route(std::move(route)) {}
    GotoRouteLinks::IRoutePointListPtr GetPoints() override
    {
        Routes::IRoutePointsPtr points = m_route->GetPoints();
        if (points.isNull())
            return nullptr;
        return std::make_shared<StoredRoutePoints>(std::move(points));
    }

private:
    Routes::IRouteDataPtr m_route;
};

class StoredRoutes final : public GotoRouteLinks::IRoutesDataManager {
public:
    explicit StoredRoutes(Routes::IRoutesDataManagerPtr manager) : m_manager(std::move(manager)) {}
    GotoRouteLinks::IRouteDataPtr GetRouteData(UgdsManager::UgdsID_t id) override
    {
        Routes::IRouteDataPtr route = m_manager->GetObject(id);
        // The manager's objects read the store when asked: a route without points is none.
        const Routes::IRoutePointsPtr points = route.isNull() ? Routes::IRoutePointsPtr() : route->GetPoints();
        if (points.isNull() || points->Count() <= 0)
            return nullptr;
        return std::make_shared<StoredRoute>(std::move(route));
    }

private:
    Routes::IRoutesDataManagerPtr m_manager;
};

// An entry's fields are kept until it is saved: the position becomes its home address then.
class RecentEntry final : public RecentDestinationLinks::IAbItem {
public:
    explicit RecentEntry(AddressBook::IAbItemPtr item) : item(std::move(item)) {}
    void SetType(int type) override { item->SetType(type); }
    void SetName(const QString& text) override
    {
        name = text;
        item->SetName(text);
    }
    void SetIconText(const QString& text) override
    {
        symbol = text;
        item->SetSymbol(text);
    }
    void SetDescription(const QString& text) override { item->SetNotes(text); }
    void SetPosition(double lat, double lon) override
    {
        latitude = lat;
        longitude = lon;
        positioned = true;
    }

    AddressBook::IAbItemPtr item;
    QString name;
    QString symbol;
    double latitude = 0.0;
    double longitude = 0.0;
    bool positioned = false;
};

class RecentDestinations final : public RecentDestinationLinks::IAddressBookDataManager {
public:
    explicit RecentDestinations(AddressBook::IAddressBookDataManagerPtr manager) : m_manager(std::move(manager)) {}
    void SetMode(int mode) override { m_manager->SetOpMode(mode); }
    RecentDestinationLinks::IAbItemPtr Find(const QString& name, const QString& icon, double latitude,
                                            double longitude) override
    {
        AddressBook::IAbItemPtr found = m_manager->FindItemByNameSymbolPosition(name, icon, latitude, longitude);
        if (found.isNull())
            return nullptr;
        return std::make_shared<RecentEntry>(std::move(found));
    }
    RecentDestinationLinks::IAbItemPtr NewItem() override
    {
        AddressBook::IAbItemPtr made = m_manager->CreateObject();
        if (made.isNull())
            return nullptr;
        return std::make_shared<RecentEntry>(std::move(made));
    }
    // The previous destinations are ordered by their time.
    bool Update(const RecentDestinationLinks::IAbItemPtr& entry) override
    {
        auto* ours = dynamic_cast<RecentEntry*>(entry.get());
        if (ours == nullptr)
            return false;
        ours->item->SetTimeNow();
        return true;
    }
    bool Save(const RecentDestinationLinks::IAbItemPtr& entry) override
    {
        auto* ours = dynamic_cast<RecentEntry*>(entry.get());
        if (ours == nullptr)
            return false;
        if (ours->positioned) {
            ours->item->ClearAddresses();
            if (!ours->item->AddAddress(AddressBook::AbAddressHome, ours->latitude, ours->longitude, ours->name,
                                        ours->symbol, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}, 0.0f))
                return false;
            ours->positioned = false;
            ours->item->SetTimeNow();
        }
        return ours->item->Save() == 0;
    }

private:
    AddressBook::IAddressBookDataManagerPtr m_manager;
};

}  // namespace

GotoRouteLinks::IRoutesDataManagerPtr MakeStoreRoutesLink()
{
    Routes::IRoutesDataManagerPtr manager;
    Routes::CreateRoutesDataManager(manager);
    if (manager.isNull())
        return nullptr;
    return std::make_shared<StoredRoutes>(std::move(manager));
}

RecentDestinationLinks::IAddressBookDataManagerPtr MakeStoreRecentDestinationsLink()
{
    AddressBook::IAddressBookDataManagerPtr manager = AddressBook::CreateAddressBookDataManager();
    if (manager.isNull())
        return nullptr;
    return std::make_shared<RecentDestinations>(std::move(manager));
}

void InstallStoreRouteLinks()
{
    SetRoutesDataManagerMaker(MakeStoreRoutesLink);
    SetAddressBookDataManagerMaker(MakeStoreRecentDestinationsLink);
}

void RemoveStoreRouteLinks()
{
    SetRoutesDataManagerMaker({});
    SetAddressBookDataManagerMaker({});
}

}  // namespace UserDataObjects
