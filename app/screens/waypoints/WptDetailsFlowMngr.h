// The flow of one stored waypoint (type "WptDetailsFlow"; instances "WptDetailsFlowInstance"
// from the list, "WptDetailsFlowMapInstance" from the map, "GcChildWptDetailsFlow" for a
// geocache's child waypoint). The detail page is the hub; the data-field, location,
// description, options and pictures pages open from it. The flow edits name, symbol,
// description, position, elevation, favourite mark and media, and writes a changed waypoint
// when the user leaves, opens the menu, goes or previews. A child waypoint is read-only.
//
// It is also the base of the creation flow (CreateWptFlowMngr), which sets the creation mode.
// The slots are called by signature from the pages and other flows: their names are an
// interface.
#pragma once

#include "CoordEntryScreen.h"
#include "UIFlowMngr.h"
#include "WaypointInterfaces.h"
#include "WptDataScreen.h"
#include "WptLocationScreen.h"
#include "WptOptionsScreen.h"
#include "WptPicturesScreen.h"
#include "cvnCoordEntryWidget.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ICommonSettings;

// What the flow works over; each empty member takes the program's.
struct WptDetailsFlowServices {
    // A modal box over the parent; true when accepted.
    std::function<bool(QWidget*, const QString&, const QString&, unsigned, int)> showMessageBox;
    // Starts the go-to route (asking first when a route is active); true when it started.
    std::function<bool(const UserDataObjects::RoutePtr&)> startRoute;
    std::function<bool()> hasActiveRoute;
    std::function<void()> stopActiveRoute;
};

class WptDetailsFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit WptDetailsFlowMngr(QWidget* parent = nullptr, WptDetailsFlowServices services = {});
    ~WptDetailsFlowMngr() override;

    // The detail page over the waypoint, shown.
    void Start() override;

    const Waypoints::IWaypointPtr& Waypoint() const { return m_waypoint; }
    bool CreationMode() const { return m_creation; }
    bool IsModified() const { return m_modified; }
    QWidget* CurrentPage() const { return m_current; }
    WptDetailScreen* DetailPage() const { return m_detail; }
    WptDDEScreen* DataFieldPage() const { return m_dde; }
    WptLocationScreen* LocationPage() const { return m_location; }
    WptDescriptionScreen* DescriptionPage() const { return m_description; }
    WptOptionsScreen* OptionsPage() const { return m_options; }
    WptPicturesScreen* PicturesPage() const { return m_pictures; }
    CoordEntryScreen* CoordEntry() const { return m_coordEntry; }

    // The name's length limit.
    static constexpr int kMaxNameLength = 127;

signals:
    void exit(bool changed);
    void editElev(int coordSystem, CoordData data, QString superScript);
    void sigViewParentGeocache();

public slots:
    virtual void OnWptDetailBackClicked();
    void OnDDEButtonClick();
    void OnLocationClick();
    void OnDescriptionBtnClick();
    void OnPicturiesClick();
    void OnOptionsClick();
    void OnWptDDEBackBtnClick();
    void OnWptDescriptionScreenBackBtnClick();
    void OnWptLocationBackClick();
    void OnWptPicturesBackClick();
    void OnWptOptionsBackClick();
    virtual void OnEditField(TEditionInformation info);
    void OnWptDetailIconClick();
    void OnIconForWaypointSelected(int symbol);
    virtual void OnContextMenuClick();
    void OnPreviewOnMap();
    void onCalculatePosition();
    void onAveragePosition(double latitude, double longitude, double altitude, float accuracy, int state);
    void OnWaypointDelete();
    void OnSetWaypointData(Waypoints::IWaypointPtr& waypoint);
    void OnWaypointGo();
    void OnCancelRoute();
    void OnWaypointAddMedia();
    void OnWaypointDeleteMedia();
    void OnWaypointMarkAsFavorite();
    void OnViewParentGeocache();
    void OnSaveChildWptAsCommon();
    virtual void OnPointInfoChanged();
    void OnMapCanceled();
    void onMediaSelected(QStringList& files, int kind);
    void OnMediaCreated(QString path);
    void OnTakePicture();
    virtual void OnCoordEntryClicked(bool primary);
    virtual void OnCoordEntryBack();
    virtual void onEditElevation();
    virtual void saveLocation(double latitude, double longitude, double altitude, bool keep);
    virtual void saveLocation(double latitude, double longitude, QString altitudeText);
    virtual void saveElevation(InputType kind, QString text);

public:
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointsDataManagerPtr* data);
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointsSSProviderPtr* provider);
    Q_INVOKABLE void QueryInterface(ICommonSettings** settings);
    Q_INVOKABLE void QueryInterface(Waypoints::IWaypointPtr* waypoint);
    Q_INVOKABLE void viewWaypoint(UserDataObjects::UdoID_t id);
    Q_INVOKABLE void ShowDescription();

protected:
    // The detail page in the flow's mode; false when none could be made.
    bool MakeDetailPage();
    void ReturnToDetailPage();
    // Saves when modified and clears the mark; the store's code (0 also when nothing to save).
    int SaveIfModified();
    // A failed save warned about (0 storage full, else 2); true when stored.
    bool SaveOrWarn();
    void PrepareEdit(const TEditionInformation& info) { m_edition = info; }
    void ApplyEdit(const QString& text);
    void ShowMediaIcon();
    bool IsChild() const;
    // The pictures page when it is shown.
    bool PicturesVisible() const;
    // In creation mode a new picture stores the waypoint: a decline must take it off again.
    bool StoredByPicture() const { return m_storedByPicture; }
    void ForgetStoredByPicture() { m_storedByPicture = false; }

    WptDetailsFlowServices m_services;
    Waypoints::IWaypointsDataManagerPtr m_data;
    Waypoints::IWaypointsSSProviderPtr m_provider;
    Waypoints::IWaypointPtr m_waypoint;
    bool m_creation = false;
    bool m_modified = false;
    bool m_detailStale = false;
    QPointer<WptDetailScreen> m_detail;
    QPointer<WptDDEScreen> m_dde;
    QPointer<WptLocationScreen> m_location;
    QPointer<WptDescriptionScreen> m_description;
    QPointer<WptPicturesScreen> m_pictures;
    QPointer<WptOptionsScreen> m_options;
    QPointer<CoordEntryScreen> m_coordEntry;
    QPointer<QWidget> m_current;
    TEditionInformation m_edition;
    bool m_averagingStarted = false;

private:
    // The program stops with the flow open: what its pages show is written as leaving would.
    void SaveOnStop();
    void FillLocationPage();
    void HidePage(QWidget* page);
    void ShowPage(QWidget* page);

    bool m_storedByPicture = false;
};

// The elevation editor's field for the waypoint: its value in the elevation unit (empty when not
// a whole number), the mask "#00000" and the unit's range; unit gets the unit text.
CoordData WptElevationEditData(const Waypoints::IWaypointPtr& waypoint, QString* unit);

// Joins the elevation editor flow to a waypoint flow: the flow's editElev(int,CoordData,QString)
// opens the editor, whose edits come back to the flow's saveElevation(InputType,QString).
// False when no editor flow could be made.
bool ConnectElevationEditor(QObject* flow);

// The factory of the flow type's row.
UIFlowMngr* CreateWptDetailsFlow();
