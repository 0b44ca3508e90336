// The route manager's calculation front. On-road routing has no component in this system; until
// the calculation itself is built this front only keeps the preview route and its status, the
// routing method and whether the last start was a restore, so the route manager's wiring is
// complete and testable.
#pragma once

#include "IRoute.h"

#include <QObject>

class cvnCRouteCalculationManager : public QObject {
    Q_OBJECT

public:
    explicit cvnCRouteCalculationManager(QObject* parent = nullptr) : QObject(parent) {}

    bool Init() { return true; }
    void CalculatePreview(const RouteManager::IRoutePtrConst& route) { m_preview = route; }
    void SetPreviewStatus(int status) { m_previewStatus = status; }
    // Drops the preview route.
    void CleanPreview()
    {
        m_preview.reset();
        m_previewStatus = 0;
    }
    // On a restore the short-distance reference is kept.
    void SetRestoring(bool restoring) { m_restoring = restoring; }

    RouteManager::IRoutePtrConst PreviewRoute() const { return m_preview; }
    int PreviewStatus() const { return m_previewStatus; }
    int RoutingMethod() const { return m_routingMethod; }
    bool Restoring() const { return m_restoring; }
    const RouteManager::IRoutePtrConst& ActiveTrip() const { return m_activeTrip; }

signals:
    void PreviewRouteStatus(int status);
    void sigShortDistance(int distance);
    void sigActiveTripCompleted(int reason, bool arrived);

public slots:
    void OnPreviewRoute()
    {
        m_previewStatus = 1;
        emit PreviewRouteStatus(1);
    }
    void OnRoutingMethodChanged(int method) { m_routingMethod = method; }
    void OnRunActiveTrip(RouteManager::IRoutePtrConst route) { m_activeTrip = route; }
    void OnStopActiveTrip() { m_activeTrip.reset(); }

private:
    RouteManager::IRoutePtrConst m_preview;
    RouteManager::IRoutePtrConst m_activeTrip;
    int m_previewStatus = 0;
    int m_routingMethod = -1;
    bool m_restoring = false;
};
