#include "MapQuickInfoBars.h"

#include "MapPopUpFields.h"

using MapPopUpFields::Kind;

namespace {

// Over the bar's texts, so that a tap on the name opens the details.
void WireDetails(BaseQuickInfoBar* bar)
{
    MapPopUpFields::WireButton(bar, "btnDetails", true, true, SLOT(OnDetailsClick()));
}

}  // namespace

QuickInfoBarGeocache::QuickInfoBarGeocache(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
}

void QuickInfoBarGeocache::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Geocache, m_iconSize);
}

void QuickInfoBarGeocache::OnLayoutLoaded()
{
    WireDetails(this);
}

void QuickInfoBarGeocache::OnDetailsClick()
{
    emit DetailsClicked();
}

QuickInfoBarMedia::QuickInfoBarMedia(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
}

void QuickInfoBarMedia::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Media, m_iconSize);
}

void QuickInfoBarMedia::OnLayoutLoaded()
{
    WireDetails(this);
}

void QuickInfoBarMedia::OnDetailsClick()
{
    emit DetailsClicked();
}

QuickInfoBarObject::QuickInfoBarObject(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
}

void QuickInfoBarObject::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void QuickInfoBarObject::OnLayoutLoaded()
{
    MapPopUpFields::WireButton(this, "btnNewWpt", false, false, SLOT(OnNewWptClick()));
}

void QuickInfoBarObject::OnNewWptClick()
{
    emit NewWptClicked();
}

QuickInfoBarPOI::QuickInfoBarPOI(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
}

void QuickInfoBarPOI::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void QuickInfoBarPOI::OnLayoutLoaded()
{
    WireDetails(this);
}

void QuickInfoBarPOI::OnDetailsClick()
{
    emit DetailsClicked();
}

QuickInfoBarPoint::QuickInfoBarPoint(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
}

void QuickInfoBarPoint::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
}

void QuickInfoBarPoint::OnLayoutLoaded()
{
    MapPopUpFields::WireButton(this, "btnSave", true, false, SLOT(OnSaveClick()));
}

void QuickInfoBarPoint::OnSaveClick()
{
    emit SaveClicked();
}

QuickInfoBarTrack::QuickInfoBarTrack(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
}

void QuickInfoBarTrack::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Track, m_iconSize);
}

void QuickInfoBarTrack::OnLayoutLoaded()
{
    WireDetails(this);
}

void QuickInfoBarTrack::OnDetailsClick()
{
    emit DetailsClicked();
}

QuickInfoBarWaypoint::QuickInfoBarWaypoint(QWidget* parent) : BaseQuickInfoBar(parent)
{
    LoadLayout();
    ReadOffset();
    m_iconSize = MapPopUpFields::ReadIconSize(this);
}

void QuickInfoBarWaypoint::SetQuickInfo(IMapQuickInfo* quickInfo)
{
    BaseQuickInfoBar::SetQuickInfo(quickInfo);
    FillCommonFields();
    MapPopUpFields::Fill(this, m_quickInfo, Kind::Waypoint, m_iconSize);
}

void QuickInfoBarWaypoint::OnLayoutLoaded()
{
    WireDetails(this);
}

void QuickInfoBarWaypoint::OnDetailsClick()
{
    emit DetailsClicked();
}
