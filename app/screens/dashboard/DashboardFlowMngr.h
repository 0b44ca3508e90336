// The dashboard flow ("DashboardFlow", instance "MainDashboardFlow"): the full-screen instrument
// pages reached from the map, one shown at a time. It opens the page shown last (the setting
// DASH_ICON_POS), switches pages from its page menu and remembers each, answers the providers the
// pages ask for, builds the pages' context menus, resets the trip values after a question, hands
// the user to the calibration and settings screens of other flows and back, and runs the editing
// of the pages' navigation fields.
//
// Its pages are Qt children found by class each time (a closed one counts as absent); the
// profile list and the altimeter are other flows it hosts while it hides itself. Other areas
// connect and invoke its methods by their signature texts, so the names, argument types and
// the order of the methods below are an interface: keep them letter for letter.
//
// Other areas also start it as a server to run one action (StartDashboardServer); such an
// instance neither animates nor remembers its pages.
#pragma once

#include "CvnDataFieldUtility.h"
#include "DashboardNavFieldsSettingsProvider.h"
#include "DashboardRootScreenProvider.h"
#include "SatelliteDataProvider.h"
#include "UIFlowMngr.h"

#include <QPointer>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class CSunMoonProvider;
class CompassDataProvider;
class CvnDashboardDataFieldsBar;
class DashboardFieldsListScr;
class DashboardMenuScreen;
class ICompassDataProvider;
class IDashboardNavFieldsSettingsProvider;
class IDashboardRootScreenProvider;
class ISatelliteDataProvider;
class ISunMoonProvider;
class ISystemSettings;

class DashboardFlowMngr : public UIFlowMngr {
    Q_OBJECT
public:
    // The values of DASH_ICON_POS.
    enum DashboardPage {
        PageRoadCompass = 0,
        PageCompass = 1,
        PageDashboard = 2,
        PageProfiles = 3,
        PageSatelliteInfo = 4,
        PageNavFieldsOnly = 5,
        PageStripCompass = 6,
        PageBarometer = 7,
        PageAltimeter = 8,
    };
    // The user store's identifier of the active track: (1 << 4) | 7.
    static constexpr uint32_t kActiveTrackId = (1u << 4) | 7u;

    DashboardFlowMngr();
    ~DashboardFlowMngr() override;

    // Opens the remembered page.
    void Start() override;
    bool IsPersistent() override { return false; }

    // The hosted profile flow when it is the current page, else the dashboard itself, shown or
    // hidden while another flow works.
    void SetPageVisible(bool visible);

    // For the tests: the page now shown (a screen or a hosted flow), null before the first.
    QWidget* CurrentPage() const { return m_currentPage.data(); }
    bool IsTransitionPending() const { return m_transitionPending; }
    bool RemembersPage() const { return m_rememberPage; }
    const UIFlowMngr* Client() const { return m_client; }

signals:
    void editNavFields();
    void editNumberOfFields();
    void dataTypeChanged(CvnDataFieldUtility::TDataType type);

public slots:
    void initDashboardServer();
    void OnDashboardCtxMenu();
    void OnCtxMenuCompass();
    void OnCtxMenuRoadCompass();
    void OnCtxMenuStripCompass();
    void OnCtxMenuAltimeter();
    void OnCtxMenuBarometer();
    void OnCtxMenuDashboard();
    void OnCtxMenuSatelliteInfo();
    void OnCtxMenuNavFieldsOnly();
    void OnCtxMenuProfiles();
    void OnCtxMenuEditFlds();
    void OnCtxMenuEditFldsNumber();
    void OnCtxMenuResetTripOdometer();
    void OnCtxMenuResetOdometer();
    void OnCtxMenuResetTripTime();
    void OnCtxMenuAltimeterSource();
    void OnCtxMenuCalibrateCompass();
    void OnCtxMenuCalibrateBarAlt();
    void OnCtxMenuChangeCompass();
    void OnDashboardCompassMenu();
    void OnDashboardBarometerMenu();
    void OnDashboardNavFieldsScreenMenu();
    void OnDashboardFieldsListScreenMenu();
    void onNavFieldsListSortedByName();
    void onNavFieldsListSortedByGroup();
    void OnDashboardSatelliteScreenMenu();
    void onDataTypeSelect(CvnDataFieldUtility::TDataType type);
    void onBack();
    void onFieldsListBack();
    void OnDashboardMenu();
    void onChangeDataField();
    void backFromMenu();
    void OnActiveTrackFlowBack();
    void ShowDashboardMenu();
    void QueryInterface(ICompassDataProvider** out);
    void QueryInterface(ISunMoonProvider** out);
    void QueryInterface(ISatelliteDataProvider** out);
    void QueryInterface(IDashboardNavFieldsSettingsProvider** out);
    void QueryInterface(IDashboardRootScreenProvider** out);
    // The types of the current page's bar in bar order; untouched when the page has no bar.
    void QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out);
    void QueryInterface(ISystemSettings** out);
    // The answer to a reset question and which reset it was (0, 1 or 2).
    void resetParameter(int answer, QVariant which);
    void onBackFromCompassChange();
    void serverHangUpHandler();
    void onAltimeterBack();

public:
    Q_INVOKABLE void setClient(const UIFlowMngr* client);

private:
    // The page of a DASH_ICON_POS value (any value outside 0 ... 8 shows nothing).
    void ShowPage(int page);
    template <class Page>
    void ShowScreenPage(int page);
    // A hosted flow becomes the current page; the dashboard hides behind it.
    void ShowHostedFlow(UIFlowMngr* flow, int page);
    // Closes the current page when it is a hosted flow.
    void CloseHostedFlow();
    void ReplaceCurrentPage(QWidget* page);
    void RememberPage(int page);
    UIFlowMngr* OpenActiveTrackProfileFlow();
    void HandOff(const char* type, const char* slot, const char* returnSlot);
    void AskReset(const char* text, int which);
    void ShowMenu(QWidget* parent, const std::vector<int>& entries);

    template <class Screen>
    Screen* FindOpen() const;
    DashboardMenuScreen* MenuScreen() const;
    DashboardFieldsListScr* FieldsList() const;
    CvnDashboardDataFieldsBar* CurrentBar() const;
    // The profile flow under the main frame, or null.
    static UIFlowMngr* ProfileFlow();

    // Taken before any provider is made.
    bool m_settingsRef;
    std::unique_ptr<CompassDataProvider> m_compass;
    std::unique_ptr<CSunMoonProvider> m_sunMoon;
    // Destroyed in the reverse order: root screen, field settings, satellites.
    SatelliteDataProvider m_satellites;
    DashboardNavFieldsSettingsProvider m_fieldSettings;
    DashboardRootScreenProvider m_rootScreen;
    QPointer<QWidget> m_currentPage;
    bool m_transitionPending = true;
    bool m_rememberPage = true;
    const UIFlowMngr* m_client = nullptr;
};

// The factory registered under "DashboardFlow".
UIFlowMngr* CreateDashboardFlow();

// Runs one action of the dashboard for another area: the flow "MainDashboardFlow" (made when
// there is none) in server mode, the slot invoked and the flow shown, the client stored. The
// flow, or null when the slot could not be invoked.
UIFlowMngr* StartDashboardServer(const char* slot, const UIFlowMngr* client);
// The trip odometer's and the trip time's reset questions for the map; the flow is hidden
// behind the question.
UIFlowMngr* ResetTripOdometerFromDashboard();
UIFlowMngr* ResetTripTimeFromDashboard();
// The device has no compass and no barometer: the calibration entries stay out of the menus.
bool HasCompassSensor();
bool HasBarometerSensor();
