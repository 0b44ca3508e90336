// The flow behind the main menu: the hub from which the user opens the waypoint, geocache,
// track, route, tools, point-of-interest, map selection, dashboard and camera areas, starts
// and stops the trip recording, and reaches the context menu (backlight, suspend, power off,
// lock screen, import). One instance, "Main_MainMenuFlow", of the type "MainMenuFlow"; not
// persistent: another flow shown exclusively closes it and the next switch to the menu makes it
// again. Areas are reached by their type and instance names; the slots are called by the menu
// screen's buttons and by other flows by signature, so their names are an interface.
#pragma once

#include "IMainMenuProvider.h"
#include "MainMenuScreen.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMainMenuProvider;

// What the flow is built over; each empty member takes the program's.
struct MainMenuFlowServices {
    // Trip recording switches: start (clearing the active track first when asked) and stop.
    std::function<int(bool clearActiveTrack)> startTrip;
    std::function<int()> stopTrip;
    // The shell manager's power-button handling (long press, from the key), power-off, and the
    // object whose OnActiveSuspend() suspends the unit.
    std::function<void(bool, bool)> powerButton;
    std::function<bool()> powerOff;
    std::function<QObject*()> suspender;
    // The "*.gpx", "*.loc" and "*.kml" files of the application root and of the SD card.
    std::function<int(QStringList&)> internalImportFiles;
    std::function<int(QStringList&)> sdCardImportFiles;
};

class MainMenuFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    explicit MainMenuFlowMngr(QWidget* parent = nullptr, MainMenuFlowServices services = {});
    ~MainMenuFlowMngr() override;

    // Brings the menu screen in (made when there is none).
    void Start() override;

    MainMenuScreen* MenuScreen() const { return m_menuScreen; }

public slots:
    void ShowMainScreen();
    void OnMainMenuBack();
    void OnWayPointsClick();
    void OnGeocachesClick();
    void OnTracksClick();
    void OnRoutesClick();
    void GobackFromTracks();
    void OnToolsClick();
    void OnPOIClick();
    void OnMapsClick();
    void OnDashboardClick();
    void OnContextMenuClick();
    void OnBacklight();
    void OnSuspend();
    void OnPowerOff();
    void OnImportHDDClick();
    void OnImportSDClick();
    void OnImportClicked();
    void OnLockScreen();
    void OnCameraClick();
    void OnStart();
    void OnStop();
    void OnAddressBookClick();
    void OnAddress();
    void OnStartMboxConfirm(int answer);
    void OnStopMboxConfirm(int answer);
    void OnWidgetDestroyed();
    void OnOverlappedScreenDestroyed();

public:
    // The trip-state provider for the menu screen, or null.
    Q_INVOKABLE void QueryInterface(IMainMenuProviderPtr* provider);

private:
    // False when the menu screen could not be made.
    bool EnsureMenuScreen();
    // False (after the store's warning) when the user data store was not opened.
    bool StoreIsOpen();
    // A list area behind the wait screen, started with this flow to hide.
    UIFlowMngr* StartListFlow(const char* type, const char* instance);
    void ImportAll(const QStringList& files);

    MainMenuFlowServices m_services;
    QPointer<MainMenuScreen> m_menuScreen;
    std::unique_ptr<CMainMenuProvider> m_provider;
};

// A new flow under the root frame, and its registration under the type "MainMenuFlow".
UIFlowMngr* CreateMainMenuFlow();
void RegisterMainMenuFlow();

// The points of interest of the category (null: all) in the flow "POIListFlow" /
// "POIListFlow_Instance", made without starting it; the flow, or null when there is none or it
// would not show the list.
UIFlowMngr* ShowPOIListFlow(const QString& category);
