// The track details flow's side that both the track's pages and its profile screens reach: the
// track it hands out, whether the track is new, the release notice, and a record of the header
// and back slots the screens call.
#pragma once

#include "TrackInterfaces.h"

#include <QWidget>

#include <string>
#include <vector>

namespace tracktesting {

class TrackOwnerBase : public QWidget {
    Q_OBJECT
public:
    explicit TrackOwnerBase(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    Tracks::ITrack_Ptr track;
    bool newTrack = false;
    std::vector<std::string> log;

    Q_INVOKABLE void QueryInterface(Tracks::ITrack_Ptr* out) { *out = track; }
    Q_INVOKABLE void QueryState(bool* out) { *out = newTrack; }

signals:
    void sigReleaseData();

public slots:
    void OnTrackNameClicked() { log.push_back("OnTrackNameClicked"); }
    void OnTrackIconClicked() { log.push_back("OnTrackIconClicked"); }
    void OnContextMenuClicked() { log.push_back("OnContextMenuClicked"); }
    void OnPreviewTrackClicked() { log.push_back("OnPreviewTrackClicked"); }
    void OnBackButtonClicked() { log.push_back("OnBackButtonClicked"); }
    void OnGotoTrack() { log.push_back("OnGotoTrack"); }
};

}  // namespace tracktesting
