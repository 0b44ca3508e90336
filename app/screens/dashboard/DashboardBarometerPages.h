// The barometer and satellite pages of the dashboard.
//
// The barometer page owns its graph data: the day of pressure samples drawn by the layout's
// graph view, with zoom (1x to 8x), panning and a cursor, and the current pressure and the
// change between the cursor and now as texts. The satellite page shows the receiver's sky
// through the flow's satellite provider, above a bar of up to two navigation fields.
#pragma once

#include "CBarometerDataProvider.h"
#include "DashboardPublicScreen.h"
#include "cvnSatelliteView.h"

#include <QPointer>

class cvnSimpleGraphView;

class DashboardBarometerScr : public TescaBaseScreen {
    Q_OBJECT
public:
    // The graph's size in pixels as the provider computes it.
    static constexpr int kGraphWidth = 239;
    static constexpr int kGraphHeight = 240;

    DashboardBarometerScr(QObject* owner, QWidget* parent);
    ~DashboardBarometerScr() override;

    void OnLayoutLoaded() override;

public slots:
    // -1: a new history; 0: only the current pressure; above 0: the cursor after a panning.
    void OnBarometerDataChanged(int what);
    void OnZoomIn();
    void OnZoomOut();
    void OnCursorChanged(int index);
    void OnPanning(int panStart);

private:
    void ReloadGraph();
    // The provider's pan and cursor, back on the graph.
    void ApplyPanAndCursor();
    void ShowCurrentPressure();

    CBarometerDataProvider m_provider;
    // The layout's child; guarded, as a reload replaces it.
    QPointer<cvnSimpleGraphView> m_graph;
    bool m_providerStarted = false;
};

class DashboardSatelliteScreen : public DashboardPublicScreen {
    Q_OBJECT
public:
    // The page's row of the dashboard field settings.
    static constexpr int kFieldRow = 4;

    DashboardSatelliteScreen(QObject* owner, QWidget* parent);

    void OnLayoutLoaded() override;

public slots:
    void onSatelliteData(cvnSatellites satellites);
};
