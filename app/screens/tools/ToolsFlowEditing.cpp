// The tools flow's handlers that change stored data: profiles chosen, opened, renamed and reset;
// the owner information; the alarm clock's add, select, rename, save and delete; the custom POI
// visibility of the map options.
#include "ToolsFlowMngr.h"

#include "ExecMessageBoxFlow.h"
#include "IAlarmClockSettings.h"
#include "ICommonSettings.h"
#include "IProfileSettings.h"
#include "ITextInputScreen.h"
#include "POIVisibilityProvider.h"
#include "ProfileDefaultsReset.h"
#include "TescaBaseScreen.h"
#include "TescaContextMenu.h"
#include "ToolsOwnerInfoScreen.h"
#include "UiHelpers.h"

#include <QPixmap>

namespace {

// SHOW_POI's custom choice, which lets the user pick the categories.
constexpr int kCustomPoiValue = 2;

constexpr unsigned short kStyledOk = 0x0010;
constexpr unsigned short kQuestionYesNo = 0x200C;

constexpr int kTimeAlarm = 0;
constexpr int kSunriseAlarm = 1;
constexpr int kSunsetAlarm = 2;

bool Accepted(int result) { return result == 1 || result == 4 || result == 16; }

}  // namespace

// Profiles.

void ToolsFlowMngr::OnProfileSelected(int nProfile)
{
    ICommonSettings* common = m_services.commonSettings();
    if (common == nullptr)
        return;
    if (nProfile < 0)
        nProfile = common->GetSelectedProfile();
    common->SetActiveProfile(nProfile);
}

void ToolsFlowMngr::OnProfileEditClicked(int nProfile)
{
    TescaBaseScreen* screen = Ensure(ToolsScreenKind::ProfileEdit);
    ICommonSettings* common = m_services.commonSettings();
    if (screen == nullptr || common == nullptr)
        return;
    common->SetSelectedProfile(nProfile);
    connect(screen, SIGNAL(Back()), this, SLOT(OnProfileEditBackClicked()), Qt::UniqueConnection);
    const QStringList icons = common->GetProfileIcons();
    const QString icon = nProfile >= 0 && nProfile < icons.size() ? icons.at(nProfile) : QString();
    InvokeBySignature(screen, "1SetTitleIcon(QString)", Q_ARG(QString, icon));
    screen->show();
    if (TescaBaseScreen* profiles = Screen(ToolsScreenKind::Profiles))
        profiles->hide();
}

void ToolsFlowMngr::OnProfileEditBackClicked()
{
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::ProfileEdit)];
    if (screen != nullptr)
        screen->close();
    screen = nullptr;
    if (TescaBaseScreen* profiles = Screen(ToolsScreenKind::Profiles)) {
        InvokeBySignature(profiles, "1Fill(ICommonSettings*)", Q_ARG(ICommonSettings*, m_services.commonSettings()));
        profiles->show();
    }
}

TescaBaseScreen* ToolsFlowMngr::OpenProfilePage(ToolsScreenKind page, ToolsScreenKind parent)
{
    const bool existed = Screen(page) != nullptr;
    TescaBaseScreen* screen = Ensure(page);
    if (screen == nullptr)
        return nullptr;
    switch (page) {
    case ToolsScreenKind::Units:
    case ToolsScreenKind::Sensors:
    case ToolsScreenKind::ProfileAlarms:
        InvokeBySignature(screen, "1Load(IProfileSettings*)", Q_ARG(IProfileSettings*, m_services.profileSettings()));
        break;
    case ToolsScreenKind::MapOptions:
    case ToolsScreenKind::MapOptionsNavionics:
        // The page asks this flow for the edited profile itself.
        if (existed)
            InvokeBySignature(screen, "1Reload()");
        break;
    default:
        break;
    }
    screen->show();
    if (TescaBaseScreen* above = Screen(parent))
        above->hide();
    return screen;
}

void ToolsFlowMngr::ProfilePageBack(ToolsScreenKind page, ToolsScreenKind parent)
{
    if (TescaBaseScreen* above = Screen(parent))
        above->show();
    Dispose(m_screens[Index(page)]);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnProfileEditUnitsClicked()
{
    OpenProfilePage(ToolsScreenKind::Units, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditUnitsBackClicked()
{
    ProfilePageBack(ToolsScreenKind::Units, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditMapOptionsClicked()
{
    OpenProfilePage(ToolsScreenKind::MapOptions, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditMapOptionsBackClicked()
{
    ProfilePageBack(ToolsScreenKind::MapOptions, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditMapOptionsNavionicsClicked()
{
    OpenProfilePage(ToolsScreenKind::MapOptionsNavionics, ToolsScreenKind::MapOptions);
}

void ToolsFlowMngr::OnProfileEditMapOptionsNavionicsBackClicked()
{
    ProfilePageBack(ToolsScreenKind::MapOptionsNavionics, ToolsScreenKind::MapOptions);
}

void ToolsFlowMngr::OnProfileEditTracksClicked()
{
    OpenProfilePage(ToolsScreenKind::Tracks, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditTracksBackClicked()
{
    ProfilePageBack(ToolsScreenKind::Tracks, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditAlarmsClicked()
{
    OpenProfilePage(ToolsScreenKind::ProfileAlarms, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditAlarmsBackClicked()
{
    ProfilePageBack(ToolsScreenKind::ProfileAlarms, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditSensorsClicked()
{
    OpenProfilePage(ToolsScreenKind::Sensors, ToolsScreenKind::ProfileEdit);
}

void ToolsFlowMngr::OnProfileEditSensorsBackClicked()
{
    if (TescaBaseScreen* above = Screen(ToolsScreenKind::ProfileEdit))
        above->show();
    // Closed whatever the model kind.
    QPointer<TescaBaseScreen>& screen = m_screens[Index(ToolsScreenKind::Sensors)];
    if (screen != nullptr) {
        screen->hide();
        screen->close();
    }
    screen = nullptr;
    m_services.saveSettings();
}

void ToolsFlowMngr::OnProfileNameEdit()
{
    IProfileSettings* profile = m_services.profileSettings();
    if (profile == nullptr)
        return;
    QString text;
    if (!EditText(Screen(ToolsScreenKind::ProfileEdit), tr("Profile name"), profile->GetProfileName(), false, &text))
        return;
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        ExecMessageBoxFlow(tr("A name cannot be empty."), tr("Warning"), kStyledOk, QString(), nullptr, nullptr,
                           QVariant(), 0);
        return;
    }
    profile->SetProfileName(name);
    if (TescaBaseScreen* edit = Screen(ToolsScreenKind::ProfileEdit))
        InvokeBySignature(edit, "1SetProfileName(QString)", Q_ARG(QString, name));
    ICommonSettings* common = m_services.commonSettings();
    if (TescaBaseScreen* profiles = Screen(ToolsScreenKind::Profiles); profiles != nullptr && common != nullptr)
        InvokeBySignature(profiles, "1SetRowName(int,QString)", Q_ARG(int, common->GetSelectedProfile()),
                          Q_ARG(QString, name));
}

void ToolsFlowMngr::OnResetDefaults(const QVector<int>& vSettings, int nProfileID)
{
    // As the settings flow does: the active profile's alarms and track logging then reach the
    // alarm component and the track logic.
    ResetProfileKeys(vSettings, nProfileID, m_services.commonSettings(), m_services.resetSetting);
}

// The text edit.

bool ToolsFlowMngr::EditText(QWidget* returnTo, const QString& title, const QString& current, bool numeric,
                             QString* text)
{
    if (m_textInput == nullptr) {
        const TextInputScreenMaker& maker = GetTextInputScreenMaker();
        if (maker)
            m_textInput = maker(this);
        if (m_textInput == nullptr)
            return false;
        m_textInput->setObjectName(QStringLiteral("TextInputScreen"));
    }
    auto* input = dynamic_cast<ITextInputScreen*>(m_textInput.data());
    if (input == nullptr)
        return false;
    input->SetEditedField(title, current, 0);
    input->SetKeyboardPage(numeric ? QStringLiteral("Numeric") : QStringLiteral("Alpha"));
    QPointer<QWidget> back = returnTo;
    QPointer<ToolsFlowMngr> self = this;
    QPointer<TescaBaseScreen> screen = m_textInput;
    screen->show();
    if (back != nullptr)
        back->hide();
    // Other slots of the flow may run meanwhile; the flow itself may go.
    const int code = screen->Exec();
    if (self == nullptr)
        return false;
    bool accepted = false;
    if (code == 1 && screen != nullptr) {
        *text = input->GetInputText();
        accepted = true;
    }
    if (back != nullptr)
        back->show();
    if (screen != nullptr) {
        screen->close();
        screen->deleteLater();
    }
    m_textInput = nullptr;
    return accepted;
}

// Owner information.

void ToolsFlowMngr::ShowOwnerValue(void (ToolsOwnerInfoScreen::*setter)(const QString&), const QString& text)
{
    if (m_ownerInfo != nullptr)
        (m_ownerInfo.data()->*setter)(text);
}

void ToolsFlowMngr::OnOwnerFullNameClicked()
{
    ICommonSettings* common = m_services.commonSettings();
    QString text;
    if (common == nullptr || !EditText(m_ownerInfo, tr("Owner Full Name"), common->GetUserFullName(), false, &text))
        return;
    common->SetUserFullName(text);
    ShowOwnerValue(&ToolsOwnerInfoScreen::SetFullName, text);
}

void ToolsFlowMngr::OnOwnerAddressClicked()
{
    ICommonSettings* common = m_services.commonSettings();
    QString text;
    if (common == nullptr || !EditText(m_ownerInfo, tr("Owner Address"), common->GetUserAddress(), false, &text))
        return;
    common->SetUserAddress(text);
    ShowOwnerValue(&ToolsOwnerInfoScreen::SetAddress, text);
}

void ToolsFlowMngr::OnOwnerPhoneClicked()
{
    ICommonSettings* common = m_services.commonSettings();
    QString text;
    if (common == nullptr || !EditText(m_ownerInfo, tr("Owner Phone"), common->GetUserPhone(), true, &text))
        return;
    common->SetUserPhone(text);
    ShowOwnerValue(&ToolsOwnerInfoScreen::SetPhone, text);
}

void ToolsFlowMngr::OnOwnerEmailClicked()
{
    ICommonSettings* common = m_services.commonSettings();
    QString text;
    if (common == nullptr || !EditText(m_ownerInfo, tr("Owner Email"), common->GetUserEmail(), false, &text))
        return;
    common->SetUserEmail(text);
    ShowOwnerValue(&ToolsOwnerInfoScreen::SetEmail, text);
}

// The alarm clock.

void ToolsFlowMngr::OnAlarmClockClicked()
{
    IAlarmClockSettings* alarms = m_services.alarmClockSettings();
    TescaBaseScreen* list = Ensure(ToolsScreenKind::AlarmList);
    if (list == nullptr || alarms == nullptr)
        return;
    list->show();
    InvokeBySignature(list, "1Fill(IAlarmClockSettings*)", Q_ARG(IAlarmClockSettings*, alarms));
    HideMenu();
    if (alarms->GetAlarmCount() == 0)
        OnAlarmClockContextMenu();
}

void ToolsFlowMngr::OnAlarmClockBackClicked()
{
    ShowMenu();
    Dispose(m_screens[Index(ToolsScreenKind::AlarmList)]);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnAlarmClockContextMenu()
{
    TescaBaseScreen* list = Screen(ToolsScreenKind::AlarmList);
    auto* menu = new TescaContextMenu(list != nullptr ? static_cast<QWidget*>(list) : this);
    const QPixmap icon(QStringLiteral(":/Icons/i_MenuIcon_AddAlarm.mif"));
    menu->AddItem(icon, tr("Add Time Alarm"), this, "1OnNewTimeAlarm()", 0);
    menu->AddItem(icon, tr("Add Sunrise Alarm"), this, "1OnNewSunriseAlarm()", 0);
    menu->AddItem(icon, tr("Add Sunset Alarm"), this, "1OnNewSunsetAlarm()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void ToolsFlowMngr::AddAlarm(int type)
{
    if (IAlarmClockSettings* alarms = m_services.alarmClockSettings())
        OnAlarmClockItemSelected(alarms->AddAlarm(type));
}

void ToolsFlowMngr::OnNewTimeAlarm() { AddAlarm(kTimeAlarm); }
void ToolsFlowMngr::OnNewSunriseAlarm() { AddAlarm(kSunriseAlarm); }
void ToolsFlowMngr::OnNewSunsetAlarm() { AddAlarm(kSunsetAlarm); }

void ToolsFlowMngr::OnAlarmClockItemSelected(int nIndex)
{
    IAlarmClockSettings* alarms = m_services.alarmClockSettings();
    if (nIndex < 0 || alarms == nullptr || !alarms->SelectAlarm(nIndex))
        return;
    TescaBaseScreen* detail = Ensure(ToolsScreenKind::AlarmDetail);
    if (detail == nullptr)
        return;
    detail->show();
    InvokeBySignature(detail, "1SetAlarm(IAlarmClockSettings*,bool)", Q_ARG(IAlarmClockSettings*, alarms),
                      Q_ARG(bool, m_services.use24HourClock()));
    if (TescaBaseScreen* list = Screen(ToolsScreenKind::AlarmList))
        list->hide();
}

void ToolsFlowMngr::OnAlarmClockNameClicked()
{
    IAlarmClockSettings* alarms = m_services.alarmClockSettings();
    AlarmClockItem* alarm = alarms != nullptr ? alarms->GetAlarm(alarms->GetAlarmClockSettings()) : nullptr;
    if (alarm == nullptr)
        return;
    QString text;
    TescaBaseScreen* detail = Screen(ToolsScreenKind::AlarmDetail);
    if (!EditText(detail, tr("Enter Alarm Name"), alarm->GetName(), false, &text))
        return;
    // The edit's nested loop may have ended the edit meanwhile.
    alarm = alarms->GetAlarm(alarms->GetAlarmClockSettings());
    if (alarm == nullptr)
        return;
    alarm->SetName(text);
    if (TescaBaseScreen* shown = Screen(ToolsScreenKind::AlarmDetail))
        InvokeBySignature(shown, "1SetAlarm(IAlarmClockSettings*,bool)", Q_ARG(IAlarmClockSettings*, alarms),
                          Q_ARG(bool, m_services.use24HourClock()));
}

void ToolsFlowMngr::OnAlarmClockDetailBackClicked()
{
    ExecMessageBoxFlow(tr("Save changes?"), tr("Save"), kQuestionYesNo, QString(), this,
                       "1DoSaveAlarmClockData(int)", QVariant(), 0);
}

void ToolsFlowMngr::DoSaveAlarmClockData(int iModalResult)
{
    if (Accepted(iModalResult)) {
        OnAlarmClockSaveClicked();
        return;
    }
    if (IAlarmClockSettings* alarms = m_services.alarmClockSettings())
        alarms->CancelEdit();
    BackToAlarmList();
}

void ToolsFlowMngr::BackToAlarmList()
{
    if (TescaBaseScreen* list = Screen(ToolsScreenKind::AlarmList)) {
        InvokeBySignature(list, "1Fill(IAlarmClockSettings*)",
                          Q_ARG(IAlarmClockSettings*, m_services.alarmClockSettings()));
        list->show();
    }
    Dispose(m_screens[Index(ToolsScreenKind::AlarmDetail)]);
    m_services.saveSettings();
}

void ToolsFlowMngr::OnAlarmClockSaveClicked()
{
    if (IAlarmClockSettings* alarms = m_services.alarmClockSettings())
        alarms->SetAlarmClockSettings(true);
    BackToAlarmList();
}

void ToolsFlowMngr::OnAlarmClockDeleteItem()
{
    IAlarmClockSettings* alarms = m_services.alarmClockSettings();
    if (alarms == nullptr)
        return;
    alarms->RemoveAlarm(alarms->GetAlarmClockSettings());
    alarms->SetAlarmClockSettings(false);
    if (TescaBaseScreen* list = Screen(ToolsScreenKind::AlarmList)) {
        InvokeBySignature(list, "1Fill(IAlarmClockSettings*)", Q_ARG(IAlarmClockSettings*, alarms));
        list->show();
    }
    Dispose(m_screens[Index(ToolsScreenKind::AlarmDetail)]);
}

// The custom POI visibility.

void ToolsFlowMngr::OnSelectedPOI(int nIndex)
{
    IProfileSettings* profile = m_services.profileSettings();
    if (profile == nullptr || profile->GetShowPoiValue(nIndex) != kCustomPoiValue)
        return;
    if (m_poiVisibility == nullptr)
        m_poiVisibility = new POIVisibilityProvider(this);
    m_poiVisibility->Load(profile);
    TescaBaseScreen* selection = Ensure(ToolsScreenKind::PoiSelection);
    if (selection == nullptr)
        return;
    selection->show();
    if (TescaBaseScreen* options = Screen(ToolsScreenKind::MapOptions))
        options->hide();
}

void ToolsFlowMngr::OnPOISelectionBack()
{
    if (TescaBaseScreen* options = Screen(ToolsScreenKind::MapOptions))
        options->show();
    Dispose(m_screens[Index(ToolsScreenKind::PoiSelection)]);
    if (m_poiVisibility != nullptr)
        m_poiVisibility->Save();
    m_services.saveSettings();
}
