#include "ProfileEditMapOptionsNavionicsScreen.h"

#include "CvnIcon.h"
#include "IProfileSettings.h"
#include "ScrollButtonsWidget.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QScrollArea>

namespace {

struct ComboRow {
    int key;
    const char* combo;
    QStringList (IProfileSettings::*names)();
    int (IProfileSettings::*value)();
    const char* slot;
};

constexpr int kContourLineSpacing = 34;
constexpr int kSafetyDepth = 35;
constexpr int kDepthUnits = 37;

const ComboRow kRows[] = {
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

const ComboRow* RowOf(int key)
{
    for (const ComboRow& row : kRows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

}  // namespace

ProfileEditMapOptionsNavionicsScreen::ProfileEditMapOptionsNavionicsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    qRegisterMetaType<IProfileSettings**>("IProfileSettings**");
}

ProfileEditMapOptionsNavionicsScreen::~ProfileEditMapOptionsNavionicsScreen() = default;

IProfileSettings* ProfileEditMapOptionsNavionicsScreen::Settings() const
{
    // A settings object that is a Qt object may be rebuilt (and the old one deleted) when the
    // edited profile changes.
    return m_guarded && m_settingsObject.isNull() ? nullptr : m_settings;
}

void ProfileEditMapOptionsNavionicsScreen::OnLayoutLoaded()
{
    if (auto* area = findChild<QScrollArea*>(QStringLiteral("scrollArea")))
        SetupScrollButtons(this, area);
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(),
                  SLOT(OnProfileEditMapOptionsNavionicsBackClicked()));
    for (const ComboRow& row : kRows) {
        if (findChild<QComboBox*>(QLatin1String(row.combo)) != nullptr)
            ConnectWidget(this, QLatin1String(row.combo), SIGNAL(activated(int)), this, row.slot);
    }
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (Owner() != nullptr)
        connect(this, SIGNAL(ResetDefaults(QVector<int>,int)), Owner(), SLOT(OnResetDefaults(QVector<int>,int)),
                Qt::UniqueConnection);
    Refresh(Owner());
}

bool ProfileEditMapOptionsNavionicsScreen::Refresh(QObject* provider)
{
    IProfileSettings* found = nullptr;
    InvokeBySignature(provider, "1QueryInterface(IProfileSettings**)", Q_ARG(IProfileSettings**, &found));
    m_settings = found;
    m_settingsObject = KeepSettingsObject(found);
    m_guarded = m_settingsObject != nullptr;
    UpdateAll();
    return Settings() != nullptr;
}

void ProfileEditMapOptionsNavionicsScreen::UpdateAll()
{
    IProfileSettings* settings = Settings();
    if (settings == nullptr)
        return;
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconProfile")))
        icon->setImage(QPixmap(settings->GetProfileIcon()));
    for (int key : settings->GetKeyGroup(kKeyGroup))
        UpdateCombo(key);
    settings->ConnectProfileSettingsChanged(this, SLOT(OnProfileSettingsChanged(int)));
}

void ProfileEditMapOptionsNavionicsScreen::UpdateCombo(int key)
{
    IProfileSettings* settings = Settings();
    const ComboRow* row = RowOf(key);
    if (settings == nullptr || row == nullptr)
        return;
    if (auto* combo = findChild<QComboBox*>(QLatin1String(row->combo)))
        FillComboBox(combo, (settings->*row->names)(), (settings->*row->value)());
}

void ProfileEditMapOptionsNavionicsScreen::OnProfileSettingsChanged(int key)
{
    // The contour and safety-depth lists are given in the depth unit; nothing else moves here.
    if (Settings() == nullptr || key != kDepthUnits)
        return;
    UpdateCombo(kContourLineSpacing);
    UpdateCombo(kSafetyDepth);
}

void ProfileEditMapOptionsNavionicsScreen::Choose(void (IProfileSettings::*setter)(int), int index)
{
    if (IProfileSettings* settings = Settings())
        (settings->*setter)(index);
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
