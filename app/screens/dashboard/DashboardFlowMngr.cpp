#include "DashboardFlowMngr.h"

#include "CSunMoonProvider.h"
#include "CompassDataProvider.h"
#include "CorvanaControls.h"
#include "CvnDashboardDataFieldsBar.h"
#include "DashboardBarometerPages.h"
#include "DashboardCompassPages.h"
#include "DashboardLinks.h"
#include "DashboardMenuScreen.h"
#include "DashboardNavFieldsPages.h"
#include "ExecMessageBoxFlow.h"
#include "ICommonSettings.h"
#include "InterfaceNames.h"
#include "NavInfoTripReset.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "TescaContextMenu.h"
#include "TescaMainFrame.h"
#include "TescaMessageBox.h"
#include "ToolsUIServer.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"

#include <QMetaObject>
#include <QPixmap>

#include <array>
#include <iterator>

namespace {

// The animated show of a page and the animated hide on leaving.
constexpr int kShowTransition = 8;
constexpr int kHideTransition = 1;
constexpr int kTransitionMs = 400;

// The active track needs two points for a profile.
constexpr int kMinProfilePoints = 2;
constexpr int kMessageTimeoutMs = 600000;

// The navigation-information component's reset commands and the groups each clears.
struct Reset {
    uint32_t item;
    uint32_t mask;
};
constexpr uint32_t kResetCurrentTrip = 0x04001001;
constexpr uint32_t kResetCumulativeTrip = 0x04001002;
constexpr uint32_t kResetMaskBits = 0x3F;
constexpr std::array<Reset, 3> kResets = {{
    {kResetCurrentTrip, 0x02},     // 0: trip odometer
    {kResetCumulativeTrip, 0x02},  // 1: odometer
    {kResetCurrentTrip, 0x3D},     // 2: trip time
}};

bool IsFlow(const QWidget* page)
{
    return qobject_cast<const UIFlowMngr*>(page) != nullptr;
}

// A link made again goes to the end of the sender's list, and is never made twice.
void Relink(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    QObject::disconnect(sender, signal, receiver, method);
    QObject::connect(sender, signal, receiver, method);
}

// The page comes in with the animation, which shows it plainly while animations are off.
void ShowAnimated(QWidget* page)
{
    WidgetsTransition::Start(page, kShowTransition, kTransitionMs);
}

}  // namespace

DashboardFlowMngr::DashboardFlowMngr()
    // The settings reference comes before the providers, which read settings as they are made.
    : UIFlowMngr(nullptr), m_settingsRef((GetSettingsRef(), true)), m_compass(std::make_unique<CompassDataProvider>()),
      m_sunMoon(std::make_unique<CSunMoonProvider>())
{
    // The compass provider keeps the flow's sun and moon provider as its owner's word.
    m_compass->SetUserValue(static_cast<ISunMoonProvider*>(m_sunMoon.get()));
}

DashboardFlowMngr::~DashboardFlowMngr()
{
    // The pages use the providers below up to their last moment: they go first.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QWidget>& child : children)
        delete child.data();
    m_sunMoon.reset();
    m_compass.reset();
    if (m_settingsRef)
        ReleaseSettingsRef();
}

void DashboardFlowMngr::Start()
{
    ICommonSettings* common = GetCommonSettings();
    int page = common != nullptr ? common->GetDashIconPos() : PageDashboard;
    if (ProductConfig::GetModelKind() == 3 && page != PageCompass && page != PageDashboard)
        page = PageCompass;
    if (static_cast<unsigned>(page) > PageAltimeter)
        page = PageDashboard;
    ShowPage(page);
}

void DashboardFlowMngr::ShowPage(int page)
{
    switch (page) {
    case PageRoadCompass: OnCtxMenuRoadCompass(); break;
    case PageCompass: OnCtxMenuCompass(); break;
    case PageDashboard: OnCtxMenuDashboard(); break;
    case PageProfiles: OnCtxMenuProfiles(); break;
    case PageSatelliteInfo: OnCtxMenuSatelliteInfo(); break;
    case PageNavFieldsOnly: OnCtxMenuNavFieldsOnly(); break;
    case PageStripCompass: OnCtxMenuStripCompass(); break;
    case PageBarometer: OnCtxMenuBarometer(); break;
    case PageAltimeter: OnCtxMenuAltimeter(); break;
    default: break;
    }
}

template <class Screen>
Screen* DashboardFlowMngr::FindOpen() const
{
    // A closed screen may wait for its deletion beside its successor.
    for (Screen* screen : findChildren<Screen*>()) {
        if (!screen->IsClosed())
            return screen;
    }
    return nullptr;
}

DashboardMenuScreen* DashboardFlowMngr::MenuScreen() const
{
    return FindOpen<DashboardMenuScreen>();
}

DashboardFieldsListScr* DashboardFlowMngr::FieldsList() const
{
    return FindOpen<DashboardFieldsListScr>();
}

CvnDashboardDataFieldsBar* DashboardFlowMngr::CurrentBar() const
{
    return m_currentPage != nullptr ? m_currentPage->findChild<CvnDashboardDataFieldsBar*>() : nullptr;
}

UIFlowMngr* DashboardFlowMngr::ProfileFlow()
{
    return TescaMainFrame::Instance()->findChild<UIFlowMngr*>(QString::fromLatin1(InterfaceNames::kVerticalProfileFlow));
}

template <class Page>
void DashboardFlowMngr::ShowScreenPage(int page)
{
    Page* screen = FindOpen<Page>();
    if (screen == nullptr)
        screen = new Page(this, this);
    if (m_transitionPending) {
        if (CorvanaControls::IsKeypadNavigation()) {
            // The touch bars exist once the layout is built.
            screen->EnsureLayout();
            TescaBaseScreen::HideBottomBars(screen);
        }
        ShowAnimated(screen);
        m_transitionPending = false;
    } else {
        screen->show();
    }
    RememberPage(page);
    ReplaceCurrentPage(screen);
}

void DashboardFlowMngr::ReplaceCurrentPage(QWidget* page)
{
    QWidget* previous = m_currentPage.data();
    if (previous != nullptr && previous != page) {
        if (IsFlow(previous))
            previous->close();
        else
            previous->hide();
    }
    m_currentPage = page;
    if (DashboardMenuScreen* menu = MenuScreen())
        menu->hide();
}

void DashboardFlowMngr::RememberPage(int page)
{
    if (!m_rememberPage)
        return;
    if (ICommonSettings* common = GetCommonSettings())
        common->SetDashIconPos(page);
}

void DashboardFlowMngr::CloseHostedFlow()
{
    if (m_currentPage != nullptr && IsFlow(m_currentPage)) {
        m_currentPage->close();
        // Nothing to come back to: a closed flow must not be shown again.
        m_currentPage = nullptr;
    }
}

void DashboardFlowMngr::ShowHostedFlow(UIFlowMngr* flow, int page)
{
    flow->hide();
    QWidget* previous = m_currentPage.data();
    if (previous != nullptr && previous != flow && !IsFlow(previous))
        previous->hide();
    m_currentPage = flow;
    if (m_transitionPending) {
        ShowAnimated(flow);
        m_transitionPending = false;
    } else {
        flow->show();
    }
    hide();
    RememberPage(page);
}

void DashboardFlowMngr::initDashboardServer()
{
    m_transitionPending = false;
    m_rememberPage = false;
}

void DashboardFlowMngr::OnCtxMenuCompass()
{
    ShowScreenPage<DashboardCompassScr>(PageCompass);
}

void DashboardFlowMngr::OnCtxMenuRoadCompass()
{
    ShowScreenPage<DashboardRoadCompassScr>(PageRoadCompass);
}

void DashboardFlowMngr::OnCtxMenuStripCompass()
{
    ShowScreenPage<DashboardStripCompassScr>(PageStripCompass);
}

void DashboardFlowMngr::OnCtxMenuBarometer()
{
    ShowScreenPage<DashboardBarometerScr>(PageBarometer);
}

void DashboardFlowMngr::OnCtxMenuDashboard()
{
    ShowScreenPage<DashboardScr>(PageDashboard);
}

void DashboardFlowMngr::OnCtxMenuSatelliteInfo()
{
    ShowScreenPage<DashboardSatelliteScreen>(PageSatelliteInfo);
}

void DashboardFlowMngr::OnCtxMenuNavFieldsOnly()
{
    ShowScreenPage<DashboardNavFieldsScreen>(PageNavFieldsOnly);
}

void DashboardFlowMngr::OnCtxMenuProfiles()
{
    CloseHostedFlow();
    UIFlowMngr* tools = ::ShowSelectProfileScreen();
    if (tools == nullptr) {
        QMetaObject::invokeMethod(this, "ShowDashboardMenu", Qt::QueuedConnection);
        return;
    }
    IDashboardLinks* links = DashboardLinks::Get();
    if (QWidget* profiles = links != nullptr ? links->EnableProfilesDashboardMode(tools) : nullptr) {
        Relink(profiles, SIGNAL(back()), this, SLOT(onBack()));
        Relink(profiles, SIGNAL(dashboardMenu()), this, SLOT(ShowDashboardMenu()));
    }
    ShowHostedFlow(tools, PageProfiles);
}

void DashboardFlowMngr::OnCtxMenuAltimeter()
{
    IDashboardLinks* links = DashboardLinks::Get();
    const int points = links != nullptr ? links->GetTrackPointCount(kActiveTrackId) : 0;
    if (points < kMinProfilePoints) {
        QPointer<DashboardFlowMngr> self(this);
        ShowMessage(nullptr, tr("Active Track is not available."),
                    MessageBoxFlags::kWarningIcon | MessageBoxFlags::kOk, kMessageTimeoutMs);
        // The box's own loop may have let the flow go.
        if (self != nullptr)
            QMetaObject::invokeMethod(this, "ShowDashboardMenu", Qt::QueuedConnection);
        return;
    }
    CloseHostedFlow();
    UIFlowMngr* profile = OpenActiveTrackProfileFlow();
    if (profile == nullptr) {
        QMetaObject::invokeMethod(this, "ShowDashboardMenu", Qt::QueuedConnection);
        return;
    }
    Relink(profile, SIGNAL(CtxMenuClicked()), this, SLOT(OnDashboardBarometerMenu()));
    Relink(profile, SIGNAL(DashboardMenu()), profile, SLOT(hide()));
    Relink(profile, SIGNAL(DashboardMenu()), this, SLOT(ShowDashboardMenu()));
    Relink(profile, SIGNAL(DashboardMenu()), this, SLOT(show()));
    Relink(profile, SIGNAL(BackClicked()), this, SLOT(onAltimeterBack()));
    ShowHostedFlow(profile, PageAltimeter);
}

UIFlowMngr* DashboardFlowMngr::OpenActiveTrackProfileFlow()
{
    const QString name = QString::fromLatin1(InterfaceNames::kVerticalProfileFlow);
    UIFlowMngr* flow = GetOrCreateFlow(name, name, false);
    if (flow == nullptr)
        return nullptr;
    if (IDashboardLinks* links = DashboardLinks::Get())
        links->SetTrackProfile(flow, kActiveTrackId);
    flow->Start();
    return flow;
}

void DashboardFlowMngr::OnCtxMenuEditFlds()
{
    emit editNavFields();
}

void DashboardFlowMngr::OnCtxMenuEditFldsNumber()
{
    if (CvnDashboardDataFieldsBar* bar = CurrentBar())
        bar->ShowFieldsNumberSelector();
}

void DashboardFlowMngr::AskReset(const char* text, int which)
{
    ExecMessageBoxFlow(tr(text), tr("Reset"), MessageBoxFlags::kQuestionIcon | MessageBoxFlags::kYes |
                                                  MessageBoxFlags::kNo,
                       this, "1resetParameter(int,QVariant)", QVariant(which), 0);
}

void DashboardFlowMngr::OnCtxMenuResetTripOdometer()
{
    AskReset(QT_TR_NOOP("Reset Trip Odometer?"), 0);
}

void DashboardFlowMngr::OnCtxMenuResetOdometer()
{
    AskReset(QT_TR_NOOP("Reset Odometer?"), 1);
}

void DashboardFlowMngr::OnCtxMenuResetTripTime()
{
    AskReset(QT_TR_NOOP("Reset Trip Time?"), 2);
}

void DashboardFlowMngr::resetParameter(int answer, QVariant which)
{
    if (answer != MessageBoxFlags::kResultYes)
        return;
    bool ok = false;
    const int index = which.toInt(&ok);
    // The answer comes back from another flow: only the three resets asked here count.
    if (!ok || index < 0 || index >= static_cast<int>(kResets.size()))
        return;
    const Reset& reset = kResets[static_cast<std::size_t>(index)];
    cvnCDataItem<NavInfoTripReset> item(reset.item, true);
    item.Lock();
    item.Record().mask = reset.mask & kResetMaskBits;
    item.Unlock();
    cvnCManager::SendDataTo(reset.item, &item);
}

void DashboardFlowMngr::HandOff(const char* type, const char* slot, const char* returnSlot)
{
    const QString flowType = QString::fromLatin1(type);
    UIFlowMngr* flow = GetOrCreateFlow(flowType, flowType + QStringLiteral("Instance"), false);
    if (flow == nullptr)
        return;
    Relink(flow, SIGNAL(destroyed()), this, returnSlot);
    if (InvokeBySignature(flow, slot))
        SetPageVisible(false);
}

void DashboardFlowMngr::OnCtxMenuAltimeterSource()
{
    HandOff("CoordSettingsFlow", "1showSettingsNavigationScreen()", "1serverHangUpHandler()");
}

void DashboardFlowMngr::OnCtxMenuCalibrateCompass()
{
    HandOff("SettingsFlow", "1ShowCompassCalibrationScreen()", "1serverHangUpHandler()");
}

void DashboardFlowMngr::OnCtxMenuCalibrateBarAlt()
{
    HandOff("SettingsFlow", "1ShowBarometerAltimeterCalibrationScreen()", "1serverHangUpHandler()");
}

void DashboardFlowMngr::OnCtxMenuChangeCompass()
{
    HandOff("SettingsFlow", "1ShowCompassBackgroundScreen()", "1onBackFromCompassChange()");
}

void DashboardFlowMngr::SetPageVisible(bool visible)
{
    UIFlowMngr* profile = ProfileFlow();
    if (profile != nullptr && profile == m_currentPage)
        profile->setVisible(visible);
    else
        setVisible(visible);
}

void DashboardFlowMngr::serverHangUpHandler()
{
    SetPageVisible(true);
}

void DashboardFlowMngr::onBackFromCompassChange()
{
    if (auto* compass = findChild<DashboardCompassScr*>())
        compass->ApplyCompassBackground();
    SetPageVisible(true);
}

namespace {

// The entries of the pages' menus: text (translated in the flow's context), icon, slot.
enum Entry : int {
    kCompassEntry,
    kDashboardEntry,
    kSwitchDashboard,
    kEditNavFields,
    kEditFieldCount,
    kCalibrateCompass,
    kChangeCompass,
    kCalibrateBarometer,
    kAltimeterSource,
    kResetTripOdometer,
    kResetTripTime,
    kResetOdometer,
    kSortByGroup,
    kSortByName,
};
struct EntryText {
    const char* text;
    const char* icon;
    // A string literal: the menu keeps the pointer.
    const char* slot;
};
constexpr char kIconCompass[] = ":/Icons/i_MenuIcon_Compass.mif";
constexpr char kIconDashboard[] = ":/Icons/i_MenuIcon_View-Dashboard.mif";
constexpr EntryText kEntries[] = {
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Compass"), kIconCompass, "1OnCtxMenuCompass()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Dashboard"), kIconDashboard, "1OnCtxMenuDashboard()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Switch Dashboard"), kIconDashboard, "1OnDashboardMenu()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Edit Nav Fields"), ":/Icons/i_MenuIcon_Edit Na Fields.mif",
     "1OnCtxMenuEditFlds()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Edit # of Fields..."), ":/Icons/i_MenuIcon_EditOfFields.mif",
     "1OnCtxMenuEditFldsNumber()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Calibrate Compass"), kIconCompass, "1OnCtxMenuCalibrateCompass()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Change Compass"), kIconCompass, "1OnCtxMenuChangeCompass()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Calibrate Barometer"),
     ":/Icons/i_MenuIcon_Calibrate_Barometer_Altimeter.mif", "1OnCtxMenuCalibrateBarAlt()"},
    // As the menu has always named it, without an extension.
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Altimeter Source"), ":/Icons/i_MenuIcon_Altimeter",
     "1OnCtxMenuAltimeterSource()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Reset Trip Odometer"), ":/Icons/i_MenuIcon_Reset-TripOdometer.mif",
     "1OnCtxMenuResetTripOdometer()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Reset Trip Time"), ":/Icons/i_MenuIcon_ResetLifeTimeCount.mif",
     "1OnCtxMenuResetTripTime()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Reset Odometer"), ":/Icons/i_MenuIcon_ResetOdometer.mif",
     "1OnCtxMenuResetOdometer()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Sort by Group"), "", "1onNavFieldsListSortedByGroup()"},
    {QT_TRANSLATE_NOOP("DashboardFlowMngr", "Sort Alphabetically"), "", "1onNavFieldsListSortedByName()"},
};

// Which items a menu gets besides those it always has.
struct MenuConditions {
    bool keypad = CorvanaControls::IsKeypadNavigation();
    bool compass = HasCompassSensor();
    bool barometer = HasBarometerSensor();
    bool modelKind3 = ProductConfig::GetModelKind() == 3;
};

void AddResets(std::vector<int>& entries)
{
    entries.insert(entries.end(), {kResetTripOdometer, kResetTripTime, kResetOdometer});
}

}  // namespace

void DashboardFlowMngr::ShowMenu(QWidget* parent, const std::vector<int>& entries)
{
    auto* menu = new TescaContextMenu(parent);
    for (const int entry : entries) {
        const EntryText& item = kEntries[entry];
        const QString icon = QString::fromLatin1(item.icon);
        menu->AddItem(icon.isEmpty() ? QPixmap() : QPixmap(icon), tr(item.text), this, item.slot, 0);
    }
    menu->UpdateGeometry();
    menu->Show();
}

void DashboardFlowMngr::OnDashboardCtxMenu()
{
    const MenuConditions is;
    std::vector<int> entries;
    if (is.keypad)
        entries.insert(entries.end(), {is.modelKind3 ? kCompassEntry : kSwitchDashboard, kEditNavFields});
    entries.push_back(kEditFieldCount);
    if (is.compass)
        entries.push_back(kCalibrateCompass);
    if (is.barometer)
        entries.push_back(kCalibrateBarometer);
    AddResets(entries);
    ShowMenu(this, entries);
}

void DashboardFlowMngr::OnDashboardCompassMenu()
{
    const MenuConditions is;
    std::vector<int> entries;
    if (is.keypad)
        entries.insert(entries.end(), {is.modelKind3 ? kDashboardEntry : kSwitchDashboard, kEditNavFields});
    entries.push_back(kEditFieldCount);
    if (is.compass)
        entries.insert(entries.end(), {kCalibrateCompass, kChangeCompass});
    if (is.barometer)
        entries.push_back(kCalibrateBarometer);
    AddResets(entries);
    ShowMenu(this, entries);
}

void DashboardFlowMngr::OnDashboardNavFieldsScreenMenu()
{
    const MenuConditions is;
    std::vector<int> entries;
    if (is.keypad)
        entries.insert(entries.end(), {kSwitchDashboard, kEditNavFields});
    entries.push_back(kEditFieldCount);
    if (is.compass)
        entries.push_back(kCalibrateCompass);
    if (is.barometer)
        entries.insert(entries.end(), {kCalibrateBarometer, kAltimeterSource});
    AddResets(entries);
    ShowMenu(this, entries);
}

void DashboardFlowMngr::OnDashboardSatelliteScreenMenu()
{
    const MenuConditions is;
    std::vector<int> entries;
    // The field count is a keypad entry here.
    if (is.keypad)
        entries.insert(entries.end(), {kSwitchDashboard, kEditNavFields, kEditFieldCount});
    if (is.compass)
        entries.push_back(kCalibrateCompass);
    if (is.barometer)
        entries.insert(entries.end(), {kCalibrateBarometer, kAltimeterSource});
    AddResets(entries);
    ShowMenu(this, entries);
}

void DashboardFlowMngr::OnDashboardBarometerMenu()
{
    const MenuConditions is;
    std::vector<int> entries;
    if (is.keypad)
        entries.push_back(kSwitchDashboard);
    if (is.compass)
        entries.push_back(kCalibrateCompass);
    if (is.barometer)
        entries.push_back(kCalibrateBarometer);
    entries.push_back(kAltimeterSource);
    AddResets(entries);
    // Over the altimeter while it shows; the entries still reach this flow.
    UIFlowMngr* profile = ProfileFlow();
    const bool overProfile = profile != nullptr && profile->IsAlive() && profile->isVisible();
    ShowMenu(overProfile ? static_cast<QWidget*>(profile) : this, entries);
}

void DashboardFlowMngr::OnDashboardFieldsListScreenMenu()
{
    ShowMenu(this, {kSortByGroup, kSortByName});
}

void DashboardFlowMngr::onNavFieldsListSortedByName()
{
    if (DashboardFieldsListScr* list = FieldsList())
        list->Rebuild(true);
    SetPageVisible(true);
}

void DashboardFlowMngr::onNavFieldsListSortedByGroup()
{
    if (DashboardFieldsListScr* list = FieldsList())
        list->Rebuild(false);
    SetPageVisible(true);
}

void DashboardFlowMngr::onChangeDataField()
{
    DashboardFieldsListScr* list = FieldsList();
    if (list == nullptr)
        list = new DashboardFieldsListScr(this, this);
    if (m_currentPage != nullptr)
        m_currentPage->hide();
    list->show();
}

void DashboardFlowMngr::onDataTypeSelect(CvnDataFieldUtility::TDataType type)
{
    DashboardFieldsListScr* list = FieldsList();
    if (list == nullptr)
        return;
    if (m_currentPage != nullptr) {
        if (CvnDashboardDataFieldsBar* bar = CurrentBar())
            bar->ChangeSelectedFieldType(static_cast<int>(type));
        m_currentPage->show();
    }
    list->hide();
}

void DashboardFlowMngr::onFieldsListBack()
{
    if (m_currentPage != nullptr) {
        m_currentPage->show();
        if (CvnDashboardDataFieldsBar* bar = CurrentBar())
            bar->ClearSelection();
    }
    if (DashboardFieldsListScr* list = FieldsList())
        list->hide();
}

void DashboardFlowMngr::OnDashboardMenu()
{
    DashboardMenuScreen* menu = MenuScreen();
    if (menu == nullptr)
        menu = new DashboardMenuScreen(this, this);
    menu->show();
    menu->raise();
    if (m_currentPage != nullptr) {
        m_currentPage->hide();
        // The dashboard hid itself behind the hosted flow.
        if (IsFlow(m_currentPage))
            show();
    }
}

void DashboardFlowMngr::backFromMenu()
{
    if (m_currentPage == nullptr) {
        onBack();
        return;
    }
    m_currentPage->show();
    if (DashboardMenuScreen* menu = MenuScreen())
        menu->hide();
    // Back behind the hosted flow: an empty dashboard in front of it would take its taps.
    if (IsFlow(m_currentPage))
        hide();
}

void DashboardFlowMngr::ShowDashboardMenu()
{
    show();
    OnDashboardMenu();
}

void DashboardFlowMngr::onBack()
{
    // The opener closes the flow inside the back event, perhaps deleting it at once: nothing
    // below touches the flow's members, and a hosted flow still goes with it.
    const QPointer<QWidget> page = m_currentPage;
    SendBackEvent();
    if (page != nullptr)
        WidgetsTransition::StartHide(page, kHideTransition, kTransitionMs);
    if (page != nullptr && IsFlow(page))
        page->close();
}

void DashboardFlowMngr::OnActiveTrackFlowBack()
{
    onBack();
}

void DashboardFlowMngr::onAltimeterBack()
{
    onBack();
}

void DashboardFlowMngr::QueryInterface(ICompassDataProvider** out)
{
    if (out != nullptr)
        *out = m_compass.get();
}

void DashboardFlowMngr::QueryInterface(ISunMoonProvider** out)
{
    if (out != nullptr)
        *out = m_sunMoon.get();
}

void DashboardFlowMngr::QueryInterface(ISatelliteDataProvider** out)
{
    if (out != nullptr)
        *out = &m_satellites;
}

void DashboardFlowMngr::QueryInterface(IDashboardNavFieldsSettingsProvider** out)
{
    if (out != nullptr)
        *out = &m_fieldSettings;
}

void DashboardFlowMngr::QueryInterface(IDashboardRootScreenProvider** out)
{
    if (out != nullptr)
        *out = &m_rootScreen;
}

void DashboardFlowMngr::QueryInterface(QVector<CvnDataFieldUtility::TDataType>* out)
{
    CvnDashboardDataFieldsBar* bar = CurrentBar();
    if (out == nullptr || bar == nullptr)
        return;
    out->clear();
    for (const int type : bar->GetFieldTypes())
        out->append(static_cast<CvnDataFieldUtility::TDataType>(type));
}

void DashboardFlowMngr::QueryInterface(ISystemSettings** out)
{
    if (out != nullptr)
        *out = GetSystemSettings();
}

void DashboardFlowMngr::setClient(const UIFlowMngr* client)
{
    m_client = client;
}

UIFlowMngr* CreateDashboardFlow()
{
    return new DashboardFlowMngr();
}

UIFlowMngr* StartDashboardServer(const char* slot, const UIFlowMngr* client)
{
    const QString name = QStringLiteral("MainDashboardFlow");
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("DashboardFlow"), name, false);
    if (flow == nullptr)
        return nullptr;
    bool ran = false;
    if (InvokeBySignature(flow, "1initDashboardServer()") && InvokeBySignature(flow, slot)) {
        flow->show();
        ran = true;
    }
    if (client != nullptr)
        InvokeBySignature(flow, "1setClient(const UIFlowMngr*)", Q_ARG(const UIFlowMngr*, client));
    return ran ? flow : nullptr;
}

UIFlowMngr* ResetTripOdometerFromDashboard()
{
    UIFlowMngr* flow = StartDashboardServer("1OnCtxMenuResetTripOdometer()", nullptr);
    if (flow != nullptr)
        flow->hide();
    return flow;
}

UIFlowMngr* ResetTripTimeFromDashboard()
{
    UIFlowMngr* flow = StartDashboardServer("1OnCtxMenuResetTripTime()", nullptr);
    if (flow != nullptr)
        flow->hide();
    return flow;
}

bool HasCompassSensor()
{
    return false;
}

bool HasBarometerSensor()
{
    return false;
}
