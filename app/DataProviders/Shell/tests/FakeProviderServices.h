// The services of the later owners, answered as a test sets them and counting what was asked.
#pragma once

#include "ProviderServices.h"

#include <QSet>
#include <QStringList>

class FakeProviderServices : public IProviderServices {
public:
    FakeProviderServices() { SetProviderServices(this); }
    ~FakeProviderServices() override { SetProviderServices(nullptr); }

    QString GetBackgroundsFolder() override { return backgrounds; }
    int GetDisplayNightMode() override { return nightMode; }
    bool IsAutomaticDay() override { return automaticDay; }
    bool HasAwardsProvider() override { return awardsProvider; }
    int GetGeocacheAwardLevel() override { return awardLevel; }
    int GetFirstAwardCounter() override { return firstCounter; }
    bool IsAwardEarned(const QString& award) override { return earned.contains(award); }
    QString GetMediaRoot() override { return mediaRoot; }
    bool HasActiveWindow() override { return activeWindow; }
    bool CloseDemoScreenOnPress() override { return demoCloses; }
    bool IsBrightnessPopupOpen() override { return popupOpen; }
    bool IsLiteBrightnessPopupOpen() override { return litePopupOpen; }
    void CloseBrightnessPopup() override { popupOpen = false; calls << QStringLiteral("close"); }
    void CloseLiteBrightnessPopup() override { litePopupOpen = false; calls << QStringLiteral("close lite"); }
    void OpenBrightnessPopup() override { popupOpen = true; calls << QStringLiteral("open"); }
    void OpenLiteBrightnessPopup(int level) override
    {
        litePopupOpen = true;
        calls << QStringLiteral("open lite %1").arg(level);
    }
    void ShowInfoPopup(const QString& text, const QString& icon) override { calls << text + QLatin1Char(' ') + icon; }
    void SaveMainFrameScreenshot() override { calls << QStringLiteral("screenshot"); }
    void CloseApplicationWindows() override { calls << QStringLiteral("close windows"); }

    QString backgrounds = QStringLiteral("\\HDD\\APP\\Kestra\\Bkgd\\");
    int nightMode = 0;
    bool automaticDay = true;
    bool awardsProvider = false;
    int awardLevel = -1;
    int firstCounter = 0;
    QSet<QString> earned;
    QString mediaRoot = QStringLiteral("\\SD Card\\");
    bool activeWindow = true;
    bool demoCloses = false;
    bool popupOpen = false;
    bool litePopupOpen = false;
    QStringList calls;
};
