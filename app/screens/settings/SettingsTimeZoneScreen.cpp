#include "SettingsTimeZoneScreen.h"

#include "CvnCheckBox.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnPushCheckBox.h"
#include "IDateTimeSettings.h"
#include "SettingsDateTimeScreen.h"
#include "UiHelpers.h"

#include <QSignalBlocker>

SettingsTimeZoneScreen::SettingsTimeZoneScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsTimeZoneScreen::~SettingsTimeZoneScreen() = default;

QAbstractButton* SettingsTimeZoneScreen::DaylightSavingsBox() const
{
    const QString name = QStringLiteral("chkDaylightSavings");
    if (findChild<CvnCheckBox*>() != nullptr)
        return findChild<CvnCheckBox*>(name);
    return findChild<CvnPushCheckBox*>(name);
}

void SettingsTimeZoneScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, "1OnTimeZoneBackClicked()");
    ConnectWidget(this, QStringLiteral("comboTimeZone"), SIGNAL(activated(int)), this, SLOT(OnSelectedTimeZone(int)));
    if (QAbstractButton* box = DaylightSavingsBox())
        connect(box, &QAbstractButton::toggled, this, &SettingsTimeZoneScreen::OnCheckedDaylightSavings);
    // The clock moves on while the screen is hidden too; one timer for the screen's life.
    refresh.StartTimer([this] { OnTimer(); });
    Init(settings != nullptr ? settings : ScreenDateTimeSettings(this));
}

void SettingsTimeZoneScreen::Init(IDateTimeSettings* dateTimeSettings)
{
    if (dateTimeSettings == nullptr)
        return;
    settings = dateTimeSettings;
    refresh.Follow(settings, this, SLOT(UpdateDateTimeZone()));
    FillComboBox(findChild<CvnComboBox*>(QStringLiteral("comboTimeZone")), settings->GetTimeZoneNames(),
                 settings->GetTimeZone());
    if (QAbstractButton* box = DaylightSavingsBox()) {
        // Showing the stored state is not a choice: nothing is written back.
        const QSignalBlocker quiet(box);
        box->setChecked(settings->GetDaylightSaving() != 0);
    }
    UpdateDateTimeZone();
}

void SettingsTimeZoneScreen::OnSelectedTimeZone(int index)
{
    if (settings == nullptr)
        return;
    settings->SetTimeZone(index);
    UpdateDateTimeZone();
}

void SettingsTimeZoneScreen::OnCheckedDaylightSavings(bool checked)
{
    if (settings == nullptr)
        return;
    settings->SetDaylightSaving(checked ? 1 : 0);
    UpdateDateTimeZone();
}

void SettingsTimeZoneScreen::OnTimer() { UpdateDateTimeZone(); }

void SettingsTimeZoneScreen::UpdateDateTimeZone() { ShowCurrentDateTimeZone(this); }
