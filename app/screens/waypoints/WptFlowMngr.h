// The flow of the user's waypoints (type "WptFlow"). As "MainWptFlow" it shows the waypoint list
// with its sort and search screen, context menu, deletion, import and export; as
// "GcChildWptFlow" the child waypoints of one geocache, with a sort state of their own. Other
// areas use the same flow to let the user pick a waypoint (select mode), to attach a media file
// to one (attach mode), or to build a waypoint filter (filter mode). The mode follows from the
// entry used: each entry connects the list screen's signals to its own slots.
//
// The slots and invokables are called by signature from the screens and other flows, so their
// names are an interface.
#pragma once

#include "UIFlowMngr.h"
#include "WaypointInterfaces.h"
#include "WptListScreen.h"
#include "WptSortByScreen.h"
#include "CoordEntryScreen.h"
#include "WptCreateScreen.h"
#include "WptDataScreen.h"
#include "WptLocationScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class IAwardsProvider;
class IMapQuickInfo;
class cvnPVTData_t;

// What the flow works over; each empty member takes the program's.
struct WptFlowServices {
    // The sender of SigSdCardRemove(QString) (the system manager).
    std::function<QObject*()> systemManager;
    // The awards store (null: the product has none).
    std::function<IAwardsProvider*()> awards;
    // A modal box over the parent; true when accepted.
    std::function<bool(QWidget*, const QString&, const QString&, unsigned, int)> showMessageBox;
    // Starts the go-to route (asking first when a route is active); true when it started.
    std::function<bool(const UserDataObjects::RoutePtr&)> startRoute;
    // Reads the position item (0x02000003) as cvnCManager::GetData does: -1 when no component
    // owns it.
    std::function<int(cvnPVTData_t&)> readPosition;
};

class WptFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit WptFlowMngr(QWidget* parent = nullptr, WptFlowServices services = {});
    ~WptFlowMngr() override;

    // List mode: the saved sort state (a name search never survives), then the list.
    void Start() override;

    WptListScreen* ListScreen() const { return m_listScreen; }
    WptSortByScreen* SortScreen() const { return m_sortScreen; }
    Waypoints::IWaypointListPtr List() const { return m_list; }
    Waypoints::IWaypointsSSProviderPtr Provider() const { return m_provider; }
    uint32_t StateSetting() const { return m_stateSetting; }

    // The four names that unlock an icon set instead of searching, with the set and its icon.
    struct UnlockWord {
        const char* word;
        const char* set;
        const char* icon;
    };
    static const UnlockWord kUnlockWords[4];

signals:
    void ListMode_WaypointSelected(UserDataObjects::UdoID_t id);
    void FilterMode_FilterSelected(QString name, QString query);
    void filterScreenBack();
    void editElev(int coordSystem, CoordData data, QString superScript);

public slots:
    void OnWptListContextMenuClicked();
    void OnWptListBackClicked();
    void OnWptListItemSelected(int row);
    void OnWptListHeaderClicked();
    void OnWptListMapClicked(int firstRow, int rowCount);
    void OnViewOnMap(int row);
    void OnFilterScreenBack();
    void OnWptSortByBackClick();
    void OnWptSortByFilterClick();
    void OnWptSortByNearestButtonClick();
    void OnWptSortByDateCreatedButtonClick();
    void OnWptSortByTypeButtonClick();
    void OnWptSortByNameButtonClick();
    void OnWptSortBySearchButtonClicked();
    // The end of the creation flow: the list refreshed, or shown again.
    void OnWptCreateSave();
    void OnWptCreateExit(bool changed);
    // The creation steps: how the new waypoint gets its position, then the creation flow.
    void OnCtxMenuAddWaypoint();
    void OnCtxMenuProjectWaypoint();
    void OnWptCreateListItemSelected(int way);
    void GetPointFromMap();
    void OnPointOnMapData(IMapQuickInfo* point);
    void OnWptCreateBackClicked();
    void OnWptLocationBackClick();
    void OnWptLocationNextClick();
    void OnWptProjectionNextClicked();
    void OnWptProjectionBackClicked();
    void OnEditField(TEditionInformation info);
    void OnWptDetailIconClick();
    void OnIconForWaypointSelected(int symbol);
    void OnCoordEntryClicked(bool primary);
    void OnCoordEntryBack();
    void onEditElevation();
    void saveLocation(double latitude, double longitude, double altitude, bool keep);
    void saveLocation(double latitude, double longitude, QString altitudeText);
    void saveElevation(InputType kind, QString text);
    void OnCtxMenuWaypointSort();
    void OnCtxMenuImport();
    void OnCtxMenuExport();
    void OnCtxMenuDeleteWaypoint(int row);
    void OnCtxMenuWaypointDeleteAll();
    void OnCtxMenuViewAll();
    void OnPointInfoChanged();
    void OnMapCanceled();
    void onExitWptDetailsFlow(bool changed);
    void OnItemGoClicked(int row);
    void OnItemPreview(int row);
    void OnImportCompleted();
    void OnRemoveSDCard(QString root);
    void ListMode_OnItemSelected(int row);
    void ListMode_OnWptListBack();
    void ListMode_OnContextMenu();
    void ListMode_OnViewOnMap(int firstRow, int rowCount);
    void ListMode_OnFilterScreenBack();
    void AttachMode_OnContextMenu();
    void AttachMode_OnItemSelected(int row);
    void DeleteAllWaypoints(int answer, QVariant userData);
    // userData: the identifier of the waypoint asked about.
    void DeleteWaypoint(int answer, QVariant userData);
    void FilterMode_OnFilterScreenNext();
    void FilterMode_OnFilterScreenBack();
    void FilterMode_OnFilterListNext();
    void FilterMode_OnFilterListBack();

public:
    // Child list of the geocache of the identifier text, under its own saved state.
    Q_INVOKABLE void StartForChildWPList(QString parentId);
    // Select mode.
    Q_INVOKABLE void ShowWptList();
    // Attach mode: the file goes to the waypoint the user picks.
    Q_INVOKABLE void AttachMediaToWaypoint(QString& path);
    // List mode over the query text; later sort changes are not saved.
    Q_INVOKABLE void ShowFilteredList(QString query);
    // Filter mode.
    Q_INVOKABLE void ShowWaypointsFilter(QString unused);
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointsSSProviderPtr* provider);

    // The creation steps' screens and the waypoint being placed.
    WptCreateScreen* CreateScreen() const { return m_createScreen; }
    WptLocationScreen* LocationScreen() const { return m_locationScreen; }
    QWidget* ProjectionScreen() const { return m_projectionScreen; }
    CoordEntryScreen* CoordEntry() const { return m_coordEntry; }
    const Waypoints::IWaypointPtr& NewWaypoint() const { return m_newWaypoint; }

private:
    // Room for one more waypoint; warned about when there is none.
    bool HasRoomForWaypoint();
    void OpenCreationFlow(QWidget* returnScreen);
    void FillLocationScreen();
    bool HasFix();
    bool EnsureList();
    bool MakeListScreen(bool goButtons);
    void UpdateSortText();
    void OpenSortScreen();
    void ReturnFromSortScreen(bool save);
    void ShowSelectModeMenu();
    void SetSortKind(int kind);
    int SortKind() const;
    bool FavoritesOnly() const;
    QString SearchName() const;
    bool IsChildList() const { return !m_parentId.isEmpty(); }
    bool IsRow(int row) const;
    bool SaveState();
    // The row's waypoint opened for editing; null outside the list.
    Waypoints::IWaypointPtr OpenRow(int row);
    void ViewRect(double minLat, double minLon, double maxLat, double maxLon);
    void RefreshKeepingPosition();

    WptFlowServices m_services;
    Waypoints::IWaypointsDataManagerPtr m_data;
    Waypoints::IWaypointsSSProviderPtr m_provider;
    Waypoints::IWaypointListPtr m_list;
    QPointer<WptListScreen> m_listScreen;
    QPointer<WptSortByScreen> m_sortScreen;
    QString m_attachFile;
    QString m_parentId;
    uint32_t m_stateSetting;
    Waypoints::IWaypointPtr m_newWaypoint;
    QPointer<WptCreateScreen> m_createScreen;
    QPointer<WptLocationScreen> m_locationScreen;
    QPointer<TescaBaseScreen> m_projectionScreen;
    QPointer<CoordEntryScreen> m_coordEntry;
    // Hidden when the creation flow comes back, and the screen a projection goes back to.
    QPointer<QWidget> m_returnScreen;
    QPointer<QWidget> m_projectionBackTo;
    int m_savedSortKind = 1;
    bool m_savedFavorites = false;
};

// The factory of the flow type's row.
UIFlowMngr* CreateWptFlow();

// Installs the waypoint area's launch functions (ScreenLinks.h) and the waypoint-flow creator
// (CWptFlowCreator). Idempotent.
void InstallWaypointFlowLinks();
