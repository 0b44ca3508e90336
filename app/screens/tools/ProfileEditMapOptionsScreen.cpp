#include "ProfileEditMapOptionsScreen.h"

#include "IProfileSettings.h"
#include "ProductConfig.h"
#include "TescaContextMenu.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>

namespace {

constexpr int kMapViewMode = 7;
constexpr int kMapOrientation = 8;
// The model kind that offers "Apply to All Profiles" here.
constexpr int kApplyToAllModelKind = 0;

// In the order the page connects them.
const ProfileComboRow kRows[] = {
    {kMapViewMode, "comboMapView", &IProfileSettings::GetMapViewModeNames, &IProfileSettings::GetMapViewMode,
     SLOT(OnSelectedMapView(int))},
    {kMapOrientation, "comboOrientation", &IProfileSettings::GetMapOrientationNames, &IProfileSettings::GetMapOrientation,
     SLOT(OnSelectedMapOrientation(int))},
    {9, "comboQuickInfo", &IProfileSettings::GetQuickInfoNames, &IProfileSettings::GetQuickInfo,
     SLOT(OnSelectedQuickInfo(int))},
    {10, "comboQuickInfoStyle", &IProfileSettings::GetQuickInfoStyleNames, &IProfileSettings::GetQuickInfoStyle,
     SLOT(OnSelectedQuickInfoStyle(int))},
    {11, "comboMapFields", &IProfileSettings::GetMapFieldsNames, &IProfileSettings::GetMapFields,
     SLOT(OnSelectedMapFields(int))},
    {17, "comboPosDestLine", &IProfileSettings::GetPositionDestinationLineNames,
     &IProfileSettings::GetPositionDestinationLine, SLOT(OnSelectedPosDestLine(int))},
    {18, "comboOriginDestLine", &IProfileSettings::GetOriginDestinationLineNames,
     &IProfileSettings::GetOriginDestinationLine, SLOT(OnSelectedOriginDestLine(int))},
    {19, "comboTopoLines", &IProfileSettings::GetTopoLinesNames, &IProfileSettings::GetTopoLines,
     SLOT(OnSelectedTopoLines(int))},
    {20, "comboShadedRelief", &IProfileSettings::GetShadedReliefNames, &IProfileSettings::GetShadedRelief,
     SLOT(OnSelectedShadedRelief(int))},
    {22, "comboShowTracks", &IProfileSettings::GetShowTracksNames, &IProfileSettings::GetShowTracks,
     SLOT(OnSelectedShowTracks(int))},
    {24, "comboMapDetail", &IProfileSettings::GetMapDetailNames, &IProfileSettings::GetMapDetail,
     SLOT(OnSelectedMapDetail(int))},
    {31, "comboMapDrawMode", &IProfileSettings::GetMapDrawModeNames, &IProfileSettings::GetMapDrawMode,
     SLOT(OnSelectedMapDrawMode(int))},
    {26, "comboGeocaches", &IProfileSettings::GetShowGeocachesNames, &IProfileSettings::GetShowGeocaches,
     SLOT(OnSelectedGeocaches(int))},
    {27, "comboGeocachesFilter", &IProfileSettings::GetShowGeocachesFilterNames,
     &IProfileSettings::GetShowGeocachesFilter, SLOT(OnSelectedGeocachesFilter(int))},
    {25, "comboWaypoints", &IProfileSettings::GetShowWaypointsNames, &IProfileSettings::GetShowWaypoints,
     SLOT(OnSelectedWayPoints(int))},
    {28, "comboPOI", &IProfileSettings::GetShowPoiNames, &IProfileSettings::GetShowPoi, SLOT(OnSelectedPOI(int))},
    {32, "comboCurLocIcon", &IProfileSettings::GetCurrentLocationIconNames, &IProfileSettings::GetCurrentLocationIcon,
     SLOT(OnSelectedCurLocIcon(int))},
    {16, "comboAutoZoom", &IProfileSettings::GetMapAutoZoomNames, &IProfileSettings::GetMapAutoZoom,
     SLOT(OnSelectedAutoZoom(int))},
    {21, "comboShowMediaPoints", &IProfileSettings::GetShowMediaPointsNames, &IProfileSettings::GetShowMediaPoints,
     SLOT(OnShowMediaPoints(int))},
};

}  // namespace

ProfileEditMapOptionsScreen::ProfileEditMapOptionsScreen(QObject* ownerFlow, QWidget* parent)
    : ProfileKeyGroupPage(ownerFlow, parent, kKeyGroup, kRows)
{
}

ProfileEditMapOptionsScreen::~ProfileEditMapOptionsScreen() = default;

void ProfileEditMapOptionsScreen::OnLayoutLoaded()
{
    ConnectBackAndRows(SLOT(OnProfileEditMapOptionsBackClicked()));
    if (findChild<QWidget*>(QStringLiteral("btnNavionicsChartOptions")) != nullptr)
        ConnectWidget(this, QStringLiteral("btnNavionicsChartOptions"), SIGNAL(clicked()), Owner(),
                      SLOT(OnProfileEditMapOptionsNavionicsClicked()));
    // The custom choice opens the owner's category selection.
    if (findChild<QComboBox*>(QStringLiteral("comboPOI")) != nullptr)
        ConnectWidget(this, QStringLiteral("comboPOI"), SIGNAL(activated(int)), Owner(), SLOT(OnSelectedPOI(int)));
    ConnectMenuAndShow();
    // Up and Down walk the page's column, not out of it into the bar below.
    SetUpDownInScrollAreaOnly(true);
}

bool ProfileEditMapOptionsScreen::UpdateAll()
{
    m_settings.Query(Owner());
    if (!ProfileKeyGroupPage::UpdateAll())
        return false;
    SetWidgetHidden(this, QStringLiteral("btnNavionicsChartOptions"), !Settings()->HasNavionicsCharts());
    return true;
}

void ProfileEditMapOptionsScreen::OnProfileSettingsChanged(int key)
{
    if (Settings() == nullptr)
        return;
    // The orientation's list and value follow the view mode.
    if (key == kMapViewMode)
        UpdateCombo(kMapOrientation);
    UpdateCombo(key);
}

void ProfileEditMapOptionsScreen::OnSelectedMapView(int index) { Choose(&IProfileSettings::SetMapViewMode, index); }
void ProfileEditMapOptionsScreen::OnSelectedMapOrientation(int index)
{
    Choose(&IProfileSettings::SetMapOrientation, index);
}
void ProfileEditMapOptionsScreen::OnSelectedQuickInfo(int index) { Choose(&IProfileSettings::SetQuickInfo, index); }
void ProfileEditMapOptionsScreen::OnSelectedQuickInfoStyle(int index)
{
    Choose(&IProfileSettings::SetQuickInfoStyle, index);
}
void ProfileEditMapOptionsScreen::OnSelectedMapFields(int index) { Choose(&IProfileSettings::SetMapFields, index); }
void ProfileEditMapOptionsScreen::OnSelectedPosDestLine(int index)
{
    Choose(&IProfileSettings::SetPositionDestinationLine, index);
}
void ProfileEditMapOptionsScreen::OnSelectedOriginDestLine(int index)
{
    Choose(&IProfileSettings::SetOriginDestinationLine, index);
}
void ProfileEditMapOptionsScreen::OnSelectedTopoLines(int index) { Choose(&IProfileSettings::SetTopoLines, index); }
void ProfileEditMapOptionsScreen::OnSelectedShadedRelief(int index)
{
    Choose(&IProfileSettings::SetShadedRelief, index);
}
void ProfileEditMapOptionsScreen::OnSelectedShowTracks(int index) { Choose(&IProfileSettings::SetShowTracks, index); }
void ProfileEditMapOptionsScreen::OnSelectedMapDetail(int index) { Choose(&IProfileSettings::SetMapDetail, index); }
void ProfileEditMapOptionsScreen::OnSelectedMapDrawMode(int index)
{
    Choose(&IProfileSettings::SetMapDrawMode, index);
}
void ProfileEditMapOptionsScreen::OnSelectedGeocaches(int index)
{
    Choose(&IProfileSettings::SetShowGeocaches, index);
}
void ProfileEditMapOptionsScreen::OnSelectedGeocachesFilter(int index)
{
    Choose(&IProfileSettings::SetShowGeocachesFilter, index);
}
void ProfileEditMapOptionsScreen::OnSelectedWayPoints(int index)
{
    Choose(&IProfileSettings::SetShowWaypoints, index);
}
void ProfileEditMapOptionsScreen::OnSelectedPOI(int index) { Choose(&IProfileSettings::SetShowPoi, index); }
void ProfileEditMapOptionsScreen::OnSelectedCurLocIcon(int index)
{
    Choose(&IProfileSettings::SetCurrentLocationIcon, index);
}
void ProfileEditMapOptionsScreen::OnSelectedAutoZoom(int index) { Choose(&IProfileSettings::SetMapAutoZoom, index); }
void ProfileEditMapOptionsScreen::OnShowMediaPoints(int index) { Choose(&IProfileSettings::SetShowMediaPoints, index); }

void ProfileEditMapOptionsScreen::OnApplyToAllProfilesClicked()
{
    if (IProfileSettings* settings = Settings())
        settings->ApplyMapOptionsToAllProfiles();
}

void ProfileEditMapOptionsScreen::OnResetDefaultsClicked()
{
    // Without settings there is no group to name.
    if (IProfileSettings* settings = Settings())
        emit ResetDefaults(settings->GetKeyGroup(kKeyGroup), -1);
}

void ProfileEditMapOptionsScreen::OnContextMenu()
{
    auto* ownerWidget = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(ownerWidget != nullptr ? ownerWidget : this);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Reset All.mif")),
                  QCoreApplication::translate("ProfileEditMapOptionsScreen", "Reset Defaults"), this,
                  "1OnResetDefaultsClicked()", 0);
    if (ProductConfig::GetModelKind() == kApplyToAllModelKind)
        menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_ApplyToAllProfiles.mif")),
                      QCoreApplication::translate("ProfileEditMapOptionsScreen", "Apply to All Profiles"), this,
                      "1OnApplyToAllProfilesClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
