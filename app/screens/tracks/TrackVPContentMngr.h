// The graph work both track profile screens share: binds a host screen's graph, mode pages,
// cursor and zoom buttons and statistics texts to a track's elevation profile through the
// profile controller, and keeps the texts in step with the profile's cursor, range and mode.
// The host owns the widgets; the manager only finds them by name and skips those it lacks.
#pragma once

#include "CVerticalProfileController.h"
#include "ITrackVerticalProfile.h"
#include "TrackInterfaces.h"
#include "cvnSimpleGraphView.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

class TrackVPContentMngr : public QObject {
    Q_OBJECT
public:
    // host: the screen whose layout holds the children (not owned).
    explicit TrackVPContentMngr(QWidget* host);
    ~TrackVPContentMngr() override;

    // Takes the host's graph and mode pages and wires the mode and cursor buttons.
    void Attach();
    // bind: follow the track's name changes and show its save time.
    void SetData(ITrackVerticalProfile_Ptr profile, Tracks::ITrack_Ptr track, bool bind);
    void ConnectZoomButtons();
    void Refresh();
    // The controller forgets the graph and the pages (the layout deletes them).
    void Detach();

    VerticalProfiles::EViewMode GetViewMode() const;
    void SetViewMode(VerticalProfiles::EViewMode mode);
    void MoveCursorLeft();
    void MoveCursorRight();
    // True also while no profile is held.
    bool IsProfileEmpty() const;
    void ZoomIn();
    void ZoomOut();

    void UpdateRangeTexts();
    void UpdateSpeedText();
    void UpdateTexts();

    cvnSimpleGraphView* Graph() const { return m_graph; }
    const ITrackVerticalProfile_Ptr& Profile() const { return m_profile; }
    CVerticalProfileController* Controller() { return &m_controller; }

signals:
    void sigBackSignal();
    void sigInternalZoomIn();
    void sigInternalZoomOut();

public slots:
    void OnBoundsChanged(int start, int end);
    void OnTrackUpdated(const Tracks::ITrackInfo* info, uint flags);
    void OnCursorPosChanged(int column);
    void OnMarkRangeChanged(int start, int end);
    void OnViewMode(VerticalProfiles::EViewMode mode);

private:
    void SetText(const char* name, const QString& text);
    bool HasChild(const char* name) const;

    ITrackVerticalProfile_Ptr m_profile;
    QPointer<QWidget> m_host;
    QRect m_drawingArea;
    CVerticalProfileController m_controller;
    QPointer<cvnSimpleGraphView> m_graph;
};
