// The flow of everything geocache (type "GcFlow"). It owns the data manager, the sort-and-search
// object and the current result list, holds the one geocache being looked at or edited, and
// shows exactly one geocache screen at a time. Other areas use it in four modes: the browser
// (Start), a selection list that returns one geocache (ShowGeocacheList), one geocache's
// details that report when they close (ShowGeocacheDetails) and a filter editor that returns a
// search (ShowGeocacheFilter).
//
// The slots and invokables are called by signature from the screens and other flows, so their
// names and argument spellings are an interface.
#pragma once

#include "GeocacheInterfaces.h"
#include "TextInputFlowMngr.h"
#include "UIFlowMngr.h"

#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class ContextMenuItem;
class GcFlowMngr;
class TescaBaseScreen;
class TescaContextMenu;
class cvnPVTData_t;
struct AwardMessage;

// What the flow works over; each empty member takes the program's.
struct GcFlowServices {
    std::function<Geocaches::IGeocachesDataManagerPtr()> createDataManager;
    std::function<Geocaches::IGeocachesSSManagerPtr()> createSearch;
    // The sender of SigSdCardRemove(QString) (the system manager).
    std::function<QObject*()> systemManager;
    // Back to the map, closing this flow.
    std::function<void(QWidget* caller)> showMap;
    // Reads the position item (0x02000003) as cvnCManager::GetData does: -1 when no component
    // owns it, 106 when nothing is published, 0 when read.
    std::function<int(cvnPVTData_t&)> readPosition;
    // The congratulations a find of the geocache reaches (the awards provider's); none without
    // awards.
    std::function<QList<AwardMessage>(const Geocaches::IGeocacheInfoPtr& geocache, bool destination)> updateAwards;
    // The custom field-note phrases ("EMOTION_SYMBOLS_ADDED_ITEMS"): read; written and saved.
    std::function<QString()> readPhrases;
    std::function<void(const QString&)> writePhrases;
    // The creation screen over the flow (its owner and parent); the program's when empty.
    std::function<QWidget*(GcFlowMngr* flow)> createCreateScreen;
    // The field-note input screen over the flow (its owner and parent); the program's when empty.
    std::function<TescaBaseScreen*(GcFlowMngr* flow)> createFieldNoteScreen;
};

class GcFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // A pending status change, carried through the comments box's user data.
    struct SOnStatusChangedParams {
        SOnStatusChangedParams() = default;
        SOnStatusChangedParams(const SOnStatusChangedParams& other) = default;
        SOnStatusChangedParams& operator=(const SOnStatusChangedParams& other) = default;
        ~SOnStatusChangedParams() = default;
        Geocaches::IGeocacheInfoPtr geocache;
        int status = 0;
        bool wasDestination = false;
    };

    explicit GcFlowMngr(QWidget* parent = nullptr, GcFlowServices services = {});
    ~GcFlowMngr() override;

    // The browser: the list.
    void Start() override;

    // For the tests and the benchmark.
    QWidget* CurrentSubScreen() const { return m_subScreen; }
    bool IsListMode() const { return m_listMode; }
    bool IsDetailsMode() const { return m_detailsMode; }
    bool IsFilterMode() const { return m_filterMode; }
    int SelectedRow() const { return m_selectedRow; }
    Geocaches::IGeocachePtr CurrentGeocache() const { return m_current; }
    bool IsChanged() const { return m_changed; }
    bool IsFullSaveNeeded() const { return m_fullSaveNeeded; }

    QVariant PackStatusParams() const;
    static SOnStatusChangedParams UnpackStatusParams(const QVariant& value);

signals:
    void GeocacheSelected(UserDataObjects::UdoID_t id);
    void DetailsClosed();
    void FilterSelected(QString sFilterRegExp, QString sFilterName);
    void SaveQuery();
    void BackFromSubScreen();

public slots:
    void OnGCListBackClicked();
    void OnItemSelected(int row);
    void OnSummaryClicked();
    void OnSortAndSearchClicked();
    void OnViewAll();
    void OnShowAllCachesOnMap(int first, int count);
    void OnDeleteAll();
    void DoDeleteAllCaches(int answer);
    void OnImportClicked();
    void OnImportCompleted();
    void OnExportClicked();
    void OnDDEClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnDescriptionClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnDescriptionClicked();
    void OnHintClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnHintClicked();
    void OnLocationClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnStatusClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnOptionsClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnLogClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnLogClicked();
    void OnHistoryClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnAttributesClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnGCDetailsBackClicked();
    void OnViewChildWaypoints();
    void OnViewChildWaypointsFromList(int row);
    void OnStatusChanged(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status);
    void DoSaveNewStatus(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status);
    void DoSaveNewStatusAndComments(Geocaches::IGeocacheInfoPtr& geocache, Geocaches::GeocacheStatus status,
                                    QString comments);
    void OnEnterCommentsMessageBox(int answer, QVariant userData);
    void OnEditNotes(Geocaches::IGeocacheInfoPtr& geocache);
    void OnFindNextGCConfirm(int answer);
    void OnGlobalRouteOptionsInvoked(int routeType, int routeMethod);
    void OnGlobalRouteOptionsClosed();
    void OnRouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr& geocache, int routeType, int routeMethod);
    void OnDeleteCache(Geocaches::IGeocacheInfoPtr& geocache);
    void OnDeleteCache();
    void DoDeleteCache(int answer);
    void OnFiltersBackClicked();
    void OnBackFromFilterSubscreen();
    void OnSortClicked();
    void OnTypeClicked();
    void OnDiffClicked();
    void OnTerrainClicked();
    void OnSizeClicked();
    void OnStatusClicked();
    void OnShowClicked();
    void OnFilterSelected();
    void OnFilterUpdated();
    void OnDetailsContextMenu(Geocaches::IGeocacheInfoPtr& geocache);
    void OnDetailsContextMenu();
    void OnPicturesContextMenu();
    void OnStatusChanged(int status);
    void OnEditLastLog();
    void OnDeleteLastLog();
    void OnDeleteLastLogMboxConfirm(int answer);
    void OnFavoriteChanged(int state, ContextMenuItem* item);
    void OnEditNotes();
    void OnGoClicked();
    void OnMapCanceled();
    void OnShowOneCacheOnMap();
    void OnShowOneCacheOnMap(Geocaches::IGeocacheInfoPtr& geocache);
    void OnBackFromSubScreen();
    void OnGoClicked(Geocaches::IGeocacheInfoPtr& geocache);
    void OnRemoveSDCard(QString root);
    void QueryToEnterCommentMsgBox_Slot(int remaining);
    // Creation, editing and media attachment (GcFlowCreation.cpp).
    void OnAddGeocacheClicked();
    void OnSaveCache(Geocaches::IGeocachePtr& geocache);
    void OnAddWaypoint(Geocaches::IGeocachePtr& geocache);
    void OnBackFromCreateScreen();
    void exitMessageHandler(int answer);
    void OnSelectWaypointFromList();
    void OnSelectWaypointOnMap();
    void OnWaypointSelected(UserDataObjects::UdoID_t id);
    void OnEditIcon();
    void OnIconForGeocacheSelected(int symbol);
    void OnEditName();
    void OnEditAddDescription();
    void OnEditDescription();
    void OnEditHint();
    void OnEditCoordinates();
    void OnCoordEntryClicked(bool isPrimary);
    void OnCoordEntryBack();
    void saveLocation(double latInDegree, double lonInDegree, double elevation, bool justRefreshData);
    void OnAddMedia();
    void onMediaSelected(QStringList& files, int kind);
    void OnMediaCreated(QString path);
    void OnTakePicture(QWidget* target);
    void OnPictureClicked();
    void OnDeleteMedia();
    void OnMediaAttachToLog();
    void AttachMediaToGeocache(QString& path);
    void AttachMode_OnItemSelected(UserDataObjects::UdoID_t id);

private slots:
    void OnSaveQuery();
    void ListMode_OnItemSelected(int row);
    void ListMode_OnListBack();
    void ListMode_OnContextMenu();
    void ListMode_DontSaveQuery();
    void DetailsMode_OnBack();
    void FilterMode_OnUserAcceptFilter();
    void FilterMode_OnBackFromFilter();
    void FilterMode_OnBackFromList();
    void FilterMode_OnUserAcceptList();
    void OnLogTextInputComplete(TextInputTypes::EResult result, QString text, QString original);
    void onAddEmotionSymbolsListNewItem();

public:
    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesDataManagerPtr* out);
    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesSSManagerPtr* out);
    Q_INVOKABLE void QueryInterface(Geocaches::IGeocachesSSProviderPtr* out);
    Q_INVOKABLE void QueryInterface(Geocaches::IGeocacheInfoPtr* out);
    Q_INVOKABLE void QueryInterface(Geocaches::IGeocacheInfoListPtr* out);
    Q_INVOKABLE void ShowGeocacheList();
    Q_INVOKABLE void ShowGeocacheDetails(UserDataObjects::UdoID_t id);
    Q_INVOKABLE void ShowGeocacheDescription();
    Q_INVOKABLE void ShowGeocacheLogs();
    Q_INVOKABLE void ShowGeocacheHints();
    Q_INVOKABLE void ShowGeocacheFilter(QString query);
    Q_INVOKABLE void ShowFilteredList(QString query);

private:
    // Navigation (GcFlowMngr.cpp).
    void ShowSubScreen(QWidget* screen);
    void ShowListScreen();
    void ShowDetailsScreen(const Geocaches::IGeocachePtr& geocache);
    // The list again from the search's query text.
    void RebuildList();
    // The list's row as the current geocache (the previous one committed); null for none.
    Geocaches::IGeocachePtr EditRow(int row);
    // Replaces the current geocache, committing the previous one.
    void SetCurrentGeocache(const Geocaches::IGeocachePtr& geocache);
    void CommitCurrentGeocache();
    void ReleaseCurrentGeocache();
    void DeleteCurrentGeocache();
    // After an edit: core fields (name, icon, coordinates, short description) of a cache that
    // is not the user's need a full save; everything else sets changed.
    void MarkChanged(bool coreField);
    void RefreshHeaderWidgets();
    // The current geocache when the argument is null.
    Geocaches::IGeocacheInfoPtr OrCurrent(const Geocaches::IGeocacheInfoPtr& geocache) const;

    // List actions (GcFlowListActions.cpp).
    void ShowFiltersScreen();
    void ShowFilterSubScreen(int focus, int kind);
    // Details actions (GcFlowDetailsActions.cpp). origin: 1 details, 0 pictures.
    void BuildDetailsContextMenu(TescaContextMenu* menu, const Geocaches::IGeocacheInfoPtr& geocache, int origin);
    void AskFindNextClosest();
    bool IsNavigationDestination() const;
    // The first log of the current geocache's 20 newest into log (null without one); the list
    // returned holds the logs that are not the record's own.
    Geocaches::CGeocacheLogListPtr LatestLog(Geocaches::CGeocacheLogPtr& log) const;
    // The field-note screen (with its phrases) or the plain text input, named
    // "editFieldNoteScreen" for the phrase handler.
    TescaBaseScreen* MakeNoteInputScreen(bool fieldNote);
    void UpdateStatusScreens();
    // Creation (GcFlowCreation.cpp): the file onto the current geocache's latest log, saved.
    bool AttachMediaToLastLog(const QString& path, int kind);
    void RefreshDetailsIfShown();

    GcFlowServices m_services;
    bool m_listMode = false;
    bool m_detailsMode = false;
    bool m_filterMode = false;
    QPointer<QWidget> m_subScreen;
    Geocaches::IGeocachesDataManagerPtr m_dataManager;
    Geocaches::IGeocachesSSManagerPtr m_search;
    Geocaches::IGeocacheInfoListPtr m_list;
    Geocaches::IGeocachePtr m_current;
    bool m_changed = false;
    bool m_fullSaveNeeded = false;
    QString m_mediaPath;
    int m_listPosition = 0;
    int m_selectedRow = -1;
    Geocaches::IGeocacheInfoPtr m_pendingStatusGeocache;
    Geocaches::GeocacheStatus m_pendingStatus = Geocaches::NotAttempted;
    bool m_pendingWasDestination = false;
    int m_filterFocus = 0;
    int m_coordEditOrigin = 0;
    QPointer<QWidget> m_createScreen;
};

Q_DECLARE_METATYPE(GcFlowMngr::SOnStatusChangedParams)

// The factory of the flow type's row.
UIFlowMngr* CreateGcFlow();
void RegisterGcFlow();
