// The program's answers to what the system settings, the file lists and the shell manager ask
// of later owners: the backgrounds folder of the interface's resource manager, the night mode
// and automatic day of the resource manager, the media root of the system manager, the awards
// over the program's provider, the brightness pop-ups, the info pop-up, the screenshot and the
// product demo over the main frame; before those owners exist, the defaults' answers. And what
// the common and profile settings ask: the routing profiles of the open maps, their marine
// charts, the formatter's currencies and the resource manager's language folder. Installed by
// main for the program's life, with the maker that creates the awards provider where the
// product has awards.
#pragma once

#include "ProviderServices.h"
#include "SettingsServices.h"

class TescaManager;

class ProgramProviderServices final : public IProviderServices {
public:
    QString GetBackgroundsFolder() override;
    int GetDisplayNightMode() override;
    bool IsAutomaticDay() override;
    bool HasAwardsProvider() override;
    int GetGeocacheAwardLevel() override;
    int GetFirstAwardCounter() override;
    bool IsAwardEarned(const QString& award) override;
    QString GetMediaRoot() override;
    bool HasActiveWindow() override;
    bool CloseDemoScreenOnPress() override;
    bool IsBrightnessPopupOpen() override;
    bool IsLiteBrightnessPopupOpen() override;
    void CloseBrightnessPopup() override;
    void CloseLiteBrightnessPopup() override;
    void OpenBrightnessPopup() override;
    void OpenLiteBrightnessPopup(int level) override;
    void ShowInfoPopup(const QString& text, const QString& icon) override;
    void SaveMainFrameScreenshot() override;
    void CloseApplicationWindows() override;
};

class ProgramSettingsServices final : public ISettingsServices {
public:
    QStringList GetCurrencyNames() override;
    // The service exists while the open maps carry marine charts (their stations' link).
    bool HasMapEngineService() override;
    bool HasMarineCharts() override;
    int GetMapDisplayState() override;
    // As the routing engine's profile table holds them, filled from the open maps.
    bool IsRoutingProfileAvailable(int profile) override;
    QString GetLanguageFolder() override;
};

// Installs the services and, where the product has awards, the awards maker; Uninstall (or the
// destructor) destroys the provider and takes both back. Before the system manager goes: the
// provider's last write and its data items need it.
class ProgramServicesInstallation {
public:
    explicit ProgramServicesInstallation(TescaManager& tesca);
    ~ProgramServicesInstallation() { Uninstall(); }
    ProgramServicesInstallation(const ProgramServicesInstallation&) = delete;
    ProgramServicesInstallation& operator=(const ProgramServicesInstallation&) = delete;

    void Uninstall();

private:
    TescaManager* m_tesca;
    ProgramProviderServices m_services;
    ProgramSettingsServices m_settingsServices;
};
