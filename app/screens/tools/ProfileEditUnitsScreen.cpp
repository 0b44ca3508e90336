#include "ProfileEditUnitsScreen.h"

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "IProfileSettings.h"
#include "ProfileEditMapOptionsNavionicsScreen.h"
#include "ProfileEditMapOptionsScreen.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "ToolsFlowMngr.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>

namespace {

// The combos in the order the page fills them, with their lists and values.
const ProfileComboRow kRows[] = {
    {kNoProfileKey, "comboDistance", &IProfileSettings::GetDistanceUnitsNames,
     &IProfileSettings::GetDistanceUnits, nullptr},
    {kNoProfileKey, "comboSpeed", &IProfileSettings::GetSpeedUnitsNames, &IProfileSettings::GetSpeedUnits, nullptr},
    {kNoProfileKey, "comboElevation", &IProfileSettings::GetElevationUnitsNames,
     &IProfileSettings::GetElevationUnits, nullptr},
    {kNoProfileKey, "comboAreaUnits", &IProfileSettings::GetAreaUnitsNames, &IProfileSettings::GetAreaUnits, nullptr},
    {kNoProfileKey, "comboCurrency", &IProfileSettings::GetCurrencyUnitsNames,
     &IProfileSettings::GetCurrencyUnits, nullptr},
};

// The currency value as the editor hands it back: a number within the field's bounds. Anything
// else (an editor that let a broken text through) leaves the stored value as it was.
bool IsCurrencyValue(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value >= ProfileEditUnitsScreen::kCurrencyBottom && value <= ProfileEditUnitsScreen::kCurrencyTop;
}

}  // namespace

ProfileEditUnitsScreen::ProfileEditUnitsScreen(QObject* ownerFlow, QWidget* parent)
    : TescaBaseScreen(ownerFlow, parent, true)
{
    CorvanaControls::RegisterCoordinateTypes();
}

ProfileEditUnitsScreen::~ProfileEditUnitsScreen() = default;

void ProfileEditUnitsScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), SLOT(OnProfileEditUnitsBackClicked()));
    ConnectWidget(this, QStringLiteral("comboDistance"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedDistanceUnits(int)));
    ConnectWidget(this, QStringLiteral("comboSpeed"), SIGNAL(activated(int)), this, SLOT(OnSelectedSpeedUnits(int)));
    ConnectWidget(this, QStringLiteral("comboElevation"), SIGNAL(activated(int)), this,
                  SLOT(OnSelectedElevationUnits(int)));
    if (findChild<QWidget*>(QStringLiteral("comboAreaUnits")) != nullptr)
        ConnectWidget(this, QStringLiteral("comboAreaUnits"), SIGNAL(activated(int)), this,
                      SLOT(OnSelectedAreaUnits(int)));
    if (findChild<QWidget*>(QStringLiteral("comboCurrency")) != nullptr)
        ConnectWidget(this, QStringLiteral("comboCurrency"), SIGNAL(activated(int)), this,
                      SLOT(OnSelectedCurrency(int)));
    ConnectClicked(this, QStringLiteral("btnCurrencyValue"), this, SLOT(OnCurrencyValueInput()));
    ConnectClicked(this, QStringLiteral("btnApplyToAll"), this, SLOT(OnApplyToAllProfilesClicked()));
    // The menu button on the bar opens the page's one-item menu rather than doing nothing.
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenu()));
    if (CorvanaControls::IsKeypadNavigation())
        SetWidgetHidden(this, QStringLiteral("iconProfile"), true);

    GetSettingsRef();
    SetProfileSettings(GetProfileSettings());
    // Up and Down walk the page's column, not out of it into the bar below.
    if (CorvanaControls::IsKeypadNavigation())
        SetUpDownInScrollAreaOnly(true);
    ReleaseSettingsRef();
}

void ProfileEditUnitsScreen::SetProfileSettings(IProfileSettings* settings)
{
    m_settings.Set(settings);
    if (!IsLayoutLoaded() || settings == nullptr)
        return;
    ShowProfileIcon(this, settings);
    FillAllComboRows(this, settings, kRows);
    if (auto* text = findChild<CvnTextBox*>(QStringLiteral("txtCurrencyValue")))
        text->setContent(settings->GetCurrencyValue());
}

void ProfileEditUnitsScreen::OnSelectedDistanceUnits(int index)
{
    if (IProfileSettings* settings = Settings())
        settings->SetDistanceUnits(index);
}

void ProfileEditUnitsScreen::OnSelectedSpeedUnits(int index)
{
    if (IProfileSettings* settings = Settings())
        settings->SetSpeedUnits(index);
}

void ProfileEditUnitsScreen::OnSelectedElevationUnits(int index)
{
    if (IProfileSettings* settings = Settings())
        settings->SetElevationUnits(index);
}

void ProfileEditUnitsScreen::OnSelectedAreaUnits(int index)
{
    if (IProfileSettings* settings = Settings())
        settings->SetAreaUnits(index);
}

void ProfileEditUnitsScreen::OnSelectedCurrency(int index)
{
    if (IProfileSettings* settings = Settings())
        settings->SetCurrencyUnits(index);
}

void ProfileEditUnitsScreen::OnApplyToAllProfilesClicked()
{
    if (auto* button = findChild<QWidget*>(QStringLiteral("btnApplyToAll")))
        button->clearFocus();
    if (IProfileSettings* settings = Settings())
        settings->ApplyUnitsToAllProfiles();
}

void ProfileEditUnitsScreen::OnContextMenu()
{
    auto* ownerWidget = qobject_cast<QWidget*>(Owner());
    auto* menu = new TescaContextMenu(ownerWidget != nullptr ? ownerWidget : this);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_ApplyToAllProfiles.mif")),
                  QCoreApplication::translate("ProfileEditUnitsScreen", "Apply to All Profiles"), this,
                  "1OnApplyToAllProfilesClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void ProfileEditUnitsScreen::OnCurrencyValueInput()
{
    auto* text = findChild<CvnTextBox*>(QStringLiteral("txtCurrencyValue"));
    if (text == nullptr)
        return;
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (flow == nullptr)
        return;
    // The currency's display name; none for a stored index outside the list.
    QString title;
    if (IProfileSettings* settings = Settings()) {
        const QStringList names = settings->GetCurrencyUnitsNames();
        const int index = settings->GetCurrencyUnits();
        if (index >= 0 && index < names.size())
            title = names.at(index);
    }
    const CoordData request(cvnInputWidget::NUMERIC, text->content(), QString::fromLatin1(kCurrencyMask), 0, false,
                            false, kCurrencyTop, kCurrencyBottom, kCurrencyDecimals);
    connect(flow, SIGNAL(edited(InputType,QString)), this, SLOT(SaveCurrencyValue(InputType,QString)),
            Qt::UniqueConnection);
    connect(flow, SIGNAL(destroyed()), this, SLOT(setFocus()), Qt::UniqueConnection);
    connect(this, SIGNAL(editElev(int,CoordData,QString)), flow, SLOT(OnCoordEntryClicked(int,CoordData,QString)),
            Qt::UniqueConnection);
    emit editElev(0, request, title);
}

void ProfileEditUnitsScreen::SaveCurrencyValue(InputType, QString text)
{
    if (!IsCurrencyValue(text))
        return;
    IProfileSettings* settings = Settings();
    if (settings == nullptr)
        return;
    settings->SetCurrencyValue(text);
    SetWidgetText(this, QStringLiteral("txtCurrencyValue"), text);
}

void InstallProfileUnitsMapMakers()
{
    SetToolsScreenMaker(ToolsScreenKind::Units,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditUnitsScreen(flow, flow); });
    SetToolsScreenMaker(ToolsScreenKind::MapOptions,
                        [](QWidget* flow) -> TescaBaseScreen* { return new ProfileEditMapOptionsScreen(flow, flow); });
    SetToolsScreenMaker(ToolsScreenKind::MapOptionsNavionics, [](QWidget* flow) -> TescaBaseScreen* {
        return new ProfileEditMapOptionsNavionicsScreen(flow, flow);
    });
}
