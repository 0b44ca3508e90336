#include "ProfileEditMapOptionsScreen.h"

#include "CvnIcon.h"
#include "IProfileSettings.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QScrollArea>

namespace {

// One combo box of the page: its profile key, its name, its list and value, and its slot.
struct ComboRow {
    int key;
    const char* combo;
    QStringList (IProfileSettings::*names)();
    int (IProfileSettings::*value)();
    const char* slot;
};

constexpr int kMapViewMode = 7;
constexpr int kMapOrientation = 8;
// The model kind that offers "Apply to All Profiles" here.
constexpr int kApplyToAllModelKind = 0;

// In the order the page connects them.
const ComboRow kRows[] = {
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

const ComboRow* RowOf(int key)
{
    for (const ComboRow& row : kRows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

}  // namespace

ProfileEditMapOptionsScreen::ProfileEditMapOptionsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    qRegisterMetaType<IProfileSettings**>("IProfileSettings**");
}

ProfileEditMapOptionsScreen::~ProfileEditMapOptionsScreen() = default;

IProfileSettings* ProfileEditMapOptionsScreen::Settings() const
{
    // A settings object that is a Qt object may be rebuilt (and the old one deleted) when the
    // edited profile changes.
    return m_guarded && m_settingsObject.isNull() ? nullptr : m_settings;
}

void ProfileEditMapOptionsScreen::OnLayoutLoaded()
{
    if (auto* area = findChild<QScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, area);
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(),
                  SLOT(OnProfileEditMapOptionsBackClicked()));
    if (findChild<QWidget*>(QStringLiteral("btnNavionicsChartOptions")) != nullptr)
        ConnectWidget(this, QStringLiteral("btnNavionicsChartOptions"), SIGNAL(clicked()), Owner(),
                      SLOT(OnProfileEditMapOptionsNavionicsClicked()));
    for (const ComboRow& row : kRows) {
        if (findChild<QComboBox*>(QLatin1String(row.combo)) != nullptr)
            ConnectWidget(this, QLatin1String(row.combo), SIGNAL(activated(int)), this, row.slot);
    }
    // The custom choice opens the owner's category selection.
    if (findChild<QComboBox*>(QStringLiteral("comboPOI")) != nullptr)
        ConnectWidget(this, QStringLiteral("comboPOI"), SIGNAL(activated(int)), Owner(), SLOT(OnSelectedPOI(int)));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (Owner() != nullptr)
        connect(this, SIGNAL(ResetDefaults(QVector<int>,int)), Owner(), SLOT(OnResetDefaults(QVector<int>,int)),
                Qt::UniqueConnection);
    Refresh(Owner());
}

void ProfileEditMapOptionsScreen::QuerySettings(QObject* provider)
{
    IProfileSettings* found = nullptr;
    InvokeBySignature(provider, "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &found));
    m_settings = found;
    m_settingsObject = KeepSettingsObject(found);
    m_guarded = m_settingsObject != nullptr;
}

bool ProfileEditMapOptionsScreen::Refresh(QObject* provider)
{
    QuerySettings(provider);
    UpdateAll();
    return Settings() != nullptr;
}

void ProfileEditMapOptionsScreen::UpdateAll()
{
    QuerySettings(Owner());
    IProfileSettings* settings = Settings();
    if (settings == nullptr)
        return;
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconProfile")))
        icon->setImage(QPixmap(settings->GetProfileIcon()));
    for (int key : settings->GetKeyGroup(kKeyGroup))
        UpdateCombo(key);
    SetWidgetHidden(this, QStringLiteral("btnNavionicsChartOptions"), !settings->HasNavionicsCharts());
    settings->ConnectProfileSettingsChanged(this, SLOT(OnProfileSettingsChanged(int)));
}

void ProfileEditMapOptionsScreen::UpdateCombo(int key)
{
    IProfileSettings* settings = Settings();
    const ComboRow* row = RowOf(key);
    if (settings == nullptr || row == nullptr)
        return;
    if (auto* combo = findChild<QComboBox*>(QLatin1String(row->combo)))
        FillComboBox(combo, (settings->*row->names)(), (settings->*row->value)());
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

void ProfileEditMapOptionsScreen::Choose(void (IProfileSettings::*setter)(int), int index)
{
    if (IProfileSettings* settings = Settings())
        (settings->*setter)(index);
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
