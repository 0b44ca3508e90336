// What the screens show about a route: distance, elevation or travel-time line, the
// destination's name, description and icon, the bounds, and the previous/next point actions.
// The active-route provider follows the route manager's active route; the preview provider
// shows a route being previewed before it starts. Interface thread only.
#pragma once

#include "IRoute.h"
#include "IRoutePreviewInfo.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <memory>

class CCurrentPositionProvider;
class CElevationRetriever;
class CRouteManager;
class CvnDataConsumer;
struct PointInfo;

namespace UserDataObjects {
class CPositionInfo;
}

// Elevations and position-dependent values of one route.
class CRouteInfo {
public:
    static constexpr uint8_t kSourceUnread = 255;

    // Null provider: one of its own.
    CRouteInfo(const RouteManager::IRoutePtrConst& route, CCurrentPositionProvider* provider);
    ~CRouteInfo();
    CRouteInfo(const CRouteInfo&) = delete;
    CRouteInfo& operator=(const CRouteInfo&) = delete;

    void SetRoute(const RouteManager::IRoutePtrConst& route) { m_route = route; }
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const;
    // Stored waypoints and geocaches: their own elevation; other points the map's (-9999 none).
    double GetPointElevation(const PointInfo& point);
    // Null without a route or point.
    std::unique_ptr<UserDataObjects::CPositionInfo> GetPointObject(int index);
    double GetElevationChange();
    // Seconds since the route manager's route started; 0 without one or a start time.
    static int GetTimeOnActiveRoute();
    static bool GetRouteBounds(const RouteManager::IRoutePtrConst& route, RouteManager::RouteCorner& northWest,
                               RouteManager::RouteCorner& southEast);

    // 0 "GPS" while unread.
    int AltimeterSource();
    CCurrentPositionProvider* PositionProvider();
    // Replaces the elevation retriever (tests; owned).
    void SetElevationRetriever(std::unique_ptr<CElevationRetriever> retriever);

private:
    CElevationRetriever* Retriever();
    void OnAltimeterSource(int dataId, int index);

    CCurrentPositionProvider* m_provider = nullptr;
    std::unique_ptr<CElevationRetriever> m_retriever;
    std::unique_ptr<CvnDataConsumer> m_settings;
    RouteManager::IRoutePtrConst m_route;
    bool m_ownsProvider = false;
    uint8_t m_altimeterSource = kSourceUnread;
};

class CRouteViewProviderBase : public QObject {
    Q_OBJECT

public:
    explicit CRouteViewProviderBase(QObject* parent = nullptr);
    ~CRouteViewProviderBase() override;

    QString GetDistanceText();
    QString GetElevationText();
    bool GetBounds(RouteManager::RouteCorner& northWest, RouteManager::RouteCorner& southEast) const;
    bool HasNextPoint() const;
    bool HasPreviousPoint() const;
    bool PreviousPoint();
    bool NextPoint();
    virtual void SetRoute(const RouteManager::IRoutePtrConst& route);
    const RouteManager::IRoutePtrConst& Route() const { return m_route; }
    CRouteInfo& Info() { return *m_info; }

private:
    RouteManager::IPointListRoute* SteppableRoute() const;

protected:
    RouteManager::IRoutePtrConst m_route;
    std::unique_ptr<CCurrentPositionProvider> m_provider;
    std::unique_ptr<CRouteInfo> m_info;
};

class CActiveRouteViewProvider : public CRouteViewProviderBase {
    Q_OBJECT

public:
    explicit CActiveRouteViewProvider(CRouteManager* manager, QObject* parent = nullptr);

public slots:
    void OnRouteStarted(RouteManager::IRoutePtrConst route);
    void OnRouteStopped(RouteManager::IRoutePtrConst route);

private:
    CRouteManager* m_manager;
};

class CRoutePreviewProvider : public CRouteViewProviderBase, public IRoutePreviewInfo {
    Q_OBJECT

public:
    explicit CRoutePreviewProvider(CRouteManager* manager, QObject* parent = nullptr);

    bool ConnectDistance(QObject* receiver, const char* slot) override;
    bool ConnectAddInfo(QObject* receiver, const char* slot) override;
    bool ConnectDescription(QObject* receiver, const char* slot) override;
    bool ConnectName(QObject* receiver, const char* slot) override;
    bool ConnectDestIcon(QObject* receiver, const char* slot, int width, int height) override;
    void SetRoute(const RouteManager::IRoutePtrConst& route) override;
    // Stops a running route without asking and starts the preview route.
    bool Go();

    QString DistanceText() const { return m_distance; }
    QString AddInfoText() const { return m_addInfo; }
    QString DescriptionText() const { return m_description; }
    QString NameText() const { return m_name; }

signals:
    void sigDistance(QString text);
    void sigAddInfo(QString text);
    void sigDescription(QString text);
    void sigName(QString text);
    void sigDestIcon(QPixmap icon);

public slots:
    void OnRoutePreviewStatus(int status);

private:
    bool LastPoint(PointInfo& point) const;

    CRouteManager* m_manager;
    QPixmap m_icon;
    QString m_distance;
    QString m_addInfo;
    QString m_description;
    QString m_name;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};
