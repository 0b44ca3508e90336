#include "SettingsDateTimeScreen.h"

#include "CDateTimeSettingsImp.h"
#include "CvnScrollArea.h"
#include "CvnTextBox.h"
#include "IDateTimeSettings.h"
#include "IUnitFormatter.h"
#include "ScrollButtonsWidget.h"
#include "SettingsWidgets.h"
#include "UiHelpers.h"
#include "UnitFormatter.h"

#include <QComboBox>

namespace {

// TIME_ZONE_AND_DST: 0 the zone of the position, 1 the zone the user chose.
constexpr int kAutomaticZone = 0;
constexpr int kManualZone = 1;

}  // namespace

void ShowCurrentDateTimeZone(QWidget* screen)
{
    if (screen == nullptr || screen->findChild<CvnTextBox*>() == nullptr)
        return;
    IUnitFormatter* formatter = GetUnitFormatter();
    if (formatter == nullptr)
        return;
    QString date;
    QString time;
    formatter->FormatNow(date, time);
    SetScreenText(screen, "lblDate", date);
    SetScreenText(screen, "lblTime", time);
    // Only the application's own formatter knows the zone of the active mode.
    if (auto* unitFormatter = dynamic_cast<UnitFormatter*>(formatter))
        SetScreenText(screen, "lblTimeZoneShift", unitFormatter->FormatTimeZoneShift());
}

IDateTimeSettings* ScreenDateTimeSettings(QWidget* screen)
{
    if (screen == nullptr)
        return nullptr;
    auto* own = screen->findChild<CDateTimeSettingsImp*>(QString(), Qt::FindDirectChildrenOnly);
    if (own == nullptr)
        own = new CDateTimeSettingsImp(screen);
    return own;
}

SettingsDateTimeScreen::SettingsDateTimeScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsDateTimeScreen::~SettingsDateTimeScreen() = default;

void SettingsDateTimeScreen::OnLayoutLoaded()
{
    if (auto* scrollArea = findChild<CvnScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, scrollArea);
    if (QObject* flow = Owner()) {
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, "1OnDateTimeBackClicked()");
        ConnectWidget(this, QStringLiteral("btnTimeZone"), SIGNAL(clicked()), flow, "1OnTimeZoneClicked()");
    }
    ConnectWidget(this, QStringLiteral("comboCalendarStartDay"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedCalendarStartDay(int)));
    ConnectWidget(this, QStringLiteral("comboDateFormat"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedDateFormat(int)));
    ConnectWidget(this, QStringLiteral("comboTimeFormat"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedTimeFormat(int)));
    ConnectWidget(this, QStringLiteral("comboTimeZone"), SIGNAL(activated(int)), this, SLOT(OnSelectedTimeZone(int)));
    // Up and Down stay among the choices and do not fall out onto the bottom bar.
    SetUpDownInScrollAreaOnly(true);
    // The lists are filled again for every new set of widgets.
    Init(settings != nullptr ? settings : ScreenDateTimeSettings(this));
}

void SettingsDateTimeScreen::Init(IDateTimeSettings* dateTimeSettings)
{
    if (dateTimeSettings == nullptr)
        return;
    settings = dateTimeSettings;
    refresh.Follow(settings, this, SLOT(UpdateDateTimeZone()));
    FillComboBox(ScreenCombo(this, "comboDateFormat"), settings->GetDateFormatNames(), settings->GetDateFormat());
    FillComboBox(ScreenCombo(this, "comboTimeFormat"), settings->GetTimeFormatNames(), settings->GetTimeFormat());
    FillComboBox(ScreenCombo(this, "comboTimeZone"), settings->GetTimeZoneAndDstNames(), settings->GetTimeZoneAndDst());
    FillComboBox(ScreenCombo(this, "comboCalendarStartDay"), settings->GetCalendarStartDayNames(),
                 settings->GetCalendarStartDay());
    const int zoneMode = settings->GetTimeZoneAndDst();
    // Written again, the automatic zone is worked out anew from the last position.
    if (zoneMode == kAutomaticZone)
        settings->SetTimeZoneAndDst(kAutomaticZone);
    ShowTimeZoneButton(zoneMode);
    UpdateDateTimeZone();
    refresh.StartTimer([this] { OnTimer(); });
}

void SettingsDateTimeScreen::ShowTimeZoneButton(int zoneMode)
{
    SetWidgetVisible(this, QStringLiteral("btnTimeZone"), zoneMode == kManualZone);
}

void SettingsDateTimeScreen::OnSelectedCalendarStartDay(int index)
{
    if (settings != nullptr)
        settings->SetCalendarStartDay(index);
}

void SettingsDateTimeScreen::OnSelectedDateFormat(int index)
{
    if (settings == nullptr)
        return;
    settings->SetDateFormat(index);
    UpdateDateTimeZone();
}

void SettingsDateTimeScreen::OnSelectedTimeFormat(int index)
{
    if (settings == nullptr)
        return;
    settings->SetTimeFormat(index);
    UpdateDateTimeZone();
}

void SettingsDateTimeScreen::OnSelectedTimeZone(int index)
{
    if (settings == nullptr)
        return;
    settings->SetTimeZoneAndDst(index);
    ShowTimeZoneButton(index);
    UpdateDateTimeZone();
}

void SettingsDateTimeScreen::OnTimer() { UpdateDateTimeZone(); }

void SettingsDateTimeScreen::UpdateDateTimeZone() { ShowCurrentDateTimeZone(this); }
