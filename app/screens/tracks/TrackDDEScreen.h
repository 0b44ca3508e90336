// The data-field page of one track: length, elevation change and duration under the track
// header, and below them a scrolling panel with the track's full statistics. The panel is
// filled when the layout loads and each time the flow calls Init; while it shows the active
// track (or a copy of it not saved yet), each recomputation of the growing track fills it again.
#pragma once

#include "AppScreen.h"
#include "TrackInterfaces.h"
#include "TrackPageBase.h"

#include <QPointer>

// The statistics panel ("TrackDDEInfoContainer240x320").
class TrackDDEInfoContainer : public AppScreen {
    Q_OBJECT
public:
    TrackDDEInfoContainer(const Tracks::ITrack_Ptr& track, Tracks::ITrackStatistics* statistics, QWidget* parent);

    // Every row the layout has; a missing row is skipped.
    void Fill(const Tracks::ITrack_Ptr& track, Tracks::ITrackStatistics* statistics);
};

class TrackDDEScreen : public CTrackPageBaseScreen {
    Q_OBJECT
public:
    // The keypad scroll step, in pixels.
    static constexpr int kScrollStep = 50;

    TrackDDEScreen(QObject* owner, QWidget* parent);
    ~TrackDDEScreen() override;

    void Init(QObject* flow) override;
    bool ConnectBack(QObject* receiver, const char* slot) override;

    TrackDDEInfoContainer* Container() const { return m_container; }

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OnUpdate(const Tracks::ITrackInfo* info, uint flags) override;

private:
    void Fill();
    // The summary and the panel, from the panel's top or where the reader had scrolled it to;
    // false without a track or statistics.
    bool FillFigures(bool toTop);
    // True when the key moved the scroll or the focus.
    bool ScrollOrCycle(int key);

    QPointer<TrackDDEInfoContainer> m_container;
};
