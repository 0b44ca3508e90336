// The start-up flow over a scripted bring-up, the real saved-settings store, the resource
// manager's languages and the shell manager with its messages caught at the sender: the paths
// from the start to the map (timing marks, language settings copy, agreement, answers, the
// flow in front), and the owner-info ticks on the manual clock.
#include "AppEnvironment.h"
#include "ControlsLanguage.h"
#include "EULAScreen.h"
#include "CvnTextArea.h"
#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "FileUtils.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "StartupFlowMngr.h"
#include "StartupScreen.h"
#include "TescaMainFrame.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"
#include "cvnCManager.h"
#include "cvnHostShared.h"
#include "cvnIpcSupport.h"
#include "cvnLayoutHostTest.h"
#include "cvnMainFrameRoot.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnShellMsgs.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using cvnLayoutHostTesting::Find;
using cvnUICoreTesting::ManualUiClock;
using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

// A sender of the alarm texts, as the alarm clock, active suspend and route managers are.
class AlarmSender : public QObject {
    Q_OBJECT
signals:
    void sigSetAlarm(QString title, QString text, int a, int b, int c, bool d);
    void RouteCalculationFailed(QString title, QString text, int a, int b, int c, bool d);
};

// The bring-up as the system manager runs it, ended by hand; it can only end once begun.
class ScriptedSystem : public AlarmSender, public IStartupSystem {
    Q_OBJECT
public:
    QObject* Manager() override { return this; }
    bool StartInitialization() override { return ++begun == 1; }
    bool CompleteInitialization(int& state) override
    {
        ++completed;
        state = 0;
        return true;
    }
    void CheckLowMemory() override { ++memoryChecks; }
    QObject* AlarmClockManager() override { return &alarmClock; }
    QObject* ActiveSuspendManager() override { return &activeSuspend; }
    QObject* RouteCalculationManager() override { return &routes; }

    void Complete()
    {
        if (begun == 0)
            return;
        TimingMark("scripted initialisation");
        emit InitializationComplete();
    }

    int begun = 0;
    int completed = 0;
    int memoryChecks = 0;
    AlarmSender alarmClock;
    AlarmSender activeSuspend;
    AlarmSender routes;

signals:
    void InitializationComplete();
};

// The product demonstration's screen as the main frame makes and starts it.
class DemoScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    Q_INVOKABLE void StartDemo()
    {
        ++starts;
        show();
    }
    int starts = 0;
};

// Every flow type the start-up reaches, each writing what it is asked into one log.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingFlow(QStringList& log) : m_log(log) {}
    void Start() override { m_log.append(objectName() + QStringLiteral(" Start")); }

signals:
    void languageSelectionEnd();

public slots:
    void ShowLanguageSelectionStartup() { m_log.append(objectName() + QStringLiteral(" ShowLanguageSelectionStartup")); }
    void ShowMainScreen() { m_log.append(objectName() + QStringLiteral(" ShowMainScreen")); }
    void OnSetAlarm(QString title, QString, int, int, int, bool) { m_log.append(objectName() + QStringLiteral(" ") + title); }

private:
    QStringList& m_log;
};

// The licence agreement screen's stand-in: its two answers.
class AgreementScreen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void EULAAccepted();
    void EULADeclined();
};

class NoScreenSize : public IUIScreenInfo {
public:
    bool ConnectScreenSizeChanged(QObject*, const char*) override { return false; }
};

using StoreManager = providertest::BusManager;

void UnlinkIpc()
{
    cvnHost::SharedSegment::Unlink(cvnIpcObjectName(CVN_IPC_SH_KEY));
    cvnHost::NamedMutex::Unlink(cvnIpcObjectName(CVN_IPC_SH_LOCK));
    for (std::u16string_view event : {CVN_IPC_SH_PKT_DTR_KEY, CVN_IPC_SH_PKT_CTS_KEY, CVN_IPC_SH_PKT_RTS_KEY})
        cvnHost::NamedEvent::Unlink(cvnIpcObjectName(event));
}

const std::string kStart = "StartupFlowMngr::Start";
const std::string kCopyright = "StartupFlowMngr::SetCopyrightText";
const std::string kShown = "StartupScreen::show";
const std::string kBegun = "SystemManager::BeginInit";
const std::string kScript = "scripted initialisation";
const std::string kCompleted = "StartupFlowMngr::OnInitializationCompleted";
const std::string kSoftware = "StartupFlowMngr::startSoftware";
const std::string kHidden = "StartupFlowMngr::HideSplash";

class StartupFlowTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    // The rows of a table run over a fresh fixture each, also after a row that failed.
    void SetUp() override
    {
        ready_ = false;
        const bool failedBefore = HasFatalFailure();
        LayoutHostTest::SetUp();
        if (HasFatalFailure() && !failedBefore)
            return;
        // Messages of this process only: a shell elsewhere on the machine must not answer.
        static std::atomic<int> serial{0};
        cvnIpcSetNamePrefix(cvnHost::ToUtf16("cvnStartupT" + std::to_string(::getpid()) + "_" +
                                             std::to_string(serial++) + "_"));
        UnlinkIpc();
        ShellManager::singleton_t::ResetForTest();
        ShellManager::singleton_t::Instance()->SetSender([this](uint32_t code, const void*, uint32_t) {
            sent_.push_back(code);
            return true;
        });

        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterSignatureArgumentTypes();
        SetEulaScreenMaker([this](QWidget* parent, const QString& html) {
            agreement_ = new AgreementScreen(parent);
            agreementTexts_.append(html);
            return agreement_.data();
        });
        RegisterFlowFactory(QStringLiteral("StartupFlow"), [this] { return new StartupFlowMngr(&system_); });
        TescaMainFrame::SetProductDemoMaker([this](QWidget* host) -> QWidget* { return demo_ = new DemoScreen(host); });
        RegisterFlowFactory(QStringLiteral("AlarmFlow"), [this] { return new RecordingFlow(log_); });

        SetTimingLogEnabled(true);
        AppendLogLine(QStringLiteral("Timing.log"), nullptr);

        std::filesystem::create_directories(Host("App/Lang"));
        ASSERT_TRUE(QDir().mkpath(DeviceHost(AppDirectory() + QStringLiteral("\\APP\\Documents"))));
        SettingsSchema::RegisterSettingsSchema();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        store_ = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(store_->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
        ready_ = true;
    }

    void TearDown() override
    {
        SetEulaScreenMaker(nullptr);
        TescaMainFrame::SetProductDemoMaker(nullptr);
        delete demo_;
        SetRootFrame(nullptr);
        SetTimingLogEnabled(false);
        UIResourceManager::Destroy();
        CorvanaControls::ControlsLanguage::Destroy();
        LayoutHostTest::TearDown();
        ShellManager::singleton_t::ResetForTest();
        UnlinkIpc();
        cvnIpcSetNamePrefix(u"");
        StoreManager manager;
        manager.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
    }

    static QString DeviceHost(const QString& devicePath) { return HostPathOf(devicePath); }
    static void WriteDevice(const QString& devicePath, const std::string& text)
    {
        std::ofstream(DeviceHost(devicePath).toStdString()) << text;
    }
    static std::string ReadDevice(const QString& devicePath)
    {
        QFile file(DeviceHost(devicePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }
    static QString App(const char* name) { return AppDirectory() + QLatin1String(name); }

    // The two test languages in the language folder, with the documents each names.
    void InstallLanguages()
    {
        for (const char* language : {"en", "de"}) {
            const std::string name = std::string("startup_") + language + ".qm";
            ASSERT_TRUE(QFile::copy(QStringLiteral(STARTUP_LANGUAGES "/Startup_%1.qm").arg(QLatin1String(language)),
                                    QString::fromStdString(Host("App/Lang/" + name))));
            std::ofstream(Host(std::string("App/Lang/Settings_") + language + ".xml")) << "<settings " << language << "/>";
            WriteDevice(App("\\APP\\Documents\\Eula_") + QLatin1String(language) + QStringLiteral(".html"),
                        std::string("Eula ") + language);
            WriteDevice(App("\\APP\\Documents\\Copyright_") + QLatin1String(language) + QStringLiteral(".html"),
                        std::string("Copyright ") + language);
        }
    }
    void CreateResourceManager()
    {
        UIResourceManager::Create(QStringLiteral("\\App\\ImagesCommon.bin"), QStringLiteral("\\App\\Layouts\\"),
                                  QStringLiteral("\\App\\BT_Bold.ini"), QStringLiteral("\\App\\Backgrounds\\"),
                                  QStringLiteral("\\App\\Lang\\"), true, &screenSize_);
    }
    void Set(int key, int value) { ASSERT_EQ(store_->SetValue(CurrentSettingId(key), cvnCSettingValue(value)), 0); }
    void SetText(int key, const char16_t* text)
    {
        ASSERT_EQ(store_->SetValue(CurrentSettingId(key), cvnCSettingValue(text)), 0);
    }

    UIFlowMngr* StartFlow()
    {
        flow_ = GetOrCreateFlow(QStringLiteral("StartupFlow"), QStringLiteral("StartupFlow"), true);
        QCoreApplication::processEvents();
        return flow_;
    }
    StartupScreen* Screen() const { return flow_ ? flow_->findChild<StartupScreen*>() : nullptr; }

    std::vector<std::string> Marks() const
    {
        std::vector<std::string> marks;
        std::istringstream lines(ReadDevice(App("\\Timing.log")));
        for (std::string line; std::getline(lines, line);)
            marks.push_back(line.substr(line.find('\t') + 1));
        return marks;
    }
    int Sent(uint32_t code) const { return static_cast<int>(std::count(sent_.begin(), sent_.end(), code)); }

    bool ready_ = false;
    ManualUiClock clock_;
    NoScreenSize screenSize_;
    ScriptedSystem system_;
    TescaMainFrame* frame_ = nullptr;
    cvnSavedSettingsComponent* store_ = nullptr;
    QPointer<UIFlowMngr> flow_;
    QPointer<AgreementScreen> agreement_;
    QPointer<DemoScreen> demo_;
    QStringList agreementTexts_;
    QStringList log_;
    std::vector<uint32_t> sent_;
};

enum class Answer { None, AcceptBeforeCompletion, AcceptAfterCompletion, Decline };

struct PathCase {
    const char* name;
    bool settingsFile;  // "\APP\Setting.XML" there at the start
    bool firstStart;
    bool settingsFlow;
    bool languages;  // translation files in the language folder
    bool mapFlow;
    bool demo;
    Answer answer;
    std::vector<std::string> marks;
    const char* agreement;    // the text the agreement screen shows; null: none shown
    const char* settingsXml;  // "\APP\Setting.XML" at the end; null: none
    const char* front;        // the flow shown in the end and how; null: none (not started)
};

TEST_F(StartupFlowTest, EveryPathReachesTheMainFlowOnceOrPowersOff)
{
    const std::vector<PathCase> cases = {
        {"chosen before, no first start", true, false, false, false, true, false, Answer::None,
         {kStart, kCopyright, kShown, kBegun, kScript, kCompleted, kSoftware, kHidden}, nullptr, "chosen",
         "MainMapFlow Start"},
        {"chosen before, first start, accepted", true, true, false, false, true, false, Answer::AcceptAfterCompletion,
         {kStart, kCopyright, kShown, kBegun, kScript, kCompleted, kSoftware, kHidden}, "", "chosen",
         "MainMapFlow Start"},
        {"chosen before, first start, declined", true, true, false, false, true, false, Answer::Decline,
         {kStart, kCopyright, kShown, kBegun, kScript, kCompleted}, "", "chosen", nullptr},
        {"chosen before, no map flow", true, false, false, false, false, false, Answer::None,
         {kStart, kCopyright, kShown, kBegun, kScript, kCompleted, kSoftware, kHidden}, nullptr, "chosen",
         "Main_MainMenuFlow ShowMainScreen"},
        {"chosen before, demonstration", true, false, false, false, true, true, Answer::None,
         {kStart, kCopyright, kShown, kBegun, kScript, kCompleted, kSoftware, kHidden}, nullptr, "chosen",
         "MainMapFlow Start"},
        {"two languages chosen, accepted before completion", false, true, true, true, true, false,
         Answer::AcceptBeforeCompletion, {kStart, kBegun, kCopyright, kShown, kScript, kCompleted, kSoftware, kHidden},
         "Eula de", "<settings en/>", "MainMapFlow Start"},
        {"two languages chosen, accepted after completion", false, true, true, true, true, false,
         Answer::AcceptAfterCompletion, {kStart, kBegun, kScript, kCompleted, kSoftware, kHidden}, "Eula de",
         "<settings en/>", "MainMapFlow Start"},
        {"selection ended without a change", false, true, true, false, true, false, Answer::AcceptBeforeCompletion,
         {kStart, kBegun, kCopyright, kShown, kScript, kCompleted, kSoftware, kHidden}, "", nullptr,
         "MainMapFlow Start"},
        {"no settings flow: the first language", false, true, false, true, true, false,
         Answer::AcceptBeforeCompletion, {kStart, kBegun, kCopyright, kShown, kScript, kCompleted, kSoftware, kHidden},
         "Eula de", "<settings de/>", "MainMapFlow Start"},
        {"no settings flow, no languages", false, true, false, false, true, false, Answer::AcceptBeforeCompletion,
         {kStart, kBegun, kCopyright, kShown, kScript, kCompleted, kSoftware, kHidden}, "", nullptr,
         "MainMapFlow Start"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            TearDown();
            system_.begun = system_.completed = system_.memoryChecks = 0;
            log_.clear();
            sent_.clear();
            agreementTexts_.clear();
            SetUp();
            ASSERT_TRUE(ready_);
            if (c.settingsFile)
                WriteDevice(App("\\APP\\Setting.XML"), "chosen");
            if (c.languages) {
                ASSERT_NO_FATAL_FAILURE(InstallLanguages());
            }
            ASSERT_NO_FATAL_FAILURE(Set(Key::FIRST_START, c.firstStart ? 1 : 0));
            ASSERT_NO_FATAL_FAILURE(Set(Key::DEMO_MODE, c.demo ? 1 : 0));
            CreateResourceManager();
            QPointer<RecordingFlow> settings;
            if (c.settingsFlow)
                RegisterFlowFactory(QStringLiteral("SettingsFlow"), [&] { return settings = new RecordingFlow(log_); });
            QPointer<RecordingFlow> main;
            if (c.mapFlow)
                RegisterFlowFactory(QStringLiteral("MapFlow"), [&] { return main = new RecordingFlow(log_); });
            RegisterFlowFactory(QStringLiteral("MainMenuFlow"), [&] { return main = new RecordingFlow(log_); });

            ASSERT_NE(StartFlow(), nullptr);
            if (c.settingsFlow) {
                ASSERT_NE(settings, nullptr);
                EXPECT_TRUE(log_.contains(QStringLiteral("SettingsFlowStartUpInstance ShowLanguageSelectionStartup")));
                if (c.languages) {
                    ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QStringLiteral("startup_en.qm")));
                    ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QStringLiteral("startup_de.qm")));
                }
                emit settings->languageSelectionEnd();
            }
            const auto answer = [&](Answer when) {
                if (c.answer != when)
                    return;
                ASSERT_NE(agreement_, nullptr);
                EXPECT_TRUE(agreement_->isVisible());
                if (when == Answer::Decline)
                    emit agreement_->EULADeclined();
                else
                    emit agreement_->EULAAccepted();
            };
            ASSERT_NO_FATAL_FAILURE(answer(Answer::AcceptBeforeCompletion));
            system_.Complete();
            ASSERT_NO_FATAL_FAILURE(answer(Answer::AcceptAfterCompletion));
            ASSERT_NO_FATAL_FAILURE(answer(Answer::Decline));
            RunEvents();

            EXPECT_EQ(Marks(), c.marks);
            EXPECT_EQ(system_.begun, 1);
            EXPECT_EQ(system_.completed, 1);
            EXPECT_EQ(agreementTexts_, c.agreement != nullptr ? QStringList {QString::fromLatin1(c.agreement)} : QStringList {})
                << "one agreement screen, with the current language's text";
            EXPECT_EQ(ReadDevice(App("\\APP\\Setting.XML")), c.settingsXml != nullptr ? c.settingsXml : "<none>");
            EXPECT_EQ(Sent(CVN_SHELL_MSG_POWER_OFF), c.answer == Answer::Decline ? 1 : 0);
            // The splash closes at once only when the language selection shows over it.
            EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), c.settingsFlow ? 1 : 0);
            if (c.answer != Answer::None) {
                EXPECT_EQ(store_->GetValue(CurrentSettingId(Key::FIRST_START)).GetInt(), c.answer == Answer::Decline ? 1 : 0);
            }
            EXPECT_EQ(FindFlow(QString(), QStringLiteral("MainOneTouchFlow")), nullptr);

            if (c.front == nullptr) {
                EXPECT_NE(flow_, nullptr) << "the unit switches off; the flow waits for it";
                EXPECT_EQ(system_.memoryChecks, 0);
                EXPECT_FALSE(log_.contains(QStringLiteral("MainAlarmFlow Start")));
                return;
            }
            EXPECT_EQ(flow_, nullptr) << "closed and deleted with its screens";
            EXPECT_TRUE(log_.contains(QString::fromLatin1(c.front))) << log_.join(QLatin1Char('|')).toStdString();
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(main->isVisible(), !c.demo);
            // In place of the map the demonstration shows: the frame is never left bare.
            EXPECT_EQ(demo_ != nullptr && demo_->starts == 1 && demo_->isVisible(), c.demo);
            EXPECT_EQ(system_.memoryChecks, 1);
            // The alarms of this model kind: the alarm clock, active suspend and the system; no
            // route failures (model kind 0 only).
            ASSERT_TRUE(log_.contains(QStringLiteral("MainAlarmFlow Start")));
            emit system_.alarmClock.sigSetAlarm(QStringLiteral("clock"), QString(), 0, 0, 0, false);
            emit system_.activeSuspend.sigSetAlarm(QStringLiteral("suspend"), QString(), 0, 0, 0, false);
            emit system_.routes.RouteCalculationFailed(QStringLiteral("route"), QString(), 0, 0, 0, false);
            emit system_.sigSetAlarm(QStringLiteral("system"), QString(), 0, 0, 0, false);
            RunEvents();
            QStringList alarms = log_.filter(QStringLiteral("MainAlarmFlow "));
            alarms.removeAll(QStringLiteral("MainAlarmFlow Start"));
            EXPECT_EQ(alarms, (QStringList {QStringLiteral("MainAlarmFlow clock"), QStringLiteral("MainAlarmFlow suspend"),
                                            QStringLiteral("MainAlarmFlow system")}));
        }();
    }
}

struct OwnerCase {
    const char* name;
    const char16_t* ownerName;
    const char16_t* phone;
    int closesBeforeCompletion;  // over three ticks
    int closesAfterCompletion;   // over three more
    bool runningAtTheEnd;
};

// Every 200 ms on the interface clock: the owner texts and a close-splash request, until both
// texts are there or, with one of them, the first tick after the bring-up; with neither until
// the flow closes.
TEST_F(StartupFlowTest, TheOwnerTimerTicksUntilItsStopRule)
{
    const std::vector<OwnerCase> cases = {
        {"name only", u"Ada Lovelace", u"", 3, 1, false},
        {"phone only", u"", u"555-0100", 3, 1, false},
        {"both", u"Ada Lovelace", u"555-0100", 1, 0, false},
        {"neither", u"", u"", 3, 3, true},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {
            TearDown();
            sent_.clear();
            log_.clear();
            system_.begun = system_.completed = 0;
            SetUp();
            ASSERT_TRUE(ready_);
            WriteDevice(App("\\APP\\Setting.XML"), "chosen");
            ASSERT_NO_FATAL_FAILURE(Set(Key::FIRST_START, 1));
            ASSERT_NO_FATAL_FAILURE(SetText(Key::USER_FULL_NAME, c.ownerName));
            ASSERT_NO_FATAL_FAILURE(SetText(Key::USER_PHONE, c.phone));
            CreateResourceManager();
            ASSERT_NE(StartFlow(), nullptr);
            ASSERT_NE(Screen(), nullptr);

            clock_.Advance(StartupFlowMngr::kOwnerInfoMs - 1);
            EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), 0);
            clock_.Advance(1 + 2 * StartupFlowMngr::kOwnerInfoMs);
            EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), c.closesBeforeCompletion);
            auto* name = Find<CvnTextBox>(Screen(), "txtOwnerName");
            auto* phone = Find<CvnTextBox>(Screen(), "txtOwnerPhone");
            ASSERT_NE(name, nullptr);
            ASSERT_NE(phone, nullptr);
            EXPECT_EQ(name->content(), QString::fromUtf16(c.ownerName));
            EXPECT_EQ(phone->content(), QString::fromUtf16(c.phone));
            if (qstrcmp(c.name, "both") == 0) {
                Screen()->SetStatus(QStringLiteral("Loading maps..."));
                QCoreApplication::processEvents();
                ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
                EXPECT_TRUE(Screen()->grab().save(QStringLiteral(SCREEN_SCREENSHOT_DIR "/StartupFlow_owner.png"), "PNG"));
            }

            // First start: the agreement follows the bring-up and the flow stays.
            system_.Complete();
            clock_.Advance(3 * StartupFlowMngr::kOwnerInfoMs);
            EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), c.closesBeforeCompletion + c.closesAfterCompletion);
            EXPECT_EQ(clock_.ActiveTimers(), c.runningAtTheEnd ? 1 : 0);

            ASSERT_NE(agreement_, nullptr);
            emit agreement_->EULAAccepted();
            RunEvents();
            EXPECT_EQ(flow_, nullptr);
            EXPECT_EQ(clock_.ActiveTimers(), 0) << "the timer goes with the flow";
        }();
    }
}

// The shell's unit information arrives after the screen shows: the shell manager keeps it
// first, then the flow shows it and asks again for the splash to close.
TEST_F(StartupFlowTest, TheUnitInformationRefreshesTheVersionAndClosesTheSplash)
{
    WriteDevice(App("\\APP\\Setting.XML"), "chosen");
    CreateResourceManager();
    ASSERT_NE(StartFlow(), nullptr);
    ASSERT_NE(Screen(), nullptr);
    auto* version = Find<CvnTextBox>(Screen(), "txtVersion");
    auto* product = Find<CvnTextBox>(Screen(), "txtProductName");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(version->content(), QString());
    EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), 0);

    ShellManager* shell = ShellManager::singleton_t::Instance();
    emit shell->SigFwVersionUpdated(QByteArrayLiteral("ver 02.05"));
    emit shell->SigModelNameUpdated(QByteArrayLiteral("Ventrix\xC2\xAE A1"));
    emit shell->SigModelNumberUpdated(QByteArrayLiteral("V1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(version->content(), QStringLiteral("ver 02.05"));
    EXPECT_EQ(product->content(), QString::fromUtf16(u"Ventrix\u00AE A1"));
    EXPECT_EQ(Sent(CVN_SHELL_MSG_CLOSE_SPLASH), 1);
}

// The program's own agreement screen: a first start shows the current language's text on it,
// and its Accept button starts the software.
TEST_F(StartupFlowTest, TheAgreementScreenItselfShowsTheTextAndItsAcceptGoesOn)
{
    EULAScreen::InstallMaker();
    ASSERT_NO_FATAL_FAILURE(InstallLanguages());
    ASSERT_NO_FATAL_FAILURE(Set(Key::FIRST_START, 1));
    CreateResourceManager();
    QPointer<RecordingFlow> main;
    RegisterFlowFactory(QStringLiteral("MapFlow"), [&] { return main = new RecordingFlow(log_); });
    ASSERT_NE(StartFlow(), nullptr);
    auto* screen = flow_->findChild<EULAScreen*>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());
    auto* text = Find<CvnTextArea>(screen, "txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(screen->Text(), QStringLiteral("Eula de"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Eula de"));
    auto* accept = Find<QAbstractButton>(screen, "btnAccept");
    ASSERT_NE(accept, nullptr);
    accept->click();
    system_.Complete();
    RunEvents();
    EXPECT_EQ(store_->GetValue(CurrentSettingId(Key::FIRST_START)).GetInt(), 0);
    EXPECT_EQ(flow_, nullptr);
    EXPECT_TRUE(log_.contains(QStringLiteral("MainMapFlow Start"))) << log_.join(QLatin1Char('|')).toStdString();
}

}  // namespace

#include "StartupFlowTest.moc"
