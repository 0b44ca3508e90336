#include "NavCurrentsScreen.h"

#include "CvnStatusIndicator.h"
#include "INavStationProfile.h"
#include "StationGraphOverlays.h"
#include "UiHelpers.h"
#include "cvnSimpleGraphView.h"

#include <QLinearGradient>

NavCurrentsScreen::NavCurrentsScreen(QObject* ownerFlow, QWidget* parent)
    : TideStationScreen(ownerFlow, parent, "txtSpeed")
{
    INavCurrentProfile* profile = nullptr;
    InvokeBySignature(ownerFlow, "1QueryInterface(INavCurrentProfile**)", Q_ARG(INavCurrentProfile**, &profile));
    if (profile == nullptr)
        return;
    m_profile = profile;
    UseProfile(profile, std::make_unique<CurrentGraphOverlay>(profile));
    profile->ConnectTimePeriodChanged(this, SLOT(OnDateUpdated()));
}

NavCurrentsScreen::~NavCurrentsScreen() = default;

void NavCurrentsScreen::OnDateUpdated()
{
    UpdateDate();
}

void NavCurrentsScreen::OnItemUpdated()
{
    UpdateItem();
}

void NavCurrentsScreen::OnPanning(int delta)
{
    Pan(delta);
}

void NavCurrentsScreen::OnCursorPosChanged(int index)
{
    UpdateCursor(index);
}

QDateTime NavCurrentsScreen::ProfileDateTime()
{
    return m_profile->GetDateTime();
}

int NavCurrentsScreen::NowIndex()
{
    return m_profile->GetNowColumn();
}

void NavCurrentsScreen::CursorTexts(int index, QString* date, QString* time)
{
    m_profile->GetColumnDateTimeTexts(index, date, time);
}

QString NavCurrentsScreen::ValueText(int index)
{
    QString text;
    m_profile->GetColumnValueText(&text, index);
    return text;
}

int NavCurrentsScreen::DirectionStatus(int index)
{
    // Sixteenths of the circle, the indicator's statuses 1 to 16.
    return m_profile->GetDirectionSector(index) + 1;
}

void NavCurrentsScreen::PrepareGraph(cvnSimpleGraphView* graph)
{
    QLinearGradient water(0.0, 0.0, 0.0, 1.0);
    water.setCoordinateMode(QGradient::ObjectBoundingMode);
    water.setColorAt(0.0, QColor(80, 150, 212));
    water.setColorAt(0.5, QColor(63, 128, 185));
    water.setColorAt(1.0, QColor(80, 150, 212));
    graph->setBackground(QBrush(water));
    if (auto* overlay = static_cast<CurrentGraphOverlay*>(Overlay()); overlay != nullptr && DirectionIndicator() != nullptr)
        overlay->SetEventIcons(DirectionIndicator()->GetImageList());
}
