// What the system settings, the file lists and the shell manager ask of owners that come later:
// the resource manager (backgrounds folder, display mode), the awards provider, the system
// manager's media root, the main frame with its pop-ups and screenshot. The owners install their
// own; until then the defaults answer as a device without awards, pop-ups or windows would.
#pragma once

#include <QString>

class IProviderServices {
public:
    virtual ~IProviderServices() = default;

    // Device path of the background pictures, ending in "\".
    virtual QString GetBackgroundsFolder() = 0;
    // The resource manager's NIGHT_MODE value (0 day, 1 night, 2 automatic) and, for the
    // automatic mode, whether it is day now.
    virtual int GetDisplayNightMode() = 0;
    virtual bool IsAutomaticDay() = 0;

    // The awards provider; false when there is none.
    virtual bool HasAwardsProvider() = 0;
    virtual int GetGeocacheAwardLevel() = 0;
    virtual int GetFirstAwardCounter() = 0;
    virtual bool IsAwardEarned(const QString& award) = 0;

    // The system manager's media root folder.
    virtual QString GetMediaRoot() = 0;

    // The main frame and the brightness pop-ups.
    virtual bool HasActiveWindow() = 0;
    // True when the product demonstration screen is showing and closes on this press.
    virtual bool CloseDemoScreenOnPress() = 0;
    virtual bool IsBrightnessPopupOpen() = 0;
    virtual bool IsLiteBrightnessPopupOpen() = 0;
    virtual void CloseBrightnessPopup() = 0;
    virtual void CloseLiteBrightnessPopup() = 0;
    virtual void OpenBrightnessPopup() = 0;
    virtual void OpenLiteBrightnessPopup(int level) = 0;
    virtual void ShowInfoPopup(const QString& text, const QString& icon) = 0;
    virtual void SaveMainFrameScreenshot() = 0;
    virtual void CloseApplicationWindows() = 0;
};

// Not owned; null brings back the defaults.
void SetProviderServices(IProviderServices* services);
IProviderServices& GetProviderServices();
