#include "StartupFlowMngr.h"

#include "ActiveRouteServices.h"
#include "AlarmClockManager.h"
#include "ActiveSuspendManager.h"
#include "AppEnvironment.h"
#include "FileUtils.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "SettingsAccess.h"
#include "SettingsAccessors.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "StartupScreen.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "UIResourceManager.h"
#include "UiClock.h"
#include "UiHelpers.h"
#include "cvnCManager.h"
#include "cvnHostFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QResource>

namespace {

using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

const char kLanguageSettingsFile[] = "\\APP\\Setting.XML";
const char kStartupResource[] = "\\APP\\Startup.bin";
const char kAlarmSignal[] = "sigSetAlarm(QString,QString,int,int,int,bool)";

EulaScreenMaker& EulaMaker()
{
    static EulaScreenMaker maker;
    return maker;
}

// A missing saved-settings component reads as "not set" and as empty text.
cvnCSettingValue ReadSetting(int key)
{
    SettingItem item(CurrentSettingId(key), true);
    if (cvnCManager::GetData(&item) != 0)
        return {};
    cvnCSettingValue value;
    ReadSettingItem(&item, value);
    return value;
}

bool IsSet(int key) { return ReadSetting(key).GetInt() != 0; }

ShellManager& Shell() { return *ShellManager::singleton_t::Instance(); }

class SystemManagerStartup final : public IStartupSystem {
public:
    QObject* Manager() override { return SystemManager::Instance(); }
    bool StartInitialization() override
    {
        return SystemManager::Instance()->StartInitialization(QCoreApplication::instance());
    }
    bool CompleteInitialization(int& state) override { return SystemManager::Instance()->CompleteInitialization(state); }
    void CheckLowMemory() override { SystemManager::Instance()->CheckLowMemory(); }
    QObject* AlarmClockManager() override { return SystemManager::Instance()->GetAlarmClockManager(); }
    QObject* ActiveSuspendManager() override { return SystemManager::Instance()->GetActiveSuspendManager(); }
    QObject* RouteCalculationManager() override { return GetActiveRouteServices().RouteCalculationManager(); }
};

}  // namespace

void SetEulaScreenMaker(EulaScreenMaker maker) { EulaMaker() = std::move(maker); }

StartupFlowMngr::SettingsUser::SettingsUser() { GetSettingsRef(); }
StartupFlowMngr::SettingsUser::~SettingsUser() { ReleaseSettingsRef(); }

StartupFlowMngr::StartupFlowMngr(IStartupSystem* system, QWidget* parent)
    : UIFlowMngr(parent),
      m_ownSystem(system == nullptr ? std::make_unique<SystemManagerStartup>() : nullptr),
      m_system(system != nullptr ? system : m_ownSystem.get()),
      m_ownerInfoTimer(GetUiClock().CreateTimer([this] { OnOwnerInfoTick(); }))
{
    const QString resource = HostPathOf(AppDirectory() + QLatin1String(kStartupResource));
    if (!resource.isEmpty() && QResource::registerResource(resource))
        m_startupResource = resource;
    connect(m_system->Manager(), SIGNAL(InitializationComplete()), this, SLOT(OnInitializationCompleted()));
    if (UIResourceManager* resources = UIResourceManager::Instance())
        connect(resources, &UIResourceManager::LangDataRetranslated, this, &StartupFlowMngr::onLangDataRetranslated);
}

StartupFlowMngr::~StartupFlowMngr()
{
    // Before the screens go: a tick must not find them half destroyed.
    m_ownerInfoTimer.reset();
    if (!m_startupResource.isEmpty())
        QResource::unregisterResource(m_startupResource);
}

void StartupFlowMngr::Start()
{
    TimingMark("StartupFlowMngr::Start");
    ShellManager& shell = Shell();
    shell.Connect();
    shell.InitUnitInfoLink();
    connect(&shell, &ShellManager::SigModelNumberUpdated, this, &StartupFlowMngr::OnUnitInfo, Qt::UniqueConnection);
    shell.RequestUnitInfoUpdates();

    m_languageSettingsMissing = !AppFileExists(QLatin1String(kLanguageSettingsFile).mid(1));
    if (!m_languageSettingsMissing) {
        ShowStartupScreen();
        StartInitialization();
        return;
    }
    UIFlowMngr* settings =
        GetOrCreateFlow(QStringLiteral("SettingsFlow"), QStringLiteral("SettingsFlowStartUpInstance"), false);
    if (settings != nullptr) {
        connect(settings, SIGNAL(languageSelectionEnd()), this, SLOT(EULAScreenCall()), Qt::DirectConnection);
        InvokeBySignature(settings, "1ShowLanguageSelectionStartup()");
        shell.CloseSplash();
        shell.SetLitePopupEnabled(true);
        return;
    }
    if (UIResourceManager* resources = UIResourceManager::Instance()) {
        resources->GetLanguages();
        resources->SetLanguageByIndex(0);
    }
    EULAScreenCall();
}

void StartupFlowMngr::StartInitialization()
{
    if (m_initializationBegun)
        return;
    m_initializationBegun = true;
    m_system->StartInitialization();
    TimingMark("SystemManager::BeginInit");
}

void StartupFlowMngr::ShowStartupScreen()
{
    if (m_startupScreen == nullptr)
        m_startupScreen = new StartupScreen(this);
    SetCopyrightText();
    ShowVersionInfo();
    m_startupScreen->show();
    TimingMark("StartupScreen::show");
    // One timer: a second showing restarts it rather than leaving the first one running.
    m_ownerInfoTimer->Start(kOwnerInfoMs);
}

void StartupFlowMngr::SetCopyrightText()
{
    if (m_startupScreen == nullptr)
        return;
    m_startupScreen->SetLegalNotice(ReadTextDocument(ResourceManager::GetCopyrightPath()));
    TimingMark("StartupFlowMngr::SetCopyrightText");
}

void StartupFlowMngr::ShowVersionInfo()
{
    const ShellManager& shell = Shell();
    // The shell keeps the unit's texts in UTF-8, as it read them from its information file.
    m_startupScreen->SetVersion(QString::fromLatin1(shell.FwVersion()), QString::fromUtf8(shell.ModelName()));
}

void StartupFlowMngr::OnOwnerInfoTick()
{
    const QString name = SettingText(ReadSetting(Key::USER_FULL_NAME));
    const QString phone = SettingText(ReadSetting(Key::USER_PHONE));
    if (!name.isEmpty() || !phone.isEmpty()) {
        if (m_initializationCompleted || (!name.isEmpty() && !phone.isEmpty()))
            m_ownerInfoTimer->Stop();
        if (m_startupScreen != nullptr)
            m_startupScreen->SetOwnerInfo(name, phone);
    }
    // The shell's splash may come up after the first request: ask again on every tick.
    Shell().CloseSplash();
}

void StartupFlowMngr::OnUnitInfo()
{
    if (m_startupScreen != nullptr)
        ShowVersionInfo();
    Shell().CloseSplash();
}

void StartupFlowMngr::OnStartupStatus(int, QString text)
{
    if (m_startupScreen != nullptr)
        m_startupScreen->SetStatus(text);
}

void StartupFlowMngr::onLangDataRetranslated()
{
    if (m_languageSettingsMissing) {
        const QString target = AppDirectory() + QLatin1String(kLanguageSettingsFile);
        if (cvnHost::CopyFile(ResourceManager::GetSettingsFilePath().toStdU16String(), target.toStdU16String(), true)) {
            const QString host = HostPathOf(target);
            QFile::setPermissions(host, QFile::permissions(host) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        }
        m_languageSettingsMissing = false;
    }
    StartInitialization();
    SetCopyrightText();
}

void StartupFlowMngr::EULAScreenCall()
{
    // Without a language list no language change begins the bring-up; an accepted agreement
    // would then wait for a completion that never comes.
    StartInitialization();
    Shell().SetLitePopupEnabled(true);
    if (m_eulaScreen != nullptr) {
        m_eulaScreen->show();
        return;
    }
    const QString text = ReadTextDocument(ResourceManager::GetEulaPath());
    if (EulaMaker())
        m_eulaScreen = EulaMaker()(this, text);
    if (m_eulaScreen != nullptr) {
        m_eulaScreen->show();
        connect(m_eulaScreen, SIGNAL(EULAAccepted()), this, SLOT(onEULAAccepted()), Qt::DirectConnection);
        connect(m_eulaScreen, SIGNAL(EULADeclined()), this, SLOT(onEULADeclined()), Qt::DirectConnection);
    } else {
        qDebug() << "StartupFlowMngr: no licence agreement screen in this program";
    }
    show();
}

void StartupFlowMngr::onEULAAccepted()
{
    Shell().SetLitePopupEnabled(false);
    WriteIntSetting(CurrentSettingId(Key::FIRST_START), 0, true);
    if (m_initializationCompleted)
        startSoftware();
    else
        ShowStartupScreen();
}

void StartupFlowMngr::onEULADeclined()
{
    Shell().SetLitePopupEnabled(false);
    Shell().PowerOff();
}

void StartupFlowMngr::OnInitializationCompleted()
{
    m_initializationCompleted = true;
    TimingMark("StartupFlowMngr::OnInitializationCompleted");
    // A failed step changes nothing here: it is in the start-up log.
    int state = 0;
    m_system->CompleteInitialization(state);
    if (IsSet(Key::FIRST_START)) {
        EULAScreenCall();
        if (m_startupScreen != nullptr)
            m_startupScreen->hide();
    } else {
        startSoftware();
    }
}

void StartupFlowMngr::startSoftware()
{
    TimingMark("StartupFlowMngr::startSoftware");
    Shell().ApplySystemSettings(GetSystemSettings());
    // No factory exists for this type: nothing is made.
    GetOrCreateFlow(QStringLiteral("OneTouchFlow"), QStringLiteral("MainOneTouchFlow"), false);
    if (UIFlowMngr* alarms = GetOrCreateFlow(QStringLiteral("AlarmFlow"), QStringLiteral("MainAlarmFlow"), true))
        ConnectAlarms(alarms);
    HideSplash();
    m_system->CheckLowMemory();
}

void StartupFlowMngr::ConnectAlarms(UIFlowMngr* alarmFlow)
{
    const QByteArray slot = QByteArray("1OnSetAlarm(QString,QString,int,int,int,bool)");
    const QByteArray alarm = QByteArray("2") + kAlarmSignal;
    const int kind = ProductConfig::GetModelKind();
    if (QObject* clock = m_system->AlarmClockManager(); clock != nullptr && kind != 2)
        connect(clock, alarm.constData(), alarmFlow, slot.constData(), Qt::QueuedConnection);
    if (QObject* routes = m_system->RouteCalculationManager(); routes != nullptr && kind == 0)
        connect(routes, "2RouteCalculationFailed(QString,QString,int,int,int,bool)", alarmFlow, slot.constData());
    if (QObject* suspend = m_system->ActiveSuspendManager())
        connect(suspend, alarm.constData(), alarmFlow, slot.constData(), Qt::QueuedConnection);
    connect(m_system->Manager(), alarm.constData(), alarmFlow, slot.constData(), Qt::QueuedConnection);
}

void StartupFlowMngr::HideSplash()
{
    UIFlowMngr* main = GetOrCreateFlow(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow"), true);
    if (main == nullptr) {
        main = GetOrCreateFlow(QStringLiteral("MainMenuFlow"), QStringLiteral("Main_MainMenuFlow"), false);
        if (main != nullptr)
            InvokeBySignature(main, "1ShowMainScreen()");
    }
    if (!m_startupResource.isEmpty()) {
        QResource::unregisterResource(m_startupResource);
        m_startupResource.clear();
    }
    close();
    // The demonstration takes the place of the map: without it the frame would show nothing.
    if (ProductConfig::HasDemoMode() && IsSet(Key::DEMO_MODE)) {
        if (main != nullptr)
            main->hide();
        TescaMainFrame::Instance();
        TescaMainFrame::StartProductDemo();
    }
    TimingMark("StartupFlowMngr::HideSplash");
}

UIFlowMngr* CreateStartupFlow() { return new StartupFlowMngr; }

void RegisterStartupFlow() { RegisterFlowFactory(QStringLiteral("StartupFlow"), CreateStartupFlow); }
