// The flow of one track (type "TrackDetailsFlow"): the details screen, its five sub-pages and the
// media page, and the context menu. It edits the track (name, symbol, description, flags),
// saves it when the user leaves, previews or goes, deletes it, starts guidance along it, its
// replay on the map, and completes "Save Active Track": an unsaved copy of the active track
// shown with the new-track flag and stored when the user confirms.
//
// The pages ask it by signature (QueryInterface, QueryState), so these names are an interface.
#pragma once

#include "ITrackVerticalProfile.h"
#include "TrackInterfaces.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class IPlayTrackManager;
struct PlayTrackObject;
class TrackDetailsScreen;

// The map's view of the tracks (the same declaration as the map's).
namespace MapTracks {
class ITracksDataProvider;
using ITracksDataProvider_Ptr = std::shared_ptr<ITracksDataProvider>;
}  // namespace MapTracks
class TrackMediaScreen;

namespace Tracks {

// The one-shot carrier of a track into a new details flow: made on the caller's stack.
class CTrackDetailsCreator : public QObject {
    Q_OBJECT
signals:
    void sigInitializeData(Tracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                           Tracks::ITracksFuncProvider_Ptr functions, bool newTrack);
};

}  // namespace Tracks

// What the flow works over; each empty member takes the program's.
struct TrackDetailsFlowServices {
    // A modal question (text, flags, time-out); true when accepted.
    std::function<bool(QWidget*, const QString&, unsigned, int)> askModal;
    // The replay of a stored track (its id and media); null when none can be made.
    std::function<IPlayTrackManager*(const PlayTrackObject&)> createReplay;
    std::function<void(IPlayTrackManager*)> destroyReplay;
};

class TrackDetailsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit TrackDetailsFlowMngr(QWidget* parent = nullptr, TrackDetailsFlowServices services = {});
    ~TrackDetailsFlowMngr() override;

    void Start() override;

    // Minimum time the saving notice stays up.
    static constexpr int kSavingInfoMs = 2000;

    TrackDetailsScreen* DetailsScreen() const;
    QWidget* CurrentPage() const { return m_currentPage; }
    int PageIndex() const { return m_pageIndex; }
    const Tracks::ITrack_Ptr& Track() const { return m_track; }
    bool IsNewTrack() const { return m_newTrack; }
    IPlayTrackManager* Replay() const { return m_replay; }

signals:
    void sigReleaseData();
    void sigRemovePopup();

public slots:
    void OnInitializeData(Tracks::ITracksDataProvider_Ptr data, Tracks::ITrack_Ptr track,
                          Tracks::ITracksFuncProvider_Ptr functions, bool newTrack);
    // The map's call, over its own view of the tracks: the flow reads the track through a
    // tracks data provider of its own. Without the map's provider nothing is taken.
    void OnInitializeData(MapTracks::ITracksDataProvider_Ptr mapTracks, Tracks::ITrack_Ptr track,
                          Tracks::ITracksFuncProvider_Ptr functions, bool newTrack);
    void OnSaveActiveTrack();
    void OnBackButtonClicked();
    void OnBackToListButtonClicked();
    void OnDDEButtonClicked();
    void OnDeleteTrack();
    void OnMB_DeleteTrack(int result);
    void OnVerticalProfileButtonClicked();
    void OnAreaCalculationClicked();
    void OnTrackIconClicked();
    void OnTrackOptionsClicked();
    void OnPreviewTrackClicked();
    void OnTrackDescriptionClicked();
    void OnMapCanceled();
    void OnMapCanceledAfterAreaShow();
    void OnMapCanceledAfterPlayTrack();
    void OnTrackNameClicked();
    void OnContextMenuClicked();
    void OnEditDescriptionClicked();
    void OnPicturesClicked();
    void OnPicturesBackClicked();
    void OnAddMedia();
    void OnDeleteMedia();
    void onMediaSelected(QStringList& paths, int kind);
    void OnMediaCreated(QString path);
    void OnPlayTrack();
    void OnGotoTrack();
    void OnSaveNewTrack();
    void OnCancelSaveMboxConfirm(int result);
    void OnCancelRoute();
    void OnSymbolSelected(int id);
    void OnSaveTrackInfoBoxTimeOut(int);

public:
    Q_INVOKABLE void QueryInterface(Tracks::ITrack_Ptr* track);
    Q_INVOKABLE void QueryInterface(Tracks::ITrackStatistics** statistics);
    Q_INVOKABLE void QueryInterface(ITrackVerticalProfile_Ptr* profile);
    Q_INVOKABLE void QueryState(bool* newTrack);
    Q_INVOKABLE void QueryInterface(Tracks::ITracksDataProvider_Ptr* data);

private:
    enum { kDataFields, kDescription, kProfile, kArea, kOptions, kNoPage };

    Tracks::ITrackInfo* Info() const;
    void EnsurePage(int index);
    void ShowPage(QWidget* page);
    void HideCurrentPage();
    void CloseDetails();
    void CloseMediaPage();
    void SaveIfModified();
    void ShowSavingInfo();
    void DestroyReplay();
    QWidget* ScreenInFront() const;

    TrackDetailsFlowServices m_services;
    Tracks::ITrackStatistics* m_statistics = nullptr;
    // The point count of the track the statistics were made for: the active track grows.
    QString m_statisticsPoints;
    Tracks::ITracksDataProvider_Ptr m_data;
    Tracks::ITrack_Ptr m_track;
    Tracks::ITracksFuncProvider_Ptr m_functions;
    QPointer<TrackDetailsScreen> m_details;
    QPointer<QWidget> m_currentPage;
    bool m_newTrack = false;
    int m_pageIndex = kNoPage;
    std::array<QPointer<QWidget>, 5> m_pages;
    QPointer<TrackMediaScreen> m_mediaPage;
    ITrackVerticalProfile_Ptr m_profile;
    IPlayTrackManager* m_replay = nullptr;
    // A save in progress: its outcome decides whether the saving notice closes the flow.
    bool m_saveSucceeded = false;
};

// The factory of the flow type's row.
UIFlowMngr* CreateTrackDetailsFlow();

// The details flow of the instance (null: "TrackDetails") handed the track through the creator,
// started when asked. Live update is switched on for the active track and a new one. Null
// without a data provider, a creator or a flow.
UIFlowMngr* StartTrackDetailsFlow(Tracks::CTrackDetailsCreator* creator, const Tracks::ITracksDataProvider_Ptr& data,
                                  const Tracks::ITrack_Ptr& track, const Tracks::ITracksFuncProvider_Ptr& functions,
                                  bool newTrack, bool start, const QString& instance = QString());
