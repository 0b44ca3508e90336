// The track's profile page of the track details flow: the elevation graph with its mode bar and
// the statistics of the shown range, under the track header. The page keeps one content manager
// for its life and binds it to the new widgets after each layout load; a different track from
// the flow replaces the profile. Keypad: Up and Down walk the focus between the header's buttons,
// the panel title and the graph, Return toggles cursor and range modes, the arrows move the
// cursor or the range marks (faster on each repeat, committed on the final release).
#pragma once

#include "ITrackVerticalProfile.h"
#include "TrackPageBase.h"
#include "cvnSimpleGraphView.h"

#include <QPointer>

class QKeyEvent;
class TrackVPContentMngr;

class TrackVPScreen : public CTrackPageBaseScreen {
    Q_OBJECT
public:
    TrackVPScreen(QObject* owner, QWidget* parent);
    ~TrackVPScreen() override;

    void Init(QObject* flow) override;
    bool ConnectBack(QObject* receiver, const char* slot) override;
    // The header, the elevation change and the go button (hidden for a new track).
    void UpdatePage();

    TrackVPContentMngr* Content() const { return m_content; }
    const Tracks::ITrack_Ptr& Track() const { return m_track; }
    // The mark step of the next keypad move, shared by the pages of this class.
    static int MarkStep() { return s_markStep; }

signals:
    void backSignal();

public slots:
    void OnBackButton();
    void OnReleaseData();

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The graph has the focus and the profile data.
    bool GraphActive() const;
    bool GraphHoldsData() const;
    VerticalProfiles::EViewMode Mode() const;
    void MoveMark(bool start, int direction, bool autoRepeat);
    void OnUpDown(QKeyEvent* event);

    static int s_markStep;

    TrackVPContentMngr* m_content;
    QPointer<cvnSimpleGraphView> m_graph;
    Tracks::ITrack_Ptr m_track;
    // A Return press this page saw, for its release.
    bool m_returnPressed = false;
};
