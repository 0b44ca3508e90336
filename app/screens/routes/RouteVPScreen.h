// The route's elevation profile as a graph, under the route header: view, panning and zoom
// modes held by the route manager's profile controller, the length and change of the visible
// or marked stretch, and keypad control of the cursor and the range markers (a held key moves
// a marker further on each repeat and commits on the final release).
#pragma once

#include "ITrackVerticalProfile.h"
#include "RouteInterfaces.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class CVerticalProfileController;
class QKeyEvent;
class cvnSimpleGraphView;

namespace RoutePages {
class RouteHeaderLink;
}

class RouteVPScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    RouteVPScreen(QObject* owner, QWidget* parent);
    ~RouteVPScreen() override;

    Q_INVOKABLE void Update();

    // The marker step of the next keypad move, shared by every profile screen.
    static int MarkerStep() { return s_markerStep; }
    CVerticalProfileController* Controller() const { return m_controller; }

signals:
    void BackSignal();

public slots:
    void OnBackButton();
    void UpdateTextValues();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The graph holds data and has the screen's focus.
    bool GraphActive() const;
    int Mode() const;
    void SetMode(int mode);
    void MoveMarker(bool start, int direction, bool autoRepeat);
    void OnUpDown(QKeyEvent* event);
    void ClickChild(const char* name);
    void FocusTo(QWidget* widget);
    QWidget* CoverOrIcon() const;

    static int s_markerStep;

    Routes::IRouteDataPtr m_route;
    IRouteVerticalProfile_Ptr m_profile;
    QPointer<cvnSimpleGraphView> m_graph;
    CVerticalProfileController* m_controller = nullptr;
    RoutePages::RouteHeaderLink* m_header = nullptr;
    // A Return press this screen saw, for its release.
    bool m_returnPressed = false;
};
