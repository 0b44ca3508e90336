// The route details flow's points page: adding points from the five sources, naming, moving,
// deleting and previewing them, and leaving the page (saving or discarding a new route).
#include "RouteDetailsFlowMngr.h"

#include "CvnVirtualList.h"
#include "ExecMessageBoxFlow.h"
#include "IMapQuickInfo.h"
#include "ProductConfig.h"
#include "RouteDetailsMapLinks.h"
#include "RoutePointSources.h"
#include "RoutePointsScreen.h"
#include "RouteTrackFlowBoxes.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"

#include <QPixmap>
#include <QPointer>

namespace {

// The boxes' flags and answers, the menus' icons.
using namespace RouteTrackFlowBoxes;
constexpr unsigned short kYesNoQuestion = kYes | kNo | kQuestionIcon;

int PointCount(const Routes::IRouteDataPtr& route)
{
    const Routes::IRoutePointsPtr points = route ? route->GetPoints() : Routes::IRoutePointsPtr();
    return points ? points->Count() : 0;
}

}  // namespace

bool RouteDetailsFlowMngr::AddPointToRoute(const Routes::IRoutePointPtr& point, bool askName)
{
    if (!m_route || !point)
        return false;
    if (PointCount(m_route) >= m_route->GetMaxPointCount() || !m_route->InsertPoint(point, -1)) {
        ShowRouteFull();
        return false;
    }
    SaveWhenComplete();
    if (askName)
        ExecMessageBoxFlow(tr("Would you like to set point name?"), tr("Point Name"), kYesNoQuestion, QString(), this,
                           "1OnSetPointNameMboxConfirm(int,QVariant)", QVariant(PointCount(m_route) - 1), 0);
    return true;
}

void RouteDetailsFlowMngr::BackToPointsAndShow()
{
    ShowRoutePoints(true);
    show();
}

// ---- The sources ----------------------------------------------------------------------------

void RouteDetailsFlowMngr::OnAddPoint()
{
    auto* menu = new TescaContextMenu(this);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_CurrentLocation.mif"), tr("Current Location"), this,
                  "1OnAddPointFromCurLoc()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_SetAccuratePosition.mif"), tr("Point on Map"), this,
                  "1OnAddPointFromMap()", 0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_ViewWaypoints.mif"), tr("Waypoint"), this, "1OnAddPointFromWaypoint()",
                  0);
    menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_Geocache.mif"), tr("Geocache"), this, "1OnAddPointFromGeocache()", 0);
    if (ProductConfig::HasPoiSearch())
        menu->AddItem(MenuIcon(":/Icons/i_MenuIcon_POI.mif"), tr("POI"), this, "1OnAddPointFromPOI()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void RouteDetailsFlowMngr::OnAddPointFromCurLoc()
{
    if (m_route)
        AddPointToRoute(m_route->CreatePointHere(QString()), true);
}

void RouteDetailsFlowMngr::OnAddPointFromMap()
{
    RoutePointSources::StartMapPicks(this, m_mapPicks);
}

void RouteDetailsFlowMngr::OnPointOnMapSelected(IMapQuickInfo* info)
{
    const auto add = [this](const Routes::IRoutePointPtr& point) { return AddPointToRoute(point, false); };
    if (RoutePointSources::AddMapPick(info, m_route, m_mapPicks, add))
        emit RoutePointAdded();
}

void RouteDetailsFlowMngr::OnPointOnMapConfirmed()
{
    m_mapPicks.clear();
    RouteDetailsMap::Disconnect(this);
    BackToPointsAndShow();
}

void RouteDetailsFlowMngr::OnPointOnMapSkipped()
{
    RoutePointSources::TakeBackMapPicks(m_mapPicks, m_route);
    // Closed from outside later, the store must not keep the points taken back here.
    SaveWhenComplete();
    RouteDetailsMap::Disconnect(this);
    BackToPointsAndShow();
}

void RouteDetailsFlowMngr::OnAddPointFromWaypoint() { RoutePointSources::StartWaypointPick(this); }

void RouteDetailsFlowMngr::OnWaypointSelected(UserDataObjects::UdoID_t id)
{
    if (id != 0 && m_route)
        AddPointToRoute(m_route->CreatePointFromObject(id), false);
    BackToPointsAndShow();
}

void RouteDetailsFlowMngr::OnAddPointFromGeocache() { RoutePointSources::StartGeocachePick(this); }

void RouteDetailsFlowMngr::OnGeocacheSelected(UserDataObjects::UdoID_t id) { OnWaypointSelected(id); }

void RouteDetailsFlowMngr::OnAddPointFromPOI() { RoutePointSources::StartPoiPick(this, SLOT(ShowRoutePoints())); }

void RouteDetailsFlowMngr::OnPOISelected(const ns_PlaceSearch::IPOIAddressData_Ptr& poi)
{
    if (poi && m_route)
        AddPointToRoute(m_route->CreatePointFromPlace(poi), false);
    BackToPointsAndShow();
}

// ---- Naming, deleting, moving, previewing ---------------------------------------------------

void RouteDetailsFlowMngr::OnSetPointNameMboxConfirm(int result, QVariant index)
{
    if ((result == kResultOk || result == kResultYes) && m_route) {
        if (const Routes::IRoutePointPtr point = m_route->GetPointForEdit(index.toInt())) {
            QString name;
            QPointer<RouteDetailsFlowMngr> self(this);
            const bool accepted = TescaMessageBox::ShowTextInput(this, tr("Point name"), name, 0);
            if (self == nullptr)
                return;
            if (accepted && !name.isEmpty())
                point->SetName(name);
        }
    }
    ShowRoutePoints(true);
}

void RouteDetailsFlowMngr::OnDeletePoint(int index)
{
    ExecMessageBoxFlow(tr("Are you sure you want to delete point?"), tr("Delete"), kYesNoQuestion, QString(), this,
                       "1OnDeletePointMboxConfirm(int,QVariant)", QVariant(index), 0);
}

void RouteDetailsFlowMngr::OnDeletePointMboxConfirm(int result, QVariant index)
{
    if (Accepted(result) && m_route && m_route->DeletePoint(index.toInt()))
        SaveWhenComplete();
    RefreshTopScreen();
}

void RouteDetailsFlowMngr::OnMovePoint(int from, int to)
{
    const int count = PointCount(m_route);
    if (count == 0)
        return;
    // Up from the first point puts it last, down from the last puts it first.
    if (to < 0)
        to = count - 1;
    else if (to >= count)
        to = 0;
    m_route->MovePoint(from, to);
    ShowRoutePoints(false);
    InvokeBySignature(PointsPage(), "1OnEditPoints()");
}

void RouteDetailsFlowMngr::OnPointSelected(int index)
{
    const Routes::IRoutePointsPtr points = m_route ? m_route->GetPoints() : Routes::IRoutePointsPtr();
    const Routes::IRoutePointPtr point = points ? points->GetPoint(index) : Routes::IRoutePointPtr();
    if (point)
        Preview(point->CreateGotoRoute(), "1OnMapCanceled()");
}

// ---- Leaving the page -----------------------------------------------------------------------

void RouteDetailsFlowMngr::OnGoFromPoints()
{
    SaveWhenComplete();
    OnGo();
}

void RouteDetailsFlowMngr::OnMapFromPoints()
{
    SaveWhenComplete();
    OnMap();
}

void RouteDetailsFlowMngr::OnMenuFromPoints()
{
    SaveWhenComplete();
    ShowContextMenu(false);
}

void RouteDetailsFlowMngr::OnBackFromPoints()
{
    if (m_route && m_route->HasMoreThanOnePoint()) {
        if (!m_newRoute)
            OnSaveRoute();
        else
            ExecMessageBoxFlow(tr("Save route?"), tr("Save"), kYesNoQuestion, QString(), this,
                               "1OnSaveRouteMBoxConfirm(int)", QVariant(), 0);
        return;
    }
    ExecMessageBoxFlow(tr("Route should have 2 or more points. "), tr("Discard route?"), kYesNoQuestion, QString(),
                       this, "1OnDiscardRouteMboxConfirm(int)", QVariant(), 0);
}

void RouteDetailsFlowMngr::OnSaveRoute()
{
    if (!m_route || !m_route->HasMoreThanOnePoint())
        return;
    m_route->Save();
    ShowRouteDetails();
    m_newRoute = false;
}

void RouteDetailsFlowMngr::OnSaveRouteMBoxConfirm(int result)
{
    if (result == kResultYes) {
        OnSaveRoute();
        SendBackEvent();
    } else if (result == kResultNo) {
        // Already stored from its second point on.
        if (m_route)
            m_route->Delete();
        SendBackEvent();
    }
}

void RouteDetailsFlowMngr::OnDiscardRouteMboxConfirm(int result)
{
    if (Accepted(result)) {
        if (m_route)
            m_route->Delete();
        SendBackEvent();
    } else {
        ShowRoutePoints(false);
    }
}
