#include "TideCurrentFlowMngr.h"

#include "CNavCurProfileImpl.h"
#include "CurrTblFlowCreator.h"
#include "CNavTideProfileImpl.h"
#include "NavCurrentsScreen.h"
#include "Qt4Values.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "SunMoonFlowCreator.h"
#include "TescaContextMenu.h"
#include "TideCurrCalendarScreen.h"
#include "TideCurrentScreen.h"
#include "TideTblFlowCreator.h"
#include "UiHelpers.h"

#include <QMetaType>
#include <QPixmap>

#include <utility>

namespace {

std::function<QWidget*(UIFlowMngr*)> g_detailsMaker;
std::function<QWidget*(ICommonSettings*, UIFlowMngr*)> g_locationMaker;

// The types the screens pass when they ask this flow by signature.
void RegisterQueryTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<ns_PlaceSearch::ISearchableMapObject_Ptr>("ns_PlaceSearch::ISearchableMapObject_Ptr");
        qRegisterMetaType<const ns_PlaceSearch::ISearchableMapObject**>("const ns_PlaceSearch::ISearchableMapObject**");
        qRegisterMetaType<INavFeatureDetailedInfo_Ptr*>("INavFeatureDetailedInfo_Ptr*");
        qRegisterMetaType<INavCurrentProfile**>("INavCurrentProfile**");
        qRegisterMetaType<INavTideProfile**>("INavTideProfile**");
        return true;
    }();
    (void)registered;
}

struct MenuEntry {
    const char* icon;
    const char* text;
    const char* slot;
};

constexpr const char* kDateTimeIcon = ":Icons/i_Date & Time.mif";
// The sixth entry's text depends on the kind.
constexpr MenuEntry kMenuEntries[] = {
    {":Icons/i_MenuIcon_Go.mif", QT_TRANSLATE_NOOP("TideCurrentFlowMngr", "GO"), "1OnGoClicked()"},
    {":Icons/i_MenuIcon_PreviewOnMap.mif", QT_TRANSLATE_NOOP("TideCurrentFlowMngr", "Preview on Map"),
     "1OnPreviewOnMapClicked()"},
    {kDateTimeIcon, QT_TRANSLATE_NOOP("TideCurrentFlowMngr", "Go to Current Date"), "1OnGoToCurrentDate()"},
    {kDateTimeIcon, QT_TRANSLATE_NOOP("TideCurrentFlowMngr", "Change Date/Time"), "1OnChangeDateTime()"},
    {":Icons/i_Moon.mif", QT_TRANSLATE_NOOP("TideCurrentFlowMngr", "View Sun/Moon"), "1OnViewSunMoon()"},
};
constexpr const char* kTableIcon = ":Icons/i_Navionics.mif";
constexpr const char* kTableSlot = "1OnViewTideCurrentTable()";

}  // namespace

void SetTideCurrentPOIScreenMakers(std::function<QWidget*(UIFlowMngr*)> details,
                                   std::function<QWidget*(ICommonSettings*, UIFlowMngr*)> location)
{
    g_detailsMaker = std::move(details);
    g_locationMaker = std::move(location);
}

TideCurrentFlowServices DefaultTideCurrentFlowServices()
{
    TideCurrentFlowServices services;
    services.makeStationScreen = [](int kind, UIFlowMngr* flow) -> QWidget* {
        if (kind == TideCurrentFlowMngr::kCurrentStation)
            return new NavCurrentsScreen(flow, flow);
        if (kind == TideCurrentFlowMngr::kTideStation)
            return new TideCurrentScreen(flow, flow);
        return nullptr;
    };
    services.makeDetailsScreen = [](UIFlowMngr* flow) { return g_detailsMaker ? g_detailsMaker(flow) : nullptr; };
    services.makeLocationScreen = [](ICommonSettings* common, UIFlowMngr* flow) {
        return g_locationMaker ? g_locationMaker(common, flow) : nullptr;
    };
    services.detailedInfo = TideStations::StationDetailedInfo;
    services.makeCurrentProfile = [](const INavFeatureDetailedInfo_Ptr& info) {
        return std::shared_ptr<INavCurrentProfile>(CreateNavCurrentProfile(info));
    };
    services.makeTideProfile = [](const INavFeatureDetailedInfo_Ptr& info) {
        return std::shared_ptr<INavTideProfile>(CreateNavTideProfile(info));
    };
    services.openSunMoon = [](double latitude, double longitude) {
        cvnDGeodeticPos3D_t position;
        position.latitude = latitude;
        position.longitude = longitude;
        SunMoonFlowCreator creator;
        return creator.CreateFlow(&position, nullptr);
    };
    services.openTable = [](int kind, const ns_PlaceSearch::ISearchableMapObject_Ptr& station,
                            cvnHost::SystemTime* tableDate, cvnHost::SystemTime* day) -> UIFlowMngr* {
        if (kind == TideCurrentFlowMngr::kTideStation) {
            TideTblFlowCreator creator;
            return creator.CreateFlow(station, tableDate, day);
        }
        CurrTblFlowCreator creator;
        return creator.CreateFlow(station, tableDate, day);
    };
    services.now = [] { return QDateTime::currentDateTime(); };
    services.commonSettings = [] { return GetCommonSettings(); };
    services.startRoute = [](const RouteManager::IRoutePtr& route) { return RouteManager::StartRouteToObject(route, 1); };
    return services;
}

TideCurrentFlowMngr::TideCurrentFlowMngr(QWidget* parent, TideCurrentFlowServices services)
    : UIFlowMngr(parent), m_services(std::move(services))
{
    RegisterQueryTypes();
    GetSettingsRef();
}

TideCurrentFlowMngr::~TideCurrentFlowMngr()
{
    // The screens read the profiles: they go first.
    delete m_calendarScreen.data();
    if (m_currentScreen != m_mainScreen)
        delete m_currentScreen.data();
    delete m_mainScreen.data();
    m_currentProfile.reset();
    m_tideProfile.reset();
    m_info.reset();
    m_station.reset();
    ReleaseSettingsRef();
}

void TideCurrentFlowMngr::SetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr station)
{
    if (station.data() != m_station.data()) {
        // The old station's screens hold its profiles.
        DropStationScreens();
        m_info.reset();
        m_currentProfile.reset();
        m_tideProfile.reset();
    }
    m_station = std::move(station);
    if (m_station)
        m_kind = TideStations::StationKind(m_station.data());
}

void TideCurrentFlowMngr::Start()
{
    StartStation();
}

bool TideCurrentFlowMngr::StartStation()
{
    if (m_station && (m_kind == kCurrentStation || m_kind == kTideStation) && m_services.makeStationScreen) {
        if (QWidget* screen = m_services.makeStationScreen(m_kind, this)) {
            DropStationScreens();
            m_mainScreen = screen;
            m_currentScreen = screen;
        }
    }
    if (m_station && m_mainScreen != nullptr) {
        m_mainScreen->show();
        return true;
    }
    SendBackEvent();
    return false;
}

void TideCurrentFlowMngr::DropStationScreens()
{
    // At once, not by a later deletion: they read the profiles that the caller may drop next.
    if (m_currentScreen != m_mainScreen)
        delete m_currentScreen.data();
    delete m_mainScreen.data();
    m_mainScreen = nullptr;
    m_currentScreen = nullptr;
}

void TideCurrentFlowMngr::QueryInterface(const ns_PlaceSearch::ISearchableMapObject** out)
{
    if (out != nullptr)
        *out = m_station.data();
}

bool TideCurrentFlowMngr::FetchDetailedInfo()
{
    if (!m_info && m_station && m_services.detailedInfo)
        m_info = m_services.detailedInfo(m_station.data());
    return static_cast<bool>(m_info);
}

void TideCurrentFlowMngr::QueryInterface(INavFeatureDetailedInfo_Ptr* out)
{
    if (out == nullptr)
        return;
    FetchDetailedInfo();
    *out = m_info;
}

INavCurrentProfile* TideCurrentFlowMngr::CurrentProfile()
{
    if (m_currentProfile)
        return m_currentProfile.get();
    if (!FetchDetailedInfo() || !m_info->GetCurrentPredictor() || !m_services.makeCurrentProfile)
        return nullptr;
    m_currentProfile = m_services.makeCurrentProfile(m_info);
    if (m_currentProfile)
        m_currentProfile->GoToNow();
    return m_currentProfile.get();
}

INavTideProfile* TideCurrentFlowMngr::TideProfile()
{
    if (m_tideProfile)
        return m_tideProfile.get();
    if (!FetchDetailedInfo() || !m_info->GetTidePredictor() || !m_services.makeTideProfile)
        return nullptr;
    m_tideProfile = m_services.makeTideProfile(m_info);
    if (m_tideProfile)
        m_tideProfile->GoToNow();
    return m_tideProfile.get();
}

void TideCurrentFlowMngr::QueryInterface(INavCurrentProfile** out)
{
    if (out == nullptr)
        return;
    *out = CurrentProfile();
}

void TideCurrentFlowMngr::QueryInterface(INavTideProfile** out)
{
    if (out == nullptr)
        return;
    *out = TideProfile();
}

void TideCurrentFlowMngr::ShowSubScreen(QWidget* screen)
{
    if (screen == nullptr)
        return;
    m_currentScreen = screen;
    screen->show();
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
}

void TideCurrentFlowMngr::OnDDEClicked()
{
    if (m_services.makeDetailsScreen)
        ShowSubScreen(m_services.makeDetailsScreen(this));
}

void TideCurrentFlowMngr::OnLocationClicked()
{
    if (m_services.makeLocationScreen)
        ShowSubScreen(m_services.makeLocationScreen(m_services.commonSettings ? m_services.commonSettings() : nullptr,
                                                    this));
}

void TideCurrentFlowMngr::OnBackClicked()
{
    if (m_mainScreen != nullptr)
        m_mainScreen->show();
    if (m_currentScreen != nullptr && m_currentScreen != m_mainScreen)
        m_currentScreen->close();
    m_currentScreen = m_mainScreen;
}

void TideCurrentFlowMngr::OnContextMenuClicked()
{
    auto* menu = new TescaContextMenu(this);
    for (const MenuEntry& entry : kMenuEntries) {
        menu->AddItem(QPixmap(Qt4::ResourcePath(QLatin1String(entry.icon))), tr(entry.text), this, entry.slot, 0);
    }
    const QString table = m_kind == kTideStation ? tr("View Tide Table") : tr("View Current Table");
    menu->AddItem(QPixmap(Qt4::ResourcePath(QLatin1String(kTableIcon))), table, this, kTableSlot, 0);
    menu->UpdateGeometry();
    menu->Show();
}

void TideCurrentFlowMngr::OnGoClicked()
{
    if (!m_station)
        return;
    const RouteManager::IRoutePtr route = TideStations::StationGotoRoute(m_station.data());
    if (!route.isNull() && m_services.startRoute && m_services.startRoute(route))
        MainMapFlowShow(this);
}

void TideCurrentFlowMngr::OnPreviewOnMapClicked()
{
    if (!m_station)
        return;
    MainMapFlowPreviewOnMap(this, TideStations::StationGotoRoute(m_station.data()), "1OnMapCanceled()");
}

void TideCurrentFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void TideCurrentFlowMngr::OnGoToCurrentDate()
{
    if (m_kind == kCurrentStation) {
        if (m_currentProfile)
            m_currentProfile->GoToNow();
    } else if (m_tideProfile) {
        m_tideProfile->GoToNow();
    }
}

void TideCurrentFlowMngr::OnChangeDateTime()
{
    if (m_calendarScreen != nullptr)
        m_calendarScreen->close();
    auto* calendar = new TideCurrCalendarScreen(this, this);
    m_calendarScreen = calendar;
    calendar->show();
    if (m_mainScreen != nullptr)
        m_mainScreen->hide();
}

void TideCurrentFlowMngr::OnSetNavCurrDate(QDate date)
{
    if (m_mainScreen != nullptr)
        m_mainScreen->show();
    if (m_calendarScreen != nullptr)
        m_calendarScreen->close();
    m_calendarScreen = nullptr;
    if (m_info)
        MoveProfileTo(date);
}

void TideCurrentFlowMngr::OnChangeDateFromOutside(QDate date)
{
    MoveProfileTo(date);
}

void TideCurrentFlowMngr::MoveProfileTo(const QDate& date)
{
    if (!date.isValid())
        return;
    // The picked day is a local calendar day: it takes the local time of day, and only the
    // joined moment is converted. Joining it to the universal time of day would move the graph
    // a day whenever the local and the universal dates differ.
    QDateTime moment = m_services.now ? m_services.now() : QDateTime::currentDateTime();
    moment.setDate(date);
    const QDateTime utc = moment.toUTC();
    if (m_kind == kCurrentStation) {
        if (m_currentProfile)
            m_currentProfile->SetDate(utc);
    } else if (m_tideProfile) {
        m_tideProfile->SetDate(utc);
    }
}

void TideCurrentFlowMngr::OnViewSunMoon()
{
    if (!m_station || !m_services.openSunMoon)
        return;
    // The object's own position: the same place as its position texts, without their display
    // rounding.
    if (UIFlowMngr* flow = m_services.openSunMoon(m_station->GetLatitude(), m_station->GetLongitude())) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void TideCurrentFlowMngr::OnViewTideCurrentTable()
{
    if (!m_station || !m_services.openTable)
        return;
    cvnHost::SystemTime tableDate;
    cvnHost::SystemTime day;
    if (m_kind == kCurrentStation) {
        INavCurrentProfile* profile = CurrentProfile();
        if (profile == nullptr)
            return;
        DateTimeToSystemTime(profile->GetDateTime(), &tableDate);
        day = profile->GetCursorTime();
    } else {
        INavTideProfile* profile = TideProfile();
        if (profile == nullptr)
            return;
        DateTimeToSystemTime(profile->GetDateTime(), &tableDate);
        day = profile->GetCursorTime();
    }
    tableDate.milliseconds = 0;
    UIFlowMngr* flow = m_services.openTable(m_kind, m_station, &tableDate, &day);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    if (flow->metaObject()->indexOfSignal("sigChangeDate(QDate)") >= 0)
        connect(flow, SIGNAL(sigChangeDate(QDate)), this, SLOT(OnChangeDateFromOutside(QDate)), Qt::UniqueConnection);
    hide();
}

UIFlowMngr* CreateTideCurrentFlow()
{
    return new TideCurrentFlowMngr;
}
