#include "ProgramProviderServices.h"

#include "ProductConfig.h"
#include "ProgramAwardsServices.h"
#include "TescaManager.h"

QString ProgramProviderServices::GetBackgroundsFolder() { return QStringLiteral("\\HDD\\APP\\Kestra\\Bkgd\\"); }
int ProgramProviderServices::GetDisplayNightMode() { return 0; }
bool ProgramProviderServices::IsAutomaticDay() { return true; }
bool ProgramProviderServices::HasAwardsProvider() { return ProgramAwards::HasProvider(); }
int ProgramProviderServices::GetGeocacheAwardLevel() { return ProgramAwards::GetGeocacheAwardLevel(); }
int ProgramProviderServices::GetFirstAwardCounter() { return ProgramAwards::GetFirstAwardCounter(); }
bool ProgramProviderServices::IsAwardEarned(const QString& award) { return ProgramAwards::IsAwardEarned(award); }
QString ProgramProviderServices::GetMediaRoot() { return QStringLiteral("INVALID"); }
bool ProgramProviderServices::HasActiveWindow() { return false; }
bool ProgramProviderServices::CloseDemoScreenOnPress() { return false; }
bool ProgramProviderServices::IsBrightnessPopupOpen() { return false; }
bool ProgramProviderServices::IsLiteBrightnessPopupOpen() { return false; }
void ProgramProviderServices::CloseBrightnessPopup() {}
void ProgramProviderServices::CloseLiteBrightnessPopup() {}
void ProgramProviderServices::OpenBrightnessPopup() {}
void ProgramProviderServices::OpenLiteBrightnessPopup(int) {}
void ProgramProviderServices::ShowInfoPopup(const QString&, const QString&) {}
void ProgramProviderServices::SaveMainFrameScreenshot() {}
void ProgramProviderServices::CloseApplicationWindows() {}

ProgramServicesInstallation::ProgramServicesInstallation(TescaManager& tesca) : m_tesca(&tesca)
{
    SetProviderServices(&m_services);
    if (ProductConfig::HasAwards())
        m_tesca->SetAwardsProviderMaker(&ProgramAwards::CreateProvider);
}

void ProgramServicesInstallation::Uninstall()
{
    if (m_tesca == nullptr)
        return;
    m_tesca->SetAwardsProviderMaker(nullptr);
    ProgramAwards::DestroyProvider();
    if (&GetProviderServices() == &m_services)
        SetProviderServices(nullptr);
    m_tesca = nullptr;
}
