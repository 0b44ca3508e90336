#include "MainMenuFlowMngr.h"

#include "ScreenLinks.h"

#include "CMainMenuProvider.h"
#include "ComManager.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "MainMenuFlowLinks.h"
#include "MainMenuScreen.h"
#include "ObjectCreationWarnings.h"
#include "ProductConfig.h"
#include "Qt4Values.h"
#include "RecordingSwitches.h"
#include "ShellManager.h"
#include "TescaContextMenu.h"
#include "TescaInfoPopup.h"
#include "TescaMainFrame.h"
#include "UiHelpers.h"
#include "WidgetsTransition.h"

#include <QMetaType>
#include <QPixmap>

namespace {

IMainMenuUserData* g_userData = nullptr;

constexpr int kShowEffect = 9;
constexpr int kHideEffect = 10;
constexpr int kTransitionMs = 400;

// The store's object kinds: tracks, and everything the import takes.
constexpr unsigned kTrackKind = 0x80;
constexpr unsigned kImportKinds = 0x183;

// The boxes' Yes and No with the question icon; the warning with the keyboard-style OK.
constexpr unsigned short kQuestionButtons = 0x200C;
constexpr unsigned short kWarningButtons = 0x1010;

constexpr int kSuspendPopupMs = 1000;
constexpr int kSavingPopupMs = 1500;

// The track-creation warnings by reason.
constexpr int kLowMemory = 0;
constexpr int kTrackLimit = 1;

// The model kind that imports from the menu.
constexpr int kImportModelKind = 0;

bool Accepted(int answer)
{
    return answer == 1 || answer == 4 || answer == 16;
}

struct ContextRow {
    bool keypadOnly;
    const char* text;
    const char* icon;
    const char* slot;
};

const ContextRow kContextRows[] = {
    {true, QT_TRANSLATE_NOOP("MainMenuFlowMngr", "Backlight"), ":Icons/i_MenuIcon_Backlight.mif", "1OnBacklight()"},
    {true, QT_TRANSLATE_NOOP("MainMenuFlowMngr", "Suspend"), ":Icons/i_sleep.mif", "1OnSuspend()"},
    {true, QT_TRANSLATE_NOOP("MainMenuFlowMngr", "Power OFF"), ":Icons/i_MenuIcon_OFF.mif", "1OnPowerOff()"},
    {false, QT_TRANSLATE_NOOP("MainMenuFlowMngr", "Lock Screen"), ":Icons/i_MenuIcon_LockKeypad.mif",
     "1OnLockScreen()"},
};

// Back to the map flow, when there is one: every other flow that is not persistent goes.
void RegisterProviderArgument()
{
    static const bool registered = [] {
        qRegisterMetaType<IMainMenuProviderPtr*>("IMainMenuProviderPtr*");
        return true;
    }();
    (void)registered;
}

ShellManager* Shell()
{
    return ShellManager::singleton_t::Instance();
}

void FillDefaults(MainMenuFlowServices& services)
{
    if (!services.startTrip)
        services.startTrip = [](bool clear) { return StartTripRecording(clear); };
    if (!services.stopTrip)
        services.stopTrip = [] { return StopTripRecording(); };
    if (!services.powerButton)
        services.powerButton = [](bool longPress, bool fromKey) {
            if (ShellManager* shell = Shell())
                shell->OnPowerButton(longPress, fromKey);
        };
    if (!services.powerOff)
        services.powerOff = [] {
            ShellManager* shell = Shell();
            return shell != nullptr && shell->PowerOff();
        };
    if (!services.suspender)
        services.suspender = []() -> QObject* { return Shell(); };
    if (!services.internalImportFiles)
        services.internalImportFiles = [](QStringList& files) { return ComManager().ListInternalImportFiles(files); };
    if (!services.sdCardImportFiles)
        services.sdCardImportFiles = [](QStringList& files) { return ComManager().ListSdCardImportFiles(files); };
}

}  // namespace

void SetMainMenuUserData(IMainMenuUserData* link)
{
    g_userData = link;
}

IMainMenuUserData* GetMainMenuUserData()
{
    return g_userData;
}

MainMenuFlowMngr::MainMenuFlowMngr(QWidget* parent, MainMenuFlowServices services)
    : UIFlowMngr(parent), m_services(std::move(services)), m_provider(std::make_unique<CMainMenuProvider>())
{
    RegisterProviderArgument();
    FillDefaults(m_services);
}

MainMenuFlowMngr::~MainMenuFlowMngr() = default;

bool MainMenuFlowMngr::EnsureMenuScreen()
{
    if (m_menuScreen == nullptr)
        m_menuScreen = new MainMenuScreen(this, this);
    return m_menuScreen != nullptr;
}

void MainMenuFlowMngr::Start()
{
    if (!EnsureMenuScreen())
        return;
    WidgetsTransition::Start(m_menuScreen, kShowEffect, kTransitionMs);
}

void MainMenuFlowMngr::QueryInterface(IMainMenuProviderPtr* provider)
{
    if (provider != nullptr)
        *provider = m_provider.get();
}

void MainMenuFlowMngr::ShowMainScreen()
{
    if (EnsureMenuScreen())
        m_menuScreen->show();
}

void MainMenuFlowMngr::OnMainMenuBack()
{
    // The return to the map closes this flow: the screen moves to the main frame first, so that
    // it lives on to be animated out.
    QPointer<MainMenuScreen> screen = m_menuScreen;
    if (screen != nullptr) {
        screen->setParent(TescaMainFrame::Instance());
        screen->show();
    }
    MainMapFlowShow();
    if (screen != nullptr) {
        WidgetsTransition::StartHide(screen, kHideEffect, kTransitionMs);
        screen->close();
    }
}

bool MainMenuFlowMngr::StoreIsOpen()
{
    if (g_userData == nullptr || g_userData->IsStoreOpen())
        return true;
    g_userData->ShowLowMemoryWarning();
    return false;
}

UIFlowMngr* MainMenuFlowMngr::StartListFlow(const char* type, const char* instance)
{
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    UIFlowMngr* flow = GetOrCreateFlow(QLatin1String(type), QLatin1String(instance), true, this);
    ShellWaitScreen::Hide(wait);
    return flow;
}

void MainMenuFlowMngr::OnWayPointsClick()
{
    if (!StoreIsOpen())
        return;
    if (UIFlowMngr* flow = StartListFlow("WptFlow", "MainWptFlow")) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void MainMenuFlowMngr::OnGeocachesClick()
{
    if (!StoreIsOpen())
        return;
    if (UIFlowMngr* flow = StartListFlow("GcFlow", "MainGcFlow")) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void MainMenuFlowMngr::OnTracksClick()
{
    if (!StoreIsOpen())
        return;
    if (UIFlowMngr* flow = StartListFlow("TrackListFlow", "TrackList")) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void MainMenuFlowMngr::GobackFromTracks()
{
    if (!StoreIsOpen())
        return;
    if (UIFlowMngr* flow = StartListFlow("TrackListFlow", "TrackList")) {
        ConnectBackEvent(this, flow, 1);
        connect(flow, &QObject::destroyed, this, &MainMenuFlowMngr::OnOverlappedScreenDestroyed, Qt::UniqueConnection);
        hide();
    }
}

void MainMenuFlowMngr::OnRoutesClick()
{
    if (!StoreIsOpen())
        return;
    if (UIFlowMngr* flow = StartListFlow("RouteListFlow", "RouteList")) {
        connect(flow, &QObject::destroyed, this, &MainMenuFlowMngr::OnOverlappedScreenDestroyed, Qt::UniqueConnection);
        hide();
    }
}

void MainMenuFlowMngr::OnToolsClick()
{
    GetOrCreateFlow(QStringLiteral("ToolsFlow"), QStringLiteral("MainToolsFlow"), true, this);
}

void MainMenuFlowMngr::OnPOIClick()
{
    if (UIFlowMngr* flow = ShowPOIListFlow(QString())) {
        ConnectBackEvent(this, flow, 1);
        hide();
    }
}

void MainMenuFlowMngr::OnMapsClick()
{
    if (UIFlowMngr* flow =
            GetOrCreateFlow(QStringLiteral("MapSelectionFlow"), QStringLiteral("MainMapSelFlow"), true, this))
        ConnectBackEvent(this, flow, 1);
}

void MainMenuFlowMngr::OnDashboardClick()
{
    if (UIFlowMngr* flow =
            GetOrCreateFlow(QStringLiteral("DashboardFlow"), QStringLiteral("MainDashboardFlow"), true, this)) {
        ConnectBackEvent(this, flow, 1);
        hide();
        flow->show();
    }
}

void MainMenuFlowMngr::OnCameraClick()
{
    if (UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("MediaFlow"), QStringLiteral("MainMediaFlow"), true)) {
        connect(flow, &QObject::destroyed, this, &MainMenuFlowMngr::OnWidgetDestroyed, Qt::UniqueConnection);
        hide();
    }
}

void MainMenuFlowMngr::OnAddressBookClick()
{
    if (UIFlowMngr* flow =
            GetOrCreateFlow(QStringLiteral("AddressBookFlow"), QStringLiteral("AbContactListFlow"), true)) {
        connect(flow, &QObject::destroyed, this, &MainMenuFlowMngr::OnWidgetDestroyed, Qt::UniqueConnection);
        hide();
    }
}

void MainMenuFlowMngr::OnAddress()
{
    GetOrCreateFlow(QStringLiteral("AddressFlow"), QStringLiteral("MainAddressFlow"), true);
    hide();
}

void MainMenuFlowMngr::OnWidgetDestroyed()
{
    show();
}

void MainMenuFlowMngr::OnOverlappedScreenDestroyed()
{
    if (m_menuScreen != nullptr) {
        show();
        return;
    }
    if (EnsureMenuScreen())
        WidgetsTransition::Start(m_menuScreen, kShowEffect, kTransitionMs);
}

void MainMenuFlowMngr::OnContextMenuClick()
{
    auto* menu = new TescaContextMenu(this);
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    for (const ContextRow& row : kContextRows) {
        if (row.keypadOnly && !keypad)
            continue;
        menu->AddItem(QPixmap(Qt4::ResourcePath(QLatin1String(row.icon))), tr(row.text), this, row.slot, 0);
    }
    if (ProductConfig::GetModelKind() == kImportModelKind)
        menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuItem_Import.mif")), tr("Import..."), this,
                      "1OnImportClicked()", 0);
    menu->UpdateGeometry();
    menu->Show();
}

void MainMenuFlowMngr::OnBacklight()
{
    m_services.powerButton(false, false);
}

void MainMenuFlowMngr::OnSuspend()
{
    auto* popup = new TescaInfoPopup(TescaMainFrame::Instance(), tr("Suspending..."),
                                     QStringLiteral(":Icons/i_ActiveSuspend.mif"), nullptr, 0, kSuspendPopupMs);
    // The unit suspends once the pop-up has gone.
    if (QObject* suspender = m_services.suspender())
        connect(popup, SIGNAL(destroyed()), suspender, SLOT(OnActiveSuspend()));
}

void MainMenuFlowMngr::OnPowerOff()
{
    new TescaInfoPopup(TescaMainFrame::Instance(), tr("Powering off..."), QStringLiteral(":Icons/i_off.mif"), nullptr,
                       0, 0);
    m_services.powerOff();
}

void MainMenuFlowMngr::OnLockScreen()
{
    TescaMainFrame::Instance()->ShowLockScreen();
}

void MainMenuFlowMngr::OnImportClicked()
{
    if (g_userData != nullptr)
        g_userData->StartImportFlow(this, nullptr, kImportKinds);
}

void MainMenuFlowMngr::ImportAll(const QStringList& files)
{
    // Nothing is reported, whatever the outcome.
    if (!files.isEmpty() && g_userData != nullptr)
        g_userData->ImportFiles(files);
}

void MainMenuFlowMngr::OnImportHDDClick()
{
    QStringList files;
    m_services.internalImportFiles(files);
    ImportAll(files);
}

void MainMenuFlowMngr::OnImportSDClick()
{
    QStringList files;
    m_services.sdCardImportFiles(files);
    ImportAll(files);
}

void MainMenuFlowMngr::OnStart()
{
    ExecMessageBoxFlow(tr("Clear Active Track & Start New Track?"), tr("Start New Track"), kQuestionButtons, QString(),
                       this, "1OnStartMboxConfirm(int)", QVariant(), 0);
}

void MainMenuFlowMngr::OnStartMboxConfirm(int answer)
{
    if (!Accepted(answer))
        return;
    m_services.startTrip(true);
    OnMainMenuBack();
}

void MainMenuFlowMngr::OnStop()
{
    ExecMessageBoxFlow(tr("Save Active Track?"), tr("Save Track"), kQuestionButtons, QString(), this,
                       "1OnStopMboxConfirm(int)", QVariant(), 0);
}

void MainMenuFlowMngr::OnStopMboxConfirm(int answer)
{
    if (!Accepted(answer))
        return;
    IMainMenuUserData* store = g_userData;
    // Recording goes on while the track could not be kept.
    if (store != nullptr && !store->HasFreeSpace(kTrackKind)) {
        ShowTrackCreateError(kLowMemory, nullptr, nullptr, QVariant(), 0);
        return;
    }
    if (store != nullptr && !store->IsBelowLimit(kTrackKind)) {
        ShowTrackCreateError(kTrackLimit, nullptr, nullptr, QVariant(), 0);
        return;
    }
    bool saved = false;
    if (store != nullptr && store->ActiveTrackHasPoints()) {
        if (std::unique_ptr<IMainMenuActiveTrack> track = store->GetActiveTrack()) {
            new TescaInfoPopup(this, tr("%1 %2...").arg(tr("Saving"), track->GetName()),
                               QStringLiteral(":Icons/i_MenuIcon_Save.mif"), nullptr, 0, kSavingPopupMs);
            saved = track->Save();
        }
    }
    m_services.stopTrip();
    if (!saved)
        ExecMessageBoxFlow(tr("Track is not saved. No active track is available."), QString(), kWarningButtons,
                           QString(), nullptr, nullptr, QVariant(), 0);
}

UIFlowMngr* CreateMainMenuFlow()
{
    return new MainMenuFlowMngr;
}

void RegisterMainMenuFlow()
{
    RegisterFlowFactory(QStringLiteral("MainMenuFlow"), CreateMainMenuFlow);
}

UIFlowMngr* ShowPOIListFlow(const QString& category)
{
    UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("POIListFlow"), QStringLiteral("POIListFlow_Instance"), false);
    if (flow == nullptr)
        return nullptr;
    return InvokeBySignature(flow, "1ShowPOIList(QString)", Q_ARG(QString, category)) ? flow : nullptr;
}
