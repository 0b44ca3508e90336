// The flow of the stored tracks (type "TrackListFlow", instance "TrackList"): the track list
// with the active track in row 0, its sort and filter page and context menu, and the list-level
// operations: save, clear, show or hide the active track, show or hide all tracks, delete all,
// import, export, preview and guidance. A row opens the track details flow. In attach mode the
// media flow uses the same list to attach a file to the track the user picks.
//
// The screens ask the flow by signature, so the slot names are an interface.
#pragma once

#include "TrackInterfaces.h"
#include "TrackSortScreen.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>

#include <functional>

class TrackListScreen;

// What the flow works over; each empty member takes the program's.
struct TrackListFlowServices {
    // The sender of SigSdCardRemove(QString) (the system manager).
    std::function<QObject*()> systemManager;
    std::function<Tracks::ITracksDataProvider_Ptr()> dataProvider;
    std::function<Tracks::ITracksFuncProvider_Ptr()> functionProvider;
};

class TrackListFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit TrackListFlowMngr(QWidget* parent = nullptr, TrackListFlowServices services = {});
    ~TrackListFlowMngr() override;

    void Start() override;

    TrackListScreen* ListScreen() const { return m_listScreen; }
    TrackSortScreen* SortScreen() const { return m_sortScreen; }
    const Tracks::ITrackInfoList_Ptr& List() const { return m_list; }
    const Tracks::ITrackSSProvider_Ptr& State() const { return m_state; }
    const QString& AttachPath() const { return m_attachPath; }

public slots:
    void QueryInterface(Tracks::ITracksDataProvider_Ptr* data);
    void QueryInterface(Tracks::ITrackSSProvider_Ptr* state);
    void QueryInterface(Tracks::ITrackInfoList_Ptr* list);
    void OnBackButton();
    void OnItemSelected(int row);
    void OnSaveActiveTrack();
    void OnContextMenu();
    void OnSortAndSearch();
    void OnViewAllRecords();
    void OnSortBackButton();
    void OnClearActiveTrack();
    void OnTogleActiveTrackVisiblity();
    void OnTogleAllTracksVisiblity();
    void OnMB_ClearActiveTrack(int result);
    void OnImport();
    void OnExport();
    void OnDeleteAllTracks();
    void OnMB_DeleteAllTracks(int result);
    void OnTrackFilter();
    void OnSearchTrack();
    void OnPreviewOnMap(int row);
    void OnGoButtonClicked(int row);
    void AttachMode_OnItemSelected(int row);
    void OnImportCompleted();
    void OnMapCanceled();
    void OnRemoveSDCard(QString root);

public:
    Q_INVOKABLE void AttachMediaToTrack(QString& path);

private:
    void ReQuery();
    void GoToTrack(int row);
    // The listed row, when it can be shown (the active track's row without points cannot).
    Tracks::ITrackInfo_Ptr AvailableItem(int row, bool warn);

    TrackListFlowServices m_services;
    Tracks::ITracksDataProvider_Ptr m_data;
    Tracks::ITrackSSProvider_Ptr m_state;
    QPointer<TrackListScreen> m_listScreen;
    QPointer<TrackSortScreen> m_sortScreen;
    Tracks::ITrackInfoList_Ptr m_list;
    QString m_attachPath;
    Tracks::ITracksFuncProvider_Ptr m_functions;
};

// The factory of the flow type's row.
UIFlowMngr* CreateTrackListFlow();

// The media flow's way to attach a file to a track: "TrackList" in attach mode, shown; null
// when the flow or the invocation failed.
UIFlowMngr* TrackListFlowAttachMedia(QString path);
