// The full-screen elevation profile of one track, opened from the dashboard: statistics over the
// graph, the mode bar, and the track header (kept right of the visible area by its layout). The
// graph has the keypad focus from the start; under keypad navigation the header and the bars
// are hidden and the arrow keys drive the cursor and the range marks (a held key moves a mark
// further on each repeat and commits it on the final release).
#pragma once

#include "HeaderItems.h"
#include "ITrackVerticalProfile.h"
#include "TescaBaseScreen.h"
#include "TrackInterfaces.h"

class QKeyEvent;
class TrackVPContentMngr;

class VerticalProfileTrackScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    VerticalProfileTrackScreen(QObject* owner, QWidget* parent, ITrackVerticalProfile_Ptr profile,
                               Tracks::ITrack_Ptr track);
    ~VerticalProfileTrackScreen() override;

    // Null while no layout is loaded.
    TrackVPContentMngr* Content() const { return m_content; }
    TrackHeaderProvider* HeaderProvider() { return &m_header; }
    const ITrackVerticalProfile_Ptr& Profile() const { return m_profile; }
    const Tracks::ITrack_Ptr& Track() const { return m_track; }
    // The mark step of the next keypad move, shared by the screens of this class.
    static int MarkStep() { return s_markStep; }

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool GraphActive() const;
    void ClickChild(const char* name);
    void MoveMark(bool start, int direction, bool autoRepeat);

    static int s_markStep;

    TrackHeaderProvider m_header;
    TrackVPContentMngr* m_content = nullptr;
    ITrackVerticalProfile_Ptr m_profile;
    Tracks::ITrack_Ptr m_track;
    // A Return press this screen saw, for its release.
    bool m_returnPressed = false;
};
