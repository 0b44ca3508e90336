#include "ToolsScreen.h"

#include "CKeySequenceHandler.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "ProductConfig.h"
#include "Qt4Values.h"
#include "ScrollButtonsWidget.h"
#include "ToolsDemo.h"
#include "TideStationLink.h"
#include "ToolsListItem.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QListWidgetItem>
#include <QScrollBar>

namespace {

// Languages whose bold cut is left off the title (Qt 4 numbers: Chinese, Japanese, Korean).
constexpr int kQt4Chinese = 25;
constexpr int kQt4Japanese = 59;
constexpr int kQt4Korean = 66;

constexpr int kNoAntialias = 128;

// The product's rows, in menu order, and when each is there.
enum class When { Always, Profiles, NotKind2, Awards, NotKind3, Marine, Kind0, Demo };

struct MenuRow {
    When when;
    const char* icon;
    const char* text;
    const char* slot;  // of the flow; the demo row's is this screen's
};

const MenuRow kRows[] = {
    {When::Always, ":/Icons/i_settings.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Settings"), "1OnSettingsClicked()"},
    {When::Profiles, ":/Icons/i_Profiles.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Profiles"), "1OnProfilesClicked()"},
    {When::Always, ":/Icons/i_TripSummary.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Track Summary"),
     "1OnTripSummaryClicked()"},
    {When::NotKind2, ":/Icons/i_assignlocation_Geocache.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Geocache Summary"),
     "1OnGeocacheSummaryClicked()"},
    {When::Awards, ":/Icons/i_Blue_Ribbon.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Awards"),
     "1OnGeocacheAwardsClicked()"},
    {When::Always, ":/Icons/i_WaypointProjection.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Waypoint Projection"),
     "1OnWaypointProjectionClicked()"},
    {When::NotKind3, ":/Icons/i_FishHunt.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Fish & Hunt"), "1OnFishHuntClicked()"},
    {When::NotKind3, ":/Icons/i_Sun_Moon.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Sun & Moon"), "1OnSunMoonClicked()"},
    {When::Marine, ":/Icons/i_Tides38.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Tides"), "1OnTidesClicked()"},
    {When::Marine, ":/Icons/i_Currents38.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Currents"), "1OnCurrentsClicked()"},
    {When::Kind0, ":/Icons/i_GeoFencing.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Geofencing"), "1OnGeoFencingClicked()"},
    {When::NotKind3, ":/Icons/i_AreaCalculation.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Area Calculation"),
     "1OnAreaCalculationClicked()"},
    {When::Kind0, ":/Icons/i_Alarms.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Alarm Clock"), "1OnAlarmClockClicked()"},
    {When::Always, ":/Icons/i_Tutorial.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Help"), "1OnHelpClicked()"},
    {When::Demo, ":/Icons/i_Demo_Mode.mif", nullptr, "1demoModeChanged()"},
    {When::Always, ":/Icons/i_ScreenCapture.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Screen Capture"),
     "1OnScreenCaptureClicked()"},
    {When::Always, ":/Icons/i_OwnerInformation.mif", QT_TRANSLATE_NOOP("ToolsScreen", "Owner Information"),
     "1OnOwnerInfoClicked()"},
};

// The charts' stations come with their link: the tide and current rows show while the open maps
// carry stations.
bool IsMarineChartServiceAvailable() { return GetTideStationLink() != nullptr; }

bool RowIsThere(When when)
{
    const int kind = ProductConfig::GetModelKind();
    switch (when) {
    case When::Always:
        return true;
    case When::Profiles:
        return ProductConfig::HasProfiles();
    case When::NotKind2:
        return kind != 2;
    case When::Awards:
        return ProductConfig::HasAwards();
    case When::NotKind3:
        return kind != 3;
    case When::Marine:
        return IsMarineChartServiceAvailable();
    case When::Kind0:
        return kind == 0;
    case When::Demo:
        return ProductConfig::HasDemoMode();
    }
    return false;
}

int CurrentQt4Language()
{
    if (UIResourceManager* resources = UIResourceManager::Instance())
        return resources->CurrentLanguage().qtLanguage;
    return LanguageInfo::kEnglish;
}

QString FontFamily() { return UIResourceManager::GetFontFamily(CurrentQt4Language()); }

ToolsListItem* RowWidget(CvnList* list, QListWidgetItem* item)
{
    if (list == nullptr || item == nullptr)
        return nullptr;
    return qobject_cast<ToolsListItem*>(list->itemWidget(item));
}

}  // namespace

const QList<int>& ToolsScreen::HiddenMenuKeys()
{
    static const QList<int> keys = {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left};
    return keys;
}

bool IsProductDemoRunning() { return FindProductDemoScreen() != nullptr; }

ToolsScreen::ToolsScreen(QWidget* parent, QObject* ownerFlow) : TescaBaseScreen(ownerFlow, parent, true)
{
    m_keys = new CKeySequenceHandler(HiddenMenuKeys(), this);
    CKeySequenceHandler::Install(m_keys, this);
    if (ownerFlow != nullptr)
        connect(m_keys, SIGNAL(sigSequenceDetected()), ownerFlow, SLOT(OnHiddenMenuKeySequenceDetected()));
}

ToolsScreen::~ToolsScreen() = default;

CvnList* ToolsScreen::List() const { return findChild<CvnList*>(QStringLiteral("listTools")); }

void ToolsScreen::OnLayoutLoaded()
{
    QObject* flow = Owner();
    ConnectWidget(this, QStringLiteral("btnBack"), SIGNAL(clicked()), flow, SLOT(OnToolsBackClicked()));
    if (auto* label = findChild<QWidget*>(QStringLiteral("labelName")))
        InstallClickForwarder(label, flow, nullptr, "1OnLabelNameClicked()", true);
    if (CvnList* list = List()) {
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ToolsScreen::OnScrollValueChanged);
        // The page count changes when the list is laid out, without a scroll.
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { UpdatePageCounter(); });
        connect(list, &QAbstractItemView::clicked, this, qOverload<const QModelIndex&>(&ToolsScreen::OnItemClicked));
        SetupScrollButtons(this, list);
    }
    BuildList();
    UpdateProfileRow();
}

void ToolsScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    SetFocusedWidget(nullptr);
    BuildList();
    UpdateProfileRow();
    if (auto* label = findChild<CvnTextBox*>(QStringLiteral("labelName"))) {
        QFont font = QApplication::font();
        font.setStyleStrategy(static_cast<QFont::StyleStrategy>(kNoAntialias));
        const int language = CurrentQt4Language();
        font.setBold(language != kQt4Chinese && language != kQt4Japanese && language != kQt4Korean);
        label->setFont(font);
    }
}

void ToolsScreen::AddRow(CvnList* list, const char* icon, const QString& name, const char* text, QObject* receiver,
                         const char* slot)
{
    auto* row = new ToolsListItem(list, name, QString(), QLatin1String(icon));
    row->SetText(QLatin1String(text));
    row->SetTarget(receiver, QByteArray(slot));
    list->AddWidgetItem(row);
    if (receiver == this)
        m_demoRow = row;
}

void ToolsScreen::BuildList()
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    list->clear();
    m_demoRow = nullptr;
    const QString wrapper = QStringLiteral("<font face ='%1'>").arg(FontFamily()) + QStringLiteral("%1</font>");
    for (const MenuRow& row : kRows) {
        if (!RowIsThere(row.when))
            continue;
        if (row.when == When::Demo) {
            AddRow(list, row.icon, QString(), "", this, row.slot);
            SetDemoRowText(IsProductDemoRunning());
            continue;
        }
        QString name = QCoreApplication::translate("ToolsScreen", row.text);
        if (row.when == When::Profiles)
            name = wrapper.arg(name);
        AddRow(list, row.icon, name, row.text, Owner(), row.slot);
    }
    UpdatePageCounter();
}

void ToolsScreen::SetDemoRowText(bool running)
{
    if (m_demoRow == nullptr)
        return;
    m_demoRow->SetName(running ? tr("Stop Product Demo") : tr("Play Product Demo"));
}

void ToolsScreen::demoModeChanged()
{
    const bool running = IsProductDemoRunning();
    // The row shows what the next click will do.
    SetDemoRowText(!running);
    InvokeBySignature(Owner(), running ? "1OnStopDemoClicked()" : "1OnPlayDemoClicked()");
}

void ToolsScreen::UpdateProfileRow()
{
    CvnList* list = List();
    if (list == nullptr || !ProductConfig::HasProfiles())
        return;
    ToolsListItem* row = RowWidget(list, list->item(1));
    if (row == nullptr)
        return;
    const QString name = m_settings != nullptr ? m_settings->GetActiveProfileName() : QString();
    row->SetValue(QStringLiteral("<font face ='%1'>%2</font>").arg(FontFamily(), name));
}

void ToolsScreen::UpdatePageCounter()
{
    ShowToolsListPage(this, List());
}

void ToolsScreen::OnScrollValueChanged(int)
{
    UpdatePageCounter();
}

void ToolsScreen::OnItemClicked(QListWidgetItem* item)
{
    if (ToolsListItem* row = RowWidget(List(), item))
        row->Invoke();
}

void ToolsScreen::OnItemClicked(const QModelIndex& index)
{
    CvnList* list = List();
    if (list == nullptr)
        return;
    OnItemClicked(list->item(index.row()));
}
