#include "MapObjectPopUps.h"

#include "MapPopUpFields.h"

using MapPopUpFields::Kind;

namespace {

// Go and Details over the bubble's texts, so that a tap on the name opens the details.
void WireGoAndDetails(BaseMapBubble* bubble)
{
    MapPopUpFields::WireButton(bubble, "btnGo", true, true, SLOT(OnGoClick()));
    MapPopUpFields::WireButton(bubble, "btnDetails", true, true, SLOT(OnDetailsClick()));
}

}  // namespace

GeocachePopUp::GeocachePopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
    WireGoAndDetails(this);
}

void GeocachePopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Geocache, m_iconSize);
}

void GeocachePopUp::OnDetailsClick()
{
    emit DetailsClicked();
}

MediaPopUp::MediaPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
    WireGoAndDetails(this);
}

void MediaPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Media, m_iconSize);
}

void MediaPopUp::OnDetailsClick()
{
    emit DetailsClicked();
}

ObjectQuickInfoPopUp::ObjectQuickInfoPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    MapPopUpFields::WireButton(this, "btnGo", false, false, SLOT(OnGoClick()));
    MapPopUpFields::WireButton(this, "btnNewWpt", false, false, SLOT(OnNewWptClick()));
}

void ObjectQuickInfoPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void ObjectQuickInfoPopUp::OnNewWptClick()
{
    emit NewWptClicked();
}

PointOnMapPopUp::PointOnMapPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    MapPopUpFields::WireButton(this, "btnSave", true, false, SLOT(OnSaveClick()));
}

void PointOnMapPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void PointOnMapPopUp::OnSaveClick()
{
    emit SaveClicked();
}

POIPopUp::POIPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    WireGoAndDetails(this);
}

void POIPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void POIPopUp::OnDetailsClick()
{
    emit DetailsClicked();
}

TrackPopUp::TrackPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
    WireGoAndDetails(this);
}

void TrackPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Track, m_iconSize);
}

void TrackPopUp::OnDetailsClick()
{
    emit DetailsClicked();
}

WaypointPopUp::WaypointPopUp(QWidget* parent) : BaseMapBubble(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
    WireGoAndDetails(this);
}

void WaypointPopUp::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseMapBubble::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Waypoint, m_iconSize);
}

void WaypointPopUp::OnDetailsClick()
{
    emit DetailsClicked();
}
