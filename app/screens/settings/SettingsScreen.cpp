#include "SettingsScreen.h"

#include "CvnList.h"
#include "CvnTextBox.h"
#include "ProductConfig.h"
#include "ScrollButtonsWidget.h"
#include "ToolsListItem.h"
#include "UIResourceManager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QListWidgetItem>
#include <QScrollBar>

namespace {

// Languages whose title is not set bold (Qt 4 numbers: Chinese, Japanese, Korean).
constexpr int kQt4Chinese = 25;
constexpr int kQt4Japanese = 59;
constexpr int kQt4Korean = 66;

// When an entry is on this model.
enum class When { Always, Kind1Or3, Barometer, NotKind3, NotKind0, Kind0, Compass };

struct Entry {
    When when;
    const char* caption;
    const char* icon;
    const char* slot;  // of the owner flow
};

const Entry kEntries[] = {
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Brightness & Volume"), ":/Icons/i_BrightnessVolume.mif",
     "1OnBrightnessVolumeClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Power"), ":/Icons/i_Power.mif", "1OnPowerClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Date & Time"), ":/Icons/i_Date & Time.mif",
     "1OnDateTimeClicked()"},
    {When::Kind1Or3, QT_TRANSLATE_NOOP("SettingsScreen", "Maps"), ":/Icons/i_Maps.mif", "1OnMapsClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Map Options"), ":/Icons/i_Maps.mif",
     "1OnProfileEditMapOptionsClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Units"), ":/Icons/i_Units.mif", "1OnProfileEditUnitsClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Tracks"), ":/Icons/i_Tracks.mif",
     "1OnProfileEditTracksClicked()"},
    {When::Barometer, QT_TRANSLATE_NOOP("SettingsScreen", "Calibrate Barometer/Altimeter"),
     ":/Icons/i_Calibrate Barometer Altimeter.mif", "1OnBaromCalibClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Alarms"), ":/Icons/i_Alarms.mif",
     "1OnProfileEditAlarmsClicked()"},
    {When::NotKind3, QT_TRANSLATE_NOOP("SettingsScreen", "Night Mode"), ":/Icons/i_Night Mode.mif",
     "1OnSettingsNightModeClicked()"},
    {When::NotKind0, QT_TRANSLATE_NOOP("SettingsScreen", "JoyStick"), ":/Icons/i_Joystick.mif", "1OnJoystickClicked()"},
    {When::Kind0, QT_TRANSLATE_NOOP("SettingsScreen", "Route Options"), ":/Icons/i_Route Options.mif",
     "1OnRouteOptionsClicked()"},
    {When::Kind0, QT_TRANSLATE_NOOP("SettingsScreen", "Assign Button Function"),
     ":/Icons/i_Assign Button Function.mif", "1OnAssignButtonFunctionClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Compass"), ":/Icons/i_Compass.mif", "1OnCompassClicked()"},
    {When::Compass, QT_TRANSLATE_NOOP("SettingsScreen", "Calibrate Compass"), ":/Icons/i_Compass.mif",
     "1OnCalibrateCompassClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Background"), ":/Icons/i_Background.mif",
     "1OnBackgroundClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Satellite"), ":/Icons/i_Satellite.mif",
     "1OnSatelliteClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "GPS"), ":/Icons/i_GPS.mif", "1OnGpsClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Navigation"), ":/Icons/i_Navigation.mif",
     "1OnNavigationClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Memory"), ":/Icons/i_Memory.mif", "1OnMemoryClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Connectivity"), ":/Icons/i_Connectivity.mif",
     "1OnConnectivityClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Diagnostics"), ":/Icons/i_Diagnostics.mif",
     "1OnDiagnosticsClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Language"), ":/Icons/i_Language.mif", "1OnLanguageClicked()"},
    {When::Always, QT_TRANSLATE_NOOP("SettingsScreen", "Product Information"), ":/Icons/i_ProductInfo.mif",
     "1OnProductInfoClicked()"},
};

// The devices of this system have neither sensor; the answers stay false whatever the
// ELECTRONIC_COMPASS and BAROMETER settings hold, so the calibration entries never show.
bool IsElectronicCompassEnabled() { return false; }
bool IsBarometerEnabled() { return false; }

struct Capabilities {
    bool compass = false;
    bool barometer = false;
};

bool EntryIsThere(When when, int kind, const Capabilities& capabilities)
{
    switch (when) {
    case When::Always:
        return true;
    case When::Kind1Or3:
        return kind == 1 || kind == 3;
    case When::Barometer:
        return capabilities.barometer;
    case When::NotKind3:
        return kind != 3;
    case When::NotKind0:
        return kind != 0;
    case When::Kind0:
        return kind == 0;
    case When::Compass:
        return capabilities.compass;
    }
    return false;
}

int CurrentQt4Language()
{
    if (UIResourceManager* resources = UIResourceManager::Instance())
        return resources->CurrentLanguage().qtLanguage;
    return LanguageInfo::kEnglish;
}

}  // namespace

SettingsScreen::SettingsScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true) {}

SettingsScreen::~SettingsScreen() = default;

CvnList* SettingsScreen::List() const { return findChild<CvnList*>(QStringLiteral("listSettings")); }

void SettingsScreen::OnLayoutLoaded()
{
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), Owner(), "1OnSettingsListBackClicked()");
    if (CvnList* list = List()) {
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SettingsScreen::OnScrollValueChanged);
        // The page count also changes when the list is first laid out, without a scroll.
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdatePageLabel(); });
        SetupScrollButtons(this, list);
    }
    FillList();
    if (CvnList* list = List())
        connect(list, &QAbstractItemView::clicked, this, &SettingsScreen::OnItemClicked);
}

void SettingsScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    // The rows it may point into are about to go.
    SetFocusedWidget(nullptr);
    FillList();
    if (auto* title = findChild<CvnTextBox*>(QStringLiteral("labelName"))) {
        QFont font = QApplication::font();
        font.setStyleStrategy(QFont::PreferAntialias);
        const int language = CurrentQt4Language();
        font.setBold(language != kQt4Chinese && language != kQt4Japanese && language != kQt4Korean);
        title->setFont(font);
    }
}

void SettingsScreen::FillList()
{
    CvnList* list = List();
    if (list != nullptr)
        list->clear();
    const Capabilities capabilities{IsElectronicCompassEnabled(), IsBarometerEnabled()};
    const int kind = ProductConfig::GetModelKind();
    for (const Entry& entry : kEntries) {
        if (EntryIsThere(entry.when, kind, capabilities))
            AddEntry(list, QCoreApplication::translate("SettingsScreen", entry.caption), entry.icon, entry.slot);
    }
    UpdatePageLabel();
}

void SettingsScreen::AddEntry(CvnList* list, const QString& caption, const char* icon, const char* slot)
{
    if (list == nullptr)
        return;
    auto* row = new ToolsListItem(list, caption, QString(), QLatin1String(icon));
    row->SetText(caption);
    row->SetTarget(Owner(), QByteArray(slot));
    list->AddWidgetItem(row);
}

void SettingsScreen::UpdatePageLabel() { ShowToolsListPage(this, List()); }

void SettingsScreen::OnScrollValueChanged(int) { UpdatePageLabel(); }

void SettingsScreen::OnItemClicked(const QModelIndex& index)
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    QListWidgetItem* item = list->item(index.row());
    auto* row = item != nullptr ? qobject_cast<ToolsListItem*>(list->itemWidget(item)) : nullptr;
    if (row != nullptr)
        row->Invoke();
}
