#include "TideCurrentScreen.h"

#include "INavStationProfile.h"
#include "StationGraphOverlays.h"
#include "UiHelpers.h"

TideCurrentScreen::TideCurrentScreen(QObject* ownerFlow, QWidget* parent)
    : TideStationScreen(ownerFlow, parent, "txtLevel")
{
    INavTideProfile* profile = nullptr;
    InvokeBySignature(ownerFlow, "1QueryInterface(INavTideProfile**)", Q_ARG(INavTideProfile**, &profile));
    if (profile == nullptr)
        return;
    m_profile = profile;
    UseProfile(profile, std::make_unique<TideGraphOverlay>(profile));
    profile->ConnectTimePeriodChanged(this, SLOT(OnDateUpdated()));
}

TideCurrentScreen::~TideCurrentScreen() = default;

void TideCurrentScreen::OnItemUpdated()
{
    UpdateItem();
}

void TideCurrentScreen::OnPanning(int delta)
{
    Pan(delta);
}

void TideCurrentScreen::OnCursorPosChanged(int index)
{
    UpdateCursor(index);
}

void TideCurrentScreen::OnDateUpdated()
{
    UpdateDate();
}

QDateTime TideCurrentScreen::ProfileDateTime()
{
    return m_profile->GetDateTime();
}

int TideCurrentScreen::NowIndex()
{
    return m_profile->GetNowColumn();
}

void TideCurrentScreen::CursorTexts(int index, QString* date, QString* time)
{
    m_profile->GetColumnDateTimeTexts(index, date, time);
}

QString TideCurrentScreen::ValueText(int index)
{
    QString text;
    m_profile->GetColumnValueText(&text, index);
    return text;
}

int TideCurrentScreen::DirectionStatus(int index)
{
    // Falling also on the first column and outside the data, as the profile answers there.
    return m_profile->IsFalling(index) ? kFalling : kRising;
}
