// Drives one graph view from one profile model and keeps the screen's tool-bar pages in step
// with the view mode. Back leaves the zoom or panning mode; only in the normal mode does the
// screen get it (sigBackSignal). UI thread only.
#pragma once

#include "IVerticalProfile.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStackedWidget>

class cvnSimpleGraphView;

class CVerticalProfileController : public QObject {
    Q_OBJECT
public:
    CVerticalProfileController() = default;
    ~CVerticalProfileController() override = default;

    // Disconnects the previous graph from the controller.
    void SetGraph(cvnSimpleGraphView* graph);
    void SetModePages(QStackedWidget* pages) { m_pages = pages; }
    // Forgets the graph and the pages without disconnecting.
    void DetachGraph();
    void SetProfile(IVerticalProfile_Ptr profile) { m_profile = std::move(profile); }
    // False without a graph or a model.
    bool Refresh();
    void SetMode(VerticalProfiles::EViewMode mode);
    VerticalProfiles::EViewMode GetMode() const;
    void ApplyMode(VerticalProfiles::EViewMode mode);

signals:
    void sigBackSignal();

public slots:
    void OnEnterZoomMode();
    void OnEnterPanningMode();
    void OnBackButton();
    void OnActivated();
    void OnDrawingAreaChanged(QRect area);

private:
    IVerticalProfile_Ptr m_profile;
    QPointer<cvnSimpleGraphView> m_graph;
    QPointer<QStackedWidget> m_pages;
};
