#include "BrightnessPopupServices.h"

#include "AppScreen.h"
#include "BrightnessPopupScreen.h"
#include "CAlarmClockSettingsImp.h"
#include "SettingsAccessors.h"

namespace BrightnessPopups {

bool IsOpen()
{
    return BrightnessPopupScreen::Instance() != nullptr;
}

bool IsLiteOpen()
{
    return BrightnessPopupLiteScreen::Instance() != nullptr;
}

void Close()
{
    if (BrightnessPopupScreen* popup = BrightnessPopupScreen::Instance())
        popup->close();
}

void CloseLite()
{
    if (BrightnessPopupLiteScreen* popup = BrightnessPopupLiteScreen::Instance())
        popup->close();
}

void Open()
{
    if (IsOpen())
        return;
    auto* popup = new BrightnessPopupScreen(AppLayout::Instance());
    // The settings objects stay while the pop-up lives: it writes through them on every move.
    GetSettingsRef();
    QObject::connect(popup, &QObject::destroyed, [] { ReleaseSettingsRef(); });
    popup->Init(GetSystemSettings(), new CAlarmClockSettingsImp(-1, popup));
    popup->show();
    popup->raise();
}

void OpenLite(int level)
{
    if (IsLiteOpen())
        return;
    auto* popup = new BrightnessPopupLiteScreen(AppLayout::Instance());
    popup->SetLevel(level);
    popup->show();
    popup->raise();
}

}  // namespace BrightnessPopups
