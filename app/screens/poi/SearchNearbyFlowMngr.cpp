#include "SearchNearbyFlowMngr.h"

#include "ExecMessageBoxFlow.h"
#include "GeocacheInterfaces.h"
#include "MapObjectLinks.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SearchNearByDataProvider.h"
#include "TescaContextMenu.h"
#include "TideStationLink.h"
#include "UiHelpers.h"
#include "WptFlowCreator.h"

#include <QPixmap>
#include <QVariant>

using namespace SearchNearby;

namespace {

// An OK button and the warning icon.
constexpr unsigned short kWarningOk = 0x1010;
// Every geocache status but "Found".
constexpr uint8_t kAllButFound = 62;
constexpr uint8_t kFoundStatus = 0x01;
// Degrees on each side of the search centre shown by "View On Map".
constexpr double kViewSpan = 0.1;

ISearchNearbyLinks* g_links = nullptr;

const char* const kExitDetails = "1OnExitDetailsFlow()";
const char* const kShowParent = "1OnShowParentGC()";

}  // namespace

void SetSearchNearbyLinks(ISearchNearbyLinks* links) { g_links = links; }

ISearchNearbyLinks* GetSearchNearbyLinks() { return g_links; }

// ---- Nearest-geocache filter ----

CNearestGcFilter::CNearestGcFilter()
{
    Geocaches::IGeocachesSSManagerPtr filter;
    Geocaches::CreateGeocachesSSProvider(filter);
    if (!filter || !filter->LoadFromSetting(kGeocacheListSetting))
        return;
    filter->SetSort(Geocaches::SortNearest);
    uint8_t statuses = Geocaches::kAllStatuses;
    filter->GetStatusFilter(statuses);
    statuses = static_cast<uint8_t>(statuses & ~kFoundStatus);
    if (statuses == 0)
        statuses = kAllButFound;
    filter->SetStatusFilter(statuses);
    m_filter = filter;
}

bool CNearestGcFilter::GetFilterText(QString& text)
{
    QString query;
    if (!m_filter || !m_filter->BuildQuery(query))
        return false;
    text = query;
    return true;
}

void CNearestGcFilter::BuildQuery(QString& text, double longitude, double latitude, const QString& type)
{
    // The store's language has a decimal point whatever the locale; latitude first.
    const QString nearest = QStringLiteral("NEAREST(%1, %2)")
                                .arg(QString::number(latitude, 'f', 6), QString::number(longitude, 'f', 6));
    QString filter;
    if (type == QLatin1String("GEOCACHES") && GetFilterText(filter)) {
        const QString placeholder = QStringLiteral("NEAREST(%1, %2)");
        const qsizetype at = filter.indexOf(placeholder);
        if (at >= 0) {
            text = filter.replace(at, placeholder.size(), nearest);
            return;
        }
    }
    text = QStringLiteral("SEARCH(%1),SORT_BY(%2)").arg(type, nearest);
}

// ---- The flow ----

SearchNearbyFlowMngr::SearchNearbyFlowMngr() : m_provider(new SearchNearByDataProvider(this)) {}

SearchNearbyFlowMngr::~SearchNearbyFlowMngr()
{
    // The map shows the user's own choice of objects again.
    m_provider->RestoreVsibilityState();
    m_childWaypoint.reset();
}

void SearchNearbyFlowMngr::Start()
{
    if (!m_nearestGcMode) {
        OnSelectTypes();
        return;
    }
    m_provider->SetKindSelected(kGeocaches, true);
    for (const int kind : {kWaypoints, kTracks, kPlaces, kRoutes, kChildWaypoints})
        m_provider->SetKindSelected(kind, false);
    OnShowList();
}

void SearchNearbyFlowMngr::SetPosition(double latitude, double longitude)
{
    m_latitude = latitude;
    m_longitude = longitude;
    m_provider->SetPosition(longitude, latitude);
}

void SearchNearbyFlowMngr::QueryInterface(ISearchNearby** out)
{
    if (out != nullptr && m_provider != nullptr)
        *out = m_provider;
}

void SearchNearbyFlowMngr::OnViewMap()
{
    TMapRect rect;
    rect.west = m_longitude - kViewSpan;
    rect.east = m_longitude + kViewSpan;
    rect.lat1 = m_latitude + kViewSpan;
    rect.lat2 = m_latitude - kViewSpan;
    m_provider->ForceObjectsVisibility();
    MainMapFlowViewOnMap(this, rect, "1OnMapCanceled()", 0);
}

void SearchNearbyFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    m_provider->RestoreVsibilityState();
    show();
}

void SearchNearbyFlowMngr::SetViewNearesGCMode(bool on)
{
    m_nearestGcMode = on;
    m_provider->SetQueryBuilder(on ? std::make_shared<CNearestGcFilter>() : nullptr);
}

void SearchNearbyFlowMngr::OnSelectTypes()
{
    if (m_typeScreen == nullptr) {
        if (g_links != nullptr)
            m_typeScreen = g_links->CreateTypeScreen(this);
        if (m_typeScreen == nullptr)
            return;
    }
    if (m_listScreen != nullptr)
        m_listScreen->hide();
    m_provider->RestoreVsibilityState();
    m_typeScreen->show();
}

void SearchNearbyFlowMngr::OnShowList()
{
    bool anyKind = false;
    for (int kind = 0; kind < kKindCount; ++kind)
        anyKind = anyKind || m_provider->IsKindSelected(kind);
    if (!anyKind) {
        ExecMessageBoxFlow(tr("You need select at least one type of objects."), tr("Warning"), kWarningOk, nullptr,
                           nullptr, QVariant(), 0);
        return;
    }
    if (m_listScreen != nullptr) {
        QWidget* old = m_listScreen;
        m_listScreen = nullptr;
        old->close();
        old->deleteLater();
    }
    if (g_links != nullptr)
        m_listScreen = g_links->CreateListScreen(this);
    if (m_listScreen == nullptr)
        return;
    if (m_typeScreen != nullptr)
        m_typeScreen->hide();
    m_listScreen->show();
    m_provider->ForceObjectsVisibility();
}

bool SearchNearbyFlowMngr::EntryAt(int index, SearchNearbyEntry& entry)
{
    // The provider answers a row past its end as a geocache: such a row opens nothing here.
    if (index < 0 || index >= m_provider->GetCount())
        return false;
    entry = m_provider->GetEntry(index);
    return true;
}

bool SearchNearbyFlowMngr::StayedOpen(const QPointer<UIFlowMngr>& flow)
{
    return flow != nullptr && flow->IsAlive();
}

void SearchNearbyFlowMngr::ItemClicked(int index)
{
    SearchNearbyEntry entry;
    if (!EntryAt(index, entry))
        return;
    switch (entry.kind) {
    case kWaypoints: {
        const ISearchNearbyLinks::WaypointPtr waypoint =
            g_links != nullptr ? g_links->GetWaypoint(m_provider->GetWaypoint(entry.position)) : nullptr;
        if (waypoint != nullptr &&
            CWptFlowCreator::CreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowInstance"),
                                        waypoint, this, kExitDetails, nullptr, nullptr))
            hide();
        break;
    }
    case kGeocaches: {
        const UgdsManager::UgdsID_t id = m_provider->GetGeocache(entry.position);
        if (id != 0 && ShowGeocacheDetailsFlow(id, this, kExitDetails) != nullptr)
            hide();
        break;
    }
    case kPlaces:
        OpenPlace(entry.position);
        break;
    case kTracks:
        OpenTrack(m_provider->GetTrack(entry.position));
        break;
    case kRoutes: {
        const UgdsManager::UgdsID_t id = m_provider->GetRoute(entry.position);
        UIFlowMngr* flow = id != 0 && g_links != nullptr ? g_links->StartRouteDetails(id) : nullptr;
        if (flow != nullptr) {
            ConnectBackEvent(this, flow, 1);
            hide();
        }
        break;
    }
    case kChildWaypoints:
        m_childWaypoint =
            g_links != nullptr ? g_links->GetWaypoint(m_provider->GetChildWaypoint(entry.position)) : nullptr;
        if (OpenChildWaypoint())
            hide();
        break;
    default:
        break;
    }
}

bool SearchNearbyFlowMngr::OpenChildWaypoint()
{
    return m_childWaypoint != nullptr &&
           CWptFlowCreator::CreateFlow(QStringLiteral("WptDetailsFlow"), QStringLiteral("WptDetailsFlowInstance"),
                                       m_childWaypoint, this, kExitDetails, nullptr, kShowParent);
}

void SearchNearbyFlowMngr::OpenPlace(int position)
{
    if (g_links == nullptr)
        return;
    const ns_PlaceSearch::ISearchableMapObject_Ptr object = g_links->GetPlaceObject(m_provider->GetPlace(position));
    if (object == nullptr)
        return;
    RegisterMapObjectTypes();
    TideCurrentStationInfo station;
    ITideStationLink* tides = GetTideStationLink();
    if (tides != nullptr && tides->GetStationInfo(object, station)) {
        if (UIFlowMngr* flow = TideStationFlowFor(object)) {
            ConnectBackEvent(this, flow, 1);
            const QPointer<UIFlowMngr> started(flow);
            flow->Start();
            if (StayedOpen(started))
                hide();
            return;
        }
    }
    CPOIDetailsCreator creator;
    UIFlowMngr* flow = StartPOIDetailsFlow(&creator, object);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    const QPointer<UIFlowMngr> started(flow);
    flow->Start();
    if (StayedOpen(started))
        hide();
}

void SearchNearbyFlowMngr::OpenTrack(UgdsManager::UgdsID_t id)
{
    if (id == 0)
        return;
    UIFlowMngr* flow = StartStoredTrackDetailsFlow(id);
    if (flow == nullptr)
        return;
    ConnectBackEvent(this, flow, 1);
    hide();
}

void SearchNearbyFlowMngr::OnExitDetailsFlow()
{
    // A cache logged as found in its details leaves the nearest list.
    if (m_nearestGcMode && m_listScreen != nullptr && g_links != nullptr)
        g_links->RefreshList(m_listScreen);
    show();
}

void SearchNearbyFlowMngr::OnShowParentGC()
{
    const UgdsManager::UgdsID_t parent =
        m_childWaypoint != nullptr && g_links != nullptr ? g_links->GetParentGeocache(m_childWaypoint) : 0;
    if (parent == 0) {
        show();
        ExecMessageBoxFlow(tr("Parent Geocache not found"), QStringLiteral("Warning"), kWarningOk, nullptr, nullptr,
                           QVariant(), 0);
        return;
    }
    if (ShowGeocacheDetailsFlow(parent, this, "1OnExitParentGCFlow()") != nullptr)
        hide();
}

void SearchNearbyFlowMngr::OnExitParentGCFlow()
{
    if (m_childWaypoint == nullptr) {
        OnExitDetailsFlow();
        return;
    }
    if (OpenChildWaypoint())
        hide();
    else
        show();
}

void SearchNearbyFlowMngr::OnGoClicked(int index)
{
    SearchNearbyEntry entry;
    if (!EntryAt(index, entry) || g_links == nullptr)
        return;
    bool started = false;
    switch (entry.kind) {
    case kWaypoints:
    case kGeocaches: {
        const UgdsManager::UgdsID_t id = entry.kind == kWaypoints ? m_provider->GetWaypoint(entry.position)
                                                                  : m_provider->GetGeocache(entry.position);
        if (id != 0)
            started = RouteManager::StartRouteToObject(g_links->CreateRouteTo(id), 1);
        break;
    }
    case kPlaces: {
        const ns_PlaceSearch::ISearchableMapObject_Ptr object =
            g_links->GetPlaceObject(m_provider->GetPlace(entry.position));
        if (object != nullptr) {
            ns_PlaceSearch::IRoute_Ptr route;
            object->CreateGotoRoute(route);
            started = RouteManager::StartRouteToObject(route, 1);
        }
        break;
    }
    case kTracks: {
        const UgdsManager::UgdsID_t id = m_provider->GetTrack(entry.position);
        started = id != 0 && g_links->FollowTrack(id);
        break;
    }
    case kRoutes: {
        const UgdsManager::UgdsID_t id = m_provider->GetRoute(entry.position);
        started = id != 0 && g_links->StartStoredRoute(id);
        break;
    }
    default:
        break;
    }
    if (started)
        MainMapFlowShow(this);
}

void SearchNearbyFlowMngr::OnContextMenu()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_ViewOnMap.mif")), tr("View On Map"), this,
                  "1OnViewMap()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Cancel.mif")), tr("Close"), this, "1SendBackEvent()",
                  0);
    menu->UpdateGeometry();
    menu->Show();
}

void SearchNearbyFlowMngr::OnListBackButton()
{
    if (m_nearestGcMode)
        SendBackEvent();
    else
        OnSelectTypes();
}

void SearchNearbyFlowMngr::OnSearchContextMenu()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Sort&Search.mif")), tr("Search"), this,
                  "1OnShowList()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_ViewOnMap.mif")), tr("View On Map"), this,
                  "1OnViewMap()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

UIFlowMngr* CreateSearchNearbyFlow() { return new SearchNearbyFlowMngr(); }
