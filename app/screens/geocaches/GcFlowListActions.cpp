// The geocache flow's list actions: sort and search with the stored query, the filters and
// their sub-screens, filter mode, the map, Go, the routing options, import and export, the
// child waypoints and the summary.
#include "GcFlowActions.h"
#include "GcFlowMngr.h"

#include "CorvanaControls.h"
#include "GeoCacheListScreen.h"
#include "GeocacheFilterSortBy.h"
#include "GeocacheFilterType.h"
#include "GeocacheFiltersScreen.h"
#include "GeocacheOptionsScreen.h"
#include "ICommonSettings.h"
#include "ProductConfig.h"
#include "RouteManagerHelpers.h"
#include "ScreenLinks.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"

#include <QPixmap>

#include <vector>

namespace {

// The filter kind codes the type screen takes.
constexpr int kKindStatus = 0;
constexpr int kKindSize = 1;
constexpr int kKindType = 2;
constexpr int kKindDifficulty = 3;
constexpr int kKindTerrain = 4;
// The sort screen has no filter kind.
constexpr int kSortScreen = -1;

constexpr const char* kMapCanceled = "1OnMapCanceled()";

QPixmap MenuIcon(const char* path) { return QPixmap(QLatin1String(path)); }

}  // namespace

// ---- Sort and search ---------------------------------------------------------------------------

void GcFlowMngr::OnSortAndSearchClicked()
{
    if (m_search)
        m_search->SetName(QString());
    m_filterFocus = 0;
    ShowFiltersScreen();
}

void GcFlowMngr::OnViewAll()
{
    if (m_search) {
        m_search->SetName(QString());
        m_search->Reset();
    }
    OnFiltersBackClicked();
}

void GcFlowMngr::OnFiltersBackClicked()
{
    m_filterFocus = 0;
    const QString query = m_search ? m_search->BuildQueryWithPosition() : QString();
    // An empty query neither changes the list nor is stored.
    if (!query.isEmpty() && m_list && m_list->SetQuery(query))
        emit SaveQuery();
    ReleaseCurrentGeocache();
    m_selectedRow = -1;
    m_listPosition = 0;
    ShowListScreen();
}

void GcFlowMngr::OnBackFromFilterSubscreen() { ShowFiltersScreen(); }

void GcFlowMngr::OnSaveQuery()
{
    if (m_search)
        m_search->SaveToSetting(static_cast<int>(Geocaches::kGcSsState));
}

void GcFlowMngr::ListMode_DontSaveQuery() {}

void GcFlowMngr::ShowFiltersScreen()
{
    ReleaseCurrentGeocache();
    const int focus = CorvanaControls::IsKeypadNavigation() ? m_filterFocus : GeocacheFiltersScreen::FocusNone;
    auto* screen = new GeocacheFiltersScreen(m_search, this, this, focus);
    if (m_filterMode) {
        screen->EnterFilterMode();
        connect(screen, SIGNAL(Back()), this, SLOT(FilterMode_OnBackFromFilter()));
        connect(screen, SIGNAL(Done()), this, SLOT(FilterMode_OnUserAcceptFilter()));
    } else {
        connect(screen, SIGNAL(Back()), this, SLOT(OnFiltersBackClicked()));
    }
    ShowSubScreen(screen);
}

void GcFlowMngr::ShowFilterSubScreen(int focus, int kind)
{
    m_filterFocus = focus;
    if (kind == kSortScreen)
        ShowSubScreen(new GeocacheFilterSortBy(m_search, this, this));
    else
        ShowSubScreen(new GeocacheFilterType(kind, m_search, this, this));
}

void GcFlowMngr::OnStatusClicked() { ShowFilterSubScreen(0, kKindStatus); }
void GcFlowMngr::OnTypeClicked() { ShowFilterSubScreen(1, kKindType); }
void GcFlowMngr::OnSizeClicked() { ShowFilterSubScreen(2, kKindSize); }
void GcFlowMngr::OnTerrainClicked() { ShowFilterSubScreen(3, kKindTerrain); }
void GcFlowMngr::OnDiffClicked() { ShowFilterSubScreen(4, kKindDifficulty); }
void GcFlowMngr::OnSortClicked() { ShowFilterSubScreen(5, kSortScreen); }

void GcFlowMngr::OnShowClicked() {}
void GcFlowMngr::OnFilterSelected() {}
void GcFlowMngr::OnFilterUpdated() {}

// ---- Filter mode and given searches ------------------------------------------------------------

void GcFlowMngr::ShowGeocacheFilter(QString query)
{
    if (ProductConfig::GetModelKind() == 2)
        return;
    m_filterMode = true;
    if (m_search)
        m_search->Parse(query);
    ShowFiltersScreen();
}

void GcFlowMngr::FilterMode_OnUserAcceptFilter()
{
    if (m_dataManager && m_search)
        m_list = m_dataManager->CreateList(m_search->BuildQueryWithPosition());
    auto* screen = new GeoCacheListScreen(m_dataManager, m_search, m_list, &m_listPosition, this, this);
    screen->EnterSaveMode();
    connect(screen, SIGNAL(GcListMapClicked(int,int)), this, SLOT(OnShowAllCachesOnMap(int,int)));
    connect(screen, SIGNAL(Back()), this, SLOT(FilterMode_OnBackFromList()));
    connect(screen, SIGNAL(Done()), this, SLOT(FilterMode_OnUserAcceptList()));
    ShowSubScreen(screen);
}

void GcFlowMngr::FilterMode_OnBackFromList() { ShowFiltersScreen(); }

void GcFlowMngr::FilterMode_OnBackFromFilter() { close(); }

void GcFlowMngr::FilterMode_OnUserAcceptList()
{
    const QString fallback = tr("Geocaches");
    QString name = fallback;
    QPointer<GcFlowMngr> self(this);
    if (!TescaMessageBox::ShowTextInput(this, tr("Enter name"), name, 0) || self == nullptr)
        return;
    if (name.isEmpty())
        name = fallback;
    // The nearest-first part keeps its placeholders: the position is the one of later use.
    QString query;
    if (m_search)
        m_search->BuildQuery(query);
    emit FilterSelected(query, name);
    close();
}

void GcFlowMngr::ShowFilteredList(QString query)
{
    if (m_search) {
        m_search->Parse(query);
        if (m_dataManager)
            m_list = m_dataManager->CreateList(m_search->BuildQueryWithPosition());
    }
    // A search handed in is shown, never stored.
    disconnect(this, SIGNAL(SaveQuery()), nullptr, nullptr);
    connect(this, SIGNAL(SaveQuery()), this, SLOT(ListMode_DontSaveQuery()));
    ShowListScreen();
}

void GcFlowMngr::ListMode_OnContextMenu()
{
    auto* list = findChild<GeoCacheListScreen*>(QString(), Qt::FindDirectChildrenOnly);
    if (list == nullptr)
        return;
    auto* menu = new TescaContextMenu(this);
    if (ProductConfig::GetModelKind() == 2)
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("Sort"), this, "1OnSortClicked()", 0);
    else
        menu->AddItem(MenuIcon(":Icons/i_MenuIcon_Sort&Search.mif"), tr("Sort & Search"), list, "1OnFilterClicked()",
                      0);
    menu->AddItem(MenuIcon(":Icons/i_MenuIcon_ViewOnMap.mif"), tr("View On Map"), list, "1OnViewOnMapClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

// ---- Summary, routing options ------------------------------------------------------------------

void GcFlowMngr::OnSummaryClicked()
{
    UIFlowMngr* tools = ::ShowGeocacheSummary();
    if (tools == nullptr)
        return;
    hide();
    connect(tools, SIGNAL(destroyed()), this, SLOT(show()));
}

void GcFlowMngr::OnGlobalRouteOptionsInvoked(int routeType, int routeMethod)
{
    (void)routeType;
    (void)routeMethod;
    UIFlowMngr* tools = ShowActiveProfileSettings();
    if (tools == nullptr)
        return;
    tools->show();
    hide();
    connect(tools, SIGNAL(destroyed()), this, SLOT(show()));
}

void GcFlowMngr::OnGlobalRouteOptionsClosed()
{
    ICommonSettings* settings = GetCommonSettings();
    int method = settings != nullptr ? settings->GetRoutingMethod() : 0;
    if (method == -1)
        method = 0;
    ShowSubScreen(new GeocacheOptionsScreen(m_current, method, this, this));
    show();
}

void GcFlowMngr::OnRouteTypeMethodChanged(Geocaches::IGeocacheInfoPtr& geocache, int routeType, int routeMethod)
{
    (void)geocache;
    ICommonSettings* settings = GetCommonSettings();
    if (settings == nullptr)
        return;
    settings->SetRoutingMethod(routeType);
    settings->SetVehicleRouting(routeMethod);
}

// ---- Map and Go --------------------------------------------------------------------------------

void GcFlowMngr::OnShowAllCachesOnMap(int first, int count)
{
    ReleaseCurrentGeocache();
    double minLat = 0.0, minLon = 0.0, maxLat = 0.0, maxLon = 0.0;
    const bool bounded = m_dataManager && m_list &&
                         m_dataManager->GetBoundingBox(m_list, first, count, &minLat, &minLon, &maxLat, &maxLon);
    if (!bounded) {
        // A zero rectangle would centre the map on 0 N 0 E: the map is shown where it is.
        if (m_services.showMap)
            m_services.showMap(this);
        else
            MainMapFlowShow(this);
        return;
    }
    TMapRect rect;
    rect.west = minLon;
    rect.lat1 = maxLat;
    rect.east = maxLon;
    rect.lat2 = minLat;
    MainMapFlowViewOnMap(this, rect, kMapCanceled, 0);
}

void GcFlowMngr::OnShowOneCacheOnMap(Geocaches::IGeocacheInfoPtr& geocache)
{
    if (geocache.isNull())
        return;
    MainMapFlowPreviewOnMap(this, geocache->CreateGotoRoute(), kMapCanceled);
}

void GcFlowMngr::OnShowOneCacheOnMap()
{
    if (!m_current)
        return;
    CommitCurrentGeocache();
    m_changed = false;
    m_fullSaveNeeded = false;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnShowOneCacheOnMap(geocache);
}

void GcFlowMngr::OnMapCanceled()
{
    MainMapFlowDisconnect(this);
    show();
}

void GcFlowMngr::OnGoClicked(Geocaches::IGeocacheInfoPtr& geocache)
{
    // The list may have shrunk under its screen: its row then gives no geocache.
    if (geocache.isNull())
        return;
    if (!RouteManager::StartRouteToObject(geocache->CreateGotoRoute(), 1))
        return;
    if (m_services.showMap)
        m_services.showMap(this);
    else
        MainMapFlowShow(this);
}

void GcFlowMngr::OnGoClicked()
{
    if (!m_current)
        return;
    Geocaches::IGeocacheInfoPtr geocache = m_current;
    OnGoClicked(geocache);
}

// ---- Import, export ----------------------------------------------------------------------------

void GcFlowMngr::OnImportClicked() { StartImportFlow(this, "1OnImportCompleted()", UGDS_Object_e::Geocache); }

void GcFlowMngr::OnImportCompleted()
{
    RebuildList();
    ShowListScreen();
}

void GcFlowMngr::OnExportClicked()
{
    std::vector<UserDataObjects::UdoID_t> ids;
    if (!m_list || !m_list->GetIDs(ids))
        return;
    QVector<uint> exported;
    exported.reserve(static_cast<int>(ids.size()));
    for (UserDataObjects::UdoID_t id : ids)
        exported.append(static_cast<uint>(id));
    StartExportFlow(this, UGDS_Object_e::Geocache, exported);
}

// ---- Child waypoints ---------------------------------------------------------------------------

void GcFlowMngr::OnViewChildWaypoints()
{
    if (m_current)
        StartGcChildWptFlow(this, m_current);
}

void GcFlowMngr::OnViewChildWaypointsFromList(int row)
{
    if (m_list)
        StartGcChildWptFlow(this, m_list->GetItem(row));
}

UIFlowMngr* StartGcChildWptFlow(UIFlowMngr* caller, const Geocaches::IGeocacheInfoPtr& geocache)
{
    if (geocache.isNull())
        return nullptr;
    const QString code = geocache->GetGcId();
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("WptFlow"), QStringLiteral("GcChildWptFlow"), false);
    if (flow == nullptr || !InvokeBySignature(flow, "1StartForChildWPList(QString)", Q_ARG(QString, code)))
        return nullptr;
    if (caller != nullptr)
        UIFlowMngr::ConnectBackEvent(caller, flow, 1);
    flow->show();
    if (caller != nullptr)
        caller->hide();
    return flow;
}
