#include "SettingsDiagnosticScreen.h"

SettingsDiagnosticScreen::SettingsDiagnosticScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
}

SettingsDiagnosticScreen::~SettingsDiagnosticScreen() = default;

void SettingsDiagnosticScreen::OnLayoutLoaded()
{
    ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnDiagnosticBackClicked()));
    ConnectClicked(this, QStringLiteral("btnVideoTest"), Owner(), SLOT(OnVideoTestClicked()));
    ConnectClicked(this, QStringLiteral("btnAudioTest"), Owner(), SLOT(OnAudioTestClicked()));
    ConnectClicked(this, QStringLiteral("btnTouchTest"), this, SLOT(OnTouchTestClicked()));
    ConnectClicked(this, QStringLiteral("btnKeypadTest"), Owner(), SLOT(OnKeypadTestClicked()));
    SetWidgetVisible(this, QStringLiteral("btnTouchTest"), false);
}

// The devices have no touch test.
void SettingsDiagnosticScreen::OnTouchTestClicked() {}
