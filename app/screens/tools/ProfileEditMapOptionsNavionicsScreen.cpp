#include "ProfileEditMapOptionsNavionicsScreen.h"

#include "IProfileSettings.h"
#include "TescaContextMenu.h"

#include <QCoreApplication>
#include <QPixmap>

namespace {

constexpr int kContourLineSpacing = 34;
constexpr int kSafetyDepth = 35;
constexpr int kDepthUnits = 37;

const ProfileComboRow kRows[] = {
    {33, "comboChartBoundaries", &IProfileSettings::GetNavionicsChartBoundariesNames,
     &IProfileSettings::GetNavionicsChartBoundaries, SLOT(OnSelectedChartBoundaries(int))},
    {kContourLineSpacing, "comboContourLineSpacing", &IProfileSettings::GetNavionicsContourLineSpacingNames,
     &IProfileSettings::GetNavionicsContourLineSpacing, SLOT(OnSelectedContourLineSpacing(int))},
    {kSafetyDepth, "comboSafetyDepth", &IProfileSettings::GetNavionicsSafetyDepthNames,
     &IProfileSettings::GetNavionicsSafetyDepth, SLOT(OnSelectedSafetyDepth(int))},
    {36, "comboPresentation", &IProfileSettings::GetNavionicsPresentationNames,
     &IProfileSettings::GetNavionicsPresentation, SLOT(OnSelectedPresentation(int))},
    {kDepthUnits, "comboDepthUnits", &IProfileSettings::GetNavionicsDepthUnitsNames,
     &IProfileSettings::GetNavionicsDepthUnits, SLOT(OnSelectedDepthUnits(int))},
    {38, "comboHideCharts", &IProfileSettings::GetNavionicsHideChartsNames, &IProfileSettings::GetNavionicsHideCharts,
     SLOT(OnSelectedHideCharts(int))},
};

}  // namespace

ProfileEditMapOptionsNavionicsScreen::ProfileEditMapOptionsNavionicsScreen(QObject* ownerFlow, QWidget* parent)
    : ProfileKeyGroupPage(ownerFlow, parent, kKeyGroup, kRows)
{
}

ProfileEditMapOptionsNavionicsScreen::~ProfileEditMapOptionsNavionicsScreen() = default;

void ProfileEditMapOptionsNavionicsScreen::OnLayoutLoaded()
{
    ConnectBackAndRows(SLOT(OnProfileEditMapOptionsNavionicsBackClicked()));
    ConnectMenuAndShow();
}

void ProfileEditMapOptionsNavionicsScreen::OnProfileSettingsChanged(int key)
{
    // The contour and safety-depth lists are given in the depth unit; nothing else moves here.
    if (Settings() == nullptr || key != kDepthUnits)
        return;
    UpdateCombo(kContourLineSpacing);
    UpdateCombo(kSafetyDepth);
}

void ProfileEditMapOptionsNavionicsScreen::OnSelectedChartBoundaries(int index)
{
    Choose(&IProfileSettings::SetNavionicsChartBoundaries, index);
}
void ProfileEditMapOptionsNavionicsScreen::OnSelectedContourLineSpacing(int index)
{
    Choose(&IProfileSettings::SetNavionicsContourLineSpacing, index);
}
void ProfileEditMapOptionsNavionicsScreen::OnSelectedSafetyDepth(int index)
{
    Choose(&IProfileSettings::SetNavionicsSafetyDepth, index);
}
void ProfileEditMapOptionsNavionicsScreen::OnSelectedPresentation(int index)
{
    Choose(&IProfileSettings::SetNavionicsPresentation, index);
}
void ProfileEditMapOptionsNavionicsScreen::OnSelectedDepthUnits(int index)
{
    Choose(&IProfileSettings::SetNavionicsDepthUnits, index);
}
void ProfileEditMapOptionsNavionicsScreen::OnSelectedHideCharts(int index)
{
    Choose(&IProfileSettings::SetNavionicsHideCharts, index);
}

void ProfileEditMapOptionsNavionicsScreen::OnApplyToAllProfilesClicked()
{
    if (IProfileSettings* settings = Settings())
        settings->ApplyNavionicsToAllProfiles();
}

void ProfileEditMapOptionsNavionicsScreen::OnResetDefaultsClicked()
{
    // Without settings there is no group to name.
    if (IProfileSettings* settings = Settings())
        emit ResetDefaults(settings->GetKeyGroup(kKeyGroup), -1);
}

void ProfileEditMapOptionsNavionicsScreen::OnContextMenu()
{
    auto* ownerWidget = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(ownerWidget != nullptr ? ownerWidget : this);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Reset All.mif")),
                  QCoreApplication::translate("ProfileEditMapOptionsNavionicsScreen", "Reset Defaults"), this,
                  "1OnResetDefaultsClicked()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_ApplyToAllProfiles.mif")),
                  QCoreApplication::translate("ProfileEditMapOptionsNavionicsScreen", "Apply to All Profiles"), this,
                  "1OnApplyToAllProfilesClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
