#include "ProviderServices.h"

namespace {

class NoServices final : public IProviderServices {
public:
    QString GetBackgroundsFolder() override { return QStringLiteral("\\HDD\\APP\\Kestra\\Bkgd\\"); }
    int GetDisplayNightMode() override { return 0; }
    bool IsAutomaticDay() override { return true; }
    bool HasAwardsProvider() override { return false; }
    int GetGeocacheAwardLevel() override { return -1; }
    int GetFirstAwardCounter() override { return 0; }
    bool IsAwardEarned(const QString&) override { return false; }
    QString GetMediaRoot() override { return QStringLiteral("INVALID"); }
    bool HasActiveWindow() override { return false; }
    bool CloseDemoScreenOnPress() override { return false; }
    bool IsBrightnessPopupOpen() override { return false; }
    bool IsLiteBrightnessPopupOpen() override { return false; }
    void CloseBrightnessPopup() override {}
    void CloseLiteBrightnessPopup() override {}
    void OpenBrightnessPopup() override {}
    void OpenLiteBrightnessPopup(int) override {}
    void ShowInfoPopup(const QString&, const QString&) override {}
    void SaveMainFrameScreenshot() override {}
    void CloseApplicationWindows() override {}
};

IProviderServices* g_services = nullptr;

}  // namespace

void SetProviderServices(IProviderServices* services)
{
    g_services = services;
}

IProviderServices& GetProviderServices()
{
    static NoServices none;
    return g_services != nullptr ? *g_services : none;
}
