#include "AreaPointsFlowMngr.h"

#include "AreaPointsMapLinks.h"
#include "AreaPointsScreen.h"
#include "ExecMessageBoxFlow.h"
#include "IMapQuickInfo.h"
#include "ProductConfig.h"
#include "RouteDetailsFlowMngr.h"
#include "RouteDetailsMapLinks.h"
#include "RoutePointSources.h"
#include "RouteManagerHelpers.h"
#include "RouteTrackFlowBoxes.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"

namespace {

using namespace RouteTrackFlowBoxes;
constexpr unsigned short kYesNoQuestion = kYes | kNo | kQuestionIcon;
constexpr unsigned short kWarning = kKeyboardOk | kWarningIcon;
// The model kind without points of interest.
constexpr int kModelWithoutPoi = 2;

AreaPointsFlowServices Completed(AreaPointsFlowServices s)
{
    if (!s.routesData)
        s.routesData = [] {
            Routes::IRoutesDataManagerPtr data;
            Routes::CreateRoutesDataManager(data);
            return data;
        };
    if (!s.routeFromStore)
        s.routeFromStore = [](UserDataObjects::UdoID_t id) {
            return RouteManager::IRoutePtr(RouteManager::CreateSavedRoute(id));
        };
    return s;
}

}  // namespace

AreaPointsFlowMngr::AreaPointsFlowMngr(QWidget* parent, AreaPointsFlowServices services)
    : UIFlowMngr(parent), m_services(Completed(std::move(services)))
{
    qRegisterMetaType<Routes::IRouteDataPtr*>("Routes::IRouteDataPtr*");
    qRegisterMetaType<RouteManager::IRoutePtr*>("RouteManager::IRoutePtr*");
    qRegisterMetaType<ns_PlaceSearch::IPOIAddressData_Ptr>("ns_PlaceSearch::IPOIAddressData_Ptr");
    qRegisterMetaType<UserDataObjects::UdoID_t>("UserDataObjects::UdoID_t");
    m_routes = m_services.routesData();
}

AreaPointsFlowMngr::~AreaPointsFlowMngr() = default;

void AreaPointsFlowMngr::Start() { StartArea(); }

bool AreaPointsFlowMngr::StartArea()
{
    if (!m_routes) {
        close();
        return false;
    }
    if (!m_routes->HasFreeSpace())
        ExecMessageBoxFlow(tr("Area cannot be created. Memory on your Ventrix extremely low. Please create space and "
                              "re-save."),
                           tr("Warning"), kWarning, nullptr, nullptr, QVariant(), 0);
    else if (!m_routes->IsBelowLimit())
        ExecMessageBoxFlow(tr("The maximum number of routes has been reached"), tr("Warning"), kWarning, nullptr,
                           nullptr, QVariant(), 0);
    else
        m_route = m_routes->CreateObject();
    if (!m_route) {
        close();
        return false;
    }
    // The type goes with the route from its first store on, so the routes list shows it as an area.
    m_route->SetSymbolName(QLatin1String(kAreaRoute));
    if (m_screen == nullptr) {
        m_screen = new AreaPointsScreen(this, this);
        m_screen->setGeometry(rect());
    }
    m_screen->show();
    show();
    return true;
}

int AreaPointsFlowMngr::PointCount() const
{
    const Routes::IRoutePointsPtr points = m_route ? m_route->GetPoints() : Routes::IRoutePointsPtr();
    return points ? points->Count() : 0;
}

void AreaPointsFlowMngr::SaveWhenComplete()
{
    if (m_route && m_route->HasMoreThanOnePoint())
        m_route->Save();
}

bool AreaPointsFlowMngr::AddPointToArea(const Routes::IRoutePointPtr& point, bool askName)
{
    if (!m_route || !point)
        return false;
    const int maximum = m_route->GetMaxPointCount();
    if (PointCount() >= maximum) {
        ExecMessageBoxFlow(tr("Area can't include more than %1 points.").arg(maximum), tr("Area is full"),
                           kKeyboardOk | kInfoIcon, nullptr, nullptr, QVariant(), 0);
        return false;
    }
    if (!m_route->InsertPoint(point, -1))
        return false;
    // A growing area is always stored.
    SaveWhenComplete();
    if (askName)
        ExecMessageBoxFlow(tr("Would you like to set point name?"), tr("Point Name"), kYesNoQuestion, this,
                           "1OnSetPointNameMboxConfirm(int,QVariant)", QVariant(PointCount() - 1), 0);
    return true;
}

void AreaPointsFlowMngr::UpdateAreaPoints()
{
    if (m_screen != nullptr)
        m_screen->Update();
    show();
}

// ---- The sources ----------------------------------------------------------------------------

void AreaPointsFlowMngr::OnAddPoint()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_CurrentLocation.mif"), tr("Current Location"), this,
                  "1OnAddPointFromCurLoc()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_SetAccuratePosition.mif"), tr("Point on Map"), this,
                  "1OnAddPointFromMap()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_ViewWaypoints.mif"), tr("Waypoint"), this, "1OnAddPointFromWaypoint()",
                  0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Geocache.mif"), tr("Geocache"), this, "1OnAddPointFromGeocache()", 0);
    if (ProductConfig::GetModelKind() != kModelWithoutPoi)
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_POI.mif"), tr("POI"), this, "1OnAddPointFromPOI()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void AreaPointsFlowMngr::OnAddPointFromCurLoc()
{
    if (m_route)
        AddPointToArea(m_route->CreatePointHere(QString()), true);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnAddPointFromMap()
{
    RoutePointSources::StartMapPicks(this, m_mapPicks);
}

void AreaPointsFlowMngr::OnPointOnMapSelected(IMapQuickInfo* info)
{
    const auto add = [this](const Routes::IRoutePointPtr& point) { return AddPointToArea(point, false); };
    if (RoutePointSources::AddMapPick(info, m_route, m_mapPicks, add))
        emit RoutePointAdded();
}

void AreaPointsFlowMngr::OnPointOnMapConfirmed()
{
    m_mapPicks.clear();
    RouteDetailsMap::Disconnect(this);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnPointOnMapSkipped()
{
    RoutePointSources::TakeBackMapPicks(m_mapPicks, m_route);
    // Each pick was stored at once: closed from outside later, the store must not keep them.
    SaveWhenComplete();
    RouteDetailsMap::Disconnect(this);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnMapCancel()
{
    RouteDetailsMap::Disconnect(this);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnAddPointFromWaypoint() { RoutePointSources::StartWaypointPick(this); }

void AreaPointsFlowMngr::OnWaypointSelected(UserDataObjects::UdoID_t id)
{
    if (id != 0 && m_route)
        AddPointToArea(m_route->CreatePointFromObject(id), false);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnAddPointFromGeocache() { RoutePointSources::StartGeocachePick(this); }

void AreaPointsFlowMngr::OnGeocacheSelected(UserDataObjects::UdoID_t id) { OnWaypointSelected(id); }

void AreaPointsFlowMngr::OnAddPointFromPOI() { RoutePointSources::StartPoiPick(this, SLOT(UpdateAreaPoints())); }

void AreaPointsFlowMngr::OnPOISelected(const ns_PlaceSearch::IPOIAddressData_Ptr& poi)
{
    if (poi && m_route)
        AddPointToArea(m_route->CreatePointFromPlace(poi), false);
    UpdateAreaPoints();
}

// ---- Naming and deleting --------------------------------------------------------------------

void AreaPointsFlowMngr::OnSetPointNameMboxConfirm(int result, QVariant index)
{
    if ((result == kResultYes || result == kResultOk) && m_route) {
        if (const Routes::IRoutePointPtr point = m_route->GetPointForEdit(index.toInt())) {
            QString name;
            QPointer<AreaPointsFlowMngr> self(this);
            const bool accepted = TescaMessageBox::ShowTextInput(this, tr("Point name"), name, 0);
            if (self == nullptr)
                return;
            if (accepted && !name.isEmpty()) {
                point->SetName(name);
                SaveWhenComplete();
            }
        }
    }
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnDeletePoint(int index)
{
    ExecMessageBoxFlow(tr("Are you sure you want to delete point?"), tr("Delete"), kYesNoQuestion, this,
                       "1OnDeletePointMboxConfirm(int,QVariant)", QVariant(index), 0);
}

void AreaPointsFlowMngr::OnDeletePointMboxConfirm(int result, QVariant index)
{
    if (Accepted(result) && m_route && m_route->DeletePoint(index.toInt()))
        SaveWhenComplete();
    UpdateAreaPoints();
}

// ---- Leaving --------------------------------------------------------------------------------

void AreaPointsFlowMngr::OnBackClick() { OnBackFromPoints(); }

void AreaPointsFlowMngr::AskSave()
{
    ExecMessageBoxFlow(tr("Save area?\n This area will be saved under Routes."), tr("Save"), kYesNoQuestion, this,
                       "1OnSaveRouteMBoxConfirm(int)", QVariant(), 0);
}

void AreaPointsFlowMngr::OnBackFromPoints()
{
    if (PointCount() > 2) {
        AskSave();
        return;
    }
    ExecMessageBoxFlow(tr("At least three points are required."), tr("Discard area?"), kYesNoQuestion, this,
                       "1OnDiscardRouteMboxConfirm(int)", QVariant(), 0);
}

void AreaPointsFlowMngr::OnSaveRoute()
{
    if (m_route && m_route->HasMoreThanOnePoint())
        AskSave();
}

void AreaPointsFlowMngr::OnSaveRouteMBoxConfirm(int result)
{
    if (!m_route) {
        close();
        return;
    }
    if (result == kResultYes) {
        if (!m_route->HasMoreThanOnePoint())
            return;
        m_route->SetSymbolName(QLatin1String(kAreaRoute));
        m_route->Save();
        UIFlowMngr* details = StartRouteAreaDetails(m_route);
        if (details != nullptr) {
            m_overview = details;
            connect(details, SIGNAL(BackEvent(UIFlowMngr*)), this, SLOT(OnBackFromAreaOverViewClick()),
                    Qt::UniqueConnection);
            hide();
        }
    } else if (result == kResultNo) {
        // Stored from its second point on.
        m_route->Delete();
        close();
    }
}

void AreaPointsFlowMngr::OnSaveRouteConfirm(int result)
{
    if (result == kResultYes && m_route) {
        m_route->Save();
        close();
    }
}

void AreaPointsFlowMngr::OnDiscardRouteMboxConfirm(int result)
{
    if (!Accepted(result))
        return;
    if (m_route)
        m_route->Delete();
    close();
}

void AreaPointsFlowMngr::OnBackFromAreaOverViewClick()
{
    WidgetsTransition::ShowMainFrame();
    if (FindFlow(QString(), QStringLiteral("MainMapFlow")) == nullptr)
        return;
    if (AppFrame* frame = RootFrame()) {
        for (UIFlowMngr* flow : frame->findChildren<UIFlowMngr*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (flow == this || flow->IsPersistent())
                continue;
            flow->hide();
            flow->close();
        }
    }
    hide();
    UIFlowMngr* menu = GetOrCreateFlow(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow"), false);
    close();
    if (menu != nullptr && InvokeBySignature(menu, "1OnRoutesClick()"))
        menu->show();
}

// ---- Map views ------------------------------------------------------------------------------

RouteManager::IRoutePtr AreaPointsFlowMngr::GetRouteForMap()
{
    if (!m_route || !m_route->HasMoreThanOnePoint() || !m_route->Save())
        return {};
    return m_services.routeFromStore(m_route->GetId());
}

void AreaPointsFlowMngr::OnMap()
{
    if (UIFlowMngr* map = RouteDetailsMap::Preview(this, GetRouteForMap(), "1OnMapCanceled()")) {
        map->show();
        hide();
    }
}

void AreaPointsFlowMngr::OnMapCanceled()
{
    RouteDetailsMap::Disconnect(this);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::OnMapFromAreaScreen()
{
    if (UIFlowMngr* map = AreaPointsMap::PreviewArea(this, GetRouteForMap(), "1OnMapCanceledAfterAreaShow()")) {
        map->show();
        hide();
    }
}

void AreaPointsFlowMngr::OnMapCanceledAfterAreaShow()
{
    RouteDetailsMap::Disconnect(this);
    UpdateAreaPoints();
}

void AreaPointsFlowMngr::QueryInterface(Routes::IRouteDataPtr* route)
{
    if (route != nullptr)
        *route = m_route;
}

void AreaPointsFlowMngr::QueryInterface(RouteManager::IRoutePtr* route)
{
    if (route != nullptr)
        *route = GetRouteForMap();
}

UIFlowMngr* CreateAreaPointsFlow() { return new AreaPointsFlowMngr(); }
