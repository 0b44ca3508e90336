#include "SettingsConnectivityScreen.h"

#include "ISystemSettings.h"
#include "NativeKeys.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "ShellManager.h"
#include "TescaApplication.h"
#include "UiHelpers.h"

#include <QComboBox>

namespace {

// The model whose USB link carries NMEA only through the serial relay, option "V21 GSA".
constexpr int kFixedNmeaModel = 3;
constexpr int kFixedNmeaOption = 3;

ShellManager& Shell() { return *ShellManager::singleton_t::Instance(); }

bool IsNmeaMode(int mode) { return mode == 2 || mode == 3; }

bool F3Held()
{
    const ITescaKeyHandler* keys = InstalledKeyHandler();
    return keys != nullptr && keys->IsKeyHeld(NativeKeys::VirtualKeyFromQtKey(Qt::Key_F3));
}

}  // namespace

SettingsConnectivityScreen::SettingsConnectivityScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

void SettingsConnectivityScreen::OnLayoutLoaded()
{
    if (QObject* flow = Owner())
        ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnConnectivityBackClicked()));
    ConnectWidget(this, QStringLiteral("comboConnectMode"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedConnectionMode(int)));
    ConnectWidget(this, QStringLiteral("comboNmeaOption"), SIGNAL(activated(int)), this, SLOT(OnSelectedNmeaOption(int)));
    ConnectWidget(this, QStringLiteral("comboBaudRate"), SIGNAL(activated(int)), this, SLOT(OnSelectedBaudRate(int)));
    Init(GetSystemSettings());
}

void SettingsConnectivityScreen::Init(ISystemSettings* systemSettings)
{
    settings = systemSettings;
    if (settings == nullptr)
        return;
    connectionMode = settings->GetConnectionMode();
    baudRate = settings->GetBaudRate();
    nmeaOption = settings->GetNmeaOption();
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboConnectMode")), settings->GetConnectionModeNames(),
                 settings->GetConnectionMode());
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboNmeaOption")), settings->GetNmeaOptionNames(),
                 settings->GetNmeaOption());
    FillComboBox(findChild<QComboBox*>(QStringLiteral("comboBaudRate")), settings->GetBaudRateNames(),
                 settings->GetBaudRate());
    UpdateSerialControls(connectionMode);
}

void SettingsConnectivityScreen::UpdateSerialControls(int mode)
{
    if (ProductConfig::GetModelKind() == kFixedNmeaModel)
        return;
    const bool shown = IsNmeaMode(mode);
    for (const char* name : {"comboNmeaOption", "comboBaudRate", "lblNmeaOption", "lblBaudRate"})
        SetWidgetVisible(this, QLatin1String(name), shown);
}

void SettingsConnectivityScreen::OnSelectedConnectionMode(int mode)
{
    if (settings == nullptr)
        return;
    settings->SetConnectionMode(mode);
    connectionMode = mode;
    bool service = false;
    if (mode == kConnectToPc) {
        // Without a cable the choice waits for one.
        if (!Shell().IsUsbConnected())
            return;
        service = F3Held();
    }
    if (service) {
        Shell().SetUsbMode(kServiceUsbMode);
    } else {
        Shell().SetUsbMode(mode);
        if (ProductConfig::GetModelKind() == kFixedNmeaModel) {
            Shell().SetNmeaOutput(kFixedNmeaOption);
            settings->SetNmeaOption(kFixedNmeaOption);
            nmeaOption = kFixedNmeaOption;
            OnSelectedBaudRate(0);
        } else {
            Shell().SetNmeaOutput(nmeaOption);
        }
    }
    UpdateSerialControls(mode);
    if (IsNmeaMode(mode))
        OnSelectedBaudRate(baudRate);
}

void SettingsConnectivityScreen::OnSelectedNmeaOption(int option)
{
    if (settings == nullptr)
        return;
    Shell().SetNmeaOutput(option);
    settings->SetNmeaOption(option);
    nmeaOption = option;
}

void SettingsConnectivityScreen::OnSelectedBaudRate(int rate)
{
    if (settings == nullptr)
        return;
    settings->SetBaudRate(rate);
    baudRate = rate;
    Shell().SetSerialParameters(connectionMode, rate);
}
